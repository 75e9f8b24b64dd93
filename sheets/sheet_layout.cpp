// SPDX-License-Identifier: MIT
#include "sheets/sheet_layout.h"

#include "base/on_cores.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace fudemaru {
namespace {

struct GlyphHit {
    PagePoint nearest; // the nearest point of the outline
    double distance = 0;
    bool inside = false;
};

// A glyph's outline as its edges, each with what the search below asks of it again and again;
// every contour with the box around it.
struct GlyphEdge {
    double ax = 0, ay = 0, dx = 0, dy = 0, length2 = 0;
    double left = 0, right = 0, top = 0, bottom = 0;
};

struct ContourBox {
    double left = 1e18, right = -1e18, top = 1e18, bottom = -1e18;
    std::size_t firstEdge = 0, endEdge = 0;
};

struct GlyphEdges {
    std::vector<GlyphEdge> edges;
    std::vector<ContourBox> contours;
};

GlyphEdges glyphEdges(const std::vector<std::vector<PagePoint>> &glyph) {
    GlyphEdges index;
    index.contours.resize(glyph.size());
    for (std::size_t c = 0; c < glyph.size(); ++c) {
        const std::vector<PagePoint> &contour = glyph[c];
        ContourBox &box = index.contours[c];
        box.firstEdge = index.edges.size();
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const PagePoint a = contour[i], b = contour[(i + 1) % contour.size()];
            GlyphEdge &edge = index.edges.emplace_back();
            edge.ax = a.x;
            edge.ay = a.y;
            edge.dx = b.x - a.x;
            edge.dy = b.y - a.y;
            edge.length2 = edge.dx * edge.dx + edge.dy * edge.dy;
            edge.left = std::min(a.x, b.x);
            edge.right = std::max(a.x, b.x);
            edge.top = std::min(a.y, b.y);
            edge.bottom = std::max(a.y, b.y);
            box.left = std::min(box.left, a.x);
            box.right = std::max(box.right, a.x);
            box.top = std::min(box.top, a.y);
            box.bottom = std::max(box.bottom, a.y);
        }
        box.endEdge = index.edges.size();
    }
    return index;
}

// `index` is glyphEdges(glyph).
GlyphHit nearestOnGlyph(PagePoint point, const GlyphEdges &index) {
    GlyphHit hit;
    double nearest2 = 1e18; // squared: no square root in the loop
    int winding = 0;
    for (const ContourBox &box : index.contours) {
        // A contour farther than the nearest edge so far, and not beside the point, can add
        // nothing: skipped without looking at its edges.
        const double outX = std::max({box.left - point.x, point.x - box.right, 0.0});
        const double outY = std::max({box.top - point.y, point.y - box.bottom, 0.0});
        if (outX * outX + outY * outY > nearest2 && (point.y < box.top || point.y >= box.bottom))
            continue;
        for (std::size_t e = box.firstEdge; e < box.endEdge; ++e) {
            const GlyphEdge &edge = index.edges[e];
            const double ex = point.x - edge.ax, ey = point.y - edge.ay;
            // The edge crosses the point's line: it counts towards the winding.
            if (edge.top <= point.y && edge.bottom > point.y) {
                const double side = edge.dx * ey - ex * edge.dy;
                if (edge.dy > 0 && side > 0)
                    ++winding;
                else if (edge.dy < 0 && side < 0)
                    --winding;
            }
            // Only an edge whose box comes nearer than the nearest point so far can hold a
            // nearer one.
            const double boxX = std::max({edge.left - point.x, point.x - edge.right, 0.0});
            const double boxY = std::max({edge.top - point.y, point.y - edge.bottom, 0.0});
            if (boxX * boxX + boxY * boxY >= nearest2)
                continue;
            const double t =
                edge.length2 > 0
                    ? std::clamp((ex * edge.dx + ey * edge.dy) / edge.length2, 0.0, 1.0)
                    : 0;
            const PagePoint on{edge.ax + t * edge.dx, edge.ay + t * edge.dy};
            const double d2 =
                (point.x - on.x) * (point.x - on.x) + (point.y - on.y) * (point.y - on.y);
            if (d2 < nearest2) {
                nearest2 = d2;
                hit.nearest = on;
            }
        }
    }
    hit.inside = winding != 0;
    hit.distance = std::sqrt(nearest2);
    return hit;
}

