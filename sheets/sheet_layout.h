// SPDX-License-Identifier: MIT
#pragma once

#include "animation/drawing_list.h"
#include "sheets/sheet_ink.h"
#include "sheets/sheet_source.h"

#include <string>
#include <string_view>
#include <vector>

namespace fudemaru {

// Everything on a sheet is placed in millimetres from the top-left corner of an A4 portrait page,
// y downwards.
inline constexpr double kPageWidthMm = 210;
inline constexpr double kPageHeightMm = 297;
// Characters on one page: each gets its model, its stroke sequence and two practice rows.
inline constexpr int kCharactersPerPage = 3;
// Practice boxes in a row, and how many of the first row hold the character to trace over.
inline constexpr int kPracticeColumns = 9;
inline constexpr int kTraceBoxes = 3;

// The colours of a sheet. Earlier strokes stay light enough to tell from the red one when a
// black-and-white printer turns red into grey.
inline constexpr Rgb kModelInk{0, 0, 0};
inline constexpr Rgb kEarlierInk{175, 175, 175};
inline constexpr Rgb kCurrentInk{220, 20, 20};
inline constexpr Rgb kTraceInk{212, 212, 212};
inline constexpr Rgb kFrameColour{70, 70, 70};
inline constexpr Rgb kGuideColour{160, 160, 160};
inline constexpr Rgb kTextColour{0, 0, 0};

struct PageRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

struct SheetFrame {
    PageRect rect;
    double width = 0; // line width, mm
};

struct SheetLine {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    double width = 0; // mm
    bool dashed = false;
    Rgb colour;
};

struct PagePoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const PagePoint &, const PagePoint &) = default;
};

// A stretch of a stroke under one round pen: every point of the polyline through `points` is
// inked out to `radius` millimetres, ends and corners round.
struct InkRun {
    std::vector<PagePoint> points;
    double radius = 0;
};

// A stroke placed on the page.
struct SheetInk {
    std::vector<InkRun> runs;
    Rgb colour;
};

struct SheetDot {
    double x = 0;
    double y = 0;
    double radius = 0; // mm
    Rgb colour;
};

enum class TextAlign { Left, Centre, Right };

// One line of text inside `rect`, `height` millimetres high (the font's pixel size); a painter
// makes it smaller when it does not fit the width.
struct SheetText {
    PageRect rect;
    std::string text; // UTF-8
    double height = 0;
    TextAlign align = TextAlign::Left;
    Rgb colour;
};

// Where one character's boxes lie on its page.
struct SheetBand {
    std::string character;
    PageRect model;
    std::vector<PageRect> sequence; // box k shows strokes 1 to k
    std::vector<PageRect> trace;    // the character in pale ink
    std::vector<PageRect> blank;    // guides only
};

// One page, drawn in this order: guide lines, frames, ink, dots, text.
struct SheetPage {
    std::vector<SheetLine> lines;
    std::vector<SheetFrame> frames;
    std::vector<SheetInk> ink;
    std::vector<SheetDot> dots;
    std::vector<SheetText> texts;
    std::vector<SheetBand> bands;
};

// How a character's canvas square lands in a box: page = (canvas − centre) × scale + box centre.
struct BoxPlacement {
    double scale = 0; // mm per twip
    double centreX = 0;
    double centreY = 0;
    double boxCentreX = 0;
    double boxCentreY = 0;
    double x(double canvasX) const { return (canvasX - centreX) * scale + boxCentreX; }
    double y(double canvasY) const { return (canvasY - centreY) * scale + boxCentreY; }
};

// The character's square over the whole box, made smaller only when its ink would reach past
// 90 % of the box.
BoxPlacement placeInBox(const SheetCharacter &character, const PageRect &box);

// The character's strokes moved into `box` (radii in mm, never below a hairline).
std::vector<InkStroke> strokesInBox(const SheetCharacter &character, const PageRect &box);

// How finely a tapering stroke follows its brush on paper: a run's radius stays within this share
// of itself (but at least kMinRadiusStep mm) of the pieces it stands for, and no dropped point lies
// farther than kPointTolerance mm from the polyline kept.
inline constexpr double kRadiusStepShare = 0.08;
inline constexpr double kMinRadiusStep = 0.03;
inline constexpr double kPointTolerance = 0.02;

// A stroke on the page (millimetres) as round-pen runs: a constant-width stroke is one run per
// connected stretch; where the radius changes, the stroke is cut into runs of nearly one radius.
std::vector<InkRun> inkRuns(const InkStroke &stroke);

// Lays out the sheets: kCharactersPerPage characters a page, in the order given, every page
// headed by `title` and numbered.
std::vector<SheetPage> layOutSheets(const std::vector<SheetCharacter> &characters,
                                    std::string_view title);

} // namespace fudemaru
