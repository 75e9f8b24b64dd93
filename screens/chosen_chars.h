// SPDX-License-Identifier: MIT
#pragma once

#include "settings/settings_record.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fudemaru {

inline constexpr char kFirstChosenFile[] = "１文字目.dat";
inline constexpr char kSecondChosenFile[] = "２文字目.dat";

// UTF-8 <-> Shift-JIS (code page 932). Empty optional when the text cannot be converted.
std::optional<std::string> utf8ToCp932(std::string_view utf8);
std::optional<std::string> cp932ToUtf8(std::string_view cp932);

// Replaces the file with the character in Shift-JIS and CR LF, atomically.
WriteResult storeChosenChar(const std::filesystem::path &path, std::string_view utf8Character);

struct ChosenReadResult {
    bool ok = false;
    std::string character; // UTF-8, one kanji of the kanji charts
    std::string message;   // why not, for the user
};

// Reads the first item of the file (up to a comma or the line end; a quoted item without its
// quotes) and accepts it only when it is exactly one kanji of the kanji charts, so nothing else
// ever becomes part of a stroke-file path.
ChosenReadResult readChosenChar(const std::filesystem::path &path);
ChosenReadResult parseChosenChar(std::string_view bytes);

} // namespace fudemaru