// A line x' = scale·x + offset fitted to pairs (x, x') by least squares; false when the x do not
// spread.
bool fitLine(const std::vector<std::pair<double, double>> &pairs, double &scale, double &offset) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto &[x, y] : pairs) {
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double spread = n * sxx - sx * sx;
    if (n < 2 || spread < 1e-9 * n * n)
        return false;
    scale = (n * sxy - sx * sy) / spread;
    offset = (sy - scale * sx) / n;
    return true;
}


constexpr double kMarginX = 12;
constexpr double kContentWidth = kPageWidthMm - 2 * kMarginX;
constexpr double kFirstBandTop = 20;
constexpr double kBandPitch = 88.5;
constexpr double kLastBandBottom = 283; // above the page number

constexpr double kModelBox = 42;
constexpr double kInfoLeft = kMarginX + kModelBox + 6;
constexpr double kInfoWidth = kPageWidthMm - kMarginX - kInfoLeft;
constexpr double kTextLine = 4.6;     // a line of readings or examples
constexpr double kSequenceTop = 14.4; // below the band's top: the stroke count and three lines
constexpr double kSequenceHeight = 27.6;
constexpr double kSequenceMaxBox = 18;
constexpr double kSequenceMinBox = 4;
constexpr double kSequenceGap = 1.6;  // between boxes of a row
constexpr double kNumberHeight = 2.8; // the stroke number under its box
constexpr double kNumberStrip = 3.4;
constexpr double kSequenceRowGap = 0.5;
constexpr double kPracticeTop = 44.5; // below the band's top

constexpr double kModelFrame = 0.45;
constexpr double kBoxFrame = 0.3;
constexpr double kGuideWidth = 0.2;
constexpr double kMinInkRadius = 0.1;
constexpr double kMinDotRadius = 0.55;
constexpr double kDotToPen = 1.6;
constexpr double kInkReach = 0.9;
constexpr double kModelNumberHeight = 2.6;
constexpr double kModelNumberOffset = 1.5; // from the pen's edge, back along the stroke
constexpr double kPracticeRowGap = 2;      // between the rows of one band and the next band

void addBox(SheetPage &page, const PageRect &box, double frame) {
    const double midX = box.left + box.width / 2, midY = box.top + box.height / 2;
    page.lines.push_back({box.left, midY, box.right(), midY, kGuideWidth, true, kGuideColour});
    page.lines.push_back({midX, box.top, midX, box.bottom(), kGuideWidth, true, kGuideColour});
    page.frames.push_back({box, frame});
}

// The character as a dark line around every stroke with paper inside: the whole character is
// inked first and then cleared inside, so strokes that cross share one outline.
void addOutlinedInk(SheetPage &page, const std::vector<InkStroke> &strokes, Rgb colour) {
    std::vector<std::vector<InkRun>> runs;
    for (const InkStroke &stroke : strokes) {
        std::vector<InkRun> &outer = runs.emplace_back(inkRuns(stroke));
        for (InkRun &run : outer)
            run.radius *= kOutlinedPenScale;
        page.ink.push_back({outer, colour});
    }
    for (std::vector<InkRun> &inside : runs) {
        for (InkRun &run : inside)
            run.radius = std::max(0.0, run.radius - kOutlineWidth);
        page.ink.push_back({std::move(inside), kPaperColour});
    }
}

// A dotted line along the middle of every stroke.
void addDottedInk(SheetPage &page, const std::vector<InkStroke> &strokes, Rgb colour) {
    for (const InkStroke &stroke : strokes) {
        std::vector<InkRun> runs = inkRuns(stroke);
        for (InkRun &run : runs)
            run.radius = std::min(run.radius, kDottedLineRadius);
        page.ink.push_back({std::move(runs), colour, InkStyle::Dotted});
    }
}

