// SPDX-License-Identifier: MIT
#include "base/atomic_file.h"
#include "tools/databuilder/kanjivg.h"
#include "tools/databuilder/svg_path.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fudemaru::databuild {
namespace {

using Kind = PathPiece::Kind;

// The control points c1 and c2 matter only for a cubic piece; a line's entries leave them
// default-constructed and they are never compared.
struct ExpectedPiece {
    Kind kind;
    Point from, c1, c2, to;
};

// Stops the check at a count mismatch, since indexing past the shorter list would be meaningless;
// endpoints are compared for exact equality, so the expected numbers must be ones the parser
// reaches without rounding.
void expectPieces(const SubPath &sub, const std::vector<ExpectedPiece> &expected) {
    ASSERT_EQ(sub.pieces.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        const PathPiece &got = sub.pieces[i];
        EXPECT_EQ(got.kind, expected[i].kind);
        EXPECT_EQ(got.from, expected[i].from);
        EXPECT_EQ(got.to, expected[i].to);
        // A line's control points are not checked, so the parser may leave anything in them.
        if (expected[i].kind == Kind::Cubic) {
            EXPECT_EQ(got.c1, expected[i].c1);
            EXPECT_EQ(got.c2, expected[i].c2);
        }
    }
}

// The fixture uses every command, absolute and relative, numbers run together ("5.5.5",
// "0-10"), implicit repetition, a smooth curve after a curve, and close-path.
TEST(KanjiVgFile, ParsesEveryCommandOfTheFixture) {
    std::string svg;
    ASSERT_TRUE(readWholeFile(FUDEMARU_DATABUILD_FIXTURES "/every_command.svg", svg));
    const KanjiVgResult result = parseKanjiVg(svg);
    ASSERT_TRUE(result.ok) << result.error;
    // One stroke for each path element of the fixture.
    ASSERT_EQ(result.glyph.strokes.size(), 2u);

    const SubPath &first = result.glyph.strokes[0];
    EXPECT_EQ(first.start, (Point{10, 10}));
    expectPieces(first, {
                            {Kind::Line, {10, 10}, {}, {}, {20, 10}},              // L
                            {Kind::Line, {20, 10}, {}, {}, {20, 20}},              // l
                            {Kind::Cubic, {20, 20}, {25, 20}, {30, 25}, {30, 30}}, // C
                            {Kind::Cubic, {30, 30}, {30, 35}, {25, 40}, {20, 40}}, // c
                            // S reflects the previous second control point (25, 40) about (20, 40)
                            {Kind::Cubic, {20, 40}, {15, 40}, {5, 35}, {5, 30}},
                            // s reflects (5, 35) about (5, 30); its numbers are relative
                            {Kind::Cubic, {5, 30}, {5, 25}, {5, 20}, {10, 20}},
                            {Kind::Line, {10, 20}, {}, {}, {10, 10}}, // Z back to the start
                        });

    // A leading relative moveto counts from the origin; "l5,0,0,5" is two linetos.
    const SubPath &second = result.glyph.strokes[1];
    // 15.5 and 0.5 are exact in binary, so exact comparison holds after the relative offsets are
    // added.
    EXPECT_EQ(second.start, (Point{15.5, 0.5}));
    expectPieces(second, {
                             {Kind::Line, {15.5, 0.5}, {}, {}, {20.5, 0.5}},
                             {Kind::Line, {20.5, 0.5}, {}, {}, {20.5, 5.5}},
                             {Kind::Line, {20.5, 5.5}, {}, {}, {15.5, 0.5}},
                         });
}

// With no cubic before it, S has no second control point to reflect, so its first control point is
// the current point, (10, 0), where the lineto ended.
TEST(PathData, SmoothCurveAfterALineStartsAtTheCurrentPoint) {
    const PathParseResult result = parsePathData("M0,0 L10,0 S20,10 20,20");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.subPaths.size(), 1u);
    ASSERT_EQ(result.subPaths[0].pieces.size(), 2u);
    EXPECT_EQ(result.subPaths[0].pieces[1].c1, (Point{10, 0}));
}

// "1e1" reads as 10 and the relative "1E1" from (30, 30) ends at (40, 30); the moveto after z
// opens a second sub-path instead of continuing the first.
TEST(PathData, MovetoAfterCloseStartsANewSubPathAndExponentsParse) {
    const PathParseResult result = parsePathData("M1e1,10 L20,10 z M30,30 l1E1,0");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.subPaths.size(), 2u);
    EXPECT_EQ(result.subPaths[0].start, (Point{10, 10}));
    EXPECT_EQ(result.subPaths[1].pieces[0].to, (Point{40, 30}));
}

