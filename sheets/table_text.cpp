// SPDX-License-Identifier: MIT
#include "sheets/table_text.h"

#include "base/utf8.h"

namespace fudemaru {

// Empty pieces are kept, so "a\t\tb" cut at "\t" gives "a", "", "b", and empty text gives one
// empty piece. The pieces view `text`'s bytes and last only as long as they do.
std::vector<std::string_view> splitText(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + separator.size();
    }
}

std::vector<std::vector<std::string_view>> tableRows(std::string_view text) {
    std::vector<std::vector<std::string_view>> rows;
    for (std::string_view line : splitText(text, "\n")) {
        // A line holding only "\r" becomes empty here and is then skipped with the blank lines.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        rows.push_back(splitText(line, "\t"));
    }
    return rows;
}

std::vector<char32_t> codePoints(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t pos = 0; pos < text.size();)
        out.push_back(decodeUtf8At(text, pos));
    return out;
}

bool isKatakana(char32_t c) {
    // The range covers ヵ and ヶ but not the long mark ー, so toHiragana keeps ー as it is.
    return c >= U'ァ' && c <= U'ヶ';
}

std::string toHiragana(std::string_view text) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = decodeUtf8At(text, pos);
        // Katakana and hiragana lie at one fixed distance in Unicode, so subtracting it maps ア to
        // あ and ヶ to ゖ.
        out += utf8(isKatakana(c) ? c - (U'ァ' - U'ぁ') : c);
    }
    return out;
}

} // namespace fudemaru