double distanceToInk(double x, double y, const std::vector<InkStroke> &strokes);

// How far a point lies from the model's ink (mm), not above 0 inside it.
using InkDistance = std::function<double(double x, double y)>;

// The stroke numbers of the model, each beside its stroke's start: back along the way the stroke
// sets off where that is free, else to a side, so a number neither covers ink nor another
// number; where nothing is free, at least not another number.
std::vector<SheetText> modelNumbers(const std::vector<InkStroke> &strokes, const PageRect &box,
                                    const InkDistance &inkDistance) {
    std::vector<SheetText> numbers;
    std::vector<PageRect> taken; // the digits' own extent, smaller than their text boxes
    const double half = kModelNumberHeight * 0.75;
    for (std::size_t k = 0; k < strokes.size(); ++k) {
        if (strokes[k].pieces.empty())
            continue;
        const InkPiece &first = strokes[k].pieces.front();
        double dx = first.x2 - first.x1, dy = first.y2 - first.y1;
        const double length = std::hypot(dx, dy);
        dx = length > 0 ? dx / length : 0;
        dy = length > 0 ? dy / length : 1;
        const double back = std::max(first.r1, 0.0) + kModelNumberOffset;
        const std::string text = std::to_string(k + 1);
        const double digitHalfWidth = 0.32 * kModelNumberHeight * double(text.size());
        const double digitHalfHeight = 0.5 * kModelNumberHeight;
        // Back, the two sides, the four diagonals (unit vectors).
        const double r = std::sqrt(0.5);
        const std::pair<double, double> ways[] = {
            {-dx, -dy},
            {-dy, dx},
            {dy, -dx},
            {r * (-dx - dy), r * (-dy + dx)},
            {r * (-dx + dy), r * (-dy - dx)},
            {r * (dx - dy), r * (dy + dx)},
            {r * (dx + dy), r * (dy - dx)},
        };
        int chosen = -1, fallback = -1;
        std::vector<PageRect> places;
        for (const auto &[wx, wy] : ways) {
            const double x = std::clamp(first.x1 + wx * back, box.left + half, box.right() - half);
            const double y = std::clamp(first.y1 + wy * back, box.top + half, box.bottom() - half);
            const PageRect digits{x - digitHalfWidth, y - digitHalfHeight, 2 * digitHalfWidth,
                                  2 * digitHalfHeight};
            places.push_back(digits);
            const bool freeOfNumbers =
                std::none_of(taken.begin(), taken.end(), [&](const PageRect &other) {
                    return digits.left < other.right() && other.left < digits.right() &&
                           digits.top < other.bottom() && other.top < digits.bottom();
                });
            if (!freeOfNumbers)
                continue;
            if (fallback < 0)
                fallback = int(places.size()) - 1;
            if (inkDistance(x, y) > digitHalfHeight) {
                chosen = int(places.size()) - 1;
                break;
            }
        }
        const PageRect &digits = places[std::size_t(chosen >= 0     ? chosen
                                                    : fallback >= 0 ? fallback
                                                                    : 0)];
        taken.push_back(digits);
        const double x = digits.left + digits.width / 2, y = digits.top + digits.height / 2;
        numbers.push_back({{x - half, y - half, 2 * half, 2 * half},
                           text,
                           kModelNumberHeight,
                           TextAlign::Centre,
                           kCurrentInk});
    }
    return numbers;
}

double radiusStep(double radius) {
    return std::max(kMinRadiusStep, kRadiusStepShare * radius);
}

