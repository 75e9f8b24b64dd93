// SPDX-License-Identifier: MIT
#include "tools/databuilder/text_util.h"

#include "base/utf8.h"

namespace fudemaru::databuild {

std::string toKatakana(std::string_view text) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t c = decodeUtf8At(text, pos);
        // Hiragana and katakana of the same sound are 0x60 apart: あ U+3042 becomes ア U+30A2;
        // anything else is copied as the bytes it was read from.
        if (c >= 0x3041 && c <= 0x3096)
            out += utf8(c + 0x60);
        else
            out += text.substr(start, pos - start);
    }
    return out;
}

// Line numbers count every line, skipped ones included, so an error can point at the right line of
// the file.
std::vector<std::pair<int, std::vector<std::string>>> tsvRows(std::string_view text) {
    std::vector<std::pair<int, std::vector<std::string>>> rows;
    int number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        // Past the last newline pos goes beyond the text and ends the loop, so a trailing newline
        // adds no empty row.
        pos = end + 1;
        ++number;
        if (line.empty() || line.front() == '#')
            continue;
        std::vector<std::string> fields;
        std::size_t from = 0;
        for (std::size_t tab; (tab = line.find('\t', from)) != std::string_view::npos;
             from = tab + 1)
            fields.emplace_back(line.substr(from, tab - from));
        // The text after the last tab: a line without tabs is one field, and a trailing tab gives
        // an empty last field.
        fields.emplace_back(line.substr(from));
        rows.push_back({number, std::move(fields)});
    }
    return rows;
}

} // namespace fudemaru::databuild
