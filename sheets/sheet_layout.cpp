// SPDX-License-Identifier: MIT
#include "sheets/sheet_layout.h"

#include <algorithm>
#include <cmath>

namespace fudemaru {
namespace {

constexpr double kMarginX = 12;
constexpr double kContentWidth = kPageWidthMm - 2 * kMarginX;
constexpr double kFirstBandTop = 19;
constexpr double kBandPitch = 89;

constexpr double kModelBox = 42;
constexpr double kInfoLeft = kMarginX + kModelBox + 6;
constexpr double kInfoWidth = kPageWidthMm - kMarginX - kInfoLeft;
constexpr double kSequenceTop = 10; // below the band's top
constexpr double kSequenceHeight = 32;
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

void addBox(SheetPage &page, const PageRect &box, double frame) {
    const double midX = box.left + box.width / 2, midY = box.top + box.height / 2;
    page.lines.push_back({box.left, midY, box.right(), midY, kGuideWidth, true, kGuideColour});
    page.lines.push_back({midX, box.top, midX, box.bottom(), kGuideWidth, true, kGuideColour});
    page.frames.push_back({box, frame});
}

void addInk(SheetPage &page, const SheetCharacter &character, const PageRect &box, Rgb colour) {
    for (const InkStroke &stroke : strokesInBox(character, box))
        page.ink.push_back({inkRuns(stroke), colour});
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

void layOutBand(SheetPage &page, const SheetCharacter &character, double top) {
    SheetBand band;
    band.character = character.character;
    band.model = {kMarginX, top, kModelBox, kModelBox};
    addBox(page, band.model, kModelFrame);
    addInk(page, character, band.model, kModelInk);

    const std::size_t strokes = character.strokes.size();
    page.texts.push_back(
        {{kInfoLeft, top, 24, 9}, strokeCountText(strokes), 6.5, TextAlign::Left, kTextColour});
    if (!character.reading.empty())
        page.texts.push_back({{kInfoLeft + 26, top + 0.5, kInfoWidth - 26, 8.5},
                              character.reading,
                              6,
                              TextAlign::Left,
                              kTextColour});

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
            page.ink.push_back({inkRuns(placed[j]), kEarlierInk});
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
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < kPracticeColumns; ++column) {
            const PageRect box{kMarginX + column * practiceBox,
                               top + kPracticeTop + row * practiceBox, practiceBox, practiceBox};
            addBox(page, box, kBoxFrame);
            if (row == 0 && column < kTraceBoxes) {
                band.trace.push_back(box);
                addInk(page, character, box, kTraceInk);
            } else {
                band.blank.push_back(box);
            }
        }
    page.bands.push_back(std::move(band));
}

void layOutHeader(SheetPage &page, std::string_view title, std::size_t number, std::size_t count) {
    page.texts.push_back({{kMarginX, 10, 100, 8},
                          std::string(title) + "　かきじゅんの れんしゅう",
                          5,
                          TextAlign::Left,
                          kTextColour});
    page.texts.push_back({{122, 9, 16, 7}, "なまえ", 4.2, TextAlign::Left, kTextColour});
    page.lines.push_back({138, 15.5, kPageWidthMm - kMarginX, 15.5, 0.3, false, kFrameColour});
    page.texts.push_back({{kMarginX, 284, kContentWidth, 4},
                          std::to_string(number) + " / " + std::to_string(count),
                          3.2,
                          TextAlign::Centre,
                          kTextColour});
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
    std::vector<SheetPage> pages;
    const std::size_t count = (characters.size() + kCharactersPerPage - 1) / kCharactersPerPage;
    for (std::size_t first = 0; first < characters.size(); first += kCharactersPerPage) {
        SheetPage &page = pages.emplace_back();
        layOutHeader(page, title, pages.size(), count);
        const std::size_t last = std::min(characters.size(), first + kCharactersPerPage);
        for (std::size_t i = first; i < last; ++i)
            layOutBand(page, characters[i], kFirstBandTop + double(i - first) * kBandPitch);
    }
    return pages;
}

} // namespace fudemaru
