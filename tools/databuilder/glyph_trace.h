#pragma once

#include "tools/databuilder/ink_map.h"
#include "tools/databuilder/svg_path.h"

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

// Typical half-width of the strokes in a mask, pixels: twice the mean distance to paper over the
// ink (a band of half-width w has mean distance w / 2).
double typicalHalfWidth(const Field &distance, const InkMask &mask);

// Axis-aligned map from KanjiVG units to pixels.
struct Registration {
    double scaleX = 1;
    double scaleY = 1;
    double shiftX = 0;
    double shiftY = 0;

    Point apply(Point p) const { return {p.x * scaleX + shiftX, p.y * scaleY + shiftY}; }
};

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

// How a stroke is matched to the lines of the ink: by nearness (a line close to the stroke
// wins), or by shape (a line running the stroke's way wins even when the brush moved it).
enum class MatchStrategy { Nearness, Shape };

class SkeletonGraph;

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

// Evenly spaced points along a line, about `spacing` apart, first and last kept.
Polyline resample(const Polyline &line, double spacing);

// The lower envelope r(i) ≤ r(j) + slope × |s(i) − s(j)| of radii along arc lengths `s`: the
// radius never changes faster than `slope` per unit of length, and never grows.
std::vector<double> limitSlope(const std::vector<double> &s, std::vector<double> radius,
                               double slope);

// Hands a stroke the ink the brush wrote it in when that ink ran on from the stroke before: where
// stroke i found ink near it that does not follow it (kInkElsewhere), and the traced stroke i - 1
// ends in a run that lies nearer stroke i's line (KanjiVG's, laid onto the glyph) than its own,
// that run becomes stroke i. Both parts must keep a fair share of their planned lengths, so a
// stroke that is simply missing from the glyph stays untraced. `lines` and `radii` are the traced
// centre lines and radii (none for strokes not traced), `fitted` KanjiVG's strokes, all in pixels.
void handOverRunOns(std::vector<Polyline> &lines, std::vector<std::vector<double>> &radii,
                    std::vector<BrushStroke> &strokes, const std::vector<Polyline> &fitted);

} // namespace fudemaru::databuild
