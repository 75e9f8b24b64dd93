// SPDX-License-Identifier: MIT
#include "strokes/glyph_fit.h"
#include "strokes/stroke_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace fudemaru;

namespace {

// One record line in the file's layout: ignored, x1, y1, x2, y2, kind, thickness, 4 ignored.
std::string record(int x1, int y1, int x2, int y2, int kind, int thickness = 0) {
    // record(1, 2, 3, 4, 1) yields "0,1,2,3,4,1,0,0,0,0,0" and a line end; the tests expect fields
    // two to seven to land in a StrokeRecord and the rest to be skipped.
    return "0," + std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," +
           std::to_string(y2) + "," + std::to_string(kind) + "," + std::to_string(thickness) +
           ",0,0,0,0\n";
}

// Builds a file of `segments` records after a quoted header, then the end record "0,99999". Record
// i has x1 = start + i, so entries can be told apart. The first record is kind 1 and the rest kind
// 2, and thickness is i, so the first thickness is 0. fileOf(3, 5000), for example, gives x1
// values 5000, 5001 and 5002.
std::string fileOf(int segments, int start = 100) {
    std::string text = "\"header\"\n";
    for (int i = 0; i < segments; ++i)
        text += record(start + i, 200 + i, 300 + i, 400 + i, i == 0 ? 1 : 2, i);
    return text + "0,99999\n";
}

} // namespace

// Every layout must load the same two records into entries 1 and 2, put the end mark in entry 3
// and leave entry 0 at its default. The first field, "7" or a quoted header, is read and not kept.
TEST(StrokeReader, LayoutsThatLoadTheSameSegments) {
    struct Case {
        const char *name;
        std::string text;
    };
    const Case cases[] = {
        {"one record per line",
         "7\n0,10,20,30,40,1,5,0,0,0,0\n0,50,60,70,80,2,6,0,0,0,0\n0,99999\n"},
        {"one field per line",
         "7\n0\n10\n20\n30\n40\n1\n5\n0\n0\n0\n0\n0\n50\n60\n70\n80\n2\n6\n0\n0\n0\n0\n0\n99999\n"},
        {"CR LF and blanks before fields",
         "7\r\n0, 10,  20,30,40,1,5,0,0,0,0\r\n 0,50,60,70,80,2,6,0,0,0,0\r\n0,  99999\r\n"},
        {"quoted text fields with commas",
         "\"a, "
         "header\",\"x,y\",10,20,30,40,1,5,\"q,r\",0,0,0\n\"z\",50,60,70,80,2,6,0,0,0,0\n0,99999"},
        // A line end at the start of a field is skipped: neither makes an empty field.
        {"a comma before every line end",
         "7,\n0,10,20,30,40,1,5,0,0,0,0,\n0,50,60,70,80,2,6,0,0,0,0,\n0,99999,\n"},
        {"blank lines between records",
         "7\n\n0,10,20,30,40,1,5,0,0,0,0\n\r\n\n0,50,60,70,80,2,6,0,0,0,0\n\n0,99999\n"},
        {"garbage after the end mark", "7\n0,10,20,30,40,1,5,0,0,0,0\n0,50,60,70,80,2,6,0,0,0,0\n"
                                       "0,99999,junk,\"unclosed\nnot a number"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh table for each case, so entries from an earlier case cannot make a bad layout
        // look right.
        StrokeTable table(StrokeFamily::SemiCursive);
        const StrokeLoadResult result = parseStrokeText(c.text, table, "t.mem");
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_EQ(result.segments, 2);
        // Thicknesses 5 and 6 are non-zero, so SemiCursive keeps them as read.
        EXPECT_EQ(table[1], (StrokeRecord{10, 20, 30, 40, 1, 5}));
        EXPECT_EQ(table[2], (StrokeRecord{50, 60, 70, 80, 2, 6}));
        EXPECT_EQ(table[3].x1, kEndMark);
        // Entry 0 is never written: records start at entry 1.
        EXPECT_EQ(table[0], StrokeRecord{});
    }
}

// The same text is loaded into both families. SemiCursive turns thickness 0 into 1 but keeps -4 as
// it is, while BlockPrint stores 0 whatever the file says.
TEST(StrokeReader, ThicknessZeroBecomesOneAndBlockPrintIgnoresIt) {
    const std::string text =
        "h\n" + record(1, 2, 3, 4, 1, 0) + record(5, 6, 7, 8, 2, -4) + "0,99999";
    StrokeTable semi(StrokeFamily::SemiCursive);
    ASSERT_TRUE(parseStrokeText(text, semi, "t").ok);
    EXPECT_EQ(semi[1].thickness, 1);
    EXPECT_EQ(semi[2].thickness, -4);

    StrokeTable block(StrokeFamily::BlockPrint);
    ASSERT_TRUE(parseStrokeText(text, block, "t").ok);
    EXPECT_EQ(block[1].thickness, 0);
    EXPECT_EQ(block[2], (StrokeRecord{5, 6, 7, 8, 2, 0}));
}

// Loading into a used table does not clear it. After ten segments and then three, only x1 of entry
// 4 is overwritten with the end mark, and entries 5 to 10 keep the first file's records.
// segmentCount still reports 3, stopping at the end mark rather than counting the stale entries
// behind it.
TEST(StrokeReader, ShorterCharacterLeavesStaleEntriesBehindTheEndMark) {
    StrokeTable table(StrokeFamily::BlockPrint);
    ASSERT_TRUE(parseStrokeText(fileOf(10), table, "ten").ok);
    const StrokeRecord oldFourth = table[4];
    const StrokeRecord oldSeventh = table[7];
    ASSERT_TRUE(parseStrokeText(fileOf(3, 5000), table, "three").ok);
    // fileOf(3, 5000) gives the third record x1 = 5000 + 2.
    EXPECT_EQ(table[3].x1, 5002);
    EXPECT_EQ(table[4].x1, kEndMark);
    EXPECT_EQ(table[4].y1, oldFourth.y1);
    EXPECT_EQ(table[4].kind, oldFourth.kind);
    EXPECT_EQ(table[7], oldSeventh);
    EXPECT_EQ(table.segmentCount(), 3);
}

// A file holding only the end record reports zero segments and writes x1 of entry 1 alone; y1 and
// kind stay from the earlier two-segment load.
TEST(StrokeReader, EmptyCharacterChangesOnlyEntryOnesX1) {
    StrokeTable table(StrokeFamily::BlockPrint);
    ASSERT_TRUE(parseStrokeText(fileOf(2), table, "two").ok);
    const StrokeRecord before = table[1];
    const StrokeLoadResult result = parseStrokeText("h\n0,99999\n", table, "empty");
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.segments, 0);
    EXPECT_EQ(table[1].x1, kEndMark);
    EXPECT_EQ(table[1].y1, before.y1);
    EXPECT_EQ(table[1].kind, before.kind);
}

