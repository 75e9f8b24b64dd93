// SPDX-License-Identifier: MIT
#include "tools/databuilder/block_print.h"

#include "tools/databuilder/simplify.h"
#include "tools/databuilder/stroke_output.h"

#include <algorithm>

namespace fudemaru::databuild {

// Any failure returns ok false with an error and no records. Simplification works on the placed,
// unrounded lines, so rounding to whole twips happens only once, after the points are chosen.
BlockPrintGlyph buildBlockPrint(const KanjiVgGlyph &glyph, int maxSegments, double tolerance) {
    BlockPrintGlyph out;
    std::vector<Polyline> curves;
    for (const SubPath &stroke : glyph.strokes)
        curves.push_back(flatten(stroke, kFlattenTolerance));
    const Placement placement =
        centredPlacement(curves, kBlockPrintScale, kKanjiCanvas, kKanjiCanvas);
    const std::vector<Polyline> placed = place(curves, placement);

    SimplifyResult simple = simplifyWithinBudget(placed, maxSegments, tolerance);
    if (!simple.ok) {
        out.ok = false;
        out.error = simple.error;
        return out;
    }
    Placement identity;
    const std::vector<Polyline> rounded = placeAndRound(simple.strokes, identity);
    // A rounded coordinate under 1 counts as the glyph spilling off the canvas.
    if (smallestCoordinate(rounded) < 1) {
        out.ok = false;
        out.error = "the character does not fit in the canvas";
        return out;
    }
    // The deviation is the largest keptDeviation over all strokes. This loop needs simple.kept and
    // rounded to have the same count and order as placed.
    for (std::size_t s = 0; s < placed.size(); ++s)
        out.deviation =
            std::max(out.deviation, keptDeviation(placed[s], simple.kept[s], rounded[s], 1.0));
    out.records = blockPrintRecords(rounded);
    out.strokes = static_cast<int>(rounded.size());
    out.segments = static_cast<int>(out.records.size());
    return out;
}

// A stroke of n vertices gives n-1 records: the first is kind 1 and the rest kind 2, all with 0 in
// the last field. A single-point stroke gives none. For example, (10,10),(20,10),(20,30) gives
// {10,10,20,10,1,0} and then {20,10,20,30,2,0}. The casts truncate, so the coordinates should
// already be whole.
std::vector<StrokeRecord> blockPrintRecords(const std::vector<Polyline> &strokes) {
    std::vector<StrokeRecord> records;
    for (const Polyline &line : strokes)
        for (std::size_t i = 1; i < line.size(); ++i)
            records.push_back({static_cast<std::int32_t>(line[i - 1].x),
                               static_cast<std::int32_t>(line[i - 1].y),
                               static_cast<std::int32_t>(line[i].x),
                               static_cast<std::int32_t>(line[i].y), i == 1 ? 1 : 2, 0});
    return records;
}

} // namespace fudemaru::databuild
