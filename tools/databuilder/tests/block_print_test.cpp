// SPDX-License-Identifier: MIT
#include "strokes/stroke_file.h"
#include "tools/databuilder/block_print.h"
#include "tools/databuilder/stroke_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace fudemaru::databuild {
namespace {

// Uses EXPECT rather than ASSERT because a gtest helper that returns a value cannot use ASSERT. A
// parse failure is reported, and the test goes on with whatever glyph came back.
KanjiVgGlyph glyphOf(const std::string &svg) {
    const KanjiVgResult result = parseKanjiVg(svg);
    EXPECT_TRUE(result.ok) << result.error;
    return result.glyph;
}

// Starts inverted so that the first add sets both ends of each range.
struct Box {
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    void add(double x, double y) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
};

Box boxOf(const std::vector<StrokeRecord> &records) {
    Box box;
    for (const StrokeRecord &r : records) {
        box.add(r.x1, r.y1);
        box.add(r.x2, r.y2);
    }
    return box;
}

// The box x 10..30, y 20..60 at scale 2 in a 100 × 200 canvas gives offsets 10 and 20. So (10, 20)
// → (30, 60), (30, 20) → (70, 60) and (20, 60) → (50, 140), and the smallest coordinate is 30.
TEST(Placement, ScalesAndCentresTheBoundingBox) {
    const std::vector<Polyline> strokes{{{10, 20}, {30, 20}}, {{20, 60}, {20, 40}}};
    const Placement placement = centredPlacement(strokes, 2.0, 100, 200);
    const std::vector<Polyline> placed = place(strokes, placement);
    EXPECT_EQ(placed[0][0], (Point{30, 60}));
    EXPECT_EQ(placed[0][1], (Point{70, 60}));
    EXPECT_EQ(placed[1][0], (Point{50, 140}));
    EXPECT_EQ(smallestCoordinate(placed), 30);
}

// A horizontal line 60 KanjiVG units long, a vertical one of 84 and a curve: a typical kanji's
// extent, placed in the 5535-twip canvas at 80 %.
const char *const kFixtureGlyph = R"(<svg>
<path d="M20,30 L80,30"/>
<path d="M50,10 L50,94"/>
<path d="M30,60 C30,80 70,80 70,60"/>
</svg>)";

// The fixture's tallest extent is the vertical stroke, 84 units against 60 across, so its height
// is the one checked against 80 % of the canvas. Centring is checked through min + max, which
// equals the canvas size when the box is centred.
TEST(BlockPrint, FillsAboutEightyPercentCentredWithoutZeroCoordinates) {
    const BlockPrintGlyph glyph = buildBlockPrint(glyphOf(kFixtureGlyph));
    ASSERT_TRUE(glyph.ok) << glyph.error;
    EXPECT_EQ(glyph.strokes, 3);
    const Box box = boxOf(glyph.records);
    EXPECT_NEAR(box.maxY - box.minY, 0.8 * kKanjiCanvas, 1.0);
    EXPECT_NEAR(box.minX + box.maxX, kKanjiCanvas, 2.0); // centred, up to rounding
    EXPECT_NEAR(box.minY + box.maxY, kKanjiCanvas, 2.0);
    for (const StrokeRecord &r : glyph.records)
        for (int v : {r.x1, r.y1, r.x2, r.y2})
            EXPECT_GE(v, 1);
    // The measured deviation may exceed the block-print tolerance by at most 1.
    EXPECT_LE(glyph.deviation, kBlockPrintTolerance + 1.0);
}

