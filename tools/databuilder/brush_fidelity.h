// SPDX-License-Identifier: MIT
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

// The raster the placement of strokes is checked in: fine enough to keep the hairlines of the
// font's dry brush, which vanish at kFidelityRaster.
inline constexpr int kPlacementRaster = 512;

// Where a traced stroke must lie against KanjiVG's strokes laid onto the glyph, as shares of
// the glyph's size (the longer side of its ink's box). KanjiVG's start, middle and end must each
// lie within kMostStray of the traced stroke: the brush font draws tails, run-ons, proportions
// and even a dot's place its own way (KanjiVG's ends lie up to 0.43 of the glyph from the
// brush's strokes in わ, く, ろ; む's dot sits 0.45 higher than KanjiVG's), so this catches a
// stroke traced far from its place, and kMostOnOthers one traced onto a neighbour's ink.
inline constexpr double kMostStray = 0.50;
// Where the brush writes a stroke the way KanjiVG does (from its start towards its end),
// KanjiVG's start and end lie within this share of the glyph's size of the traced stroke: a
// child copies where a stroke begins and ends, so a stroke that begins in the middle of the
// character (ink of the one before given to it) must not pass as the brush's own form unless a
// teacher would accept the reason (brush-ends.tsv).
inline constexpr double kMostEndStray = 0.20;
// At most this share of a stroke's centre line may lie inside the rings of other strokes: a
// stroke drawn over another's ink adds nothing the child can see.
inline constexpr double kMostOnOthers = 0.75;
// A piece of the glyph's ink smaller than this share of the glyph's size squared is a speck (a
// dot of a kana is several times larger); any larger piece must be covered at least
// kMinPieceCovered by the animation.
inline constexpr double kSpeckShare = 0.0016;
inline constexpr double kMinPieceCovered = 0.5;
// Ring radius (twips) of a dry brush's hairline: one screen pixel. Where a stroke crosses paper
// it may draw no wider, and it may cross paper only between ink that belongs to itself.
inline constexpr double kHairline = 15.0;
// Ink the font's dry brush leaves this thin or thinner (half its width, twips, measured at
// kPlacementRaster) is a hairline: within one stroke a trace of the brush in the air, but
// between two strokes a connector the child does not write.
inline constexpr double kHairlineInk = 20.0;
// Paper shorter than this (twips) along a stroke is an edge or a notch, not a gap.
inline constexpr double kShortestGap = 60.0;

// Where one traced stroke lies against KanjiVG's (twips).
struct StrokePlacement {
    double start = 0;  // KanjiVG's start to the traced stroke
    double middle = 0; // KanjiVG's middle to the traced stroke, or the traced middle to KanjiVG's
    double end = 0;    // KanjiVG's end to the traced stroke
    double startToStart = 0;    // KanjiVG's start to the traced stroke's first point
    double endToEnd = 0;        // KanjiVG's end to the traced stroke's last point
    bool sameWay = true;        // the traced stroke runs from KanjiVG's start towards its end
    double widestOverPaper = 0; // largest ring radius where the stroke crosses paper
    double onOthers = 0;        // share of its centre line inside the rings of other strokes
};

struct PlacementCheck {
    double glyphSize = 0; // twips
    std::vector<StrokePlacement> strokes;
    double leastPieceCovered = 1;      // share of the worst-covered ink piece larger than a speck
    std::vector<std::string> problems; // "stroke N: why" or "ink piece …: why"
    bool ok() const { return problems.empty(); }
    // The worst distance of any stroke, as a share of the glyph's size.
    double worstStray() const;
    // Each start or end of KanjiVG's, of a stroke written KanjiVG's way, that lies farther than
    // kMostEndStray of the glyph's size from the traced stroke, in stroke order.
    struct EndOverBound {
        int stroke = 0; // from 1
        bool start = true;
        double share = 0; // of the glyph's size
    };
    std::vector<EndOverBound> endsOverBound() const;
};

// Checks each stroke of `records` against KanjiVG's strokes laid onto the glyph (`expected`,
// twips, drawing order): that it lies where KanjiVG's lies (kMostStray), that every piece of the
// glyph's ink (`glyph`, seen in `frame`, kPlacementRaster wide) larger than a speck is covered,
// that where it crosses paper it draws a hairline at most, between ink of its own (ink no other
// stroke paints and that lies nearest its own KanjiVG stroke), and that its start and end do not
// run along the font's hairlines into another stroke: into a body of thicker ink that another
// stroke runs through and its own part does not reach, or, at its tip, to another stroke's start
// or end.
PlacementCheck checkPlacement(const std::vector<StrokeRecord> &records,
                              const std::vector<Polyline> &expected, const InkMask &glyph,
                              const AnimatorProfile &animator, const RasterFrame &frame);

} // namespace fudemaru::databuild