double distanceToSegment(PagePoint p, PagePoint a, PagePoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// How far (mm) the point lies from the edge of the nearest ink; negative inside it.
double distanceToInk(double x, double y, const std::vector<InkStroke> &strokes) {
    double nearest = 1e9;
    for (const InkStroke &stroke : strokes)
        for (const InkPiece &piece : stroke.pieces)
            nearest = std::min(
                nearest, distanceToSegment({x, y}, {piece.x1, piece.y1}, {piece.x2, piece.y2}) -
                             std::max(piece.r1, piece.r2));
    return nearest;
}

// Douglas-Peucker: keeps the points that the polyline cannot lose without moving by more than
// the tolerance.
void keepPoints(const std::vector<PagePoint> &points, std::size_t first, std::size_t last,
                std::vector<bool> &keep) {
    double farthest = 0;
    std::size_t index = first;
    for (std::size_t i = first + 1; i < last; ++i) {
        const double d = distanceToSegment(points[i], points[first], points[last]);
        if (d > farthest) {
            farthest = d;
            index = i;
        }
    }
    if (farthest <= kPointTolerance)
        return;
    keep[index] = true;
    keepPoints(points, first, index, keep);
    keepPoints(points, index, last, keep);
}

std::vector<PagePoint> simplified(const std::vector<PagePoint> &points) {
    if (points.size() < 3)
        return points;
    std::vector<bool> keep(points.size(), false);
    keep.front() = keep.back() = true;
    keepPoints(points, 0, points.size() - 1, keep);
    std::vector<PagePoint> out;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (keep[i])
            out.push_back(points[i]);
    return out;
}

// The largest box size (mm) whose rows of `count` boxes fit the sequence area.
struct SequenceGrid {
    double box = kSequenceMaxBox;
    int columns = 1;
};

SequenceGrid sequenceGrid(std::size_t count) {
    SequenceGrid grid;
    for (double box = kSequenceMaxBox; box >= kSequenceMinBox; box -= 0.25) {
        grid.box = box;
        grid.columns = std::max(1, int((kInfoWidth + kSequenceGap) / (box + kSequenceGap)));
        const auto rows = (count + std::size_t(grid.columns) - 1) / std::size_t(grid.columns);
        if (double(rows) * (box + kNumberStrip) + double(rows - 1) * kSequenceRowGap <=
            kSequenceHeight)
            break;
    }
    return grid;
}

std::string strokeCountText(std::size_t count) {
    return std::to_string(count) + "画";
}

void addInfoLine(SheetPage &page, double top, double line, const std::string &text, double height) {
    if (!text.empty())
        page.texts.push_back({{kInfoLeft + 26, top + line * kTextLine, kInfoWidth - 26, kTextLine},
                              text,
                              height,
                              TextAlign::Left,
                              kTextColour});
}

void layOutBand(SheetPage &page, const SheetCharacter &character, double top, int practiceRows) {
    SheetBand band;
    band.character = character.character;
    band.practiceRows = practiceRows;
    band.model = {kMarginX, top, kModelBox, kModelBox};
    addBox(page, band.model, kModelFrame);
    band.modelFace = !character.glyph.empty();
    const std::vector<InkStroke> model = strokesInBox(character, band.model);
    if (band.modelFace) {
        // The face's glyph, numbered at our strokes' starts moved onto it.
        std::vector<std::vector<PagePoint>> glyph = glyphInBox(character.glyph, band.model);
        const GlyphEdges edges = glyphEdges(glyph);
        band.numbers = modelNumbers(strokesOntoGlyph(model, glyph), band.model,
                                    [&edges](double x, double y) {
                                        const GlyphHit hit = nearestOnGlyph({x, y}, edges);
                                        return hit.inside ? 0 : hit.distance;
                                    });
        page.shapes.push_back({std::move(glyph), kModelInk, ShapeStyle::Filled, 0});
    } else {
        for (const InkStroke &stroke : model)
            page.ink.push_back({inkRuns(stroke), kModelInk});
        band.numbers = modelNumbers(model, band.model, [&model](double x, double y) {
            return distanceToInk(x, y, model);
        });
    }
    page.texts.insert(page.texts.end(), band.numbers.begin(), band.numbers.end());

    const std::size_t strokes = character.strokes.size();
    page.texts.push_back(
        {{kInfoLeft, top, 24, 9}, strokeCountText(strokes), 6.5, TextAlign::Left, kTextColour});
    // Kanji: 音 and 訓 on a line each, then the words; kana: the reading and a word.
    int line = 0;
    if (!character.onReadings.empty() || !character.kunReadings.empty()) {
        for (const std::string *readings : {&character.onReadings, &character.kunReadings}) {
            if (!readings->empty())
                addInfoLine(page, top, line,
                            (readings == &character.onReadings ? "音　" : "訓　") + *readings, 4);
            ++line;
        }
        addInfoLine(page, top, line, character.examples, 3.8);
    } else {
        // A kana: its reading, if it has one beside itself, and a word, larger for a child.
        if (!character.reading.empty())
            addInfoLine(page, top, line++, character.reading, 4.4);
        if (!character.examples.empty())
            page.texts.push_back(
                {{kInfoLeft + 26, top + line * kTextLine, kInfoWidth - 26, 2 * kTextLine},
                 character.examples,
                 6,
                 TextAlign::Left,
                 kTextColour});
    }

    const SequenceGrid grid = sequenceGrid(strokes);
    for (std::size_t k = 0; k < strokes; ++k) {
        const auto row = double(k / std::size_t(grid.columns));
        const auto column = double(k % std::size_t(grid.columns));
        const PageRect box{kInfoLeft + column * (grid.box + kSequenceGap),
                           top + kSequenceTop + row * (grid.box + kNumberStrip + kSequenceRowGap),
                           grid.box, grid.box};
        band.sequence.push_back(box);
        addBox(page, box, kBoxFrame);
        const std::vector<InkStroke> placed = strokesInBox(character, box);
        for (std::size_t j = 0; j < k; ++j)
            page.ink.push_back({inkRuns(placed[j]), kEarlierInk, InkStyle::Dotted});
        const InkStroke &current = placed[k];
        page.ink.push_back({inkRuns(current), kCurrentInk});
        if (!current.pieces.empty()) {
            const InkPiece &first = current.pieces.front();
            page.dots.push_back({first.x1, first.y1,
                                 std::max(kMinDotRadius, kDotToPen * std::max(first.r1, 0.0)),
                                 kCurrentInk});
        }
        page.texts.push_back({{box.left - 1, box.bottom() + 0.3, box.width + 2, kNumberStrip - 0.3},
                              std::to_string(k + 1),
                              kNumberHeight,
                              TextAlign::Centre,
                              kCurrentInk});
    }

    const double practiceBox = kContentWidth / kPracticeColumns;
    for (int row = 0; row < practiceRows; ++row)
        for (int column = 0; column < kPracticeColumns; ++column) {
            const PageRect box{kMarginX + column * practiceBox,
                               top + kPracticeTop + row * practiceBox, practiceBox, practiceBox};
            addBox(page, box, kBoxFrame);
            if (row == 0 && column < kTraceBoxes) {
                band.trace.push_back(box);
                if (band.modelFace) {
                    // Outlined, then dotted along the outline.
                    const bool dotted = column + 1 == kTraceBoxes;
                    page.shapes.push_back({glyphInBox(character.glyph, box), kTraceInks[column],
                                           dotted ? ShapeStyle::Dotted : ShapeStyle::Outlined,
                                           dotted ? kDottedOutlineWidth : kOutlineWidth});
                    continue;
                }
                const std::vector<InkStroke> placed = strokesInBox(character, box);
                if (column + 1 < kTraceBoxes)
                    addOutlinedInk(page, placed, kTraceInks[column]);
                else
                    addDottedInk(page, placed, kTraceInks[column]);
            } else {
                band.blank.push_back(box);
            }
        }
    page.bands.push_back(std::move(band));
}

// A blank to write in, underlined, followed by its label.
void addBlank(SheetPage &page, double left, double width, double top, const char *label,
              double labelWidth) {
    constexpr double kHeight = 4.6;
    page.lines.push_back(
        {left, top + kHeight, left + width, top + kHeight, 0.25, false, kFrameColour});
    if (*label != '\0')
        page.texts.push_back({{left + width + 0.5, top, labelWidth, kHeight},
                              label,
                              3.8,
                              TextAlign::Left,
                              kTextColour});
}

void layOutHeader(SheetPage &page, std::string_view title, std::size_t number, std::size_t count) {
    page.texts.push_back({{kMarginX, 8.5, 92, 10},
                          std::string(title) + "　かきじゅんの れんしゅう",
                          5,
                          TextAlign::Left,
                          kTextColour});
    // The date on the first line, class and name on the second, as a school's sheets have them.
    addBlank(page, 152, 12, 8.5, "月", 5);
    addBlank(page, 170, 12, 8.5, "日", 5);
    addBlank(page, 108, 9, 14, "年", 5);
    addBlank(page, 123, 9, 14, "組", 5);
    addBlank(page, 138, 9, 14, "番", 5);
    page.texts.push_back({{153, 14, 14, 4.6}, "なまえ", 3.8, TextAlign::Left, kTextColour});
    addBlank(page, 166, kPageWidthMm - kMarginX - 166, 14, "", 0);
    page.texts.push_back({{kMarginX, 284, kContentWidth, 4},
                          std::to_string(number) + " / " + std::to_string(count),
                          3.2,
                          TextAlign::Centre,
                          kTextColour});
}

// How many practice rows each of `characters` bands gets: two on a full page, as many as fit
// when the page has fewer characters.
int practiceRowsFor(std::size_t characters) {
    const double band = (kLastBandBottom - kFirstBandTop) / double(characters);
    const double box = kContentWidth / kPracticeColumns;
    return std::max(2, int((band - kPracticeTop - kPracticeRowGap) / box));
}

} // namespace

