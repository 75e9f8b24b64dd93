// SPDX-License-Identifier: MIT
#include "tools/databuilder/traced_brush.h"

#include "tools/databuilder/block_print.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace fudemaru::databuild {
namespace {

// Douglas–Peucker on a function: keeps first and last, then recursively the sample farthest
// from the straight line between the kept ones while it is farther than `tolerance`.
void keepKnots(const std::vector<double> &s, const std::vector<double> &r, std::size_t first,
               std::size_t last, double tolerance, std::vector<std::size_t> &kept) {
    // Only samples strictly between first and last are tested; with adjacent ends the loop is
    // empty, worst stays 0 and nothing is kept. Example: r = 1, 3, 1 at s = 0, 1, 2 departs by 2
    // from the line at index 1, which is kept when tolerance is below 2.
    double worst = 0;
    std::size_t at = first;
    for (std::size_t i = first + 1; i < last; ++i) {
        const double span = s[last] - s[first];
        // A zero span (repeated arc length) measures deviation from r[first] alone.
        const double t = span > 0 ? (s[i] - s[first]) / span : 0;
        const double d = std::fabs(r[i] - (r[first] + (r[last] - r[first]) * t));
        if (d > worst) {
            worst = d;
            at = i;
        }
    }
    if (worst <= tolerance)
        return;
    // The left half is pushed before `at` and the right half after, so `kept` stays in increasing
    // order of index.
    keepKnots(s, r, first, at, tolerance, kept);
    kept.push_back(at);
    keepKnots(s, r, at, last, tolerance, kept);
}

} // namespace

// A trace counts only if it matches the glyph's ink and its strokes sit where they belong.
bool meetsGoals(const TracedKana &kana) {
    return meetsGoals(kana.fidelity) && kana.placement.ok();
}

InkMask brushGlyphInk(const BrushFont &font, char32_t c, const AnimatorProfile &animator,
                      int size) {
    // An empty outline means the font has no glyph, giving an empty mask.
    const QPainterPath outline = font.placedOutline(c, animator.width, animator.height);
    if (outline.isEmpty())
        return {};
    return rasteriseOutline(outline, centredSquare(animator.width, animator.height, size));
}

BrushProfile tracedProfile(const BrushStroke &stroke) {
    const std::vector<double> s = arcLengths(stroke.centre);
    std::vector<double> r;
    // Radius shrunk by the outline allowance but never below 1; `r` is indexed by the positions of
    // `s`, so the radius list must be at least as long as the centre line.
    for (double v : stroke.radius)
        r.push_back(std::max(1.0, v - kOutlineAllowance));
    if (s.empty())
        return {};
    // The first and last samples are always kept, around the interior knots keepKnots adds in
    // order.
    std::vector<std::size_t> kept{0};
    keepKnots(s, r, 0, s.size() - 1, kTracedRadiusTolerance, kept);
    kept.push_back(s.size() - 1);
    BrushProfile profile;
    for (std::size_t i : kept)
        profile.push_back({s[i], r[i]});
    return profile;
}

namespace {

// Records of planned strokes, paced and measured against the glyph and KanjiVG's order.
TracedKana finish(const std::vector<PlannedStroke> &planned, const QPainterPath &outline,
                  const AnimatorProfile &animator, TracedKana out) {
    // A centre point below 1 on either axis, or at or past the canvas edge, refuses the whole
    // character before pacing.
    for (const PlannedStroke &stroke : planned)
        for (Point p : stroke.centre)
            if (std::min(p.x, p.y) < 1 || p.x >= animator.width || p.y >= animator.height) {
                out.glyph.ok = false;
                out.glyph.error = "the character does not fit in the canvas";
                return out;
            }
    // On a pacing failure the measurements are skipped, leaving fidelity, order and placement at
    // their defaults.
    out.glyph = paceSemiCursive(planned, animator, kTracedPositionTolerance);
    if (!out.glyph.ok)
        return out;
    // Fidelity is measured at one raster size, placement on a finer frame built from
    // kPlacementRaster.
    const RasterFrame measureFrame =
        centredSquare(animator.width, animator.height, kFidelityRaster);
    const InkMask glyph = rasteriseOutline(outline, measureFrame);
    out.fidelity = compareInk(animationInk(out.glyph.records, animator, measureFrame), glyph);
    out.order = checkStrokeOrder(out.glyph.records, out.registered);
    const RasterFrame fineFrame = centredSquare(animator.width, animator.height, kPlacementRaster);
    out.placement = checkPlacement(out.glyph.records, out.registered,
                                   rasteriseOutline(outline, fineFrame), animator, fineFrame);
    return out;
}

// Body radius (twips) of the made-up brush for a glyph whose strokes are `halfWidth` pixels
// of `frame` wide on either side.
double madeUpBelly(double halfWidth, const RasterFrame &frame) {
    // Half width converted from pixels to twips, less the outline allowance, but kept above the
    // tip radius.
    return std::max(kTipRadius + 1.0, halfWidth / frame.pixelsPerTwip() - kOutlineAllowance);
}

} // namespace