// BlockPrint fits 99 segments with the end mark in entry 100. SemiCursive fits 19999 with the end
// mark in entry 20000.
TEST(StrokeReader, BoundOfEachFamily) {
    StrokeTable block(StrokeFamily::BlockPrint);
    const StrokeLoadResult full = parseStrokeText(fileOf(99), block, "99");
    ASSERT_TRUE(full.ok) << full.message;
    EXPECT_EQ(block[100].x1, kEndMark);

    // A 100th segment leaves no room for the end mark: the reader never looks past record 100.
    const StrokeLoadResult over = parseStrokeText(fileOf(100), block, "100");
    EXPECT_FALSE(over.ok);
    EXPECT_NE(over.message.find("100"), std::string::npos);
    // Even an over-long load marks entry 1 as the end, so the table reads as holding no character.
    EXPECT_EQ(block[1].x1, kEndMark);

    StrokeTable semi(StrokeFamily::SemiCursive);
    EXPECT_TRUE(parseStrokeText(fileOf(100), semi, "100").ok);
    EXPECT_TRUE(parseStrokeText(fileOf(19999), semi, "19999").ok);
    EXPECT_EQ(semi[20000].x1, kEndMark);
    EXPECT_FALSE(parseStrokeText(fileOf(20000), semi, "20000").ok);
}