// The first three records are the starts of the three strokes. Each straight stroke is a single
// kind 1 record, and the curve's first segment is kind 1, with its further segments kind 2, each
// beginning where the previous one ended.
TEST(BlockPrint, OneKindOneEntryPerStrokeThenKindTwoFromThePreviousEnd) {
    const BlockPrintGlyph glyph = buildBlockPrint(glyphOf(kFixtureGlyph));
    ASSERT_TRUE(glyph.ok);
    ASSERT_GE(glyph.records.size(), 4u); // the curve needs several segments
    std::vector<int> kinds;
    for (std::size_t i = 0; i < glyph.records.size(); ++i) {
        const StrokeRecord &r = glyph.records[i];
        kinds.push_back(r.kind);
        if (r.kind == 2) {
            EXPECT_EQ(r.x1, glyph.records[i - 1].x2);
            EXPECT_EQ(r.y1, glyph.records[i - 1].y2);
        }
    }
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 1), 3);
    EXPECT_EQ(kinds[0], 1);
    EXPECT_EQ(kinds[1], 1); // the two straight strokes take one segment each
    EXPECT_EQ(kinds[2], 1);
    EXPECT_EQ(kinds[3], 2);
}

// Twenty curves stacked 4 units apart take up exactly kBlockPrintSegments segments. A budget of 30
// gives exactly 30 segments and a larger deviation.
TEST(BlockPrint, KeepsTheNinetyNineSegmentBudgetForManyCurvedStrokes) {
    std::string svg = "<svg>";
    for (int s = 0; s < 20; ++s) {
        const int y = 10 + 4 * s;
        svg += "<path d=\"M10," + std::to_string(y) + " C30," + std::to_string(y - 8) + " 70," +
               std::to_string(y + 8) + " 95," + std::to_string(y) + "\"/>";
    }
    svg += "</svg>";
    const BlockPrintGlyph glyph = buildBlockPrint(glyphOf(svg));
    ASSERT_TRUE(glyph.ok);
    EXPECT_EQ(glyph.segments, kBlockPrintSegments);
    EXPECT_EQ(static_cast<int>(glyph.records.size()), kBlockPrintSegments);
    EXPECT_LE(glyph.deviation, 60.0);

    const BlockPrintGlyph tight = buildBlockPrint(glyphOf(svg), 30);
    EXPECT_EQ(tight.segments, 30);
    EXPECT_GT(tight.deviation, glyph.deviation);
}

// The same text must load in both families. Block print reads thickness as 0, semi-cursive reads 0
// as 1, and entry 5, after the last of the four, is the end mark.
TEST(StrokeFileText, LoadsBackThroughTheProgramsReaderInBothFamilies) {
    const std::vector<StrokeRecord> records{
        {100, 200, 100, 200, 1, 80},  // zero-length stroke start, as the brush files have
        {100, 200, 300, 400, 2, 150}, //
        {300, 400, 320, 500, 2, 6},   //
        {900, 100, 1200, 100, 1, 0},  // thickness 0 reads back as 1 in semi-cursive tables
    };
    const std::string text = strokeFileText(records);
    EXPECT_EQ(text.substr(0, 3), "4\r\n");
    EXPECT_NE(text.find("\r\n2,100,200,300,400,2,150,0,0,0,0\r\n"), std::string::npos);
    // The last 9 characters are the end record with its CR LF.
    EXPECT_EQ(text.substr(text.size() - 9), "0,99999\r\n");

    for (const StrokeFamily family : {StrokeFamily::BlockPrint, StrokeFamily::SemiCursive}) {
        SCOPED_TRACE(family == StrokeFamily::BlockPrint ? "block print" : "semi-cursive");
        StrokeTable table(family);
        const StrokeLoadResult loaded = parseStrokeText(text, table, "fixture");
        ASSERT_TRUE(loaded.ok) << loaded.message;
        ASSERT_EQ(loaded.segments, 4);
        for (int k = 1; k <= 4; ++k) {
            StrokeRecord expected = records[k - 1];
            if (family == StrokeFamily::BlockPrint)
                expected.thickness = 0;
            else if (expected.thickness == 0)
                expected.thickness = 1;
            EXPECT_EQ(table[k], expected) << "entry " << k;
        }
        EXPECT_EQ(table[5].x1, kEndMark);
    }
}

} // namespace
} // namespace fudemaru::databuild
