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
        if (c >= 0x3041 && c <= 0x3096)
            out += utf8(c + 0x60);
        else
            out += text.substr(start, pos - start);
    }
    return out;
}

} // namespace fudemaru::databuild