// Each broken text is loaded over a three-segment table. The failure must name the given path and
// contain the case's detail, and it must set x1 of entry 1 to the end mark while leaving entry 2
// as before.
TEST(StrokeReader, BrokenFilesLeaveAnEmptyCharacterAndSayWhy) {
    struct Case {
        const char *name;
        std::string text;
        const char *detail;
    };
    // Kept fields must be whole numbers that fit in 32 bits, and 4294967296 is one past the
    // largest unsigned 32-bit value. In the last case a quoted value sits where the end mark is
    // read, so it is parsed as a number and fails.
    const Case cases[] = {
        {"empty file", "", "終わりの印"},
        {"ends inside a record", "h\n0,10,20,30", "終わりの印"},
        {"ends without end record", "h\n" + record(1, 2, 3, 4, 1), "終わりの印"},
        {"kept field not a number", "h\n0,10,abc,30,40,1,0,0,0,0,0\n0,99999", "「abc」"},
        {"kept field a fraction", "h\n0,10,2.5,30,40,1,0,0,0,0,0\n0,99999", "「2.5」"},
        {"kept field beyond 32 bits", "h\n0,10,20,30,40,4294967296,0,0,0,0,0\n0,99999",
         "「4294967296」"},
        {"end mark quoted as text is still a kept field", "h\n0,\"x\"\n", "「x」"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StrokeTable table(StrokeFamily::BlockPrint);
        ASSERT_TRUE(parseStrokeText(fileOf(3), table, "old").ok);
        const StrokeRecord second = table[2];
        const StrokeLoadResult result = parseStrokeText(c.text, table, "DATA/x.mem");
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.message.find("DATA/x.mem"), std::string::npos) << result.message;
        EXPECT_NE(result.message.find(c.detail), std::string::npos) << result.message;
        EXPECT_EQ(table[1].x1, kEndMark);
        EXPECT_EQ(table[2], second) << "a failed load writes nothing but the end mark";
    }
}

TEST(StrokeReader, MissingFileNamesThePath) {
    StrokeTable table(StrokeFamily::BlockPrint);
    // The parent folder does not exist either, so the file cannot be opened. The message must
    // still carry the file's own name.
    const auto path = std::filesystem::temp_directory_path() / "fudemaru-no-such" / "山.mem";
    const StrokeLoadResult result = loadStrokeFile(path, table);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("見つかりません"), std::string::npos);
    EXPECT_NE(result.message.find("山.mem"), std::string::npos);
    EXPECT_EQ(table[1].x1, kEndMark);
}

TEST(StrokeReader, ReadsARealFileFromDisk) {
    StrokeTable table(StrokeFamily::BlockPrint);
    // FUDEMARU_TEST_DATA comes from the build. The fixture for this character holds five segments,
    // the first of kind 1.
    const StrokeLoadResult result = loadStrokeFile(FUDEMARU_TEST_DATA "/DATA/山.mem", table);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.segments, 5);
    EXPECT_EQ(table[1].kind, 1);
}

namespace {

// Fixes the family to BlockPrint for the fitting tests below.
StrokeTable tableOf(std::initializer_list<StrokeRecord> records) {
    return fudemaru::test::tableOf(StrokeFamily::BlockPrint, records);
}

} // namespace

