// SPDX-License-Identifier: MIT
#pragma once

#include "animation/animator.h"
#include "strokes/stroke_table.h"

#include <vector>

namespace fudemaru {

// One drawn piece of a stroke: from (x1, y1) with pen radius r1 to (x2, y2) with radius r2. The
// ink is every circle between the two, the radius changing linearly. Units are those of whatever
// holds it: twips in a character, millimetres on a page.
struct InkPiece {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    double r1 = 0;
    double r2 = 0;

    friend bool operator==(const InkPiece &, const InkPiece &) = default;
};

// One stroke, as the pen went down and up again. Empty when all its segments have no length.
struct InkStroke {
    std::vector<InkPiece> pieces;
};

// The strokes of a loaded (and, on the block-print screens, fitted) table, walked as `profile`'s
// animator walks it: kind 1 starts a stroke, kind 2 continues from where the last drawn segment
// ended, loose segments (kind 0 where the animator draws it, negative kinds) join the stroke they
// follow, kind 3 and above and segments of no length draw nothing. Block print draws at
// `penRadius` twips; the tapering pen from the thickness of the entry before to the entry's own.
// One stroke per kind-1 entry, so the count matches the animation's "画".
std::vector<InkStroke> inkStrokes(const StrokeTable &table, const AnimatorProfile &profile,
                                  double penRadius);

} // namespace fudemaru
