// Any bytes as a stroke file, for both table families: the reader either loads a character that
// ends in an end mark within the table or reports an error and leaves an empty character.
#include "strokes/stroke_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace fudemaru;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (StrokeFamily family : {StrokeFamily::BlockPrint, StrokeFamily::SemiCursive}) {
        StrokeTable table(family);
        const StrokeLoadResult result = parseStrokeText(text, table, "fuzz.mem");
        const int segments = table.segmentCount();
        if (result.ok ? segments != result.segments : (segments != 0 || result.message.empty()))
            std::abort();
        if (segments >= table.lastIndex() + 1)
            std::abort();
        for (int k = 1; k <= segments && family == StrokeFamily::SemiCursive; ++k)
            if (table[k].thickness == 0)
                std::abort();
    }
    return 0;
}
