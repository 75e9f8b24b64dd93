// SPDX-License-Identifier: MIT
#include "tools/databuilder/ink_map.h"
#include "tools/databuilder/skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace fudemaru::databuild {
namespace {

// A raster whose ink is every pixel whose centre `inside` accepts.
InkMask shape(int width, int height, const std::function<bool(double, double)> &inside) {
    InkMask mask(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mask.set(x, y, inside(x + 0.5, y + 0.5));
    return mask;
}

// The four synthetic shapes, on a 48 × 40 raster.
const struct Shape {
    const char *name;
    std::function<bool(double, double)> inside;
} kShapes[] = {
    {"bar", [](double x, double y) { return x > 6 && x < 42 && y > 15 && y < 24; }},
    {"wedge", [](double x, double y) { return x > 4 && x < 44 && std::fabs(y - 20) < x / 3; }},
    {"cross",
     [](double x, double y) {
         return (x > 4 && x < 44 && std::fabs(y - 20) < 4) ||
                (y > 2 && y < 38 && std::fabs(x - 24) < 5);
     }},
    {"ring",
     [](double x, double y) {
         const double r = std::hypot(x - 24, y - 20);
         return r > 9 && r < 16;
     }},
};

// Distance from each pixel centre to the nearest centre of the other colour, by trying them all;
// the surroundings count as paper when `paperOutside`.
double bruteForce(const InkMask &mask, int x, int y, bool toPaper) {
    double best = std::numeric_limits<double>::max();
    for (int v = -1; v <= mask.height; ++v)
        for (int u = -1; u <= mask.width; ++u) {
            const bool outside = !mask.inside(u, v);
            if (outside && !toPaper)
                continue;
            const bool paper = outside || !mask.at(u, v);
            if (paper == toPaper)
                best = std::min(best, std::hypot(u - x, v - y));
        }
    return best;
}

TEST(DistanceTransform, IsExactOnTheSyntheticShapes) {
    for (const Shape &s : kShapes) {
        SCOPED_TRACE(s.name);
        const InkMask mask = shape(48, 40, s.inside);
        const Field toPaper = distanceToPaper(mask);
        const Field toInk = distanceToInk(mask);
        const Field depth = signedDepth(mask);
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x) {
                const bool ink = mask.at(x, y);
                const float expectPaper = ink ? float(bruteForce(mask, x, y, true)) : 0.0f;
                const float expectInk = ink ? 0.0f : float(bruteForce(mask, x, y, false));
                ASSERT_FLOAT_EQ(toPaper.at(x, y), expectPaper) << x << "," << y;
                ASSERT_FLOAT_EQ(toInk.at(x, y), expectInk) << x << "," << y;
                ASSERT_FLOAT_EQ(depth.at(x, y), expectPaper - expectInk) << x << "," << y;
            }
    }
}

TEST(DistanceTransform, GivesTheHalfWidthsOfTheShapes) {
    const struct {
        std::size_t shape;
        int x, y;
        float expected;
    } cases[] = {
        {0, 24, 19, 5},                    // bar rows 15 .. 23: five rows to the paper
        {2, 24, 20, float(std::sqrt(41))}, // cross centre: the inner corner at (29, 24)
        {3, 36, 20, 4},                    // ring of radii 9 .. 16: columns 32 and 40 are paper
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(kShapes[c.shape].name);
        EXPECT_FLOAT_EQ(distanceToPaper(shape(48, 40, kShapes[c.shape].inside)).at(c.x, c.y),
                        c.expected);
    }
}

TEST(DistanceTransform, CountsTheSurroundingsAsPaper) {
    const InkMask full = shape(9, 5, [](double, double) { return true; });
    const Field toPaper = distanceToPaper(full);
    EXPECT_FLOAT_EQ(toPaper.at(0, 0), 1);
    EXPECT_FLOAT_EQ(toPaper.at(4, 2), 3);
    const InkMask empty(9, 5);
    EXPECT_FLOAT_EQ(distanceToInk(empty).at(4, 2), 14); // no ink: width + height
}

TEST(InkCleaning, ClosesSlitsFillsStreaksAndDropsSpecks) {
    // A bar with a one-pixel slit across it, an enclosed streak, a big enclosed hole, and specks.
    const InkMask raw = shape(80, 40, [](double x, double y) {
        const bool bar = x > 5 && x < 75 && y > 10 && y < 30;
        const bool slit = x > 20 && x < 21 && y > 10 && y < 22;
        const bool streak = x > 30 && x < 38 && y > 19 && y < 21;
        const bool hole = x > 48 && x < 70 && y > 13 && y < 27;
        const bool speck = x > 2 && x < 4 && y > 2 && y < 4;
        return (bar && !slit && !streak && !hole) || speck;
    });
    const InkMask closed = closeGaps(raw, 1.5);
    EXPECT_TRUE(closed.at(20, 15));  // the slit
    EXPECT_FALSE(closed.at(60, 20)); // the big hole stays
    EXPECT_FALSE(closed.at(5, 5));   // outer edges do not move

    const InkMask filled = fillSmallHoles(raw, 30);
    EXPECT_TRUE(filled.at(34, 20));  // the streak: 14 pixels, enclosed
    EXPECT_FALSE(filled.at(60, 20)); // the hole: larger
    EXPECT_FALSE(filled.at(20, 15)); // the slit reaches the paper outside

    const InkMask clean = dropSpecks(raw, 10);
    EXPECT_FALSE(clean.at(2, 2));
    EXPECT_TRUE(clean.at(10, 20));
    EXPECT_EQ(raw.count() - clean.count(), 4u);
}

TEST(Skeleton, ThinsABarToItsMiddleLine) {
    const InkMask bar = shape(60, 20, [](double x, double y) {
        return x > 5 && x < 55 && y > 5 && y < 14; // rows 5 .. 13, middle row 9
    });
    const InkMask line = thinInk(bar);
    int onMiddleRow = 0;
    for (int x = 0; x < line.width; ++x)
        for (int y = 0; y < line.height; ++y)
            if (line.at(x, y)) {
                EXPECT_TRUE(bar.at(x, y));
                EXPECT_LE(inkNeighbours(line, x, y), 3) << x << "," << y;
                onMiddleRow += y == 9;
            }
    EXPECT_GE(onMiddleRow, 35); // along most of the bar's length
    EXPECT_EQ(inkRuns(line, 30, 9), 2);
}

TEST(Skeleton, PrunesShortSpursAndKeepsBranchesAndLoneLines) {
    // A line along row 10 with a spur of 3 pixels and a branch of 20 pixels going up from it,
    // and a lone short line elsewhere.
    InkMask lines(60, 40);
    for (int x = 5; x < 55; ++x)
        lines.set(x, 10, true);
    for (int y = 11; y <= 13; ++y)
        lines.set(15, y, true);
    for (int y = 11; y <= 30; ++y)
        lines.set(40, y, true);
    for (int x = 5; x < 9; ++x)
        lines.set(x, 35, true);
    const InkMask pruned = pruneSpurs(lines, 6);
    EXPECT_FALSE(pruned.at(15, 12));
    EXPECT_FALSE(pruned.at(15, 13));
    EXPECT_TRUE(pruned.at(40, 30));
    EXPECT_TRUE(pruned.at(6, 35));
    EXPECT_TRUE(pruned.at(5, 10));
    EXPECT_TRUE(pruned.at(54, 10));
}

TEST(Field, SamplesBetweenPixelCentres) {
    Field f{2, 2, {0, 10, 20, 30}};
    EXPECT_DOUBLE_EQ(f.sample(0.5, 0.5), 0);
    EXPECT_DOUBLE_EQ(f.sample(1.0, 0.5), 5);
    EXPECT_DOUBLE_EQ(f.sample(1.0, 1.0), 15);
    EXPECT_DOUBLE_EQ(f.sample(-3, 9), 20); // beyond the edge: the nearest edge value
}

} // namespace
} // namespace fudemaru::databuild