// In each of these cases a refusal also leaves no sub-paths, so callers never see a partly parsed
// path.
TEST(PathData, RefusesMalformedData) {
    const struct {
        const char *data;
        const char *message;
    } cases[] = {
        {"L10,10", "lineto before moveto"},
        {"10,10", "does not start with a command"},
        {"M10", "moveto needs two numbers"},
        {"M0,0 Q1,1,2,2", "unsupported path command 'Q'"},
        {"M0,0 C1,1,2,2", "curveto needs six numbers"},
        {"M0,0 S1,1", "smooth curveto needs four numbers"},
        {"M0,0 L1,1 Z 5,5", "number after close-path"},
        {"M0,0 L1,x", "lineto needs two numbers"},
    };
    // The message is matched as a substring, so the parser may add context around it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.data);
        const PathParseResult result = parsePathData(c.data);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
        EXPECT_TRUE(result.subPaths.empty());
    }
}

// Refused in turn: one path element holding two sub-paths, a file with no path element, and an svg
// element that is never closed.
TEST(KanjiVgFile, RefusesAStrokeOfTwoSubPathsAndAFileWithoutStrokes) {
    EXPECT_FALSE(parseKanjiVg(R"(<svg><path id="a" d="M0,0 L1,1 M5,5 L6,6"/></svg>)").ok);
    EXPECT_FALSE(parseKanjiVg(R"(<svg><g/></svg>)").ok);
    EXPECT_FALSE(parseKanjiVg(R"(<svg><path d="M0,0 L1,1"/>)").ok); // unclosed element
}

// The code point in lowercase hex padded to five digits: U+3042 gives 03042, U+66DC gives 066dc.
TEST(KanjiVgFile, NamesFilesByFiveHexDigits) {
    EXPECT_EQ(kanjiVgFile("main", U'あ'), std::filesystem::path("main/03042.svg"));
    EXPECT_EQ(kanjiVgFile("main", U'曜'), std::filesystem::path("main/066dc.svg"));
}

// Bernstein form of the cubic: (1-t)^3 from + 3(1-t)^2 t c1 + 3(1-t) t^2 c2 + t^3 to, which gives
// from at t = 0 and to at t = 1.
Point cubicAt(const PathPiece &p, double t) {
    const double u = 1 - t;
    return {u * u * u * p.from.x + 3 * u * u * t * p.c1.x + 3 * u * t * t * p.c2.x +
                t * t * t * p.to.x,
            u * u * u * p.from.y + 3 * u * u * t * p.c1.y + 3 * u * t * t * p.c2.y +
                t * t * t * p.to.y};
}

TEST(Flatten, FollowsTheCurveWithinTheTolerance) {
    const PathParseResult path = parsePathData("M0,0 C0,55 45,100 100,100 L100,0");
    ASSERT_TRUE(path.ok);
    const PathPiece &curve = path.subPaths[0].pieces[0];
    for (double tolerance : {1.0, 0.1, 0.01}) {
        SCOPED_TRACE(tolerance);
        const Polyline line = flatten(path.subPaths[0], tolerance);
        EXPECT_EQ(line.front(), (Point{0, 0}));
        EXPECT_EQ(line.back(), (Point{100, 0}));
        // The lineto adds only its end point, so the point before the last is where the curve
        // ended.
        ASSERT_EQ(line[line.size() - 2], (Point{100, 100})); // the curve's end point, exactly
        // Every point of the curve lies within the tolerance of the polyline.
        for (int i = 0; i <= 1000; ++i) {
            const Point p = cubicAt(curve, i / 1000.0);
            double nearest = INFINITY;
            // Stops before the last segment, the straight lineto, so the curve must be covered by
            // its own segments alone.
            for (std::size_t k = 1; k + 1 < line.size(); ++k)
                nearest = std::min(nearest, distanceToSegment(p, line[k - 1], line[k]));
            ASSERT_LE(nearest, tolerance) << "t = " << i / 1000.0;
        }
    }
    // A tighter tolerance needs more points to follow the same curve.
    EXPECT_LT(flatten(path.subPaths[0], 1.0).size(), flatten(path.subPaths[0], 0.01).size());
}

} // namespace
} // namespace fudemaru::databuild
