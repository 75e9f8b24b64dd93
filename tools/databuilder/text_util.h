// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace fudemaru::databuild {

// Hiragana (U+3041..U+3096) turned into the katakana of the same sound; everything else kept.
std::string toKatakana(std::string_view utf8Text);

} // namespace fudemaru::databuild
