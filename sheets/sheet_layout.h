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

// The colours of a sheet. Everything that guides the pencil must survive a copier that turns
// every pixel darker than 50 % black and the rest white, so nothing is paler than 45 % grey;
// what should look lighter than the current stroke is drawn with less ink (dotted, outlined)
// rather than in paler ink.
inline constexpr Rgb kModelInk{0, 0, 0};
inline constexpr Rgb kEarlierInk{85, 85, 85};
inline constexpr Rgb kCurrentInk{220, 20, 20};
// The characters to trace over, from the first box of the row to the last: outlined in dark and
// then lighter grey, then only a dotted line along the middle of each stroke.
inline constexpr Rgb kTraceInks[kTraceBoxes] = {{50, 50, 50}, {85, 85, 85}, {105, 105, 105}};
inline constexpr Rgb kPaperColour{255, 255, 255};
inline constexpr Rgb kFrameColour{70, 70, 70};
// Dashed, thin and lighter than any ink, yet still darker than a copier's threshold.
inline constexpr Rgb kGuideColour{115, 115, 115};
inline constexpr Rgb kTextColour{0, 0, 0};
// An outlined stroke is this much wider than the pen, so there is room inside for the pencil;
// the line around it, and the pen of a dotted middle line, in mm.
inline constexpr double kOutlinedPenScale = 1.6;
inline constexpr double kOutlineWidth = 0.22;
inline constexpr double kDottedLineRadius = 0.35;
// The model face's glyph in the last tracing box: its outline as fine dots (mm across), close
// enough to read as a pale line rather than a cloud where strokes are narrow.
inline constexpr double kDottedOutlineWidth = 0.3;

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

enum class InkStyle {
    Solid,
    Dotted, // round dots the pen's width across, two of them to a dot's pitch
};

// A stroke placed on the page.
struct SheetInk {
    std::vector<InkRun> runs;
    Rgb colour;
    InkStyle style = InkStyle::Solid;
};

enum class ShapeStyle {
    Filled,
    Outlined, // the outline only, `lineWidth` wide
    Dotted,   // the outline as round dots `lineWidth` across
};

// A glyph of the model face placed on the page: closed outlines in millimetres, filled by the
// non-zero rule.
struct SheetShape {
    std::vector<std::vector<PagePoint>> contours;
    Rgb colour;
    ShapeStyle style = ShapeStyle::Filled;
    double lineWidth = 0; // mm, for Outlined and Dotted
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
    std::vector<SheetText> numbers; // stroke numbers on the model, at each stroke's start
    int practiceRows = 0;
    bool modelFace = false; // model and tracing in the model face, not in our strokes
};

// One page, drawn in this order: guide lines, frames, ink, shapes, dots, text.
struct SheetPage {
    std::vector<SheetLine> lines;
    std::vector<SheetFrame> frames;
    std::vector<SheetInk> ink;
    std::vector<SheetShape> shapes;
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

// The model face's em square over this share of a box, centred; smaller only when the glyph's
// ink would reach past 90 % of the box.
inline constexpr double kFaceEmShare = 0.9;

// The glyph's outlines placed in `box`.
std::vector<std::vector<PagePoint>> glyphInBox(const ModelGlyph &glyph, const PageRect &box);

// How our strokes are brought onto the glyph: rounds of pulling their middle lines onto its ink,
// and how far (mm) a start that still lies beside the ink is moved onto it.
inline constexpr int kGlyphFitRounds = 4;
inline constexpr double kStartSnapMm = 2;

// Our strokes (already in `box`) moved onto the glyph in the same box: the box around their ink
// stretched onto the box around the glyph's, then fitted to its ink, so each stroke's start lands
// on the glyph's stroke.
std::vector<InkStroke> strokesOntoGlyph(const std::vector<InkStroke> &strokes,
                                        const std::vector<std::vector<PagePoint>> &glyph);

// How far (mm) the point lies from the glyph's ink: 0 inside it.
double distanceToGlyph(PagePoint point, const std::vector<std::vector<PagePoint>> &glyph);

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
// headed by `title` and numbered. A page of fewer characters gives each more practice rows, so
// the page is filled.
std::vector<SheetPage> layOutSheets(const std::vector<SheetCharacter> &characters,
                                    std::string_view title);

} // namespace fudemaru
