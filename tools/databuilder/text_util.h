// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fudemaru::databuild {

// Hiragana (U+3041..U+3096) turned into the katakana of the same sound; everything else kept.
std::string toKatakana(std::string_view utf8Text);

// The lines of a TSV text that are neither empty nor comments ('#' first), split at tabs, each
// with its line number.
std::vector<std::pair<int, std::vector<std::string>>> tsvRows(std::string_view text);

} // namespace fudemaru::databuild
