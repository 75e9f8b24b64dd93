/*
 * Lays out a child's progress card as one A4 SheetPage: heading texts, two summary lines in
 * full-width digits, then a grid of square cells. layOutCard places the cells at their own chart
 * rows and columns when every cell has one, and otherwise row after row in the column count
 * gridFor finds best. cellFor caps the cell side by the grid area and kMaxCardCellMm. Each cell
 * gets a frame, its stamp, its character, an optional date and a band whose model box is the cell;
 * the 花丸 stamp is an ink run scaled from a unit path built once and cached.
 */
#include "progress/card_layout.h"

#include "practice/practice_drawing.h"

#include <algorithm>
#include <cmath>

namespace fudemaru {
namespace {

// Page geometry in millimetres: the grid starts below the summary lines, which end at 33 + 9 = 42
// mm, and stops 10 mm above the page's foot.
constexpr double kMarginMm = 10;
constexpr double kGridTopMm = 46;
constexpr double kGridBottomMm = kPageHeightMm - 10;
constexpr double kCellFrameMm = 0.3;

// Starts with cell 0, so the first column count tried in gridFor always replaces it.
struct Grid {
    int columns = 1;
    double cell = 0;
};

constexpr double kGridWidthMm = kPageWidthMm - 2 * kMarginMm;
constexpr double kGridHeightMm = kGridBottomMm - kGridTopMm;

// The side is the smallest of the width share, the height share and the cap, so every cell stays
// square and the whole grid fits the area.
double cellFor(std::size_t columns, std::size_t rows) {
    return std::min({kGridWidthMm / double(columns), kGridHeightMm / double(rows), kMaxCardCellMm});
}

// The column count that gives the largest square cells for `n` characters.
Grid gridFor(std::size_t n) {
    Grid best;
    // Every column count from 1 to n is tried; an empty card is treated as one character and gets
    // one column.
    for (std::size_t columns = 1; columns <= std::max<std::size_t>(n, 1); ++columns) {
        // Ceiling division: 80 characters in 9 columns need 9 rows, the last holding 8.
        const std::size_t rows = (std::max<std::size_t>(n, 1) + columns - 1) / columns;
        const double cell = cellFor(columns, rows);
        // Of equal cells, the widest grid: a short chart reads as rows, not as a column.
        if (cell >= best.cell)
            best = {static_cast<int>(columns), cell};
    }
    return best;
}

// True only when every cell has a place; a single cell at -1 makes the whole card fill rows in
// order, and an empty card fills rows too.
bool placedOnChart(const std::vector<CardCell> &cells) {
    return !cells.empty() && std::all_of(cells.begin(), cells.end(), [](const CardCell &c) {
        return c.row >= 0 && c.column >= 0;
    });
}

// The practice window's 花丸 about the origin, radius 1, every fourth point: each petal keeps a
// dozen points, round on paper even in the largest cell, and a card of 786 花丸 is quick to lay
// out and to draw.
const std::vector<PagePoint> &unitHanamaru() {
    // Built on the first call and kept for the program's life; hanamaruPath must return at least
    // one point, since back() is read below.
    static const std::vector<PagePoint> points = [] {
        constexpr std::size_t kEvery = 4;
        const std::vector<PenPoint> path = hanamaruPath({0, 0}, 1);
        std::vector<PagePoint> kept;
        for (std::size_t i = 0; i < path.size(); i += kEvery)
            kept.push_back({path[i].x, path[i].y});
        // The last point is added so the path still closes when its length is not one past a
        // multiple of four; otherwise it repeats the final kept point.
        kept.push_back({path.back().x, path.back().y});
        return kept;
    }();
    return points;
}

// Example: a 26 mm cell gives a radius of 8.84 mm centred 10.14 mm below the cell's top, and an
// ink radius of 0.312 mm; the 0.08 mm floor only applies to cells under about 6.7 mm.
void addStamp(SheetPage &page, const PageRect &box) {
    // Above the date line, so the date stays readable.
    const double radius = box.width * 0.34;
    const PagePoint centre{box.left + box.width / 2, box.top + box.height * 0.39};
    InkRun run;
    run.radius = std::max(0.08, box.width * 0.012);
    run.points.reserve(unitHanamaru().size());
    for (const PagePoint &p : unitHanamaru())
        run.points.push_back({centre.x + p.x * radius, centre.y + p.y * radius});
    page.ink.push_back(SheetInk{{std::move(run)}, kCardStampInk});
}

} // namespace

// A minus sign becomes U+2212; each digit becomes a three-byte full-width digit, so 23 gives six
// bytes.
std::string fullWidthNumber(int n) {
    const std::string digits = std::to_string(n);
    std::string wide;
    for (char c : digits) {
        if (c == '-') {
            wide += "−";
            continue;
        }
        // U+FF10 + digit: EF BC 90..99 in UTF-8.
        wide += "\xEF\xBC";
        wide += static_cast<char>(0x90 + (c - '0'));
    }
    return wide;
}

std::string doneSummary(int total, int clean) {
    return fullWidthNumber(total) + "字のうち " + fullWidthNumber(clean) + "字 できたよ";
}

std::string daysSummary(int month, int days) {
    return fullWidthNumber(month) + "がつは " + fullWidthNumber(days) + "にち れんしゅうしたよ";
}

int cleanCount(const CardContent &content) {
    return static_cast<int>(
        std::count_if(content.cells.begin(), content.cells.end(),
                      [](const CardCell &c) { return c.stamp == StampKind::Clean; }));
}

SheetPage layOutCard(const CardContent &content) {
    SheetPage page;
    // The same width as kGridWidthMm; the texts below split it into shares of it.
    const double width = kPageWidthMm - 2 * kMarginMm;
    page.texts.push_back(
        {{kMarginMm, 8, width * 0.55, 13}, "がんばりカード", 11, TextAlign::Left, kTextColour});
    page.texts.push_back({{kMarginMm + width * 0.55, 9, width * 0.45, 12},
                          content.childName,
                          9,
                          TextAlign::Right,
                          kTextColour});
    page.texts.push_back(
        {{kMarginMm, 23, width, 8}, content.chartTitle, 7, TextAlign::Left, kTextColour});
    const int total = static_cast<int>(content.cells.size());
    page.texts.push_back({{kMarginMm, 33, width * 0.58, 9},
                          doneSummary(total, cleanCount(content)),
                          7,
                          TextAlign::Left,
                          kStampInk});
    page.texts.push_back({{kMarginMm + width * 0.6, 33, width * 0.4, 9},
                          daysSummary(content.month, content.daysThisMonth),
                          6,
                          TextAlign::Right,
                          kTextColour});

    // Where each cell goes: the chart's own place, or row after row.
    const bool onChart = placedOnChart(content.cells);
    // Each cell's (row, column), in the same order as content.cells.
    std::vector<std::pair<std::size_t, std::size_t>> places;
    Grid grid;
    if (onChart) {
        // On the chart's own arrangement the grid reaches the largest row and column plus one, and
        // places with no character stay empty.
        std::size_t rows = 0;
        std::size_t columns = 0;
        for (const CardCell &cell : content.cells) {
            places.emplace_back(std::size_t(cell.row), std::size_t(cell.column));
            rows = std::max(rows, std::size_t(cell.row) + 1);
            columns = std::max(columns, std::size_t(cell.column) + 1);
        }
        // The chart path always has at least one cell, so columns and rows are at least 1 here.
        grid = {static_cast<int>(columns), cellFor(columns, rows)};
    } else {
        // Row-major fill: with 5 columns, cell 7 lands in row 1, column 2.
        grid = gridFor(content.cells.size());
        for (std::size_t i = 0; i < content.cells.size(); ++i)
            places.emplace_back(i / std::size_t(grid.columns), i % std::size_t(grid.columns));
    }
    const double gridWidth = grid.cell * grid.columns;
    // The grid is centred across the page; its top is always kGridTopMm.
    const double left = kMarginMm + (width - gridWidth) / 2;
    for (std::size_t i = 0; i < content.cells.size(); ++i) {
        const CardCell &cell = content.cells[i];
        const PageRect box{left + double(places[i].second) * grid.cell,
                           kGridTopMm + double(places[i].first) * grid.cell, grid.cell, grid.cell};
        page.frames.push_back({box, kCellFrameMm});
        if (cell.stamp == StampKind::Clean)
            addStamp(page, box);
        else if (cell.stamp == StampKind::Tried)
            page.dots.push_back({box.right() - box.width * 0.14, box.top + box.height * 0.14,
                                 box.width * 0.07, kTriedInk});
        page.texts.push_back({{box.left, box.top + box.height * 0.12, box.width, box.height * 0.6},
                              cell.character,
                              box.height * 0.5,
                              TextAlign::Centre,
                              kTextColour});
        // Only cleanMonth gates the date; the day is printed as stored.
        if (cell.cleanMonth > 0)
            page.texts.push_back(
                {{box.left, box.top + box.height * 0.74, box.width, box.height * 0.22},
                 std::to_string(cell.cleanMonth) + "/" + std::to_string(cell.cleanDay),
                 box.height * 0.18,
                 TextAlign::Centre,
                 kStampInk});
        // The band ties each character to its cell, so the cell's box serves as the page's model
        // box for that character.
        SheetBand band;
        band.character = cell.character;
        band.model = box;
        page.bands.push_back(std::move(band));
    }
    return page;
}

} // namespace fudemaru
