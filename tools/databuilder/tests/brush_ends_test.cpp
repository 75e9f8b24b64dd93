// SPDX-License-Identifier: MIT
// The verdicts on semi-cursive starts and ends over the bound: the table and what the build
// report makes of it.
#include "base/atomic_file.h"
#include "tools/databuilder/brush_ends.h"

#include <gtest/gtest.h>

namespace fudemaru::databuild {
namespace {

// A kana row whose placement has the given (start, end) distances per stroke, in shares of a
// glyph 1,000 twips wide.
KanaRow row(const char *kana, std::vector<std::pair<double, double>> ends, bool sameWay = true) {
    KanaRow r{kana, "行ひ", {}};
    r.made.placement.glyphSize = 1000;
    for (const auto &[start, end] : ends) {
        StrokePlacement p;
        p.start = start * 1000;
        p.end = end * 1000;
        p.sameWay = sameWay;
        r.made.placement.strokes.push_back(p);
    }
    return r;
}

TEST(BrushEnds, EveryEndOverTheBoundIsJudgedOrNamed) {
    const BrushEnds table = parseBrushEnds("# verdicts\n"
                                           "さ\t2\tstart\tmend\tink of stroke 1\n"
                                           "わ\t2\tend\tfont\tthe brush closes it high\n"
                                           "ろ\t1\tend\tfont\tno longer over\n");
    ASSERT_TRUE(table.ok) << table.error;
    const std::vector<KanaRow> rows = {
        row("さ", {{0.02, 0.02}, {0.28, 0.09}, {0.27, 0.06}}),
        row("わ", {{0.01, 0.05}, {0.10, 0.37}}), row("ろ", {{0.05, 0.19}}), // just under the bound
        row("く", {{0.36, 0.02}}, false), // written the other way: the order check's business
    };
    const BrushEndsSummary s = summariseBrushEnds(rows, table);
    EXPECT_EQ(s.over, 3);
    EXPECT_EQ(s.kana, 2);
    EXPECT_EQ(s.fontForm, std::vector<std::string>{"わ stroke 2 end"});
    EXPECT_EQ(s.toMend, std::vector<std::string>{"さ stroke 2 start"});
    EXPECT_EQ(s.unexplained, std::vector<std::string>{"さ stroke 3 start"});
    EXPECT_EQ(s.stale, std::vector<std::string>{"ろ stroke 1 end"});
    EXPECT_EQ(brushEndsLine(s),
              "semi-cursive starts and ends beyond 20 % of the glyph from KanjiVG's: 3 in 2 kana; "
              "the brush's own form (brush-ends.tsv): 1; to mend: 1 (さ stroke 2 start); not "
              "explained: 1 (さ stroke 3 start); listed but no longer over: 1 (ろ stroke 1 end)\n");
}

TEST(BrushEnds, MalformedRowsAreRefusedWithTheirLine) {
    for (const char *text : {
             "さ\t2\tstart\tmend\n",        // no reason
             "さ\t0\tstart\tfont\twhy\n",   // strokes count from 1
             "さ\t2\tmiddle\tfont\twhy\n",  // only a start or an end
             "さ\t2\tstart\tmaybe\twhy\n",  // font or mend
             "さし\t2\tstart\tfont\twhy\n", // one kana
         }) {
        SCOPED_TRACE(text);
        const BrushEnds table = parseBrushEnds(text);
        EXPECT_FALSE(table.ok);
        EXPECT_NE(table.error.find("line 1: not kana"), std::string::npos) << table.error;
    }
}

TEST(BrushEnds, TheRepositoryTableIsWellFormedWithAReasonForEveryRow) {
    std::string text;
    ASSERT_TRUE(readWholeFile(kBrushEndsFile, text));
    const BrushEnds table = parseBrushEnds(text);
    ASSERT_TRUE(table.ok) << table.error;
    for (const BrushEnd &r : table.rows)
        EXPECT_GT(r.reason.size(), 30u) << r.kana << " stroke " << r.stroke;
}

} // namespace
} // namespace fudemaru::databuild
