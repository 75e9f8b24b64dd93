// SPDX-License-Identifier: MIT
#pragma once

// Small pieces the reading tables (the joyo table, the word table) are read and compared with.
#include <string>
#include <string_view>
#include <vector>

namespace fudemaru {

// `text` cut at every `separator`; an empty piece where two separators meet.
std::vector<std::string_view> splitText(std::string_view text, std::string_view separator);

// The fields of each line of a table's text that is neither empty nor a comment ('#' first), cut
// at tabs; a line's '\r' before its '\n' is left out.
std::vector<std::vector<std::string_view>> tableRows(std::string_view text);

// The code points of UTF-8 text.
std::vector<char32_t> codePoints(std::string_view text);

bool isKatakana(char32_t c); // ァ to ヶ

// Katakana turned into the hiragana of the same sound; everything else kept.
std::string toHiragana(std::string_view text);

} // namespace fudemaru