BoxPlacement placeInBox(const SheetCharacter &character, const PageRect &box) {
    double reach = 0; // farthest ink from the centre, twips
    for (const InkStroke &stroke : character.strokes)
        for (const InkPiece &piece : stroke.pieces)
            for (const auto &[x, y, r] : {std::tuple{piece.x1, piece.y1, piece.r1},
                                          std::tuple{piece.x2, piece.y2, piece.r2}})
                reach = std::max({reach, std::abs(x - character.centreX) + std::max(r, 0.0),
                                  std::abs(y - character.centreY) + std::max(r, 0.0)});
    const double span = std::max(character.span, 2 * reach / kInkReach);
    BoxPlacement placement;
    placement.scale = span > 0 ? box.width / span : 0;
    placement.centreX = character.centreX;
    placement.centreY = character.centreY;
    placement.boxCentreX = box.left + box.width / 2;
    placement.boxCentreY = box.top + box.height / 2;
    return placement;
}

std::vector<InkStroke> strokesInBox(const SheetCharacter &character, const PageRect &box) {
    const BoxPlacement place = placeInBox(character, box);
    std::vector<InkStroke> strokes;
    strokes.reserve(character.strokes.size());
    for (const InkStroke &stroke : character.strokes) {
        InkStroke &out = strokes.emplace_back();
        out.pieces.reserve(stroke.pieces.size());
        for (const InkPiece &piece : stroke.pieces)
            out.pieces.push_back({place.x(piece.x1), place.y(piece.y1), place.x(piece.x2),
                                  place.y(piece.y2),
                                  std::max(kMinInkRadius, piece.r1 * place.scale),
                                  std::max(kMinInkRadius, piece.r2 * place.scale)});
    }
    return strokes;
}

