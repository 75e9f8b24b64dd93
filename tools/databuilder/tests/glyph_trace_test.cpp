// SPDX-License-Identifier: MIT
#include "tools/databuilder/centre_line.h"
#include "tools/databuilder/glyph_trace.h"
#include "tools/databuilder/run_ons.h"
#include "tools/databuilder/skeleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fudemaru::databuild {
namespace {

constexpr int kSize = 256;

Polyline line(Point a, Point b, int pieces = 40) {
    Polyline out;
    for (int i = 0; i <= pieces; ++i)
        out.push_back({a.x + (b.x - a.x) * i / pieces, a.y + (b.y - a.y) * i / pieces});
    return out;
}

Polyline circle(Point c, double r, double from = 0, double to = 2 * std::numbers::pi) {
    Polyline out;
    for (int i = 0; i <= 120; ++i) {
        const double a = from + (to - from) * i / 120;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return out;
}

// Ink of every pixel whose centre lies within `halfWidth` of one of the lines (pixels).
InkMask band(const std::vector<Polyline> &lines, double halfWidth) {
    InkMask mask(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            for (const Polyline &l : lines)
                if (distanceToPolyline({x + 0.5, y + 0.5}, l) <= halfWidth)
                    mask.set(x, y, true);
    return mask;
}

std::vector<Polyline> mapped(const std::vector<Polyline> &lines, const Registration &fit) {
    std::vector<Polyline> out;
    for (const Polyline &l : lines) {
        Polyline m;
        for (Point p : l)
            m.push_back(fit.apply(p));
        out.push_back(m);
    }
    return out;
}

// The traces below run on the hiragana canvas's square, 256 pixels to its 5055 twips.
const RasterFrame kFrame = centredSquare(5055, 5055, kSize);

Point pixels(Point twips) {
    return kFrame.toPixels(twips);
}

double radiusInPixels(double twips) {
    return twips * kFrame.pixelsPerTwip();
}

TEST(Registration, FindsTheScaleAndShiftOfKnownShapes) {
    const Registration truth{2.1, 1.7, 20, 35};
    const struct {
        const char *name;
        std::vector<Polyline> strokes; // KanjiVG units
        double hint;                   // half-width the search is told, pixels
    } cases[] = {
        {"cross", {line({10, 50}, {95, 50}), line({50, 10}, {52, 100})}, 6},
        {"ring", {circle({55, 55}, 40)}, 6},
        {"L", {line({15, 15}, {15, 90}), line({15, 90}, {95, 90})}, 6},
        {"cross, half-width guessed 50 % too wide",
         {line({10, 50}, {95, 50}), line({50, 10}, {52, 100})},
         9},
        {"bar (no extent across)", {line({10, 30}, {95, 30})}, 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const InkMask ink = band(mapped(c.strokes, truth), 6);
        const Registration fit = registerStrokes(
            ink, signedDepth(ink), ridgePoints(pruneSpurs(thinInk(ink), 9)), c.strokes, c.hint);
        // Every point of the strokes lands within the half-width (6) of where it belongs: a
        // skeleton runs on into round ends, so the ends of a fit may run on a little too.
        for (const Polyline &l : c.strokes)
            for (Point p : l) {
                const Point got = fit.apply(p), want = truth.apply(p);
                ASSERT_LT(std::hypot(got.x - want.x, got.y - want.y), 6.0)
                    << p.x << "," << p.y << " -> " << got.x << "," << got.y;
            }
    }
}

TEST(Registration, ScoresDepthAndHowMuchOfTheInkTheStrokesReach) {
    const std::vector<Polyline> bar{line({40, 128}, {216, 128})};
    const InkMask ink = band(bar, 8);
    const Field depth = signedDepth(ink);
    const std::vector<Point> ridge = ridgePoints(thinInk(ink));
    const Registration onIt{1, 1, 0, 0}, beside{1, 1, 0, 40};
    const Registration shrunk{0.5, 1, 64, 0}; // the middle half of the bar
    EXPECT_NEAR(registrationScore(depth, ridge, bar, onIt, 5), 5, 0.5); // depth capped at 5
    EXPECT_NEAR(registrationScore(depth, ridge, bar, beside, 5), -10 - 10, 0.1);
    EXPECT_LT(registrationScore(depth, ridge, bar, shrunk, 5),
              registrationScore(depth, ridge, bar, onIt, 5) - 1);
}

TEST(GlyphTrace, FollowsABarToItsEndsWithItsHalfWidth) {
    // KanjiVG's stroke is shorter than the brush's and a little off its middle line.
    const InkMask ink = band({line({40, 128}, {216, 128})}, 8);
    const GlyphTrace trace =
        traceGlyph(ink, kFrame, {line({30, 49}, {80, 51})}, MatchStrategy::Nearness);
    ASSERT_EQ(trace.strokes.size(), 1u);
    const BrushStroke &s = trace.strokes[0];
    ASSERT_TRUE(s.traced) << s.note;
    ASSERT_EQ(s.centre.size(), s.radius.size());
    // The discs at the ends reach the round ends of the ink (32 .. 224).
    EXPECT_LT(pixels(s.centre.front()).x - radiusInPixels(s.radius.front()), 33);
    EXPECT_GT(pixels(s.centre.back()).x + radiusInPixels(s.radius.back()), 223);
    for (std::size_t i = 0; i < s.centre.size(); ++i) {
        const Point p = pixels(s.centre[i]);
        EXPECT_NEAR(p.y, 128, 0.75) << i;
        if (p.x > 60 && p.x < 196) { // the ink's edge lies 8.5 pixels from the middle line
            EXPECT_NEAR(radiusInPixels(s.radius[i]), 8.0, 0.6) << i;
        }
    }
}

TEST(GlyphTrace, RunsInKanjiVgsDirectionAndTapersWhereTheInkThins) {
    // A wedge from a fine point at the left to 12 pixels across at the right; KanjiVG's stroke
    // runs right to left.
    InkMask ink(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            ink.set(x, y, x >= 40 && x <= 200 && std::fabs(y + 0.5 - 128) < (x - 40) * 12.0 / 160);
    const GlyphTrace trace =
        traceGlyph(ink, kFrame, {line({90, 50}, {20, 50})}, MatchStrategy::Nearness);
    const BrushStroke &s = trace.strokes.at(0);
    ASSERT_TRUE(s.traced) << s.note;
    EXPECT_GT(pixels(s.centre.front()).x, pixels(s.centre.back()).x);
    EXPECT_LT(pixels(s.centre.back()).x, 60);
    // Thinner towards the point, never faster than the pen moves.
    const std::vector<double> at = arcLengths(s.centre);
    for (std::size_t i = 1; i < s.radius.size(); ++i)
        EXPECT_LE(std::fabs(s.radius[i] - s.radius[i - 1]), at[i] - at[i - 1] + 1e-9) << i;
    EXPECT_LT(s.radius.back(), 0.4 * s.radius[s.radius.size() / 4]);
}

TEST(GlyphTrace, BridgesTheRadiusAcrossACrossing) {
    const InkMask ink = band({line({30, 128}, {226, 128}), line({128, 30}, {128, 226})}, 7);
    const GlyphTrace trace =
        traceGlyph(ink, kFrame, {line({20, 60}, {100, 60}), line({60, 20}, {60, 100})},
                   MatchStrategy::Nearness);
    for (const BrushStroke &s : trace.strokes) {
        ASSERT_TRUE(s.traced) << s.note;
        double widest = 0;
        for (double r : s.radius)
            widest = std::max(widest, radiusInPixels(r));
        // At the crossing the ink is 7 pixels from the middle of either bar diagonally 10 away;
        // the stroke's own half-width stays 7.
        EXPECT_NEAR(widest, 7.0, 0.75);
    }
}

TEST(GlyphTrace, GoesRoundARing) {
    const InkMask ink = band({circle({128, 128}, 70)}, 7);
    const GlyphTrace trace = traceGlyph(
        ink, kFrame, {circle({55, 55}, 40, 0.2, 2 * std::numbers::pi - 0.2)}, MatchStrategy::Shape);
    const BrushStroke &s = trace.strokes.at(0);
    ASSERT_TRUE(s.traced) << s.note;
    for (std::size_t i = 0; i < s.centre.size(); ++i) {
        const Point p = pixels(s.centre[i]);
        EXPECT_NEAR(std::hypot(p.x - 128, p.y - 128), 70, 1.0) << i;
    }
    EXPECT_GT(polylineLength(s.centre) * kFrame.pixelsPerTwip(), 0.85 * 2 * std::numbers::pi * 70);
}

TEST(GlyphTrace, TakesInABranchLeavingALittleWayInFromAnEnd) {
    // The brush ran on upwards from a little short of the bar's right end (a joined stroke);
    // KanjiVG has the bar alone. The stroke goes on to the end, back, and up the branch.
    const Polyline bar = line({40, 128}, {216, 128}), branch = line({196, 128}, {196, 50});
    const InkMask ink = band({bar, branch}, 8);
    for (MatchStrategy strategy : {MatchStrategy::Nearness, MatchStrategy::Shape}) {
        const GlyphTrace trace = traceGlyph(ink, kFrame, {line({30, 49}, {80, 51})}, strategy);
        ASSERT_EQ(trace.strokes.size(), 1u);
        const BrushStroke &s = trace.strokes[0];
        ASSERT_TRUE(s.traced) << s.note;
        EXPECT_LT(pixels(s.centre.front()).x, 50);
        double rightmost = 0, highest = 256;
        for (Point p : s.centre) {
            rightmost = std::max(rightmost, pixels(p).x);
            highest = std::min(highest, pixels(p).y);
        }
        EXPECT_GT(rightmost, 205);
        EXPECT_LT(highest, 62);
        EXPECT_LT(pixels(s.centre.back()).y, 62);
    }
}

TEST(GlyphTrace, LeavesAStrokeTheInkDoesNotHaveUntraced) {
    // KanjiVG has three strokes; the glyph has the first and the last.
    const InkMask ink = band({line({40, 40}, {216, 40}), line({40, 216}, {216, 216})}, 8);
    for (MatchStrategy strategy : {MatchStrategy::Nearness, MatchStrategy::Shape}) {
        const GlyphTrace trace = traceGlyph(
            ink, kFrame,
            {line({10, 10}, {100, 10}), line({10, 55}, {100, 55}), line({10, 100}, {100, 100})},
            strategy);
        ASSERT_EQ(trace.strokes.size(), 3u);
        EXPECT_TRUE(trace.strokes[0].traced) << trace.strokes[0].note;
        EXPECT_FALSE(trace.strokes[1].traced);
        EXPECT_EQ(trace.strokes[1].note, "no ink near the stroke");
        EXPECT_TRUE(trace.strokes[1].centre.empty());
        EXPECT_TRUE(trace.strokes[2].traced) << trace.strokes[2].note;
        ASSERT_EQ(trace.registered.size(), 3u);
        ASSERT_EQ(trace.fitted.size(), 3u);
    }
}

TEST(GlyphTrace, AGuidedStrokeBeginsWhereItsGuideBegins) {
    // Stroke 2 is a vertical the brush begins at its top, right of a bar; its guide runs down it
    // from there. Whatever the ink hangs before that top is neither stroke's.
    const Polyline vertical = line({190, 60}, {190, 216});
    const Polyline guide = line({190, 56}, {190, 210});
    struct Case {
        const char *name;
        InkMask ink;
        Polyline bar;        // stroke 1
        bool barCrossesKnob; // stroke 1 crosses the knob at the vertical's top
    };
    const Polyline barLeft = line({40, 120}, {150, 120});
    const Polyline barAcross = line({60, 92}, {230, 92});
    // The brush moving in the air from the bar's end up to the vertical's top.
    InkMask hairline = band({barLeft, vertical}, 7);
    const InkMask air = band({line({150, 120}, {188, 60})}, 1.5);
    for (std::size_t i = 0; i < air.ink.size(); ++i)
        hairline.ink[i] |= air.ink[i];
    // A knob the brush presses at the top, which the bar crosses at its foot: the ink's centre
    // line stops short of the knob's top.
    InkMask knob = band({barAcross, vertical}, 7);
    const InkMask blob = band({line({190, 74}, {190, 74.5})}, 18);
    for (std::size_t i = 0; i < blob.ink.size(); ++i)
        knob.ink[i] |= blob.ink[i];
    // A lead-in the brush draws before it settles at the top, hanging off it up to the left.
    const InkMask leadIn = band({barLeft, vertical, line({190, 60}, {166, 36})}, 3.5);
    const InkMask body = band({barLeft, vertical}, 7);
    InkMask stub = leadIn;
    for (std::size_t i = 0; i < body.ink.size(); ++i)
        stub.ink[i] |= body.ink[i];
    const std::vector<Case> cases{
        {"a hairline from the bar's end up to the top", hairline, barLeft, false},
        {"a lead-in hanging off the top", stub, barLeft, false},
        {"a knob at the top that the bar crosses", knob, barAcross, true},
    };
    for (const Case &c : cases) {
        // KanjiVG's strokes, in its units; the registration lays them onto the ink.
        std::vector<Polyline> kanjiVg;
        for (const Polyline &l : {c.bar, vertical}) {
            kanjiVg.emplace_back();
            for (Point p : l)
                kanjiVg.back().push_back(p * (1 / 2.4));
        }
        TraceSetup setup = setUpTrace(c.ink, kFrame, kanjiVg);
        setup.fitted[1] = guide;
        setup.guided = {false, true};
        for (MatchStrategy strategy : {MatchStrategy::Nearness, MatchStrategy::Shape}) {
            const GlyphTrace trace = traceGlyph(setup, strategy);
            ASSERT_EQ(trace.strokes.size(), 2u);
            const BrushStroke &s = trace.strokes[1];
            ASSERT_TRUE(s.traced) << c.name << ": " << s.note;
            // The first ring reaches the guide's start: the stroke is written from the top.
            const Point first = pixels(s.centre.front());
            EXPECT_LE(distance(first, guide.front()), radiusInPixels(s.radius.front()) + 3)
                << c.name << ": begins at (" << first.x << ", " << first.y << ")";
            // No part of it runs along what lies before the top.
            for (Point p : s.centre)
                EXPECT_GT(pixels(p).x, 178) << c.name << ": runs to (" << pixels(p).x << ", "
                                            << pixels(p).y << ")";
            if (!c.barCrossesKnob)
                continue;
            // The bar's rings stay below the knob's top, which is the vertical's.
            const BrushStroke &bar = trace.strokes[0];
            ASSERT_TRUE(bar.traced) << c.name << ": " << bar.note;
            for (std::size_t k = 0; k < bar.centre.size(); ++k)
                EXPECT_GT(pixels(bar.centre[k]).y - radiusInPixels(bar.radius[k]), 68)
                    << c.name << ": stroke 1 reaches up to the knob's top at x "
                    << pixels(bar.centre[k]).x;
        }
    }
}

TEST(HandOverRunOns, GivesAStrokeTheRunItWasWrittenIn) {
    // Stroke 1 is traced along a bar that runs on down to the right, where KanjiVG has stroke 2
    // as a line of its own; stroke 2 found no path of its own.
    const Polyline bar = line({40, 50}, {150, 50}), run = line({150, 50}, {200, 140});
    Polyline traced = bar;
    traced.insert(traced.end(), run.begin() + 1, run.end());
    const Polyline lower = line({110, 150}, {210, 150});
    struct Case {
        const char *name;
        std::string note; // stroke 2's
        Polyline second;  // KanjiVG's stroke 2
        bool handedOver;
    };
    const std::vector<Case> cases{
        {"the run lies nearer stroke 2", std::string(kInkElsewhere), lower, true},
        {"stroke 2 has no ink near it", "no ink near the stroke", lower, false},
        {"the run is short for stroke 2", std::string(kInkElsewhere), line({110, 150}, {500, 150}),
         false},
        {"the run lies nearer stroke 1", std::string(kInkElsewhere), line({40, 230}, {150, 230}),
         false},
    };
    for (const Case &c : cases) {
        std::vector<Polyline> lines{traced, {}};
        std::vector<std::vector<double>> radii{std::vector<double>(traced.size(), 5.0), {}};
        std::vector<BrushStroke> strokes(2);
        strokes[0].traced = true;
        strokes[1].note = c.note;
        handOverRunOns(lines, radii, strokes, {bar, c.second});
        EXPECT_EQ(strokes[1].traced, c.handedOver) << c.name;
        for (std::size_t s = 0; s < 2; ++s)
            EXPECT_EQ(lines[s].size(), radii[s].size()) << c.name;
        if (!c.handedOver) {
            EXPECT_EQ(lines[0], traced) << c.name;
            EXPECT_EQ(strokes[1].note, c.note) << c.name;
            continue;
        }
        // Stroke 1 keeps the bar and the run as far as it lies nearer the bar; stroke 2 takes
        // the rest, on from where stroke 1 stops.
        EXPECT_EQ(lines[0].front(), traced.front()) << c.name;
        EXPECT_GT(polylineLength(lines[1]), 0.3 * polylineLength(run)) << c.name;
        for (Point p : lines[0])
            EXPECT_LE(distanceToPolyline(p, bar), distanceToPolyline(p, c.second) + 1.5) << c.name;
        for (Point p : lines[1])
            EXPECT_GE(distanceToPolyline(p, bar), distanceToPolyline(p, c.second) - 1.5) << c.name;
        EXPECT_EQ(lines[1].front(), lines[0].back()) << c.name;
        EXPECT_EQ(lines[1].back(), traced.back()) << c.name;
        EXPECT_TRUE(strokes[1].note.empty()) << c.name;
    }
}

TEST(LimitSlope, KeepsTheLowerEnvelope) {
    const std::vector<double> s{0, 1, 2, 3, 4, 5};
    const struct {
        std::vector<double> radius;
        double slope;
        std::vector<double> expected;
    } cases[] = {
        {{5, 5, 5, 5, 5, 5}, 1, {5, 5, 5, 5, 5, 5}},
        {{0, 9, 9, 9, 9, 0}, 1, {0, 1, 2, 2, 1, 0}},
        {{9, 9, 1, 9, 9, 9}, 2, {5, 3, 1, 3, 5, 7}},
        {{0, 9, 9, 9, 9, 9}, 0.5, {0, 0.5, 1, 1.5, 2, 2.5}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(limitSlope(s, c.radius, c.slope), c.expected);
}

} // namespace
} // namespace fudemaru::databuild

namespace fudemaru::databuild {
namespace {

TEST(HandBackLeadIns, GivesAStrokeOnAnothersInkTheRunTheNextSetOffWith) {
    // The brush writes stroke 2 right to left along the top and turns sharply into stroke 3 down
    // to the right; the trace put stroke 2 on stroke 1's post and gave stroke 3 the whole movement.
    const Polyline post = line({120, 20}, {120, 230});
    const Polyline top = line({60, 80}, {180, 80}), diagonal = line({60, 130}, {200, 140});
    const Polyline along = line({170, 60}, {60, 60}), down = line({60, 60}, {160, 200});
    Polyline movement = along;
    movement.insert(movement.end(), down.begin() + 1, down.end());
    const Polyline onThePost = line({120, 100}, {120, 160});
    struct Case {
        const char *name;
        Polyline second; // stroke 2 as traced
        Polyline third;  // stroke 3 as traced
        bool handedBack;
    };
    const std::vector<Case> cases{
        {"stroke 2 on the post, stroke 3 turning back", onThePost, movement, true},
        {"stroke 2 on ink of its own", line({60, 80}, {180, 80}), movement, false},
        {"stroke 3 without a turn", onThePost, line({170, 60}, {60, 160}), false},
    };
    for (const Case &c : cases) {
        std::vector<Polyline> lines{post, c.second, c.third};
        std::vector<std::vector<double>> radii;
        for (const Polyline &l : lines)
            radii.emplace_back(l.size(), 8.0);
        handBackLeadIns(lines, radii, {post, top, diagonal}, 0.75);
        for (std::size_t s = 0; s < 3; ++s)
            EXPECT_EQ(lines[s].size(), radii[s].size()) << c.name;
        EXPECT_EQ(lines[0], post) << c.name;
        if (!c.handedBack) {
            EXPECT_EQ(lines[1], c.second) << c.name;
            EXPECT_EQ(lines[2], c.third) << c.name;
            continue;
        }
        // Stroke 2 runs left to right along the top, as KanjiVG's does; stroke 3 starts at the
        // turn and goes down.
        EXPECT_LT(distance(lines[1].front(), {60, 60}), 6) << c.name;
        EXPECT_GT(lines[1].back().x, 150) << c.name;
        for (Point p : lines[1])
            EXPECT_LT(std::abs(p.y - 60), 8) << c.name;
        EXPECT_EQ(lines[2].front(), lines[1].front()) << c.name;
        EXPECT_EQ(lines[2].back(), movement.back()) << c.name;
    }
}

TEST(CutHairlineConnectors, CutsAHairlineIntoAnotherStrokeAndKeepsTheStrokesOwn) {
    // Two bars, 12 pixels thick, and hairlines between and off them, a pixel and a half wide.
    const Polyline upper = line({30, 60}, {120, 60}), lower = line({150, 110}, {150, 220});
    const Polyline joining = line({120, 60}, {150, 110}), tail = line({150, 220}, {200, 240});
    InkMask ink = band({upper, lower}, 6);
    const InkMask thin = band({joining, tail}, 0.8);
    for (std::size_t i = 0; i < ink.ink.size(); ++i)
        ink.ink[i] |= thin.ink[i];
    const Field toPaper = distanceToPaper(ink);
    const double hairline = 1.5;
    const InkBodies bodies(toPaper, hairline);
    auto chain = [](std::initializer_list<Polyline> parts) {
        Polyline out;
        for (const Polyline &p : parts)
            out.insert(out.end(), out.empty() ? p.begin() : p.begin() + 1, p.end());
        return out;
    };
    struct Case {
        const char *name;
        std::vector<Polyline> traced;
        std::vector<Polyline> kept;
    };
    const std::vector<Case> cases{
        {"the upper bar runs on along the hairline into the lower",
         {chain({upper, joining}), lower},
         {upper, lower}},
        {"the lower bar starts on the hairline from the upper",
         {upper, chain({joining, lower})},
         {upper, lower}},
        {"a hairline tip where the next stroke starts on the hairline",
         {chain({upper, line({120, 60}, {135, 85})}), chain({line({135, 85}, {150, 110}), lower})},
         {upper, chain({line({135, 85}, {150, 110}), lower})}},
        {"one stroke over both bars and the hairline between",
         {chain({upper, joining, lower})},
         {chain({upper, joining, lower})}},
        {"a tail tapering away in the air",
         {upper, chain({lower, tail})},
         {upper, chain({lower, tail})}},
    };
    for (const Case &c : cases) {
        std::vector<Polyline> lines;
        std::vector<std::vector<double>> radii;
        for (const Polyline &l : c.traced) {
            lines.push_back(resample(l, 1.0));
            radii.emplace_back(lines.back().size(), 5.0);
        }
        cutHairlineConnectors(lines, radii, toPaper, bodies, hairline, 6.0);
        ASSERT_EQ(lines.size(), c.kept.size()) << c.name;
        for (std::size_t s = 0; s < lines.size(); ++s) {
            EXPECT_EQ(lines[s].size(), radii[s].size()) << c.name;
            const Polyline kept = resample(c.kept[s], 1.0);
            // What should stay, up to where a bar's round end thins to a hairline.
            EXPECT_LT(distance(lines[s].front(), kept.front()), 7.0) << c.name << " stroke " << s;
            EXPECT_LT(distance(lines[s].back(), kept.back()), 7.0) << c.name << " stroke " << s;
        }
    }
}

} // namespace
} // namespace fudemaru::databuild
