/*
 * Tests three parts of the progress tracking: the review schedule, the CSV export helpers and the
 * layout of the printed progress card. The review tests build CharacterHistory maps against one
 * fixed clock. They check how reviewOrder groups characters, how long restAfter lets a character
 * rest, how addFinish updates a history, and that nextByNeeds skips the character just written.
 * The CSV tests check field quoting, CRLF line ends, guarding against formulas and the byte order
 * mark at the start of the header. The layout tests build cards with cardOf, pass them to
 * layOutCard and check each cell's square, its place on the page and the stamps, dots and texts
 * drawn in it.
 */
#include "progress/card_layout.h"
#include "progress/record_csv.h"
#include "progress/review_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace fudemaru;

namespace {

// Times in a history are counted in seconds here, so kHour is 3600 and kDay is 86400.
constexpr std::int64_t kHour = 60 * 60;
constexpr std::int64_t kDay = 24 * kHour;
// A fixed clock: 2026-12-13 12:00 UTC.
constexpr std::int64_t kNow = 1797163200;

// One row of the ordering table: a label for SCOPED_TRACE, the history given to reviewOrder and
// the full order expected over the chart.
struct OrderCase {
    const char *what;
    std::map<std::string, CharacterHistory> history;
    std::vector<std::string> expected;
};

// Each history entry is written as {time written, mistakes, clean finishes in a row}, as the
// per-entry comments read them. In "every group", お and い have mistakes, and お was written more
// recently, so it comes first. う is due next. あ was never written. か and え are still resting, and
// か comes before え because it is due sooner (in 14 hours rather than in 6 days).
TEST(ReviewSchedule, OrdersMistakesThenDueThenNewThenResting) {
    const std::vector<std::string> chart{"あ", "い", "う", "え", "お", "か"};
    // In the overdue case, う was written 3 days ago with a run of 2, so its rest is 3 days and it
    // comes due exactly at kNow. It still counts as due, and it follows the two that are due
    // earlier. The unwritten え, お and か then keep the chart's order.
    const OrderCase cases[] = {
        {"nothing written: the chart's order", {}, chart},
        {"every group",
         {
             {"い", {kNow - kDay, 1, 0}},       // mistakes yesterday
             {"う", {kNow - 2 * kDay, 0, 1}},   // clean once, rested 1 day: due a day ago
             {"え", {kNow - kDay, 0, 3}},       // clean three times: rests 7 days
             {"お", {kNow - kHour, 2, 0}},      // mistakes an hour ago: the most recent first
             {"か", {kNow - 10 * kHour, 0, 1}}, // clean once: due in 14 hours
         },
         {"お", "い", "う", "あ", "か", "え"}},
        {"the longest overdue first among the due",
         {
             {"あ", {kNow - 2 * kDay, 0, 1}},  // due 1 day ago
             {"い", {kNow - 40 * kDay, 0, 5}}, // rests 30 days: due 10 days ago
             {"う", {kNow - 3 * kDay, 0, 2}},  // rests 3 days: due just now
         },
         {"い", "あ", "う", "え", "お", "か"}},
        {"a character not on the chart is left out", {{"ん", {kNow, 3, 0}}}, chart},
    };
    for (const OrderCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(reviewOrder(chart, c.history, kNow), c.expected);
    }
}

TEST(ReviewSchedule, RestGrowsWithCleanFinishesInARow) {
    // The rest lengths are 0, 1, 3, 7 and 14 days for runs of 0 to 4. From 5 on the rest stays at
    // 30 days, so a run of 40 still rests 30 days.
    const std::pair<int, std::int64_t> cases[] = {{0, 0},         {1, kDay},      {2, 3 * kDay},
                                                  {3, 7 * kDay},  {4, 14 * kDay}, {5, 30 * kDay},
                                                  {40, 30 * kDay}};
    for (const auto &[run, rest] : cases) {
        SCOPED_TRACE(run);
        EXPECT_EQ(restAfter(run), rest);
    }
    // A default history has a run of 0, so two clean finishes bring it to 2. A finish with
    // mistakes resets the run to 0 and records both the mistake count and the time.
    CharacterHistory h;
    addFinish(h, 100, 0);
    addFinish(h, 200, 0);
    EXPECT_EQ(h.cleanRun, 2);
    addFinish(h, 300, 2);
    EXPECT_EQ(h.cleanRun, 0);
    EXPECT_EQ(h.lastMistakes, 2);
    EXPECT_EQ(h.lastWritten, 300);
}

// い has mistakes, so it leads the order. After あ the next pick is い. After い, the pick skips it
// and falls to あ. A one-character chart gives back that same character, because nothing else is
// left, and an empty chart gives an empty string.
TEST(ReviewSchedule, NextSkipsTheCharacterJustWritten) {
    const std::vector<std::string> chart{"あ", "い", "う"};
    const std::map<std::string, CharacterHistory> history{{"い", {kNow - kHour, 1, 0}}};
    EXPECT_EQ(nextByNeeds(chart, history, kNow, "あ"), "い");
    EXPECT_EQ(nextByNeeds(chart, history, kNow, "い"), "あ");
    EXPECT_EQ(nextByNeeds({"あ"}, {}, kNow, "あ"), "あ");
    EXPECT_EQ(nextByNeeds({}, {}, kNow, "あ"), "");
}

// A field is quoted when it holds a comma, a double quote, a newline or a leading blank. Inner
// quotes are doubled. Plain text, Japanese text included, and the empty field pass through
// unchanged.
TEST(RecordCsv, QuotesWhatWouldBreakAField) {
    const std::pair<const char *, const char *> cases[] = {
        {"はなこ", "はなこ"},
        {"Ken, Jr.", "\"Ken, Jr.\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {" padded", "\" padded\""},
        {"", ""},
    };
    for (const auto &[field, expected] : cases) {
        SCOPED_TRACE(field);
        EXPECT_EQ(csvField(field), expected);
    }
    // Fields are joined with commas and the line ends in CR LF. An empty last field therefore
    // leaves a trailing comma.
    EXPECT_EQ(csvLine({"a", "b,c", ""}), "a,\"b,c\",\r\n");
    // A name that a spreadsheet would take for a formula stays text.
    const std::pair<const char *, const char *> names[] = {
        {"=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"},
        {"+1", "'+1"},
        {"-x", "'-x"},
        {"@a", "'@a"},
        {"はな=こ", "はな=こ"},
        {"", ""},
    };
    // An apostrophe is added only when the name starts with =, +, - or @. An = later in the name
    // leaves it as it is.
    for (const auto &[name, expected] : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(spreadsheetText(name), expected);
    }
    // The header starts with the three bytes of the UTF-8 byte order mark.
    EXPECT_EQ(csvHeader().substr(0, 3), "\xEF\xBB\xBF");
}

// Each digit becomes its own full-width digit, so 786 becomes ７８６ and 0 stays a single ０.
TEST(CardLayout, SummaryLinesUseFullWidthNumbers) {
    EXPECT_EQ(doneSummary(80, 23), "８０字のうち ２３字 できたよ");
    EXPECT_EQ(daysSummary(12, 5), "１２がつは ５にち れんしゅうしたよ");
    EXPECT_EQ(fullWidthNumber(0), "０");
    EXPECT_EQ(fullWidthNumber(786), "７８６");
}

// The 1e-9 margin lets a box that lies exactly on the page edge pass despite floating-point
// rounding. A point is checked as a rectangle of zero size.
bool inside(const PageRect &inner, const PageRect &outer) {
    constexpr double e = 1e-9;
    return inner.left >= outer.left - e && inner.top >= outer.top - e &&
           inner.right() <= outer.right() + e && inner.bottom() <= outer.bottom() + e;
}

// Cells get distinct captions 字0, 字1 and so on. The trailing 12 and 5 show up in the card's days
// summary.
CardContent cardOf(std::size_t n) {
    CardContent content{"はなこ", "ひらがな", {}, 12, 5};
    for (std::size_t i = 0; i < n; ++i)
        content.cells.push_back({"字" + std::to_string(i)});
    return content;
}

// For each cell count, every box must be a square inside the page, no larger than kMaxCardCellMm
// and below the heading. The boxes must also come in reading order and must not overlap the box
// before them.
TEST(CardLayout, EveryChartFitsOnePageInSquaresThatDoNotOverlap) {
    const PageRect page{0, 0, kPageWidthMm, kPageHeightMm};
    for (const std::size_t n : {1u, 46u, 80u, 160u, 786u}) {
        SCOPED_TRACE(n);
        const SheetPage card = layOutCard(cardOf(n));
        ASSERT_EQ(card.bands.size(), n);
        double last = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const PageRect &box = card.bands[i].model;
            EXPECT_TRUE(inside(box, page));
            EXPECT_DOUBLE_EQ(box.width, box.height);
            EXPECT_LE(box.width, kMaxCardCellMm);
            // Row by row: each box starts right of the one before, or on a lower row.
            const double order = box.top * 1000 + box.left;
            EXPECT_GT(order, last);
            last = order;
            // A box overlaps its predecessor only if it starts left of that box's right edge while
            // its top lies within that box's height.
            if (i > 0)
                EXPECT_FALSE(box.left < card.bands[i - 1].model.right() - 1e-9 &&
                             box.top < card.bands[i - 1].model.bottom() - 1e-9 &&
                             box.top >= card.bands[i - 1].model.top - 1e-9);
            // Below the heading and its two lines.
            EXPECT_GE(box.top, 40);
        }
        // The grid uses the room it has: a chart's cells cover most of the page below the head.
        const double cell = card.bands[0].model.width;
        // A single cell is capped by kMaxCardCellMm, so only larger charts are held to the fill
        // rule. For 46 cells, 0.6 × 190 × 241 = 27474 mm², which needs cells wider than about 24.4
        // mm.
        if (n >= 46)
            EXPECT_GT(cell * cell * double(n), 0.6 * 190 * 241);
    }
}