std::vector<std::vector<PagePoint>> glyphInBox(const ModelGlyph &glyph, const PageRect &box) {
    double reach = 0; // farthest outline from the em square's centre, ems
    for (const auto &contour : glyph.contours)
        for (const GlyphPoint &point : contour)
            reach = std::max({reach, std::abs(point.x - 0.5), std::abs(point.y - 0.5)});
    const double scale =
        std::min(box.width * kFaceEmShare, reach > 0 ? kInkReach * box.width / 2 / reach : 0);
    const double midX = box.left + box.width / 2, midY = box.top + box.height / 2;
    std::vector<std::vector<PagePoint>> placed;
    placed.reserve(glyph.contours.size());
    for (const auto &contour : glyph.contours) {
        std::vector<PagePoint> &out = placed.emplace_back();
        out.reserve(contour.size());
        for (const GlyphPoint &point : contour)
            out.push_back({midX + (point.x - 0.5) * scale, midY + (point.y - 0.5) * scale});
    }
    return placed;
}


std::vector<InkStroke> strokesOntoGlyph(const std::vector<InkStroke> &strokes,
                                        const std::vector<std::vector<PagePoint>> &glyph) {
    struct Extent {
        double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
        void add(double x, double y, double r) {
            left = std::min(left, x - r);
            right = std::max(right, x + r);
            top = std::min(top, y - r);
            bottom = std::max(bottom, y + r);
        }
        bool empty() const { return right <= left || bottom <= top; }
    };
    Extent ours, theirs;
    for (const InkStroke &stroke : strokes)
        for (const InkPiece &piece : stroke.pieces) {
            ours.add(piece.x1, piece.y1, std::max(piece.r1, 0.0));
            ours.add(piece.x2, piece.y2, std::max(piece.r2, 0.0));
        }
    for (const auto &contour : glyph)
        for (const PagePoint &point : contour)
            theirs.add(point.x, point.y, 0);
    if (ours.empty() || theirs.empty())
        return strokes;
    // First the box around our ink onto the box around the glyph's ...
    double sx = (theirs.right - theirs.left) / (ours.right - ours.left);
    double sy = (theirs.bottom - theirs.top) / (ours.bottom - ours.top);
    double tx = theirs.left - ours.left * sx, ty = theirs.top - ours.top * sy;
    // ... then, a few times over, our middle lines pulled onto the glyph's ink: every point of
    // them outside the ink towards its nearest edge, a point inside staying. A typeface spaces
    // its strokes unlike our canvas; this brings each stroke onto its own.
    std::vector<PagePoint> samples;
    for (const InkStroke &stroke : strokes)
        for (const InkPiece &piece : stroke.pieces) {
            // A point every 2 mm or so.
            const int steps =
                std::max(1, int(std::hypot(piece.x2 - piece.x1, piece.y2 - piece.y1) / 2));
            for (int i = 0; i <= steps; ++i)
                samples.push_back({piece.x1 + (piece.x2 - piece.x1) * i / steps,
                                   piece.y1 + (piece.y2 - piece.y1) * i / steps});
        }
    const GlyphEdges edges = glyphEdges(glyph);
    for (int round = 0; round < kGlyphFitRounds; ++round) {
        std::vector<std::pair<double, double>> xs, ys;
        for (const PagePoint &sample : samples) {
            const PagePoint at{sample.x * sx + tx, sample.y * sy + ty};
            const GlyphHit hit = nearestOnGlyph(at, edges);
            const PagePoint to = hit.inside ? at : hit.nearest;
            xs.emplace_back(sample.x, to.x);
            ys.emplace_back(sample.y, to.y);
        }
        double nsx = sx, ntx = tx, nsy = sy, nty = ty;
        // A fit that would squash or stretch the character by more than a quarter is no fit.
        if (fitLine(xs, nsx, ntx) && nsx > 0.75 * sx && nsx < 1.25 * sx) {
            sx = nsx;
            tx = ntx;
        }
        if (fitLine(ys, nsy, nty) && nsy > 0.75 * sy && nsy < 1.25 * sy) {
            sy = nsy;
            ty = nty;
        }
    }
    const double sr = std::sqrt(sx * sy);
    std::vector<InkStroke> moved = strokes;
    for (InkStroke &stroke : moved) {
        for (InkPiece &piece : stroke.pieces) {
            piece.x1 = piece.x1 * sx + tx;
            piece.x2 = piece.x2 * sx + tx;
            piece.y1 = piece.y1 * sy + ty;
            piece.y2 = piece.y2 * sy + ty;
            piece.r1 *= sr;
            piece.r2 *= sr;
        }
        // A start still beside the glyph's stroke goes onto its edge.
        if (!stroke.pieces.empty()) {
            InkPiece &first = stroke.pieces.front();
            const GlyphHit hit = nearestOnGlyph({first.x1, first.y1}, edges);
            if (!hit.inside && hit.distance <= kStartSnapMm) {
                first.x1 = hit.nearest.x;
                first.y1 = hit.nearest.y;
            }
        }
    }
    return moved;
}

