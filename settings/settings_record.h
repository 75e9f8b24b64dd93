// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace fudemaru {

// The eight user settings, in the order of their lines in "設定.dat".
struct SettingsRecord {
    int speed = 3;         // 0 (fastest) .. 10 (slowest)
    int soundOn = 1;       // on only when 1
    int crossLinesOn = 1;  // on only when 1
    int strokeCountOn = 1; // on only when 1
    int thickness = 150;   // pen radius in twips, 0 .. 300
    int red = 0;           // 0 .. 256, above 255 draws as 255
    int green = 0;
    int blue = 192;

    friend bool operator==(const SettingsRecord &, const SettingsRecord &) = default;

    bool sound() const { return soundOn == 1; }
    bool crossLines() const { return crossLinesOn == 1; }
    bool strokeCount() const { return strokeCountOn == 1; }
};

inline constexpr int kSettingsFieldCount = 8;
inline constexpr char kSettingsFileName[] = "設定.dat";

// Field access in file order (0 = speed .. 7 = blue).
int &settingsField(SettingsRecord &record, int index);
int settingsField(const SettingsRecord &record, int index);

// Lowest and highest value the settings screen can produce for each field.
struct FieldRange {
    int low;
    int high;
};
extern const std::array<FieldRange, kSettingsFieldCount> kSettingsRanges;

// The record with every number pulled into its range. Flags are left alone: any value but 1 is
// already "off" and stays so.
SettingsRecord clampedToRanges(SettingsRecord record);

enum class SettingsStatus {
    Ok,        // eight numbers read
    Missing,   // no file: defaults, nothing to tell the user
    Malformed, // some values missing or not numbers: defaults for those, tell the user
};

struct SettingsReadResult {
    SettingsRecord record; // clamped into the ranges
    SettingsStatus status = SettingsStatus::Ok;
    std::string message; // for Malformed: a Japanese sentence with the detail
};

// Free-format reader: numbers separated by blanks, commas or line ends; text after the eighth
// value is ignored.
SettingsReadResult parseSettings(std::string_view text);
SettingsReadResult readSettingsFile(const std::filesystem::path &path);

// The file image: each value as " 150 " then CR LF (a minus sign replaces the leading blank).
std::string formatSettings(const SettingsRecord &record);

struct WriteResult {
    bool ok = true;
    std::string message; // on failure: a Japanese sentence with the system's reason
};

// Replaces the file atomically; on failure the old file is left whole.
WriteResult writeSettingsFile(const std::filesystem::path &path, const SettingsRecord &record);

} // namespace fudemaru