// Cell 1 gets a 花丸 dated 12/5 and cell 2 a Tried stamp. The test expects one layer of stamp ink,
// all of it inside cell 1, and one dot inside cell 2. Only the Clean stamp counts as done in the
// total, which reads １字 of ４字.
TEST(CardLayout, StampsAndDatesGoInTheirOwnCell) {
    CardContent content = cardOf(4);
    content.cells[1].stamp = StampKind::Clean;
    content.cells[1].cleanMonth = 12;
    content.cells[1].cleanDay = 5;
    content.cells[2].stamp = StampKind::Tried;
    const SheetPage card = layOutCard(content);
    ASSERT_EQ(card.ink.size(), 1u);
    EXPECT_EQ(card.ink[0].colour, kCardStampInk);
    for (const InkRun &run : card.ink[0].runs)
        for (const PagePoint &p : run.points)
            EXPECT_TRUE(inside({p.x, p.y, 0, 0}, card.bands[1].model));
    ASSERT_EQ(card.dots.size(), 1u);
    EXPECT_TRUE(inside({card.dots[0].x, card.dots[0].y, 0, 0}, card.bands[2].model));
    // The date is found by its text and must lie inside the stamped cell.
    const auto date = std::find_if(card.texts.begin(), card.texts.end(),
                                   [](const SheetText &t) { return t.text == "12/5"; });
    ASSERT_NE(date, card.texts.end());
    EXPECT_TRUE(inside(date->rect, card.bands[1].model));
    const auto texts = [&card](const std::string &text) {
        return std::count_if(card.texts.begin(), card.texts.end(),
                             [&text](const SheetText &t) { return t.text == text; });
    };
    EXPECT_EQ(texts("４字のうち １字 できたよ"), 1);
    EXPECT_EQ(texts("１２がつは ５にち れんしゅうしたよ"), 1);
    EXPECT_EQ(texts("はなこ"), 1);
    EXPECT_EQ(texts("がんばりカード"), 1);
    // No date where there is no 花丸.
    EXPECT_EQ(
        std::count_if(card.texts.begin(), card.texts.end(),
                      [](const SheetText &t) { return t.text.find('/') != std::string::npos; }),
        1);
}

} // namespace

