// SPDX-License-Identifier: MIT
#include "tools/databuilder/brush_fidelity.h"
#include "tools/databuilder/brush_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace fudemaru::databuild {
namespace {

// Builds a mask from text rows, with '#' as ink. The width comes from the first row, so every row
// must be as long.
InkMask fromRows(const std::vector<std::string> &rows) {
    InkMask mask(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            mask.set(x, y, rows[y][x] == '#');
    return mask;
}

TEST(CompareInk, GivesOverlapInsideAndCovered) {
    const struct {
        const char *name;
        std::vector<std::string> animation, glyph;
        Fidelity expected;
    } cases[] = {
        {"the same", {"##..", "##.."}, {"##..", "##.."}, {1, 1, 1}},
        {"half off to the side", {".##.", ".##."}, {"##..", "##.."}, {2.0 / 6, 0.5, 0.5}},
        {"thinner than the glyph", {"#...", "#..."}, {"##..", "##.."}, {0.5, 1, 0.5}},
        {"wider than the glyph", {"###.", "###."}, {"##..", "##.."}, {4.0 / 6, 4.0 / 6, 1}},
        {"nothing drawn", {"....", "...."}, {"##..", "##.."}, {0, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Fidelity f = compareInk(fromRows(c.animation), fromRows(c.glyph));
        EXPECT_DOUBLE_EQ(f.overlap, c.expected.overlap);
        EXPECT_DOUBLE_EQ(f.inside, c.expected.inside);
        EXPECT_DOUBLE_EQ(f.covered, c.expected.covered);
    }
}

// The passing case sits exactly on 0.80 overlap, 0.90 inside and 0.85 covered. Each failing case
// drops one figure a hundredth below its mark.
TEST(CompareInk, GoalsNeedAllThreeFigures) {
    EXPECT_TRUE(meetsGoals({0.80, 0.90, 0.85}));
    EXPECT_FALSE(meetsGoals({0.79, 0.95, 0.95}));
    EXPECT_FALSE(meetsGoals({0.85, 0.89, 0.95}));
    EXPECT_FALSE(meetsGoals({0.85, 0.95, 0.84}));
}

TEST(AnimationInk, IsTheBandTheAnimatorsCirclesPaint) {
    // One horizontal stroke on か's canvas (5295 wide: its square starts 120 twips in) with a
    // radius of 158 twips, 8 pixels of the 256-pixel raster (19.75 twips each).
    const RasterFrame frame = centredSquare(5295, 5055, 256);
    // A zero-length kind 1 touch, then one kind 2 segment from x 1000 to x 4000 along the square's
    // middle row.
    const std::vector<StrokeRecord> records{{1000, 2528, 1000, 2528, 1, 158},
                                            {1000, 2528, 4000, 2528, 2, 158}};
    const InkMask ink = animationInk(records, kGyoshoKatakanaAnimator, frame);
    // The expected band is found through the same frame mapping that the animator's ink goes
    // through.
    const int row = static_cast<int>(frame.toPixels({0, 2528}).y);
    const int left = static_cast<int>(frame.toPixels({1000, 0}).x);
    const int right = static_cast<int>(frame.toPixels({4000, 0}).x);
    // Filled across the band's whole width, nothing beyond half a pixel of its edge.
    for (int x = left; x <= right; ++x)
        for (int dy = -7; dy <= 7; ++dy)
            ASSERT_TRUE(ink.at(x, row + dy)) << x << "," << dy;
    // Rows 10 pixels away are past the 8-pixel radius plus the allowed half pixel.
    for (int x = left; x <= right; ++x) {
        EXPECT_FALSE(ink.at(x, row - 10));
        EXPECT_FALSE(ink.at(x, row + 10));
    }
    // The round ends, and not a red guide line or a pacing circle beside the canvas.
    EXPECT_TRUE(ink.at(right + 7, row));
    EXPECT_FALSE(ink.at(right + 10, row));
    // Pixel (128, 20) is above the band in the middle column, and (255, row) is in the last
    // column; neither a guide nor a pacing mark may show there.
    EXPECT_FALSE(ink.at(128, 20));
    EXPECT_FALSE(ink.at(255, row));
}

TEST(AnimationInk, IsEmptyForATableTheAnimatorRefuses) {
    const RasterFrame frame = centredSquare(5055, 5055, 64);
    // A segment far too long for the call budget.
    const std::vector<StrokeRecord> huge{{100, 100, 100, 100, 1, 5},
                                         {100, 100, 2000000000, 100, 2, 5}};
    // A table the animator refuses yields no ink at all.
    EXPECT_EQ(animationInk(huge, kGyoshoHiraganaAnimator, frame).count(), 0u);
}

// Turns polylines into the records a brush file holds: a zero-length kind 1 touch at the first
// point, then one kind 2 segment per pair of neighbouring points. All records are 50 twips thick
// and rounded to whole twips.
std::vector<StrokeRecord> recordsOf(const std::vector<Polyline> &strokes) {
    std::vector<StrokeRecord> records;
    for (const Polyline &l : strokes) {
        const auto x = [](double v) { return static_cast<std::int32_t>(std::lround(v)); };
        records.push_back({x(l[0].x), x(l[0].y), x(l[0].x), x(l[0].y), 1, 50});
        for (std::size_t i = 1; i < l.size(); ++i)
            records.push_back({x(l[i - 1].x), x(l[i - 1].y), x(l[i].x), x(l[i].y), 2, 50});
    }
    return records;
}

// Strokes need not match exactly: a shift of (+150, −120) still passes. Swapped, reversed or
// missing strokes each give a message naming the first stroke at fault.
TEST(StrokeOrder, FindsSwappedReversedAndMissingStrokes) {
    // あ-like: a horizontal, a vertical crossing it, and a curve below.
    const Polyline horizontal{{1000, 1500}, {2500, 1400}, {3800, 1300}};
    const Polyline vertical{{2300, 800}, {2250, 2500}, {2200, 4200}};
    const Polyline curve{{3000, 2200}, {1500, 3800}, {3200, 4000}, {3600, 3000}};
    const std::vector<Polyline> expected{horizontal, vertical, curve};
    // The brush moves strokes about: 150 twips off still pairs up.
    std::vector<Polyline> moved = expected;
    for (Polyline &l : moved)
        for (Point &p : l)
            p = {p.x + 150, p.y - 120};
    const struct {
        const char *name;
        std::vector<Polyline> strokes;
        bool ok;
        std::string problem;
    } cases[] = {
        {"as KanjiVG", expected, true, ""},
        {"moved a little", moved, true, ""},
        {"two swapped", {vertical, horizontal, curve}, false, "stroke 1 lies on stroke 2"},
        {"last two swapped", {horizontal, curve, vertical}, false, "stroke 2 lies on stroke 3"},
        {"one backwards",
         {horizontal, Polyline(vertical.rbegin(), vertical.rend()), curve},
         false,
         "stroke 2 runs backwards"},
        {"one missing", {horizontal, vertical}, false, "2 strokes instead of 3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const StrokeOrder order = checkStrokeOrder(recordsOf(c.strokes), expected);
        EXPECT_EQ(order.ok, c.ok);
        EXPECT_EQ(order.problem, c.problem);
    }
}

// A kind 1 record starts a new polyline, whose touch point appears twice. The kind 3 record is
// left out, so the second stroke starts at the next kind 1.
TEST(RecordStrokes, StartAtKindOneAndLeaveOtherKindsOut) {
    const std::vector<StrokeRecord> records{{10, 10, 10, 10, 1, 5},
                                            {10, 10, 20, 10, 2, 5},
                                            {0, 0, 50, 50, 3, 5},
                                            {30, 30, 30, 30, 1, 5},
                                            {30, 30, 30, 40, 2, 5}};
    const std::vector<Polyline> strokes = recordStrokes(records);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0], (Polyline{{10, 10}, {10, 10}, {20, 10}}));
    EXPECT_EQ(strokes[1], (Polyline{{30, 30}, {30, 30}, {30, 40}}));
}

// Each glyph's ink box must be centred on its canvas and span between half and 95 % of the em. It
// must also rasterise to more than 300 pixels of a 128-pixel square. A character outside the font
// gives an empty outline.
TEST(BrushFont, CentresTheGlyphsInkAtTheEmScale) {
    const BrushFont font(kBrushFontFile);
    ASSERT_TRUE(font.ok()) << font.error();
    const struct {
        char32_t c;
        int width, height;
    } cases[] = {{U'あ', 5055, 5055}, {U'カ', 5295, 5055}};
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.c));
        const QRectF box = font.placedOutline(c.c, c.width, c.height).boundingRect();
        EXPECT_NEAR(box.center().x(), c.width / 2.0, 1e-6);
        EXPECT_NEAR(box.center().y(), c.height / 2.0, 1e-6);
        // A kana spans from about half to nearly the whole em.
        EXPECT_GT(std::max(box.width(), box.height()), 0.5 * kBrushEmTwips);
        EXPECT_LT(std::max(box.width(), box.height()), 0.95 * kBrushEmTwips);
        EXPECT_GT(rasteriseOutline(font.placedOutline(c.c, c.width, c.height),
                                   centredSquare(c.width, c.height, 128))
                      .count(),
                  300u);
    }
    EXPECT_TRUE(font.placedOutline(U'\U0001F600', 5055, 5055).isEmpty()); // not in the font
}

