#pragma once

#include "animation/animator.h"
#include "strokes/stroke_table.h"
#include "tools/databuilder/ink_map.h"
#include "tools/databuilder/svg_path.h"

#include <string>
#include <vector>

namespace fudemaru::databuild {

// The raster the animation and the font glyph are compared in (over the canvas's largest
// centred square).
inline constexpr int kFidelityRaster = 256;

// Goals for a traced kana: every kana at least kMinOverlap, the median at least kMedianOverlap.
inline constexpr double kMinOverlap = 0.80;
inline constexpr double kMedianOverlap = 0.85;
inline constexpr double kMinInside = 0.90;
inline constexpr double kMinCovered = 0.85;

struct Fidelity {
    double overlap = 0; // intersection over union of the two inks
    double inside = 0;  // share of the animation's ink that lies on the glyph's
    double covered = 0; // share of the glyph's ink the animation covers
};

// The ink `records` leave at the end of their animation on `animator`'s canvas (speed 3, guide
// lines off), seen in `frame`: every black circle the animator draws, rasterised as the canvas
// rasterises outlines. Empty when the animator refuses the table.
InkMask animationInk(const std::vector<StrokeRecord> &records, const AnimatorProfile &animator,
                     const RasterFrame &frame);

// Overlap, inside and covered of two inks of the same size; 0 where a share has no ink to go by.
Fidelity compareInk(const InkMask &animation, const InkMask &glyph);

// Whether one kana's figures meet the per-kana goals (overlap, inside, covered).
bool meetsGoals(const Fidelity &figures);

// The strokes of records as polylines (twips): a kind-1 entry starts one, kind-2 entries extend
// it; other kinds are left out.
std::vector<Polyline> recordStrokes(const std::vector<StrokeRecord> &records);

struct StrokeOrder {
    bool ok = true;
    std::string problem; // the first stroke that is out of place, when !ok
};

// Most strokes checkStrokeOrder pairs up (it tries every pairing; a kana has at most four).
inline constexpr std::size_t kMostStrokesToOrder = 8;

// Whether the records hold as many strokes as `expected` (twips, in drawing order), no pairing of
// their strokes with the expected ones lying closer (mean distance both ways, summed) than the
// pairing by number, and none running backwards (its ends nearer the expected stroke's other
// ends, and its first half lying after its second along the expected stroke).
StrokeOrder checkStrokeOrder(const std::vector<StrokeRecord> &records,
                             const std::vector<Polyline> &expected);

} // namespace fudemaru::databuild
