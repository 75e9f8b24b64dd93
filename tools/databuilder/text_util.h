#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fudemaru::databuild {

// The code point of a text that holds exactly one UTF-8 character; 0 otherwise.
char32_t singleCodePoint(std::string_view utf8);

// The UTF-8 bytes of one code point.
std::string utf8(char32_t codePoint);

// Hiragana (U+3041..U+3096) turned into the katakana of the same sound; everything else kept.
std::string toKatakana(std::string_view utf8Text);

// The characters of a UTF-8 text, each as its own UTF-8 string; a malformed byte is one character.
std::vector<std::string> characters(std::string_view utf8Text);

} // namespace fudemaru::databuild
