// SPDX-License-Identifier: MIT
#include "base/utf8.h"

namespace fudemaru {

char32_t decodeUtf8At(std::string_view text, std::size_t &pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t extra = 0;
    char32_t value = 0;
    // Requires pos < text.size(). The lead byte's high bits give the count of continuation bytes;
    // a stray continuation byte or one from 0xF8 up leaves extra at 0 and fails leadOk.
    if (lead < 0x80) {
        value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
    }
    const bool leadOk = lead < 0x80 || extra > 0;
    // A sequence whose last byte would lie at or past the end is cut off.
    if (!leadOk || pos + extra >= text.size()) {
        ++pos;
        return 0;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[pos + k]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return 0;
        }
        // Each continuation adds six bits: C3 A9 starts from 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        value = (value << 6) | (next & 0x3F);
    }
    pos += extra + 1;
    return value;
}

std::vector<std::string> splitUtf8(std::string_view text) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        // The decoder always moves at least one byte, so the loop ends and each malformed byte
        // becomes its own element.
        decodeUtf8At(text, pos);
        out.emplace_back(text.substr(start, pos - start));
    }
    return out;
}

char32_t singleCodePoint(std::string_view text) {
    if (text.empty())
        return 0;
    std::size_t pos = 0;
    const char32_t value = decodeUtf8At(text, pos);
    return pos == text.size() ? value : 0;
}

std::string utf8(char32_t c) {
    std::string out;
    // Picks the shortest form by range: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::filesystem::path utf8Path(std::string_view text) {
    // Copying the bytes into a u8string makes the path read them as UTF-8, not through the narrow
    // locale encoding.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string pathText(const std::filesystem::path &path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string quotableText(std::string_view bytes, std::size_t maxCharacters) {
    std::string out;
    std::size_t pos = 0, characters = 0;
    while (pos < bytes.size()) {
        // Checked before each character, so text of exactly maxCharacters characters gets no
        // ellipsis: with 2, "ab" stays whole and "abc" gives "ab…".
        if (characters++ == maxCharacters)
            return out + "…";
        const std::size_t start = pos;
        const char32_t c = decodeUtf8At(bytes, pos);
        // A malformed byte decodes to 0 and so counts as a control; surrogate-range code points,
        // which the decoder lets through, are replaced too.
        const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029;
        if (control || (c >= 0xD800 && c < 0xE000))
            out += "\xEF\xBF\xBD";
        else
            out.append(bytes.substr(start, pos - start));
    }
    return out;
}

} // namespace fudemaru