namespace {

// Each cell's (row, column) is set on the chart, and the offsets from the first cell are measured
// in cell widths. Note that expected is written as (x, y), the reverse of places.
TEST(CardLayout, CellsStandWhereTheirCharactersStandOnTheChart) {
    struct Case {
        const char *what;
        std::vector<std::pair<int, int>> places;         // (row, column) of each cell
        std::vector<std::pair<double, double>> expected; // in cells from the first cell's place
    };
    // In the first case, (0, 2) lands two cells to the right and (1, 1) one right and one down, so
    // the empty column of row 0 stays empty. In the second case, one cell at (-1, -1) makes all
    // three cells flow left to right across one row.
    const Case cases[] = {
        {"the chart's places, gaps kept",
         {{0, 0}, {0, 2}, {1, 1}, {2, 2}},
         {{0, 0}, {2, 0}, {1, 1}, {2, 2}}},
        {"one cell without a place: rows filled in order",
         {{0, 0}, {0, 2}, {-1, -1}},
         {{0, 0}, {1, 0}, {2, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CardContent content = cardOf(c.places.size());
        for (std::size_t i = 0; i < c.places.size(); ++i) {
            content.cells[i].row = c.places[i].first;
            content.cells[i].column = c.places[i].second;
        }
        const SheetPage card = layOutCard(content);
        const PageRect &first = card.bands[0].model;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const PageRect &box = card.bands[i].model;
            EXPECT_NEAR((box.left - first.left) / first.width, c.expected[i].first, 1e-9) << i;
            EXPECT_NEAR((box.top - first.top) / first.width, c.expected[i].second, 1e-9) << i;
        }
    }
}

} // namespace
