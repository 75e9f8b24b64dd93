// SPDX-License-Identifier: MIT
#include "tools/databuilder/simplify.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace fudemaru::databuild {
namespace {

// Half a circle of radius r from (x - r, y) over the top to (x + r, y), densely sampled.
Polyline arc(double x, double y, double r) {
    // Builds 401 points with the angle running from pi down to 0; y minus r·sin puts the top above
    // the centre, so at i = 200 the angle is pi/2 and the point is (x, y - r).
    Polyline line;
    for (int i = 0; i <= 400; ++i) {
        const double a = std::numbers::pi * (1 - i / 400.0);
        line.push_back({x + r * std::cos(a), y - r * std::sin(a)});
    }
    return line;
}

// Builds 101 evenly spaced points from a to b inclusive, so the stroke is dense but needs only one
// segment.
Polyline straight(Point a, Point b) {
    Polyline line;
    for (int i = 0; i <= 100; ++i)
        line.push_back({a.x + (b.x - a.x) * i / 100.0, a.y + (b.y - a.y) * i / 100.0});
    return line;
}

TEST(SegmentBudget, NeverSpendsMoreThanTheBudgetAndKeepsEveryStrokesEnds) {
    const struct {
        int strokes;
        int budget;
    } cases[] = {{18, 99}, {1, 99}, {5, 5}, {3, 10}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.strokes) + " strokes in " + std::to_string(c.budget));
        std::vector<Polyline> dense;
        for (int s = 0; s < c.strokes; ++s)
            dense.push_back(arc(100.0 * s, 500, 40 + s));
        // A tolerance of 0.01 is too tight for these arcs, so the whole budget is spent.
        const SimplifyResult result = simplifyWithinBudget(dense, c.budget, 0.01);
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(result.segments, c.budget); // arcs this fine always want more
        int counted = 0;
        for (std::size_t s = 0; s < dense.size(); ++s) {
            ASSERT_GE(result.strokes[s].size(), 2u);
            // A polyline of n points has n - 1 segments, so the per-stroke sums must equal the
            // reported total.
            counted += static_cast<int>(result.strokes[s].size()) - 1;
            EXPECT_EQ(result.strokes[s].front(), dense[s].front());
            EXPECT_EQ(result.strokes[s].back(), dense[s].back());
        }
        EXPECT_EQ(counted, result.segments);
    }
}

TEST(SegmentBudget, GivesTheSegmentsToTheCurves) {
    const std::vector<Polyline> dense{straight({0, 0}, {1000, 0}), arc(500, 800, 400),
                                      straight({0, 900}, {0, 1500})};
    // Each straight stroke needs one segment, which leaves 10 of the 12 for the arc: 11 points.
    const SimplifyResult result = simplifyWithinBudget(dense, 12, 0.5);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.strokes[0].size(), 2u);
    EXPECT_EQ(result.strokes[1].size(), 11u);
    EXPECT_EQ(result.strokes[2].size(), 2u);
}

TEST(SegmentBudget, StopsAtTheToleranceAndRefusesTooManyStrokes) {
    const std::vector<Polyline> dense{arc(0, 0, 100), arc(300, 0, 100)};
    // The tolerance of 150 exceeds the chord's miss of 100 on each arc, so each stroke keeps only
    // its two ends: 2 segments.
    const SimplifyResult loose = simplifyWithinBudget(dense, 99, 150);
    ASSERT_TRUE(loose.ok);
    EXPECT_EQ(loose.segments, 2);

    const SimplifyResult fine = simplifyWithinBudget(dense, 99, 1.0);
    ASSERT_TRUE(fine.ok);
    EXPECT_LT(fine.segments, 99);
    for (std::size_t s = 0; s < dense.size(); ++s)
        EXPECT_LE(keptDeviation(dense[s], fine.kept[s], fine.strokes[s], 0.5), 1.0 + 1e-9);

    // Two strokes need at least one segment each, so a budget of 1 is refused.
    EXPECT_FALSE(simplifyWithinBudget(dense, 1, 1.0).ok);
}

TEST(KeptDeviation, MeasuresBothWaysBetweenLineAndCurve) {
    const Polyline curve = arc(0, 0, 100); // from (-100, 0) over (0, -100) to (100, 0)
    // last is 400, the index of the arc's final point.
    const std::size_t last = curve.size() - 1;
    // The chord alone misses the top of the arc by its radius.
    EXPECT_NEAR(keptDeviation(curve, {0, last}, {curve.front(), curve.back()}, 1.0), 100, 1e-6);
    // Moving a kept point off the curve shows too: here by 30 units straight up.
    const std::size_t top = last / 2;
    EXPECT_NEAR(keptDeviation(curve, {0, top, last}, {curve.front(), {0, -130}, curve.back()}, 0.5),
                30, 1e-6);
}

} // namespace
} // namespace fudemaru::databuild
