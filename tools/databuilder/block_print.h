// SPDX-License-Identifier: MIT
#pragma once

#include "strokes/stroke_table.h"
#include "tools/databuilder/kanjivg.h"
#include "tools/databuilder/svg_path.h"

#include <string>
#include <vector>

namespace fudemaru::databuild {

// The kanji charts' canvas is 5535 twips square; a typical chart kanji spans 84 of KanjiVG's 109
// units (the median over both kanji charts), so this scale makes it fill about 80 % of the canvas.
// Hiragana share the scale, so they keep their size beside kanji.
inline constexpr int kKanjiCanvas = 5535;
inline constexpr double kTypicalKanjiExtent = 84.0;
inline constexpr double kBlockPrintScale = 0.8 * kKanjiCanvas / kTypicalKanjiExtent;

// Most segments a block-print table holds: 100 entries, one of them the end mark.
inline constexpr int kBlockPrintSegments = 99;

// Stop giving a character more segments once no stroke strays farther than this (twips): about
// a third of a pixel, well inside the pen.
inline constexpr double kBlockPrintTolerance = 5.0;

// Curves are flattened this finely (KanjiVG units) before anything else: 0.002 units is about a
// tenth of a twip, so the flattened line stands for the curve itself.
inline constexpr double kFlattenTolerance = 0.002;

struct BlockPrintGlyph {
    bool ok = true;
    std::string error;
    std::vector<StrokeRecord> records; // one kind-1 entry per stroke, then its kind-2 entries
    int strokes = 0;
    int segments = 0;
    double deviation = 0; // largest distance between the stored lines and the curves, twips
};

// Flattens, places (centred in the kanji canvas at kBlockPrintScale), simplifies within the
// 99-segment budget and rounds a KanjiVG glyph. `maxSegments` and `tolerance` are for tests.
BlockPrintGlyph buildBlockPrint(const KanjiVgGlyph &glyph, int maxSegments = kBlockPrintSegments,
                                double tolerance = kBlockPrintTolerance);

// Records of strokes given as polylines in whole twips: per stroke one kind-1 segment, then
// kind-2 segments whose start repeats the previous end.
std::vector<StrokeRecord> blockPrintRecords(const std::vector<Polyline> &strokes);

} // namespace fudemaru::databuild
