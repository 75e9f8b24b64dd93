// SPDX-License-Identifier: MIT
#include "settings/settings_record.h"

#include "base/atomic_file.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace fudemaru {

// Index order matches settingsField: speed, the three flags, thickness, red, green, blue.
// clampedToRanges skips the flag rows.
const std::array<FieldRange, kSettingsFieldCount> kSettingsRanges{{
    {0, 10},
    {0, 1},
    {0, 1},
    {0, 1},
    {0, 300},
    {0, 256},
    {0, 256},
    {0, 256},
}};

namespace {

constexpr const char *kFieldNames[kSettingsFieldCount] = {"描画スピード", "音声", "十字線", "画数",
                                                          "太さ",         "赤",   "緑",     "青"};

// Indices 1 to 3 are soundOn, crossLinesOn and strokeCountOn.
bool isFlagField(int index) {
    return index >= 1 && index <= 3;
}

// The comma ends a token here, but parseSettings consumes only one comma after each token. So
// "1,,2" reads 1, an unreadable second field, then 2.
bool isNumberSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n';
}

} // namespace

// The index must lie in 0..kSettingsFieldCount-1, because the pointer array is indexed without a
// check.
int &settingsField(SettingsRecord &record, int index) {
    int *fields[kSettingsFieldCount] = {
        &record.speed,     &record.soundOn, &record.crossLinesOn, &record.strokeCountOn,
        &record.thickness, &record.red,     &record.green,        &record.blue};
    return *fields[index];
}

// The cast only lets this overload reuse the mutable one for reading; nothing is written through
// it.
int settingsField(const SettingsRecord &record, int index) {
    return settingsField(const_cast<SettingsRecord &>(record), index);
}

// e.g. speed 12 becomes 10, thickness -5 becomes 0 and red 300 becomes 256, while soundOn 5 stays
// 5, which already means off.
SettingsRecord clampedToRanges(SettingsRecord record) {
    for (int i = 0; i < kSettingsFieldCount; ++i) {
        if (isFlagField(i))
            continue;
        int &value = settingsField(record, i);
        value = std::clamp(value, kSettingsRanges[i].low, kSettingsRanges[i].high);
    }
    return record;
}

SettingsReadResult parseSettings(std::string_view text) {
    SettingsReadResult result;
    std::string problems;
    std::size_t pos = 0;
    int field = 0;
    for (; field < kSettingsFieldCount; ++field) {
        // Blanks and line ends are skipped here but a comma is not, so a comma at this point
        // yields an empty token and marks the field unreadable.
        while (pos < text.size() && isNumberSeparator(text[pos]) && text[pos] != ',')
            ++pos;
        if (pos >= text.size())
            break;
        std::size_t end = pos;
        while (end < text.size() && !isNumberSeparator(text[end]))
            ++end;
        std::string_view token = text.substr(pos, end - pos);
        pos = end;
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
            ++pos;
        // At most one comma is consumed after a token, so "3, 1" and "3 ,1" both read as two
        // values.
        if (pos < text.size() && text[pos] == ',')
            ++pos;

        // The plus sign is removed so that "+5" reads as 5, since from_chars does not accept a
        // leading '+'; "-5" is parsed by from_chars itself.
        if (!token.empty() && token.front() == '+')
            token.remove_prefix(1);
        long value = 0;
        const auto [stop, error] =
            std::from_chars(token.data(), token.data() + token.size(), value);
        // An empty token, a value beyond long, or trailing text such as "5a" makes the field
        // unreadable, and the field keeps its default.
        if (token.empty() || error != std::errc() || stop != token.data() + token.size()) {
            problems += std::string(problems.empty() ? "" : "、") + kFieldNames[field];
            continue;
        }
        // The value is first limited to ±1000000 so the narrowing to int cannot overflow, and the
        // real ranges are applied after the loop.
        settingsField(result.record, field) =
            static_cast<int>(std::clamp(value, -1000000L, 1000000L));
    }
    // Fields the text never reached are reported as well; e.g. the text "3 1" stops with field 2
    // and lists 十字線 through 青.
    for (int missing = field; missing < kSettingsFieldCount; ++missing)
        problems += std::string(problems.empty() ? "" : "、") + kFieldNames[missing];

    result.record = clampedToRanges(result.record);
    // The status stays Ok only when all eight fields were parsed.
    if (!problems.empty()) {
        result.status = SettingsStatus::Malformed;
        result.message =
            "設定ファイル「設定.dat」の一部が読めなかったので、その項目は初めの値にしました。"
            "（読めなかった項目: " +
            problems + "）";
    }
    return result;
}

SettingsReadResult readSettingsFile(const std::filesystem::path &path) {
    std::error_code error;
    // With the error_code overload, a failure to check is treated like a missing file, so the
    // defaults are used and the user is not told.
    if (!std::filesystem::exists(path, error)) {
        SettingsReadResult result;
        result.status = SettingsStatus::Missing;
        return result;
    }
    std::string text;
    // When the read fails, every field keeps its default and a message is set for the user.
    if (!readWholeFile(path, text, 64 * 1024)) {
        SettingsReadResult result;
        result.status = SettingsStatus::Malformed;
        result.message = "設定ファイル「設定.dat」が読めなかったので、初めの設定を使います。";
        return result;
    }
    return parseSettings(text);
}

// e.g. thickness 150 becomes " 150 \r\n" and a value of -3 becomes "-3 \r\n", which parseSettings
// reads back unchanged.
std::string formatSettings(const SettingsRecord &record) {
    std::string out;
    for (int i = 0; i < kSettingsFieldCount; ++i) {
        const int value = settingsField(record, i);
        out += value < 0 ? "-" : " ";
        out += std::to_string(std::abs(static_cast<long>(value)));
        out += " \r\n";
    }
    return out;
}

WriteResult writeSettingsFile(const std::filesystem::path &path, const SettingsRecord &record) {
    const std::string reason = replaceFileAtomically(path, formatSettings(record));
    // An empty reason from the replace means the write succeeded.
    if (reason.empty())
        return {};
    return {false, "設定を保存できませんでした。（" + path.generic_string() + ": " + reason + "）"};
}

} // namespace fudemaru
