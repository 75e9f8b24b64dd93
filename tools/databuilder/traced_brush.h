// SPDX-License-Identifier: MIT
#pragma once

#include "animation/animator.h"
#include "tools/databuilder/brush.h"
#include "tools/databuilder/brush_fidelity.h"
#include "tools/databuilder/brush_font.h"
#include "tools/databuilder/brush_guides.h"
#include "tools/databuilder/glyph_trace.h"
#include "tools/databuilder/kanjivg.h"

#include <string>
#include <vector>

namespace fudemaru::databuild {

// How far (twips) a traced centre line or radius may stray when its points are thinned out:
// about a third of a screen pixel.
inline constexpr double kTracedPositionTolerance = 5.0;
inline constexpr double kTracedRadiusTolerance = 5.0;

// A ring is an outline one screen pixel wide centred on its radius, so it inks half a pixel
// (15 twips to the pixel) beyond it: radii are this much smaller than the ink they stand for.
inline constexpr double kOutlineAllowance = 7.5;

// How a kana's records were made.
enum class TraceMethod {
    Nearness, // traced, strokes matched to the ink's lines by nearness
    Shape,    // traced, strokes matched by shape
    MadeUp,   // the made-up brush on KanjiVG's lines laid onto the glyph
};

struct TracedKana {
    SemiCursiveGlyph glyph;             // records and pacing; !ok when no file can be made
    std::vector<Polyline> registered;   // KanjiVG's strokes laid onto the glyph, twips
    std::vector<std::string> fallbacks; // "stroke N: why", for strokes with the made-up brush
    Fidelity fidelity;                  // the animation's ink against the glyph's
    StrokeOrder order;                  // the records' strokes against KanjiVG's
    PlacementCheck placement;           // each stroke where KanjiVG's lies; no ink left bare
    TraceMethod method = TraceMethod::Nearness;
};

// Whether a kana meets its goals: the figures against the glyph, and every stroke in place.
bool meetsGoals(const TracedKana &kana);

// The brush glyph of `c` as the semi-cursive canvas of `animator` places it, rasterised over the
// canvas's largest centred square at size × size pixels. Empty when the font has no glyph.
InkMask brushGlyphInk(const BrushFont &font, char32_t c, const AnimatorProfile &animator, int size);

// The brush profile of a traced stroke: its radii less the outline allowance, thinned to the
// knots that keep every radius within kTracedRadiusTolerance.
BrushProfile tracedProfile(const BrushStroke &stroke);

// KanjiVG's strokes of `c` (twips) laid onto its brush glyph as the tracer lays them before it
// moves any stroke on its own: what the stroke order is checked against. Empty when the font has
// no glyph.
std::vector<Polyline> kanjiVgOnGlyph(const KanjiVgGlyph &kanjiVg, const BrushFont &font, char32_t c,
                                     const AnimatorProfile &animator);

// Traces the KanjiVG strokes of `c` onto its brush glyph (each match strategy in turn), gives
// untraced strokes the made-up brush on their centre line laid onto the glyph, paces the records,
// and measures them against the glyph (kFidelityRaster) and against KanjiVG's stroke order. Of
// the traces and the made-up brush on all of KanjiVG's lines, keeps the one that keeps the
// stroke order, meets the goals (its strokes in place among them), and overlaps the glyph most.
// A guided stroke is traced along its guide (laid onto the glyph as KanjiVG's strokes are) and
// begins where the guide begins; the checks still measure it against KanjiVG's stroke.
TracedKana traceSemiCursive(const KanjiVgGlyph &kanjiVg, const BrushFont &font, char32_t c,
                            const AnimatorProfile &animator,
                            const std::vector<const BrushGuide *> &guides = {});

} // namespace fudemaru::databuild
