// SPDX-License-Identifier: MIT
// Any bytes as a stroke file, for both table families: the reader either loads a character that
// ends in an end mark within the table or reports an error and leaves an empty character, and it
// writes no entry past the end mark.
//
// The two tables live as long as the process, as a screen's table does, and are put back to
// their first state after every input by clearing the entries a load may write (1 up to the end
// mark). A fresh semi-cursive table per input (20,001 entries, 480 KB allocated, zeroed and
// freed under the sanitizers) cost far more than reading the input did.
#include "strokes/stroke_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace fudemaru;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static StrokeTable tables[] = {StrokeTable(StrokeFamily::BlockPrint),
                                   StrokeTable(StrokeFamily::SemiCursive)};
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    for (StrokeTable &table : tables) {
        const StrokeLoadResult result = parseStrokeText(text, table, "fuzz.mem");
        const int segments = table.segmentCount();
        if (result.ok ? segments != result.segments : (segments != 0 || result.message.empty()))
            std::abort();
        if (segments >= table.lastIndex() + 1)
            std::abort();
        for (int k = 1; k <= segments && table.family() == StrokeFamily::SemiCursive; ++k)
            if (table[k].thickness == 0)
                std::abort();
        // Entry 0 is never loaded, and the entry after the end mark is as it was.
        const int written = std::min(segments + 1, table.lastIndex());
        if (table[0] != StrokeRecord{} ||
            (written < table.lastIndex() && table[written + 1] != StrokeRecord{}))
            std::abort();
        std::fill_n(&table[1], written, StrokeRecord{});
    }
    return 0;
}
