// SPDX-License-Identifier: MIT
#include "tools/databuilder/block_print.h"
#include "tools/databuilder/brush.h"
#include "tools/databuilder/stroke_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fudemaru::databuild {
namespace {

// A dense polyline through the given corners, a point every 5 twips.
Polyline through(std::initializer_list<Point> corners) {
    Polyline line{*corners.begin()};
    for (auto it = corners.begin() + 1; it != corners.end(); ++it) {
        const Point a = line.back(), b = *it;
        const int steps = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / 5));
        for (int i = 1; i <= steps; ++i)
            line.push_back({a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps});
    }
    return line;
}

// Down, then curving round into a long rise to the right, like し.
Polyline shiLike() {
    Polyline line = through({{1000, 500}, {1000, 2500}});
    for (int i = 1; i <= 90; ++i) {
        const double a = std::numbers::pi * (1 - i / 180.0);
        line.push_back({1500 + 500 * std::cos(a), 2500 + 500 * std::sin(a)});
    }
    const Point bottom = line.back();
    for (int i = 1; i <= 100; ++i)
        line.push_back({bottom.x + 10 * i, bottom.y - 5.5 * i});
    return line;
}

TEST(StrokeEnding, IsReadFromTheShape) {
    const struct {
        const char *name;
        Polyline line;
        StrokeEnding expected;
    } cases[] = {
        {"horizontal to the right", through({{500, 1000}, {3000, 1000}}), StrokeEnding::Stop},
        {"horizontal rising a little all along", through({{500, 1000}, {3000, 250}}),
         StrokeEnding::Stop},
        {"vertical downwards", through({{1000, 500}, {1000, 3500}}), StrokeEnding::Stop},
        {"down to the right", through({{500, 500}, {2500, 2500}}), StrokeEnding::Stop},
        {"down to the left", through({{2500, 500}, {1000, 3000}}), StrokeEnding::Sweep},
        {"to the left", through({{3000, 1000}, {500, 1100}}), StrokeEnding::Sweep},
        {"steeply upwards", through({{1000, 3000}, {1800, 800}}), StrokeEnding::Sweep},
        {"turning into a rise", shiLike(), StrokeEnding::Sweep},
        {"vertical with a flick up-left", through({{1000, 500}, {1000, 3000}, {880, 2880}}),
         StrokeEnding::Hook},
        {"a dot", through({{1000, 1000}, {1200, 1300}}), StrokeEnding::Stop},
        {"a short stroke flicking up", through({{1000, 1000}, {1000, 1400}, {1100, 1300}}),
         StrokeEnding::Stop},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(classifyEnding(c.line).ending, c.expected);
    }
    const EndingShape hook = classifyEnding(through({{1000, 500}, {1000, 3000}, {880, 2880}}));
    EXPECT_NEAR(hook.hookAt, 2500, 40);
}

TEST(BrushProfile, TouchesPressesAndEndsAsTheEndingSays) {
    const double belly = kBellyRadius;
    const struct {
        const char *name;
        double length;
        EndingShape shape;
        double end;
    } cases[] = {
        {"stop", 3000, {StrokeEnding::Stop, 0}, 1.08 * belly},
        {"sweep", 3000, {StrokeEnding::Sweep, 0}, kTipRadius},
        {"hook", 3000, {StrokeEnding::Hook, 2800}, kTipRadius},
        {"short sweep", 700, {StrokeEnding::Sweep, 0}, kTipRadius},
        {"dot", 400, {StrokeEnding::Sweep, 0}, 1.05 * belly},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const BrushProfile profile = brushProfile(c.length, c.shape, belly);
        EXPECT_DOUBLE_EQ(profile.front().first, 0);
        EXPECT_DOUBLE_EQ(profile.back().first, c.length);
        EXPECT_NEAR(brushRadius(0, c.length, c.shape, belly), 0.55 * belly, 1e-9);
        EXPECT_NEAR(brushRadius(c.length, c.length, c.shape, belly), c.end, 1e-9);
        double widest = 0;
        for (std::size_t i = 1; i < profile.size(); ++i) {
            ASSERT_GE(profile[i].first, profile[i - 1].first);
            widest = std::max(widest, profile[i].second);
            // The ring is an outline: if its radius changed faster than the pen moves, the
            // rings would leave gaps. One twip of radius per twip of travel is the limit.
            const double run = profile[i].first - profile[i - 1].first;
            if (run > 0) {
                EXPECT_LE(std::fabs(profile[i].second - profile[i - 1].second) / run, 1.0)
                    << "between knots " << i - 1 << " and " << i;
            }
        }
        EXPECT_NEAR(widest, 1.2 * belly, 1e-9); // the press
    }
    // A hook is full right up to its turn.
    EXPECT_GE(brushRadius(2750, 3000, {StrokeEnding::Hook, 2800}, belly), belly);
}

