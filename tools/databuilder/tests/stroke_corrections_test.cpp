// SPDX-License-Identifier: MIT
// The table of corrections to the stroke source: what it accepts, what it refuses, and what a row
// does to a character's strokes.
#include "base/atomic_file.h"
#include "tools/databuilder/stroke_corrections.h"

#include <gtest/gtest.h>

namespace fudemaru::databuild {
namespace {

// Three strokes, told apart by where they start.
KanjiVgGlyph threeStrokes() {
    const KanjiVgResult svg = parseKanjiVg("<svg><path d=\"M10,10 L20,10\"/>"
                                           "<path d=\"M30,30 L40,30\"/><path d=\"M50,50 L60,50\"/>"
                                           "</svg>");
    EXPECT_TRUE(svg.ok) << svg.error;
    return svg.glyph;
}

std::vector<double> startsX(const KanjiVgGlyph &glyph) {
    std::vector<double> xs;
    for (const SubPath &s : glyph.strokes)
        xs.push_back(s.start.x);
    return xs;
}

TEST(StrokeCorrections, ARowReordersOrReplacesOnlyItsOwnCharacter) {
    const StrokeCorrections table = parseStrokeCorrections(
        "# comment\n"
        "字\torder 2 3 1\tthe school order\tsomewhere\n"
        "字\tstroke 3 M70,70 C72,72 74,74 80,80\ta longer stroke\tsomewhere else\n"
        "他\torder 2 1 3\tnot this one\tsomewhere\n");
    ASSERT_TRUE(table.ok) << table.error;
    ASSERT_EQ(table.rows.size(), 3u);
    KanjiVgGlyph glyph = threeStrokes();
    EXPECT_EQ(applyStrokeCorrections("字", table, glyph), "");
    // Reordered first, then the third stroke as now written replaced.
    EXPECT_EQ(startsX(glyph), (std::vector<double>{30, 50, 70}));
    EXPECT_EQ(glyph.strokes[2].pieces.front().kind, PathPiece::Kind::Cubic);

    KanjiVgGlyph untouched = threeStrokes();
    EXPECT_EQ(applyStrokeCorrections("無", table, untouched), "");
    EXPECT_EQ(startsX(untouched), (std::vector<double>{10, 30, 50}));
    EXPECT_EQ(correctionSummary(table), "3 (字 order, 字 stroke 3, 他 order)");
    EXPECT_EQ(correctionSummary(parseStrokeCorrections("# none\n")), "0");
}

TEST(StrokeCorrections, ARowThatDoesNotFitTheStrokesIsRefused) {
    const struct {
        const char *row;
        const char *error;
    } cases[] = {
        {"字\torder 2 1\tshort\tsrc\n", "orders 2 strokes, the source has 3"},
        {"字\tstroke 4 M1,1 L2,2\tno such stroke\tsrc\n", "replaces stroke 4, the source has 3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        const StrokeCorrections table = parseStrokeCorrections(c.row);
        ASSERT_TRUE(table.ok) << table.error;
        KanjiVgGlyph glyph = threeStrokes();
        const std::string error = applyStrokeCorrections("字", table, glyph);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find("字"), std::string::npos) << error;
    }
}

TEST(StrokeCorrections, MalformedRowsAreRefusedWithTheirLine) {
    const struct {
        const char *text;
        const char *error;
    } cases[] = {
        {"字\torder 1 2\twhy\n", "line 1: not character"},                // no source
        {"字\torder 1 2\t\tsrc\n", "line 1: not character"},              // no reason
        {"字字\torder 1\twhy\tsrc\n", "line 1: not character"},           // not one character
        {"#\n字\torder 1 1 2\twhy\tsrc\n", "line 2: an order must name"}, // a stroke twice
        {"字\torder 0 1\twhy\tsrc\n", "line 1: an order must name"},      // from 1
        {"字\torder 1 2 x\twhy\tsrc\n", "line 1: an order must name"},    // not a number
        {"字\torder\twhy\tsrc\n", "line 1: an order must name"},          // nothing
        {"字\tstroke 0 M1,1 L2,2\twhy\tsrc\n", "line 1: stroke needs"},   // from 1
        {"字\tstroke 2\twhy\tsrc\n", "line 1: stroke needs"},             // no path
        {"字\tstroke 2 M1,1 L2,2 M3,3 L4,4\twhy\tsrc\n", "line 1: stroke needs"}, // two pieces
        {"字\tstroke 2 Q1,1 2,2\twhy\tsrc\n", "line 1: stroke needs"},            // not path data
        {"字\tswap 1 2\twhy\tsrc\n", "line 1: the change is"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const StrokeCorrections table = parseStrokeCorrections(c.text);
        EXPECT_FALSE(table.ok);
        EXPECT_TRUE(table.rows.empty());
        EXPECT_NE(table.error.find(c.error), std::string::npos) << table.error;
    }
}

// The table the builder reads: every row well formed, each with its reason and its source.
TEST(StrokeCorrections, TheRepositoryTableIsWellFormed) {
    std::string text;
    ASSERT_TRUE(readWholeFile(kStrokeCorrectionsFile, text));
    const StrokeCorrections table = parseStrokeCorrections(text);
    ASSERT_TRUE(table.ok) << table.error;
    EXPECT_EQ(correctionSummary(table), "1 (潟 order)");
}

} // namespace
} // namespace fudemaru::databuild
