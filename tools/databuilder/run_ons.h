// SPDX-License-Identifier: MIT
#pragma once

#include "base/geometry.h"
#include "tools/databuilder/glyph_trace.h"
#include "tools/databuilder/ink_map.h"

#include <cstddef>
#include <vector>

// What passes between strokes once each has its line (pixels): run-ons one stroke wrote for
// another, hairlines over paper into another stroke's ink, run-ons along a later stroke.
namespace fudemaru::databuild {

// Whether p lies inside a disc of a line (centres `line`, radii `radius`), pixels.
bool insideDiscs(Point p, const Polyline &line, const std::vector<double> &radius);

// Share of line i's points that lie inside the discs of other lines.
double shareOnOthers(const std::vector<Polyline> &lines,
                     const std::vector<std::vector<double>> &radii, std::size_t i);

// Hands a stroke the ink the brush wrote it in when that ink ran on from the stroke before: where
// stroke i found ink near it that does not follow it (kInkElsewhere), and the traced stroke i - 1
// ends in a run that lies nearer stroke i's line (KanjiVG's, laid onto the glyph) than its own,
// that run becomes stroke i. Both parts must keep a fair share of their planned lengths, so a
// stroke that is simply missing from the glyph stays untraced. `lines` and `radii` are the traced
// centre lines and radii (none for strokes not traced), `fitted` KanjiVG's strokes, all in pixels.
void handOverRunOns(std::vector<Polyline> &lines, std::vector<std::vector<double>> &radii,
                    std::vector<BrushStroke> &strokes, const std::vector<Polyline> &fitted);

// Hands a stroke back the ink the brush wrote it in when the next stroke set off from the same
// place: where stroke i lies mostly (more than `mostOnOthers` of its line) on other strokes' ink,
// and the traced stroke i + 1 begins with a run that lies nearer stroke i's line (KanjiVG's, laid
// onto the glyph) than its own and then turns back sharply, that run becomes stroke i, the way
// KanjiVG's stroke i runs, and stroke i + 1 starts at the turn. The run must keep a fair share of
// stroke i's planned length, and what is left of stroke i + 1 of its own.
void handBackLeadIns(std::vector<Polyline> &lines, std::vector<std::vector<double>> &radii,
                     const std::vector<Polyline> &fitted, double mostOnOthers);

// Cuts the lines where they cross paper (a dry gap the brush jumped) to ink that belongs to
// another stroke: the font lifted the brush there, so the hairline would join two strokes the
// child writes apart. A visit out over the gap and back is dropped whole; otherwise the longer
// side is kept. Gaps shorter than `shortest` pixels are the ragged edge of the ink.
void cutConnectors(std::vector<Polyline> &lines, std::vector<std::vector<double>> &radii,
                   const Field &toPaper, const Field &toRawInk,
                   const std::vector<Polyline> &registered, double shortest);

// Cuts a stroke's start or end where it runs along a hairline (or over paper) into the body of
// another stroke: ink thicker than a hairline (`bodies`) that another line runs through and that
// the stroke's own part before the run does not reach. The font joins the two strokes with it in
// one movement; the child writes them apart. `toPaper` is the cleaned ink's distance to paper,
// `hairline` its largest half width (pixels) that counts as a hairline; runs shorter than
// `shortest` pixels are the ragged edge of the ink.
void cutHairlineConnectors(std::vector<Polyline> &lines, std::vector<std::vector<double>> &radii,
                           const Field &toPaper, const InkBodies &bodies, double hairline,
                           double shortest);

// Trims the run-ons of each stroke that go on along a later stroke's ink: where the font joins
// the two without a fork, the run-on follows the later stroke's line, and that stroke would then
// add nothing when it is drawn. A point goes when its disc lies inside a disc of the later
// stroke (within a pixel); a run shorter than `shortest` pixels is the end of a stroke
// meeting another and stays.
void trimRunsOntoLaterStrokes(std::vector<Polyline> &lines, std::vector<std::vector<double>> &radii,
                              double shortest);

} // namespace fudemaru::databuild
