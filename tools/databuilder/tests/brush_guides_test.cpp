// SPDX-License-Identifier: MIT
// The guides that lay a semi-cursive stroke along the brush's own line: the table and the rows of
// one kana.
#include "base/atomic_file.h"
#include "tools/databuilder/brush_guides.h"

#include <gtest/gtest.h>

namespace fudemaru::databuild {
namespace {

// Each row holds four tab-separated fields: kana, stroke number, one SVG path in KanjiVG's
// coordinates, and a reason. The line starting with # is skipped, so the two data rows become rows
// 0 and 1.
TEST(BrushGuides, RowsGiveTheStrokeAndItsLineInKanjiVgsFrame) {
    const BrushGuides table =
        parseBrushGuides("# guides\n"
                         "さ\t2\tM70,8L64,24L60,35\tthe diagonal from its top\n"
                         "は\t3\tM80,20L78,90\tthe vertical from its top\n");
    ASSERT_TRUE(table.ok) << table.error;
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].kana, "さ");
    EXPECT_EQ(table.rows[0].stroke, 2);
    EXPECT_DOUBLE_EQ(table.rows[0].line.start.x, 70);
    EXPECT_DOUBLE_EQ(table.rows[0].line.start.y, 8);
    // M70,8 gives the start point, and each of the two L commands adds one piece, so the count is
    // 2.
    EXPECT_EQ(table.rows[0].line.pieces.size(), 2u);
    EXPECT_EQ(table.rows[1].why, "the vertical from its top");
}

TEST(BrushGuides, MalformedRowsAreRefusedWithTheirLine) {
    for (const char *text : {
             "さ\t2\tM70,8L64,24\n",                  // no reason
             "さ\t0\tM70,8L64,24\twhy\n",             // strokes count from 1
             "さ\tII\tM70,8L64,24\twhy\n",            // a number
             "さ\t2\t\twhy\n",                        // no path
             "さ\t2\tM70,8L64,24M10,10L20,20\twhy\n", // two lines, not one
             "さ\t2\tM70,8Q\twhy\n",                  // path data that does not parse
             "さし\t2\tM70,8L64,24\twhy\n",           // one kana
         }) {
        SCOPED_TRACE(text);
        const BrushGuides table = parseBrushGuides(text);
        EXPECT_FALSE(table.ok);
        EXPECT_TRUE(table.rows.empty());
        EXPECT_EQ(table.error.rfind("line 1: ", 0), 0u) << table.error;
    }
}

// The second argument of guidesFor is the stroke count of the kana's source glyph. A row whose
// stroke lies beyond that count is refused, and so is a stroke with two guides.
TEST(BrushGuides, AKanaGetsItsOwnRowsAndARowThatDoesNotFitIsNamed) {
    const BrushGuides table = parseBrushGuides("さ\t2\tM70,8L64,24\twhy\n"
                                               "は\t3\tM80,20L78,90\twhy\n"
                                               "ね\t3\tM80,20L78,90\twhy\n"
                                               "ね\t3\tM70,20L68,90\twhy again\n");
    ASSERT_TRUE(table.ok) << table.error;
    const KanaGuides sa = guidesFor("さ", 3, table);
    EXPECT_TRUE(sa.error.empty()) << sa.error;
    ASSERT_EQ(sa.rows.size(), 1u);
    EXPECT_EQ(sa.rows[0]->stroke, 2);
    // A kana with no rows in the table simply gets no rows. The parse accepted ね's duplicate
    // stroke 3; only guidesFor refuses it.
    EXPECT_TRUE(guidesFor("あ", 3, table).rows.empty());
    EXPECT_NE(guidesFor("は", 2, table).error.find("stroke 3, the source has 2"),
              std::string::npos);
    EXPECT_NE(guidesFor("ね", 3, table).error.find("two guides for stroke 3"), std::string::npos);
}

// This parses the table shipped at kBrushGuidesFile. The size check counts UTF-8 bytes, so every
// reason must be longer than 30 bytes.
TEST(BrushGuides, TheRepositoryTableIsWellFormedWithAReasonForEveryRow) {
    std::string text;
    ASSERT_TRUE(readWholeFile(kBrushGuidesFile, text));
    const BrushGuides table = parseBrushGuides(text);
    ASSERT_TRUE(table.ok) << table.error;
    for (const BrushGuide &r : table.rows)
        EXPECT_GT(r.why.size(), 30u) << r.kana << " stroke " << r.stroke;
}

} // namespace
} // namespace fudemaru::databuild
