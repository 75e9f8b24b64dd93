// SPDX-License-Identifier: MIT
// Any bytes as a chosen-character file: only one kanji of the kanji charts is ever accepted, so
// nothing else can reach a file path.
#include "screens/charts.h"
#include "screens/chosen_chars.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace fudemaru;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const ChosenReadResult result =
        parseChosenChar(std::string_view(reinterpret_cast<const char *>(data), size));
    if (result.ok != isChartKanji(result.character))
        std::abort();
    if (!result.ok && (result.message.empty() || !result.character.empty()))
        std::abort();
    return 0;
}