TEST(SemiCursiveRecords, EachStrokeStartsWithAZeroLengthEntryCarryingItsTouch) {
    const std::vector<Polyline> strokes{through({{500, 1000}, {3000, 1000}}),
                                        through({{2500, 500}, {1000, 3000}})};
    const std::vector<StrokeRecord> records = semiCursiveRecords(strokes, 60);
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const StrokeRecord &r = records[i];
        if (r.kind == 1) {
            starts.push_back(i);
            // Drawing nothing, it hands its thickness to the next segment's start disc instead
            // of the previous stroke's tip.
            EXPECT_EQ(r.x1, r.x2);
            EXPECT_EQ(r.y1, r.y2);
            EXPECT_EQ(r.thickness, std::lround(0.55 * kBellyRadius));
        } else {
            ASSERT_EQ(r.kind, 2);
            EXPECT_EQ(r.x1, records[i - 1].x2);
            EXPECT_EQ(r.y1, records[i - 1].y2);
            EXPECT_LE(std::hypot(r.x2 - r.x1, r.y2 - r.y1), 61.0);
            EXPECT_GE(r.thickness, kTipRadius);
        }
    }
    ASSERT_EQ(starts, (std::vector<std::size_t>{0, starts[1]}));
    EXPECT_EQ(records[0].x1, 500);
    EXPECT_EQ(records[starts[1]].x1, 2500);
    EXPECT_EQ(records[starts[1] - 1].x2, 3000); // the first stroke ends where its line ends
    EXPECT_EQ(records[starts[1] - 1].thickness, std::lround(1.08 * kBellyRadius)); // a stop
    EXPECT_EQ(records.back().x2, 1000);
    EXPECT_EQ(records.back().thickness, kTipRadius); // a sweep
}

TEST(SemiCursivePacing, CountsTheCallsOfTheScreensAnimatorAtSpeedThree) {
    // On か (no stroke-start pause): 2 guide lines, the 25,000-circle opening pause, then a
    // vertical segment of 100 twips from a start disc of radius 10: 10 + 100 × (1 + 3) circles.
    const std::vector<StrokeRecord> records{{100, 100, 100, 100, 1, 10},
                                            {100, 100, 100, 200, 2, 20}};
    EXPECT_NEAR(modelSecondsAtSpeed3(records, kGyoshoKatakanaAnimator),
                (2 + 25000 + 10 + 400) * 20e-6, 1e-12);
    // 行ひ adds the stroke-start pause before every kind-1 entry: 100 × 3 × 15 circles.
    EXPECT_NEAR(modelSecondsAtSpeed3(records, kGyoshoHiraganaAnimator),
                (2 + 25000 + 4500 + 10 + 400) * 20e-6, 1e-12);
}

KanjiVgGlyph glyphOf(std::initializer_list<const char *> paths) {
    KanjiVgGlyph glyph;
    for (const char *d : paths)
        glyph.strokes.push_back(parsePathData(d).subPaths.at(0));
    return glyph;
}

TEST(SemiCursivePacing, TakesTheShortestSegmentsThatKeepToTheTargetTime) {
    const struct {
        const char *name;
        const char *path;
        bool shortestFits;
    } cases[] = {
        // Fast by nature: even the shortest segments keep to the target.
        {"one sweep", "M60,15 C58,50 45,75 25,95", true},
        // A long winding stroke: short segments would make it too slow.
        {"a winding stroke",
         "M20,20 C90,20 90,40 20,40 C-10,40 -10,60 20,60 C90,60 90,80 20,80 C-10,80 -10,95 20,95",
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const KanjiVgGlyph glyph = glyphOf({c.path});
        const SemiCursiveGlyph built = buildSemiCursive(glyph, kGyoshoKatakanaAnimator);
        ASSERT_TRUE(built.ok) << built.error;
        EXPECT_GE(built.modelSeconds, kFastestKana);
        EXPECT_LE(built.modelSeconds, kTargetKanaSeconds);

        // The same records come from the placed centre line at the chosen length, and the next
        // shorter length, if any, would pass the target.
        const std::vector<Polyline> curves{flatten(glyph.strokes[0], kFlattenTolerance)};
        const std::vector<Polyline> placed =
            place(curves, centredPlacement(curves, kSemiCursiveScale, kGyoshoKatakanaAnimator.width,
                                           kGyoshoKatakanaAnimator.height));
        EXPECT_EQ(semiCursiveRecords(placed, built.segmentLength), built.records);
        const double *chosen =
            std::find(std::begin(kSegmentLengths), std::end(kSegmentLengths), built.segmentLength);
        ASSERT_NE(chosen, std::end(kSegmentLengths));
        if (chosen != std::begin(kSegmentLengths)) {
            EXPECT_GT(modelSecondsAtSpeed3(semiCursiveRecords(placed, *(chosen - 1)),
                                           kGyoshoKatakanaAnimator),
                      kTargetKanaSeconds);
        }
        EXPECT_EQ(chosen == std::begin(kSegmentLengths), c.shortestFits);
    }
}

TEST(SemiCursivePacing, UsesTheLongestSegmentsWhenPenLiftsAloneAreSlow) {
    // Strokes far apart: the pen lifts alone pass the target, so the segments are the longest.
    const SemiCursiveGlyph far = buildSemiCursive(
        glyphOf({"M15,15 L30,15", "M90,90 L95,95", "M15,90 L20,95", "M90,15 L95,20"}),
        kGyoshoHiraganaAnimator);
    ASSERT_TRUE(far.ok) << far.error;
    EXPECT_GT(far.modelSeconds, kTargetKanaSeconds);
    EXPECT_EQ(far.segmentLength, kSegmentLengths[std::size(kSegmentLengths) - 1]);
    // Every coordinate lies inside the canvas.
    for (const StrokeRecord &r : far.records)
        for (int v : {r.x1, r.y1, r.x2, r.y2}) {
            EXPECT_GE(v, 1);
            EXPECT_LT(v, kGyoshoHiraganaAnimator.width);
        }
}

} // namespace
} // namespace fudemaru::databuild
