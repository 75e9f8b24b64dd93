// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fudemaru {

// Decodes the UTF-8 character at `pos` and moves past it. A malformed sequence (a stray or cut-off
// byte) moves past its first byte only and yields 0.
char32_t decodeUtf8At(std::string_view text, std::size_t &pos);

// Splits UTF-8 text into its characters (code points, each as its UTF-8 bytes). Invalid bytes
// come out one per element.
std::vector<std::string> splitUtf8(std::string_view text);

// The code point of a text that holds exactly one UTF-8 character; 0 otherwise.
char32_t singleCodePoint(std::string_view utf8Text);

// The UTF-8 bytes of one code point (0 to 0x10FFFF).
std::string utf8(char32_t codePoint);

// A piece of a file's bytes fit to quote in a message: at most `maxCharacters` characters (then
// "…"), every byte that is not valid UTF-8 and every control character shown as "�", so
// neither garbage nor terminal controls reach the user.
std::string quotableText(std::string_view bytes, std::size_t maxCharacters = 20);

// A path from a UTF-8 name, whatever the locale says; and back.
std::filesystem::path utf8Path(std::string_view utf8Text);
std::string pathText(const std::filesystem::path &path);

} // namespace fudemaru