double distanceToGlyph(PagePoint point, const std::vector<std::vector<PagePoint>> &glyph) {
    const GlyphHit hit = nearestOnGlyph(point, glyphEdges(glyph));
    return hit.inside ? 0 : hit.distance;
}

std::vector<InkRun> inkRuns(const InkStroke &stroke) {
    std::vector<InkRun> runs;
    std::vector<PagePoint> points;
    double low = 0, high = 0;
    const auto finish = [&] {
        if (points.size() >= 2)
            runs.push_back({simplified(points), (low + high) / 2});
        points.clear();
    };
    for (const InkPiece &piece : stroke.pieces) {
        // A piece whose radius changes much is drawn as several, each of nearly one radius.
        const double r1 = std::max(piece.r1, 0.0), r2 = std::max(piece.r2, 0.0);
        const int parts =
            std::max(1, int(std::ceil(std::abs(r2 - r1) / radiusStep(std::min(r1, r2)))));
        // The ends come out exactly, so the next piece finds this one's end and carries on.
        const auto along = [&](int i, double from, double to) {
            return i == parts ? to : from + double(i) / parts * (to - from);
        };
        for (int i = 0; i < parts; ++i) {
            const PagePoint a{along(i, piece.x1, piece.x2), along(i, piece.y1, piece.y2)};
            const PagePoint b{along(i + 1, piece.x1, piece.x2), along(i + 1, piece.y1, piece.y2)};
            const double ra = along(i, r1, r2), rb = along(i + 1, r1, r2);
            const double newLow = std::min({low, ra, rb}), newHigh = std::max({high, ra, rb});
            if (!points.empty() && points.back() == a && newHigh - newLow <= radiusStep(newLow)) {
                points.push_back(b);
                low = newLow;
                high = newHigh;
                continue;
            }
            finish();
            points = {a, b};
            low = std::min(ra, rb);
            high = std::max(ra, rb);
        }
    }
    finish();
    return runs;
}

std::vector<SheetPage> layOutSheets(const std::vector<SheetCharacter> &characters,
                                    std::string_view title) {
    const std::size_t count = (characters.size() + kCharactersPerPage - 1) / kCharactersPerPage;
    std::vector<SheetPage> pages(count);
    const auto layOutPage = [&](std::size_t number) {
        SheetPage &page = pages[number];
        layOutHeader(page, title, number + 1, count);
        const std::size_t first = number * kCharactersPerPage;
        const std::size_t last = std::min(characters.size(), first + kCharactersPerPage);
        const std::size_t onPage = last - first;
        const int rows = practiceRowsFor(onPage);
        const double pitch = onPage == kCharactersPerPage
                                 ? kBandPitch
                                 : (kLastBandBottom - kFirstBandTop) / double(onPage);
        for (std::size_t i = first; i < last; ++i)
            layOutBand(page, characters[i], kFirstBandTop + double(i - first) * pitch, rows);
    };
    // Pages stand on their own (fitting the strokes onto the model face's glyphs takes the
    // time): a chart's are laid out on every core, each page by one of them.
    forEachOnCores(count, layOutPage);
    return pages;
}

} // namespace fudemaru
