// SPDX-License-Identifier: MIT
#pragma once

#include "base/geometry.h"
#include "tools/databuilder/ink_map.h"

#include <vector>

// Laying KanjiVG's strokes onto a glyph's ink: one registration for the whole glyph, then each
// stroke on its own.
namespace fudemaru::databuild {

// Axis-aligned map from KanjiVG units to pixels.
struct Registration {
    double scaleX = 1;
    double scaleY = 1;
    double shiftX = 0;
    double shiftY = 0;

    Point apply(Point p) const { return {p.x * scaleX + shiftX, p.y * scaleY + shiftY}; }
};

// Typical half-width of the strokes in a mask, pixels: twice the mean distance to paper over the
// ink (a band of half-width w has mean distance w / 2).
double typicalHalfWidth(const Field &distance, const InkMask &mask);

// Every third pixel of a skeleton (thinInk), as pixel centres: what the registration checks
// the strokes cover.
std::vector<Point> ridgePoints(const InkMask &skeleton);

// How well strokes (KanjiVG units) mapped by `fit` match the ink: the mean depth into the ink at
// points every unit along them, each capped at `cap` pixels (and at -2 × cap on paper, so a
// stroke the font drops cannot outweigh the rest), less the mean distance from the `ridge` points
// to the nearest of those points, each capped at 2 × cap (so the strokes cannot shrink into the
// middle of the ink).
double registrationScore(const Field &depth, const std::vector<Point> &ridge,
                         const std::vector<Polyline> &strokes, const Registration &fit, double cap);

// Lays the strokes' box onto the ink's box shrunk by `halfWidth` on every side (the centre lines
// stop half a stroke short of the ink's edge), then searches scale (±25 %) and shift (±8 % of
// the raster) for the highest registrationScore with `halfWidth` as the cap.
Registration registerStrokes(const InkMask &ink, const Field &depth,
                             const std::vector<Point> &ridge, const std::vector<Polyline> &strokes,
                             double halfWidth);

// Lets every stroke find its own place in the ink: the brush moves strokes about more than one
// registration for the whole glyph can follow. Each stroke in turn tries shifts (a coarse grid,
// then a finer search that also scales and turns it) for the best mean depth, less a cost for
// the distance moved and for coming closer to the other strokes than before, so a stroke does
// not slide onto its neighbour's ink. Two rounds, so early strokes see where later ones went.
std::vector<Polyline> fitEachStroke(const Field &depth, std::vector<Polyline> lines,
                                    double halfWidth);

} // namespace fudemaru::databuild
