// SPDX-License-Identifier: MIT
#include "strokes/glyph_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fudemaru {
namespace {

// Nearest integer, ties to the even neighbour (the default rounding mode).
std::int32_t roundHalfToEven(double value) {
    return static_cast<std::int32_t>(std::nearbyint(value));
}

std::int32_t shifted(std::int32_t coordinate, double offset, FitRounding rounding) {
    if (coordinate == 0)
        return 0; // absent, never moved
    // Far-off coordinates of a broken file must not overflow: keep the sum in 32 bits.
    const double sum =
        std::clamp(coordinate + offset, double(std::numeric_limits<std::int32_t>::min()),
                   double(std::numeric_limits<std::int32_t>::max()));
    // With HalfUpOffsets the offset is whole, so the truncating cast is exact. With
    // HalfToEvenSums, 100 + 12.5 gives 112 and 101 + 12.5 gives 114.
    return rounding == FitRounding::HalfToEvenSums ? roundHalfToEven(sum)
                                                   : static_cast<std::int32_t>(sum);
}

} // namespace

FitOffsets fitGlyph(StrokeTable &table, double width, double height, FitRounding rounding) {
    // The bounds start at the canvas size and at zero, so a table with no entries gives offsets of
    // 0.
    double minX = width, minY = height, maxX = 0, maxY = 0;
    int end = 1;
    // The scan stops at the first end mark or after lastIndex; end is then one past the last entry
    // to move.
    for (; end <= table.lastIndex() && table[end].x1 != kEndMark; ++end) {
        const StrokeRecord &r = table[end];
        if (r.kind != 4) {
            if (r.x1 != 0 && r.x1 < minX)
                minX = r.x1;
            if (r.y1 != 0 && r.y1 < minY)
                minY = r.y1;
            if (r.x2 != 0 && r.x2 < minX)
                minX = r.x2;
            if (r.y2 != 0 && r.y2 < minY)
                minY = r.y2;
        }
        // The upper bounds take every kind, and a zero coordinate can never raise them.
        if (r.x1 > maxX)
            maxX = r.x1;
        if (r.x2 > maxX)
            maxX = r.x2;
        if (r.y1 > maxY)
            maxY = r.y1;
        if (r.y2 > maxY)
            maxY = r.y2;
    }

    // This moves the box's midpoint onto the canvas's. Width 1000, minX 200 and maxX 701 give
    // 49.5, which becomes 50 under HalfUpOffsets.
    FitOffsets offsets{(width - maxX - minX) / 2, (height - maxY - minY) / 2};
    if (rounding == FitRounding::HalfUpOffsets) {
        // floor(x + 0.5) rounds halves upwards: 49.5 becomes 50 and -2.5 becomes -2.
        offsets.x = std::floor(offsets.x + 0.5);
        offsets.y = std::floor(offsets.y + 0.5);
    }

    // The end mark's entry and any entries after it are left as they were.
    for (int k = 1; k < end; ++k) {
        StrokeRecord &r = table[k];
        r.x1 = shifted(r.x1, offsets.x, rounding);
        r.y1 = shifted(r.y1, offsets.y, rounding);
        r.x2 = shifted(r.x2, offsets.x, rounding);
        r.y2 = shifted(r.y2, offsets.y, rounding);
    }
    return offsets;
}

} // namespace fudemaru
