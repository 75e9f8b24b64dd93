// SPDX-License-Identifier: MIT
#pragma once

#include "strokes/stroke_table.h"

namespace fudemaru {

enum class FitRounding {
    HalfUpOffsets,  // offsets rounded half up to whole units (hiragana and grade-1 charts)
    HalfToEvenSums, // offsets keep their half; each shifted coordinate rounds half to even
};

struct FitOffsets {
    double x = 0;
    double y = 0;
};

// Centres the glyph's bounding box in a canvas of width x height canvas units by translating
// every non-zero coordinate of entries 1..end mark in place. Zero coordinates count as absent and
// kind-4 entries do not pull the lower bounds. Returns the offsets applied.
FitOffsets fitGlyph(StrokeTable &table, double width, double height, FitRounding rounding);

} // namespace fudemaru
