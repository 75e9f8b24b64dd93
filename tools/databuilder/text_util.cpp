#include "tools/databuilder/text_util.h"

namespace fudemaru::databuild {
namespace {

// Decodes the code point at `pos` and moves past it; 0 for a malformed sequence.
char32_t decodeAt(std::string_view text, std::size_t &pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    int extra = 0;
    char32_t value = 0;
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
    } else {
        ++pos;
        return 0;
    }
    ++pos;
    for (int i = 0; i < extra; ++i, ++pos) {
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (static_cast<unsigned char>(text[pos]) & 0x3F);
    }
    return value;
}

} // namespace

char32_t singleCodePoint(std::string_view text) {
    if (text.empty())
        return 0;
    std::size_t pos = 0;
    const char32_t value = decodeAt(text, pos);
    return pos == text.size() ? value : 0;
}

std::string utf8(char32_t c) {
    std::string out;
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

std::string toKatakana(std::string_view text) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t c = decodeAt(text, pos);
        if (c >= 0x3041 && c <= 0x3096)
            out += utf8(c + 0x60);
        else
            out += text.substr(start, pos - start);
    }
    return out;
}

std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        decodeAt(text, pos);
        out.emplace_back(text.substr(start, pos - start));
    }
    return out;
}

} // namespace fudemaru::databuild