std::vector<Polyline> kanjiVgOnGlyph(const KanjiVgGlyph &kanjiVg, const BrushFont &font, char32_t c,
                                     const AnimatorProfile &animator) {
    // KanjiVG's strokes laid onto the font's glyph and returned in twips; empty when the font
    // lacks the glyph.
    const QPainterPath outline = font.placedOutline(c, animator.width, animator.height);
    if (outline.isEmpty())
        return {};
    const RasterFrame frame = centredSquare(animator.width, animator.height, kTraceRaster);
    std::vector<Polyline> curves;
    for (const SubPath &stroke : kanjiVg.strokes)
        curves.push_back(flatten(stroke, kFlattenTolerance));
    const TraceSetup setup =
        layOntoInk(cleanGlyphInk(rasteriseOutline(outline, frame)), frame, curves);
    std::vector<Polyline> out;
    for (const Polyline &placed : setup.registered) {
        out.emplace_back();
        for (Point p : placed)
            out.back().push_back(frame.toTwips(p));
    }
    return out;
}

TracedKana traceSemiCursive(const KanjiVgGlyph &kanjiVg, const BrushFont &font, char32_t c,
                            const AnimatorProfile &animator,
                            const std::vector<const BrushGuide *> &guides) {
    const QPainterPath outline = font.placedOutline(c, animator.width, animator.height);
    if (outline.isEmpty()) {
        TracedKana out;
        out.glyph.ok = false;
        out.glyph.error = "the brush font has no glyph for it";
        return out;
    }
    const RasterFrame frame = centredSquare(animator.width, animator.height, kTraceRaster);
    const InkMask raw = rasteriseOutline(outline, frame);
    const InkMask ink = cleanGlyphInk(raw);
    std::vector<Polyline> curves;
    for (const SubPath &stroke : kanjiVg.strokes)
        curves.push_back(flatten(stroke, kFlattenTolerance));

    // Each match strategy suits some glyphs; the made-up brush on KanjiVG's lines laid onto the
    // glyph is there for a glyph whose traces lose KanjiVG's stroke order. Keep the candidate
    // that keeps the order, meets the goals, and overlaps the glyph most, in that order.
    auto rank = [](const TracedKana &t) {
        // Tuples compare in order: a paced glyph first, then a kept stroke order, then the goals,
        // and only then overlap, so a candidate keeping the order beats a broken one of any
        // overlap.
        return std::tuple{t.glyph.ok, t.order.ok, meetsGoals(t), t.fidelity.overlap};
    };
    TracedKana best;
    bool first = true;
    auto consider = [&](TracedKana candidate) {
        // The first candidate is always taken; later ones replace it only when strictly better, so
        // a tie keeps Nearness over Shape over the made-up brush.
        if (first || rank(candidate) > rank(best))
            best = std::move(candidate);
        first = false;
    };
    TraceSetup setup = setUpTrace(ink, frame, curves);
    // Distances here come from the raw ink with dry streaks filled, while matching uses the
    // cleaned ink.
    setup.toRawInk = distanceToInk(fillDryStreaks(raw));
    setup.guided.assign(setup.fitted.size(), false);
    for (const BrushGuide *guide : guides) {
        // Guides number strokes from 1; a stroke of 0 wraps to a huge index and is skipped by the
        // bounds check.
        const auto i = static_cast<std::size_t>(guide->stroke - 1);
        if (i >= setup.fitted.size())
            continue;
        Polyline laid;
        // The guide's line is flattened and moved by the same fit as KanjiVG's, replacing that
        // stroke's fitted line.
        for (Point p : flatten(guide->line, kFlattenTolerance))
            laid.push_back(setup.fit.apply(p));
        setup.fitted[i] = laid;
        setup.guided[i] = true;
    }
    // Holds the trace of the last strategy, Shape, whose registered lines the made-up candidate
    // uses.
    GlyphTrace lastTrace;
    for (MatchStrategy strategy : {MatchStrategy::Nearness, MatchStrategy::Shape}) {
        const GlyphTrace trace = traceGlyph(setup, strategy);
        TracedKana candidate;
        candidate.method =
            strategy == MatchStrategy::Nearness ? TraceMethod::Nearness : TraceMethod::Shape;
        candidate.registered = trace.registered;
        std::vector<PlannedStroke> planned;
        for (std::size_t i = 0; i < trace.strokes.size(); ++i) {
            const BrushStroke &stroke = trace.strokes[i];
            if (stroke.traced) {
                planned.push_back({stroke.centre, tracedProfile(stroke)});
            } else {
                // A stroke the trace could not follow gets the made-up brush on its fitted line,
                // with the reason recorded.
                planned.push_back(
                    madeUpStroke(trace.fitted[i], madeUpBelly(trace.halfWidth, frame)));
                candidate.fallbacks.push_back("stroke " + std::to_string(i + 1) + ": " +
                                              stroke.note);
            }
        }
        consider(finish(planned, outline, animator, std::move(candidate)));
        lastTrace = trace;
    }
    TracedKana madeUp;
    madeUp.method = TraceMethod::MadeUp;
    madeUp.registered = lastTrace.registered;
    std::vector<PlannedStroke> planned;
    // Every stroke is made up here, one fallback note each, so this candidate wins only when the
    // traced ones rank lower.
    for (std::size_t i = 0; i < lastTrace.registered.size(); ++i) {
        planned.push_back(
            madeUpStroke(lastTrace.registered[i], madeUpBelly(lastTrace.halfWidth, frame)));
        madeUp.fallbacks.push_back("stroke " + std::to_string(i + 1) +
                                   ": made-up brush on KanjiVG's line");
    }
    consider(finish(planned, outline, animator, std::move(madeUp)));
    return best;
}

} // namespace fudemaru::databuild
