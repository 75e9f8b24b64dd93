// SPDX-License-Identifier: MIT
#pragma once

#include "base/geometry.h"
#include "tools/databuilder/ink_map.h"
#include "tools/databuilder/registration.h"
#include "tools/databuilder/skeleton_path.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fudemaru::databuild {

// Pixels of the raster a brush glyph is traced in (over the canvas's largest centred square).
inline constexpr int kTraceRaster = 512;

// Cleans a glyph's ink for tracing: closes gaps and notches up to about 3 pixels, fills enclosed
// streaks of up to 0.1 % of the raster and drops specks of under 0.02 %.
InkMask cleanGlyphInk(const InkMask &raw);

// One stroke as the brush draws it: a centre line (twips) and the pen radius (twips) at each of
// its points.
struct BrushStroke {
    Polyline centre;
    std::vector<double> radius;
    bool traced = false;
    std::string note; // why the stroke was not traced
};

// The note of a stroke that found ink near it running another way.
inline constexpr std::string_view kInkElsewhere = "the ink does not follow the stroke";

struct GlyphTrace {
    Registration fit;
    double halfWidth = 0;             // typical, pixels
    std::vector<Polyline> registered; // the KanjiVG strokes laid onto the glyph, twips
    std::vector<Polyline> fitted;     // the same, each moved to its own best place, twips
    std::vector<BrushStroke> strokes; // traced ones with radii; the others with none
};

// What a trace needs of a glyph that does not depend on the match strategy, worked out once: the
// ink's distances, skeleton and typical half-width, and KanjiVG's strokes laid onto it (pixels),
// by the registration for the whole glyph and then each stroke on its own.
struct TraceSetup {
    RasterFrame frame;
    int size = 0; // pixels across the raster
    Field toPaper;
    Field depth;
    InkMask skeleton;
    double halfWidth = 0;
    Registration fit;
    std::vector<Polyline> registered;
    std::vector<Polyline> fitted;
    std::shared_ptr<const SkeletonGraph> graph;
    // Distance (pixels) to the glyph's ink before it was cleaned: where the font leaves paper, a
    // streak or a gap the cleaning filled included. Empty: the cleaned ink's paper counts.
    Field toRawInk;
    // Per stroke: `fitted` is a guide along the brush's own line, and the stroke begins where it
    // begins. Empty: none is.
    std::vector<bool> guided;
};

// The first part of the setup: the ink's distances and skeleton, and KanjiVG's strokes (KanjiVG
// units) laid onto the ink (rasterised in `frame`, cleaned) by the registration for the whole
// glyph; `fitted` and `graph` stay empty.
TraceSetup layOntoInk(const InkMask &ink, const RasterFrame &frame,
                      const std::vector<Polyline> &kanjiVgStrokes);

// The whole setup for tracing KanjiVG's strokes (KanjiVG units) on `ink` (rasterised in `frame`,
// cleaned).
TraceSetup setUpTrace(const InkMask &ink, const RasterFrame &frame,
                      const std::vector<Polyline> &kanjiVgStrokes);

// Follows every KanjiVG stroke (KanjiVG units, drawing order) along the glyph's ink (`ink`
// rasterised in `frame`, cleaned): registration for the whole glyph, then for each stroke on its
// own; a match of each stroke to a path through the ink's skeleton (`strategy`); each path run on
// along the skeleton where the brush went on beyond KanjiVG's ends, out to the ink's edge, and
// set onto the ridge; radius from the distance to paper, bridged across crossings. A stroke that
// finds no path through the ink (the font drops or moves it) is left untraced with a note.
GlyphTrace traceGlyph(const InkMask &ink, const RasterFrame &frame,
                      const std::vector<Polyline> &kanjiVgStrokes, MatchStrategy strategy);

// The same from a setup made once for several strategies.
GlyphTrace traceGlyph(const TraceSetup &setup, MatchStrategy strategy);

} // namespace fudemaru::databuild