// Each case loads one segment, fits it to a width × height canvas and checks the moved segment and
// the returned x offset. The offset is (width - (min + max)) / 2, so for 1000..4000 in 5000 it is
// 0.
TEST(GlyphFit, OffsetsAndRoundingOfBothRules) {
    struct Case {
        const char *name;
        FitRounding rounding;
        double width;
        double height;
        StrokeRecord in;
        StrokeRecord out;
        double offsetX;
    };
    // Width 5775, glyph x 1000..4000: (5775 - 5000) / 2 = 387.5; y 500 in 5775: 2387.5.
    const Case cases[] = {
        {"half up offsets",
         FitRounding::HalfUpOffsets,
         5775,
         5775,
         {1000, 500, 4000, 500, 1},
         {1388, 2888, 4388, 2888, 1},
         388},
        {"half kept, sums to even",
         FitRounding::HalfToEvenSums,
         5775,
         5775,
         {1000, 500, 4000, 500, 1},
         {1388, 2888, 4388, 2888, 1},
         387.5},
        {"margins equal: nothing moves",
         FitRounding::HalfToEvenSums,
         5000,
         5000,
         {1000, 1000, 4000, 4000, 1},
         {1000, 1000, 4000, 4000, 1},
         0},
        {"one unit over, half up moves by one",
         FitRounding::HalfUpOffsets,
         5001,
         5001,
         {1000, 1000, 4000, 4000, 1},
         {1001, 1001, 4001, 4001, 1},
         1},
        {"one unit over, even stays, odd moves",
         FitRounding::HalfToEvenSums,
         5002,
         5002,
         {1000, 1000, 4001, 4000, 1},
         {1000, 1001, 4002, 4001, 1},
         0.5},
    };
    // With HalfToEvenSums the offset stays fractional and each sum is rounded half to even. In the
    // last case the offset is (5002 - 5001) / 2 = 0.5, so 1000.5 becomes 1000 and 4001.5 becomes
    // 4002. On y it is (5002 - 5000) / 2 = 1, giving 1001 and 4001. HalfUpOffsets rounds the
    // offset first: 0.5 becomes 1.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StrokeTable table = tableOf({c.in});
        const FitOffsets offsets = fitGlyph(table, c.width, c.height, c.rounding);
        EXPECT_EQ(offsets.x, c.offsetX);
        EXPECT_EQ(table[1], c.out);
        EXPECT_EQ(table[2].x1, kEndMark);
    }
}

TEST(GlyphFit, HalfOffsetSendsNeighboursToTheSameEvenCoordinate) {
    StrokeTable table = tableOf({{1000, 500, 4000, 500, 1}, {1001, 500, 1001, 500, 2}});
    EXPECT_EQ(fitGlyph(table, 5775, 5775, FitRounding::HalfToEvenSums).x, 387.5);
    EXPECT_EQ(table[1].x1, 1388);
    EXPECT_EQ(table[2].x1, 1388);
}

TEST(GlyphFit, ZeroIsAbsentAndKindFourSkipsLowerBounds) {
    // A kind-4 segment far to the upper left does not pull the box, but moves with the rest; a
    // zero coordinate neither counts nor moves.
    StrokeTable table = tableOf({{1000, 1000, 3000, 3000, 1}, {100, 100, 200, 0, 4}});
    // Only the kind-1 box 1000..3000 counts, so the offset is (6000 - 4000) / 2 = 1000 on both
    // axes. The kind-4 coordinates move by 1000 too, except y2, which is zero and stays put.
    const FitOffsets offsets = fitGlyph(table, 6000, 6000, FitRounding::HalfUpOffsets);
    EXPECT_EQ(offsets.x, 1000);
    EXPECT_EQ(offsets.y, 1000);
    EXPECT_EQ(table[1], (StrokeRecord{2000, 2000, 4000, 4000, 1}));
    EXPECT_EQ(table[2], (StrokeRecord{1100, 1100, 1200, 0, 4}));

    // A kind-4 coordinate beyond all others does widen the upper bound.
    StrokeTable wide = tableOf({{1000, 1000, 3000, 3000, 1}, {5000, 1500, 5000, 1500, 4}});
    // With 5000 as the upper x bound, the box 1000..5000 gives (6000 - 6000) / 2 = 0.
    EXPECT_EQ(fitGlyph(wide, 6000, 6000, FitRounding::HalfUpOffsets).x, 0);
}

TEST(GlyphFit, EmptyAndUncountableCharacters) {
    StrokeTable empty = tableOf({});
    // With no segments there is no box, and both offsets come back zero.
    const FitOffsets none = fitGlyph(empty, 5535, 5535, FitRounding::HalfUpOffsets);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);

    // Only kind 4: the lower bounds stay at the canvas size, so the glyph moves left by about
    // half its right edge.
    StrokeTable onlyFour = tableOf({{1000, 1000, 2001, 2001, 4}});
    // The lower bound stays at 5535 and the upper bound is 2001, so the offset is (5535 - 7536) /
    // 2 = -1000.5, and the moved x2 is 2001 - 1000.
    const FitOffsets moved = fitGlyph(onlyFour, 5535, 5535, FitRounding::HalfUpOffsets);
    EXPECT_EQ(moved.x, -1000); // floor(-2001 / 2 + 0.5)
    EXPECT_EQ(onlyFour[1].x2, 1001);
}