// A file that cannot be read as a font leaves the object usable: ok() is false, the message names
// the path, and outlines are empty.
TEST(BrushFont, SaysWhenTheFileIsNoFont) {
    const BrushFont missing("/nonexistent/brush.ttf");
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "フォントを読めません: /nonexistent/brush.ttf");
    EXPECT_TRUE(missing.placedOutline(U'あ', 5055, 5055).isEmpty());
}

} // namespace
} // namespace fudemaru::databuild

namespace fudemaru::databuild {
namespace {

// A stroke as the builder writes it: a touch, then segments through the points (twips), each
// carrying its radius.
std::vector<StrokeRecord> strokeRecords(const std::vector<std::pair<Point, int>> &points) {
    // Coordinates are cut to integers by static_cast. The touch takes the first point's radius,
    // and each segment takes the radius of the point it ends at, so {{1990, 1500}, 140}, {{2010,
    // 1500}, 1} gives a 1-twip segment from 1990 to 2010.
    std::vector<StrokeRecord> out;
    const auto x = [](Point p) { return static_cast<std::int32_t>(p.x); };
    const auto y = [](Point p) { return static_cast<std::int32_t>(p.y); };
    const Point first = points.front().first;
    out.push_back({x(first), y(first), x(first), y(first), 1, points.front().second});
    for (std::size_t i = 1; i < points.size(); ++i)
        out.push_back({x(points[i - 1].first), y(points[i - 1].first), x(points[i].first),
                       y(points[i].first), 2, points[i].second});
    return out;
}

// Concatenates the per-stroke records in order into one table.
std::vector<StrokeRecord> joined(const std::vector<std::vector<StrokeRecord>> &strokes) {
    std::vector<StrokeRecord> out;
    for (const auto &s : strokes)
        out.insert(out.end(), s.begin(), s.end());
    return out;
}

TEST(Placement, SeesStrokesOutOfPlaceBareInkAndConnectorsOverPaper) {
    // A bar across the top with a dry gap (2000 .. 2200 twips), a post below it, and a dot to
    // the right: the glyph is the bands the strokes paint, less the gap.
    const RasterFrame frame = centredSquare(5055, 5055, kPlacementRaster);
    const Polyline bar{{1000, 1500}, {4000, 1500}}, post{{2500, 2100}, {2500, 4000}},
        dot{{3800, 2800}, {3900, 3000}};
    // The glyph is drawn pixel by pixel, measured from each pixel's centre in twips. A pixel is
    // ink if it lies within 150 twips of the bar outside the gap, within 150 of the post, or
    // within 120 of the dot.
    InkMask glyph(frame.size, frame.size);
    for (int py = 0; py < glyph.height; ++py)
        for (int px = 0; px < glyph.width; ++px) {
            const Point p = frame.toTwips({px + 0.5, py + 0.5});
            // The gap is a strip of x where the bar has no ink, so a stroke that keeps its width
            // across it paints paper.
            const bool inGap = p.x > 2000 && p.x < 2200;
            glyph.set(px, py,
                      (distanceToSegment(p, bar[0], bar[1]) <= 150 && !inGap) ||
                          distanceToSegment(p, post[0], post[1]) <= 150 ||
                          distanceToSegment(p, dot[0], dot[1]) <= 120);
        }
    const std::vector<Polyline> expected{bar, post, dot};
    // The bar crosses its own dry gap with a hairline.
    const auto barStroke = strokeRecords({{{1000, 1500}, 140},
                                          {{1990, 1500}, 140},
                                          {{2010, 1500}, 1},
                                          {{2190, 1500}, 1},
                                          {{2210, 1500}, 140},
                                          {{4000, 1500}, 140}});
    const auto postStroke = strokeRecords({{{2500, 2100}, 140}, {{2500, 4000}, 140}});
    const auto dotStroke = strokeRecords({{{3800, 2800}, 110}, {{3900, 3000}, 110}});
    // thickBar keeps 140 twips across the gap, where the glyph is paper. postFromTheBar starts on
    // the bar and reaches the post through paper with a 1-twip line.
    const auto thickBar = strokeRecords({{{1000, 1500}, 140}, {{4000, 1500}, 140}});
    const auto postFromTheBar = strokeRecords(
        {{{2500, 1500}, 140}, {{2500, 1640}, 1}, {{2500, 2000}, 1}, {{2500, 4000}, 140}});
    // dotTouch is a lone touch with no segments, leaving the dot's ink uncovered.
    const auto dotTouch = strokeRecords({{{3800, 2800}, 1}});
    const struct {
        const char *name;
        std::vector<StrokeRecord> records;
        std::string problem; // how one of its problems starts; empty when in place
    } cases[] = {
        {"as written", joined({barStroke, postStroke, dotStroke}), ""},
        {"the dot drawn on the post", joined({barStroke, postStroke, postStroke}),
         "stroke 3: 100 % of it lies on other strokes' ink"},
        {"the dot dropped", joined({barStroke, postStroke, dotTouch}), "ink piece"},
        {"a stroke missing", joined({barStroke, postStroke}), "2 strokes instead of 3"},
        {"the bar wide over its gap", joined({thickBar, postStroke, dotStroke}),
         "stroke 1: 140 twips wide over paper"},
        {"a hairline from the bar to the post", joined({barStroke, postFromTheBar, dotStroke}),
         "stroke 2: crosses paper for"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PlacementCheck check =
            checkPlacement(c.records, expected, glyph, kGyoshoHiraganaAnimator, frame);
        // A table in place must also keep worstStray under 0.01 and leastPieceCovered above 0.9.
        if (c.problem.empty()) {
            EXPECT_TRUE(check.ok()) << (check.problems.empty() ? "" : check.problems[0]);
            EXPECT_LT(check.worstStray(), 0.01);
            EXPECT_GT(check.leastPieceCovered, 0.9);
        } else {
            // A case passes when any problem begins with the expected text, because a table may
            // have several problems.
            EXPECT_NE(std::find_if(check.problems.begin(), check.problems.end(),
                                   [&](const std::string &p) { return p.starts_with(c.problem); }),
                      check.problems.end())
                << (check.problems.empty() ? "no problem" : check.problems[0]);
        }
    }
    // The dropped dot leaves its piece of ink bare, and the check says where.
    const PlacementCheck dropped = checkPlacement(joined({barStroke, postStroke, dotTouch}),
                                                  expected, glyph, kGyoshoHiraganaAnimator, frame);
    // The bare-ink report names stroke 3 as the nearest stroke and shows that it covers none of
    // that piece.
    EXPECT_NE(std::find_if(dropped.problems.begin(), dropped.problems.end(),
                           [](const std::string &p) {
                               return p.starts_with("ink piece") &&
                                      p.find("nearest stroke 3: 0 % covered") != std::string::npos;
                           }),
              dropped.problems.end());
}

TEST(Placement, SeesHairlinesThatJoinTwoStrokesAndNotTheStrokesOwn) {
    // Two bars joined by the font's hairline, the lower ending in a hairline tail in the air.
    const RasterFrame frame = centredSquare(5055, 5055, kPlacementRaster);
    const Polyline upper{{1000, 1500}, {2500, 1500}}, lower{{3000, 2500}, {3000, 4000}};
    const Polyline joining{{2500, 1500}, {3000, 2500}}, tail{{3000, 4000}, {3500, 4300}};
    // In the glyph the bars reach 150 twips from their lines, while the joining hairline and the
    // tail reach only 10.
    InkMask glyph(frame.size, frame.size);
    for (int py = 0; py < glyph.height; ++py)
        for (int px = 0; px < glyph.width; ++px) {
            const Point p = frame.toTwips({px + 0.5, py + 0.5});
            glyph.set(px, py,
                      distanceToPolyline(p, upper) <= 150 || distanceToPolyline(p, lower) <= 150 ||
                          distanceToPolyline(p, joining) <= 10 ||
                          distanceToPolyline(p, tail) <= 10);
        }
    const auto upperStroke = strokeRecords({{{1000, 1500}, 140}, {{2500, 1500}, 140}});
    const auto upperIntoLower = strokeRecords(
        {{{1000, 1500}, 140}, {{2500, 1500}, 140}, {{2550, 1600}, 5}, {{3000, 2500}, 5}});
    // lowerStroke ends along the tail hairline at radius 5; that hairline belongs to the stroke
    // itself and is allowed.
    const auto lowerStroke =
        strokeRecords({{{3000, 2500}, 140}, {{3000, 4000}, 140}, {{3500, 4300}, 5}});
    const auto lowerFromUpper = strokeRecords(
        {{{2500, 1500}, 5}, {{2950, 2400}, 5}, {{3000, 2500}, 140}, {{3000, 4000}, 140}});
    // both draws one stroke through the joining hairline, which passes when the expected form is
    // likewise one polyline through both bars.
    const auto both = strokeRecords({{{1000, 1500}, 140},
                                     {{2500, 1500}, 140},
                                     {{2550, 1600}, 5},
                                     {{2950, 2400}, 5},
                                     {{3000, 2500}, 140},
                                     {{3000, 4000}, 140}});
    const struct {
        const char *name;
        std::vector<StrokeRecord> records;
        std::vector<Polyline> expected;
        std::string problem; // how one of its problems starts; empty when in place
    } cases[] = {
        {"apart, the tail tapering away", joined({upperStroke, lowerStroke}), {upper, lower}, ""},
        {"one stroke over both bars and the hairline between",
         both,
         {{{1000, 1500}, {2500, 1500}, {3000, 2500}, {3000, 4000}}},
         ""},
        {"the upper runs on along the hairline into the lower",
         joined({upperIntoLower, lowerStroke}),
         {upper, lower},
         "stroke 1: crosses a hairline"},
        {"the lower starts on the hairline from the upper",
         joined({upperStroke, lowerFromUpper}),
         {upper, lower},
         "stroke 2: crosses a hairline"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case brings its own expected strokes, because the joined stroke is expected as a
        // single polyline.
        const PlacementCheck check =
            checkPlacement(c.records, c.expected, glyph, kGyoshoHiraganaAnimator, frame);
        if (c.problem.empty()) {
            EXPECT_TRUE(check.ok()) << (check.problems.empty() ? "" : check.problems[0]);
        } else {
            EXPECT_NE(std::find_if(check.problems.begin(), check.problems.end(),
                                   [&](const std::string &p) { return p.starts_with(c.problem); }),
                      check.problems.end())
                << (check.problems.empty() ? "no problem" : check.problems[0]);
        }
    }
}

} // namespace
} // namespace fudemaru::databuild
