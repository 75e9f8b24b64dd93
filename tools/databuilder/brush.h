// SPDX-License-Identifier: MIT
#pragma once

#include "animation/animator.h"
#include "strokes/stroke_table.h"
#include "tools/databuilder/kanjivg.h"
#include "tools/databuilder/svg_path.h"

#include <string>
#include <utility>
#include <vector>

namespace fudemaru::databuild {

// How a brush stroke ends.
enum class StrokeEnding {
    Stop,  // the brush halts and lifts: the end stays round and full
    Sweep, // the brush keeps moving as it lifts: the stroke tapers to a fine point
    Hook, // the brush turns sharply near the end and flicks away: full up to the turn, then a taper
};

struct EndingShape {
    StrokeEnding ending = StrokeEnding::Stop;
    double hookAt = 0; // Hook: arc length (same units as the line) of the turn
};

// Reads the ending from the centre line's shape: a sharp turn close to the end is a hook; a
// stroke that ends moving upwards, to the left or down to the left is a sweep; anything else
// (rightwards, downwards, down to the right, short dots) is a stop. Units: twips.
EndingShape classifyEnding(const Polyline &line);

// Brush radius (twips) at increasing arc lengths (twips), joined linearly: the thickness along a
// stroke.
using BrushProfile = std::vector<std::pair<double, double>>;

// The profile of a stroke of `length` twips whose body has radius `belly`: a light touch that
// swells into the press, settles to the belly, and ends as `shape` says (stop: gathers and stays
// round; sweep: tapers to kTipRadius over the last third or so; hook: full up to the turn, a
// small press there, then a taper to kTipRadius).
BrushProfile brushProfile(double length, const EndingShape &shape, double belly);

// Brush radius in twips along a stroke of `length` twips at arc length `s` (0 .. length): a light
// touch that swells into the press, settles to `belly`, and ends as `shape` says.
double brushRadius(double s, double length, const EndingShape &shape, double belly);

// Thickness of a stroke's tip at a sweep or hook: the finest point the brush leaves.
inline constexpr int kTipRadius = 6;

// Brush radius along the body of a semi-cursive stroke, twips: strokes about 20 px wide.
inline constexpr double kBellyRadius = 150.0;

// KanjiVG units to twips for the semi-cursive charts: a typical kana (76.5 units, the median
// hiragana) spans 75 % of the 5055-twip canvas. Katakana share the scale.
inline constexpr double kSemiCursiveScale = 0.75 * 5055 / 76.5;

// Model time of every kana at speed 3 is kept between these (seconds).
inline constexpr double kFastestKana = 2.0;
inline constexpr double kSlowestKana = 6.0;
// The time the segment length is chosen for, when the character allows it.
inline constexpr double kTargetKanaSeconds = 3.5;
// Segment lengths to choose from (twips), shortest first. Every segment starts with a disc of
// about the brush radius in circles, so shorter segments make a slower animation.
inline constexpr double kSegmentLengths[] = {5,  6,  7,  8,  10, 12, 15,  18,  22,  27,
                                             33, 40, 50, 60, 75, 90, 110, 140, 170, 200};

// A stroke ready for its records: the centre line (twips, placed on the canvas) and the brush
// radius along it.
struct PlannedStroke {
    Polyline centre;
    BrushProfile profile;
};

// The made-up brush of a centre line (twips): the ending read from its shape, the profile of a
// stroke of that length with body radius `belly`.
PlannedStroke madeUpStroke(const Polyline &centre, double belly = kBellyRadius);

// Records of strokes: for each stroke a zero-length kind-1 entry at its start that carries the
// touch radius — it draws nothing, so the start disc of the next segment is this stroke's own
// and not the previous stroke's tip — then kind-2 segments of at most `segmentLength` twips
// carrying the brush radius at their ends. Segments also end where the centre line bends (so it
// stays within `tolerance` twips of the curve) and at the profile's knots.
std::vector<StrokeRecord> semiCursiveRecords(const std::vector<PlannedStroke> &strokes,
                                             double segmentLength, double tolerance = 2.0);

// The same for centre lines with the made-up brush.
std::vector<StrokeRecord> semiCursiveRecords(const std::vector<Polyline> &strokes,
                                             double segmentLength);

struct SemiCursiveGlyph {
    bool ok = true;
    std::string error;
    std::vector<StrokeRecord> records;
    std::vector<EndingShape> endings;
    double segmentLength = 0; // twips, the one chosen for the pacing
    double modelSeconds = 0;  // at speed 3 on the screen's animator
};

// Picks the shortest segment length whose animation at speed 3 takes at most kTargetKanaSeconds,
// or the longest length when none does (pen lifts alone can take that long), and makes the
// records. Fails when they would not fit in the table.
SemiCursiveGlyph paceSemiCursive(const std::vector<PlannedStroke> &strokes,
                                 const AnimatorProfile &animator, double tolerance = 2.0);

// Flattens and centres a KanjiVG glyph in the animator's canvas at kSemiCursiveScale, gives each
// stroke the made-up brush and paces it (paceSemiCursive).
SemiCursiveGlyph buildSemiCursive(const KanjiVgGlyph &glyph, const AnimatorProfile &animator);

// Model seconds of animating `records` on `animator` at speed 3 with guide lines on.
double modelSecondsAtSpeed3(const std::vector<StrokeRecord> &records,
                            const AnimatorProfile &animator);

} // namespace fudemaru::databuild
