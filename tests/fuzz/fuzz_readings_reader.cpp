// SPDX-License-Identifier: MIT
// Any bytes as "DATA/readings.tsv": every entry has a character before its tab, no line break in
// what it holds, and the reading as a sheet prints it is at most kMaxReadingCharacters characters
// (then "…") with at most kMaxMarksPerCharacter combining marks in a row.
#include "base/utf8.h"
#include "sheets/sheet_source.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace fudemaru;

namespace {

bool isMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE20 && c <= 0xFE2F) || c == 0x3099 || c == 0x309A;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    for (const auto &[character, reading] : parseReadingTable(text)) {
        if (character.empty() || character.find_first_of("\t\n") != std::string::npos ||
            reading.find('\n') != std::string::npos)
            std::abort();
        const std::string printed = boundedReading(reading);
        std::size_t characters = 0, pos = 0;
        int marks = 0;
        while (pos < printed.size()) {
            const char32_t c = decodeUtf8At(printed, pos);
            if (isMark(c)) {
                if (++marks > kMaxMarksPerCharacter)
                    std::abort();
            } else {
                marks = 0;
                ++characters;
            }
        }
        // The ellipsis counts as one more.
        if (characters > kMaxReadingCharacters + 1 || printed.size() > reading.size() + 3)
            std::abort();
    }
    return 0;
}
