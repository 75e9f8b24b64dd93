// SPDX-License-Identifier: MIT
#include "animation/animator.h"
#include "animation/wav_info.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace fudemaru;

namespace {

// One drawing call after unfolding. For circles, a, b and c are x, y and radius, as expectCircle
// reads them. For lines, a to d are the two end points. The text field is filled only for label
// text and sound calls.
struct Call {
    CallKind kind;
    CanvasId canvas;
    float a, b, c, d;
    Rgb color;
    std::string text;
};

// A DrawingList folds identical neighbouring calls into one entry with a repeat count (the Pacing
// test puts 50,000 circles in one entry). This unfolds each entry into `repeat` separate Calls, so
// tests can index single circles.
std::vector<Call> expand(const DrawingList &list) {
    std::vector<Call> out;
    for (const DrawCall &call : list.calls()) {
        // Only label-text and sound calls carry text, so list.text is asked only for those kinds.
        const bool hasText = call.kind == CallKind::LabelText || call.kind == CallKind::Sound;
        for (std::uint32_t i = 0; i < call.repeat; ++i)
            out.push_back({call.kind, call.canvas, call.a, call.b, call.c, call.d, call.color,
                           hasText ? list.text(call) : std::string()});
    }
    return out;
}

// Keeps the circles on one canvas whose x is below 5000. This drops the pacing circles, which the
// Pauses tests find at x 5635. White pause circles at (0, 0) still pass this filter.
std::vector<Call> circlesOn(const std::vector<Call> &calls, CanvasId canvas) {
    std::vector<Call> out;
    for (const Call &call : calls)
        if (call.kind == CallKind::Circle && call.canvas == canvas && call.a < 5000)
            out.push_back(call);
    return out;
}

// Block-print records hold five values: x1, y1, x2, y2 and kind.
StrokeTable blockTable(std::initializer_list<StrokeRecord> records) {
    return fudemaru::test::tableOf(StrokeFamily::BlockPrint, records);
}

// Semi-cursive records add a sixth value, the thickness the tapering pen swells or shrinks
// towards.
StrokeTable semiTable(std::initializer_list<StrokeRecord> records) {
    return fudemaru::test::tableOf(StrokeFamily::SemiCursive, records);
}

// Components are passed on unclamped. The animator caps them: 256 turns into 255 in
// CountOffOrNoStrokes.
struct Colour {
    int red = 0, green = 0, blue = 0;
};

SettingsRecord settingsWith(int speed, int thickness, int crossLines = 0, int strokeCount = 0,
                            Colour colour = {}) {
    // Values go in the record's field order: speed, a second field always 0 here, cross lines,
    // stroke count, thickness, then red, green and blue.
    return SettingsRecord{speed,     0,          crossLines,   strokeCount,
                          thickness, colour.red, colour.green, colour.blue};
}

// Runs one animation into an empty list and checks two things. The result must be ok, and the
// count it reports must equal the list's own drawing-call count. It uses EXPECT rather than
// ASSERT, so a failing run still returns its calls for the caller's checks.
std::vector<Call> run(const StrokeTable &table, const SettingsRecord &settings,
                      const AnimatorProfile &profile, AnimatorState &state) {
    DrawingList list;
    const AnimationResult result = animate(table, settings, profile, state, list);
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.calls, list.drawingCallCount());
    return expand(list);
}

// A fresh AnimatorState makes the pen start from (0, 0), as on a new screen. Use the other
// overload to chain animations through one state.
std::vector<Call> run(const StrokeTable &table, const SettingsRecord &settings,
                      const AnimatorProfile &profile) {
    AnimatorState state;
    return run(table, settings, profile, state);
}

// EXPECT_FLOAT_EQ allows a few units in the last place, so positions like 1.6f built from repeated
// steps still match.
void expectCircle(const Call &call, float x, float y, float r) {
    EXPECT_EQ(call.kind, CallKind::Circle);
    EXPECT_FLOAT_EQ(call.a, x);
    EXPECT_FLOAT_EQ(call.b, y);
    EXPECT_FLOAT_EQ(call.c, r);
}

} // namespace

// Thickness 3 first lays a disc of rings of radius 1 to 3 at the start point. Each of the 10 unit
// steps then adds rings of radius 3, 1 and 2 in that order. Speed 2 only adds off-canvas circles,
// which circlesOn drops.
TEST(SegmentDrawing, HorizontalSegmentMakesThirtyThreeCircles) {
    const auto calls =
        circlesOn(run(blockTable({{100, 100, 110, 100, 1}}), settingsWith(2, 3), kTwoFirstAnimator),
                  CanvasId::Picture1);
    // 33 = 3 disc rings + 10 steps × 3 rings.
    ASSERT_EQ(calls.size(), 33u);
    for (int r = 1; r <= 3; ++r)
        expectCircle(calls[r - 1], 100, 100, float(r));
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        expectCircle(calls[3 * i], 100.0f + float(i), 100, 3);
        expectCircle(calls[3 * i + 1], 100.0f + float(i), 100, 1);
        expectCircle(calls[3 * i + 2], 100.0f + float(i), 100, 2);
    }
}

TEST(SegmentDrawing, StepPositionsFollowTheSegment) {
    struct Case {
        const char *name;
        StrokeRecord segment;
        std::vector<std::pair<float, float>> rings;
    };
    // No ring sits on the start point: the first ring is one step along. The diagonal of length
    // 2.83 gets two steps, not three, so its fraction is dropped. Each of those steps is (1, 1)
    // long.
    const Case cases[] = {
        {"3-4-5: steps of exactly one unit",
         {1, 1, 4, 5, 1},
         {{1.6f, 1.8f}, {2.2f, 2.6f}, {2.8f, 3.4f}, {3.4f, 4.2f}, {4, 5}}},
        {"diagonal of 2.83: two steps of 1.41", {1, 1, 3, 3, 1}, {{2, 2}, {3, 3}}},
        {"towards smaller x and y",
         {10, 10, 7, 6, 1},
         {{9.4f, 9.2f}, {8.8f, 8.4f}, {8.2f, 7.6f}, {7.6f, 6.8f}, {7, 6}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Thickness 0: no start disc, rings of radius 0, speed 0: nothing else.
        const auto calls =
            circlesOn(run(blockTable({c.segment}), settingsWith(0, 0), kTwoFirstAnimator),
                      CanvasId::Picture1);
        // One ring per step, the last one exactly on the end point.
        ASSERT_EQ(calls.size(), c.rings.size());
        for (std::size_t i = 0; i < calls.size(); ++i)
            expectCircle(calls[i], c.rings[i].first, c.rings[i].second, 0);
    }
}

TEST(SegmentDrawing, ContinuationStartsWhereTheLastDrawnSegmentEnded) {
    struct Case {
        const char *name;
        std::vector<StrokeRecord> entries;
        float firstRingX; // x of the last segment's first ring (moving along y = 50)
    };
    // Kind-2 entries start at 999, 999, so a ring at x 21 or 26 proves they begin at the previous
    // drawn end. A zero-length kind-1 entry still moves that end to (20, 50). A kind-3 entry
    // leaves it. A kind-0 entry moves it to its own end (25, 50), hence 26.
    const Case cases[] = {
        {"zero-length segment still moves the pen",
         {{9, 9, 20, 50, 1}, {20, 50, 20, 50, 1}, {999, 999, 30, 50, 2}},
         21},
        {"kind 3 between is skipped",
         {{10, 50, 20, 50, 1}, {500, 500, 600, 600, 3}, {999, 999, 30, 50, 2}},
         21},
        {"kind 0 counts as drawn",
         {{10, 50, 20, 50, 1}, {15, 50, 25, 50, 0}, {999, 999, 30, 50, 2}},
         26},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Entries are numbered from 1. The table ends at the entry whose x1 is kEndMark, set just
        // past the last case entry.
        StrokeTable table(StrokeFamily::BlockPrint);
        int k = 1;
        for (const auto &e : c.entries)
            table[k++] = e;
        table[k].x1 = kEndMark;
        const auto calls =
            circlesOn(run(table, settingsWith(0, 0), kTwoFirstAnimator), CanvasId::Picture1);
        ASSERT_GE(calls.size(), 1u);
        // The continuation's rings run from its start to x = 30.
        const std::size_t continuationRings = static_cast<std::size_t>(30 - c.firstRingX + 1);
        expectCircle(calls[calls.size() - continuationRings], c.firstRingX, 50, 0);
        expectCircle(calls.back(), 30, 50, 0);
    }
}

TEST(SegmentDrawing, LastEndCarriesOverBetweenAnimations) {
    // One state is shared by all three animations, so each one's last pen end becomes the next
    // one's start.
    AnimatorState state;
    const StrokeTable continuation = blockTable({{999, 999, 3, 4, 2}});
    // A fresh screen starts from (0, 0): 5 rings from (0.6, 0.8) to (3, 4).
    auto calls = circlesOn(run(continuation, settingsWith(0, 0), kTwoFirstAnimator, state),
                           CanvasId::Picture1);
    ASSERT_EQ(calls.size(), 5u);
    expectCircle(calls[0], 0.6f, 0.8f, 0);

    // Drawing (100, 100) to (200, 100) leaves the stored end at (200, 100).
    run(blockTable({{100, 100, 200, 100, 1}}), settingsWith(0, 0), kTwoFirstAnimator, state);
    // The move is dx = -197, dy = -96, a length of about 219.15. That gives 219 steps, each 1/219
    // of the move, so the first ring is one such step from (200, 100).
    calls = circlesOn(run(continuation, settingsWith(0, 0), kTwoFirstAnimator, state),
                      CanvasId::Picture1);
    // From (200, 100) to (3, 4): 219 steps.
    expectCircle(calls[0], 200 - 197.0f / 219, 100 - 96.0f / 219, 0);
}

TEST(Pauses, PenLiftCostsSevenCirclesPerUnitAndSpeedStep) {
    struct Case {
        int speed;
        std::vector<StrokeRecord> entries;
        std::size_t offCanvas;
    };
    // Pacing circles per unit of lift distance are 7 × (speed + 1). In the first case the pen
    // lifts from (20, 10) to (20, 15), 5 units. At speed 0 that is 5 × 7 = 35. At speed 10 it is 5
    // × 7 × 11 = 385. In the last case the kind-3 entry's stored end (40, 40) to (43, 44) is again
    // 5 units: at speed 1, 5 × 14.
    const Case cases[] = {
        {0, {{10, 10, 20, 10, 1}, {20, 15, 20, 30, 1}}, 5 * 7},
        {10, {{10, 10, 20, 10, 1}, {20, 15, 20, 30, 1}}, 5 * 77},
        {0, {{10, 10, 20, 10, 1}, {26, 18, 30, 30, 2}}, 0}, // kind 2 lifts nothing
        // Measured from the stored end of the entry before, even an undrawn one.
        {1, {{10, 10, 20, 10, 1}, {0, 0, 40, 40, 3}, {43, 44, 50, 50, 1}}, 5 * 14},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.speed);
        StrokeTable table(StrokeFamily::BlockPrint);
        int k = 1;
        for (const auto &e : c.entries)
            table[k++] = e;
        table[k].x1 = kEndMark;
        std::size_t offCanvas = 0;
        int lastCounter = 0;
        // Pacing circles sit at x 5635 with radius 10. Their y serves as a counter that must never
        // go down.
        for (const Call &call : run(table, settingsWith(c.speed, 0), kTwoFirstAnimator))
            if (call.kind == CallKind::Circle && call.a == 5635) {
                ++offCanvas;
                EXPECT_EQ(call.c, 10);
                EXPECT_GE(call.b, float(lastCounter));
                lastCounter = int(call.b);
            }
        EXPECT_EQ(offCanvas, c.offCanvas);
    }
}

TEST(Pauses, OpeningSequenceOfEachProfile) {
    struct Case {
        const AnimatorProfile *profile;
        int crossLines;
        std::size_t offCanvasBeforeFirstStroke;
        std::vector<float> guideLines; // x1 y1 x2 y2 of each line, in order
    };
    // The guide lines are red. Each case lists a horizontal line, then a vertical one. Both
    // two-character profiles draw no guide lines and no opening pause, even with cross lines on.
    const Case cases[] = {
        {&kHiraganaAnimator, 0, 50000, {}},
        {&kHiraganaAnimator, 1, 50000, {0, 3248, 5775, 3248, 2888, 0, 2888, 6495}},
        {&kKanji1Animator, 1, 25000, {0, 2768, 5535, 2768, 2768, 0, 2768, 5535}},
        {&kKanji2Animator, 0, 25000, {}},
        {&kTwoFirstAnimator, 1, 0, {}},
        {&kTwoSecondAnimator, 1, 0, {}},
        {&kGyoshoHiraganaAnimator,
         1,
         25000,
         {0, 2527.5f, 5055, 2527.5f, 2527.5f, 0, 2527.5f, 5055}},
        {&kGyoshoKatakanaAnimator,
         1,
         25000,
         {0, 2527.5f, 5295, 2527.5f, 2647.5f, 0, 2647.5f, 5055}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.profile->name);
        const auto calls = run(semiTable({{100, 100, 110, 100, 1, 5}}),
                               settingsWith(0, 1, c.crossLines), *c.profile);
        std::size_t offCanvas = 0;
        std::vector<float> lines;
        for (const Call &call : calls) {
            // Counting stops at the first visible circle, so only the opening sequence is
            // measured.
            if (call.kind == CallKind::Circle && call.a < 5000)
                break;
            if (call.kind == CallKind::Circle)
                ++offCanvas;
            if (call.kind == CallKind::Line) {
                lines.insert(lines.end(), {call.a, call.b, call.c, call.d});
                EXPECT_EQ(call.color, (Rgb{255, 0, 0}));
            }
        }
        EXPECT_EQ(offCanvas, c.offCanvasBeforeFirstStroke);
        EXPECT_EQ(lines, c.guideLines);
    }
}

TEST(Pauses, StrokeStartPauseOfEachProfile) {
    struct Case {
        const AnimatorProfile *profile;
        int speed;
        std::size_t whiteCircles;
    };
    // Two strokes (two kind-1 entries) and one continuation.
    const Case cases[] = {
        {&kGyoshoHiraganaAnimator, 3, 2 * 4500},
        {&kGyoshoHiraganaAnimator, 0, 0},
        {&kGyoshoKatakanaAnimator, 3, 0},
        {&kTwoSecondAnimator, 1, 2 * 1500},
        {&kTwoSecondAnimator, 10, 2 * 15000},
        {&kTwoFirstAnimator, 10, 0},
        {&kKanji1Animator, 10, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.profile->name) + " speed " + std::to_string(c.speed));
        const auto calls = run(semiTable({{100, 100, 110, 100, 1, 5},
                                          {110, 100, 120, 100, 2, 5},
                                          {100, 200, 110, 200, 1, 5}}),
                               settingsWith(c.speed, 1), *c.profile);
        std::size_t white = 0;
        for (const Call &call : calls)
            if (call.color == Rgb{255, 255, 255}) {
                ++white;
                EXPECT_EQ(call.canvas, CanvasId::Picture1);
                EXPECT_EQ(call.a, 0);
                EXPECT_EQ(call.b, 0);
                EXPECT_EQ(call.c, 300);
            }
        EXPECT_EQ(white, c.whiteCircles);
    }
}

TEST(Pauses, SecondCharacterDrawsOnItsCanvasButPausesBesidePictureOne) {
    const auto calls = run(blockTable({{100, 100, 110, 100, 1}, {100, 200, 110, 200, 1}}),
                           settingsWith(1, 2), kTwoSecondAnimator);
    for (const Call &call : calls) {
        // Pacing circles are the off-canvas counters at x 5635 and the radius-300 pause circles.
        // Thickness 2 keeps every stroke ring smaller than 300, so radius alone tells them apart.
        const bool pacing = call.kind == CallKind::Circle && (call.a == 5635 || call.c == 300);
        EXPECT_EQ(call.canvas, pacing ? CanvasId::Picture1 : CanvasId::Picture2);
    }
}

TEST(TaperingPen, SwellsFromThePreviousEntrysThickness) {
    // Entry 1 ends with thickness 10; entry 2 runs (0,0)..(3,4) in 5 steps towards 20.
    const auto calls =
        circlesOn(run(semiTable({{0, 0, 0, 0, 1, 10}, {999, 999, 3, 4, 2, 20}}),
                      settingsWith(0, 300, 0, 1, {200, 0, 0}), kGyoshoKatakanaAnimator),
                  CanvasId::Picture1);
    // Entry 1 has no length and draws no rings. Entry 2 first lays a disc of radius 1 to 10 at (0,
    // 0), the previous thickness. It then takes 5 rings going 10 + 10 × i / 5 = 12, 14, 16, 18,
    // 20: 10 + 5 = 15 circles.
    ASSERT_EQ(calls.size(), 15u);
    for (int r = 1; r <= 10; ++r)
        expectCircle(calls[r - 1], 0, 0, float(r));
    const float x[] = {0.6f, 1.2f, 1.8f, 2.4f, 3}, y[] = {0.8f, 1.6f, 2.4f, 3.2f, 4};
    for (int i = 0; i < 5; ++i)
        expectCircle(calls[10 + i], x[i], y[i], 12.0f + float(2 * i));
    for (const Call &call : calls)
        EXPECT_EQ(call.color, (Rgb{0, 0, 0})) << "the settings colour has no effect";
}

TEST(TaperingPen, FirstEntryGrowsFromNothingAndKindZeroIsSkipped) {
    // Ring i of n has radius from + (to - from) × i / n. Entry 1 goes from 0 to 8: 2, 4, 6, 8. The
    // kind-0 entry neither moves the pen nor draws, but its thickness 30 is where entry 3 starts.
    const auto calls = circlesOn(
        run(semiTable({{10, 10, 14, 10, 1, 8}, {50, 50, 60, 60, 0, 30}, {999, 999, 18, 10, 2, 4}}),
            settingsWith(0, 0), kGyoshoKatakanaAnimator),
        CanvasId::Picture1);
    // Entry 1: no disc, rings 2, 4, 6, 8. Entry 3 continues from (14, 10) with a disc of the
    // skipped entry's 30 and rings tapering from 30 to 4.
    ASSERT_EQ(calls.size(), 4u + 30u + 4u);
    for (int i = 0; i < 4; ++i)
        expectCircle(calls[i], 11.0f + float(i), 10, 2.0f * float(i + 1));
    expectCircle(calls[4], 14, 10, 1);
    expectCircle(calls[33], 14, 10, 30);
    // The first of entry 3's 4 steps: 30 + (4 - 30) × 1 / 4 = 23.5.
    expectCircle(calls[34], 15, 10, 30 - 26.0f / 4);
    expectCircle(calls[37], 18, 10, 4);
}

TEST(StrokeCounter, TonesAlternateByStrokeAndTheLabelShowsTheCount) {
    // The half tone halves each component, rounding half to even: 255 / 2 = 127.5 gives 128, and
    // 101 / 2 = 50.5 gives 50.
    const Rgb full{255, 0, 101}, half{128, 0, 50};
    const Colour pen{255, 0, 101};
    // Four strokes, one per row: y 10 (entry 1 and its continuation), y 20, y 30 (entries 4 to 6)
    // and y 40. Tones alternate starting with half. The label is hidden first, then gets one text
    // per stroke, and is shown at the very end.
    const auto calls = run(blockTable({{10, 10, 12, 10, 1},
                                       {0, 0, 14, 10, 2},
                                       {10, 20, 12, 20, 1},
                                       {10, 30, 12, 30, 1},
                                       {0, 0, 14, 30, 2},
                                       {0, 0, 16, 30, 2},
                                       {10, 40, 12, 40, 1}}),
                           settingsWith(0, 0, 0, 1, pen), kKanji1Animator);
    std::vector<Rgb> segmentColours;
    std::vector<std::string> texts;
    float lastY = -1;
    for (const Call &call : calls) {
        if (call.kind == CallKind::LabelText)
            texts.push_back(call.text);
        // Each stroke has its own y, so a change of y marks the first ring of the next stroke.
        if (call.kind == CallKind::Circle && call.a < 5000 && call.b != lastY) {
            segmentColours.push_back(call.color); // first ring of each stroke row
            lastY = call.b;
        }
    }
    EXPECT_EQ(segmentColours, (std::vector<Rgb>{half, full, half, full}));
    EXPECT_EQ(texts, (std::vector<std::string>{" 1画", " 2画", " 3画", " 4画"}));
    EXPECT_EQ(calls.front().kind, CallKind::LabelHide);
    EXPECT_EQ(calls.back().kind, CallKind::LabelShow);

    // Within the third stroke (entries 4 to 6) all segments share the half tone.
    for (const Call &call : calls) {
        if (call.kind == CallKind::Circle && call.a < 5000 && call.b == 30) {
            EXPECT_EQ(call.color, half);
        }
    }
}

TEST(StrokeCounter, CountOffOrNoStrokes) {
    struct Case {
        const char *name;
        int strokeCount;
        StrokeTable table;
        bool shown;
        std::size_t texts;
    };
    // Every case begins by hiding the label. With the count off, the label is never shown. With
    // the count on but no kind-1 entry, it is shown without new text.
    const Case cases[] = {
        {"count off: full colour, label stays hidden", 0,
         blockTable({{10, 10, 20, 10, 1}, {10, 20, 20, 20, 1}}), false, 0},
        {"count on, no kind-1 entry: shown with its old text", 1, blockTable({{10, 10, 20, 10, 2}}),
         true, 0},
        {"count on, empty table", 1, blockTable({}), true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto calls =
            run(c.table, settingsWith(0, 0, 0, c.strokeCount, {256, 10, 0}), kKanji2Animator);
        std::size_t texts = 0, shows = 0;
        for (const Call &call : calls) {
            texts += call.kind == CallKind::LabelText;
            shows += call.kind == CallKind::LabelShow;
            if (call.kind == CallKind::Circle && call.a < 5000) {
                EXPECT_EQ(call.color, (Rgb{255, 10, 0}));
            }
        }
        EXPECT_EQ(calls.front().kind, CallKind::LabelHide);
        EXPECT_EQ(shows, c.shown ? 1u : 0u);
        EXPECT_EQ(texts, c.texts);
    }
}

TEST(StrokeCounter, HiraganaChartHasNoCounter) {
    // The hiragana chart never touches the label. It keeps the full pen colour even with the count
    // on.
    const auto calls = run(blockTable({{10, 10, 20, 10, 1}}), settingsWith(0, 0, 0, 1, {200, 0, 0}),
                           kHiraganaAnimator);
    for (const Call &call : calls) {
        EXPECT_NE(call.kind, CallKind::LabelHide);
        EXPECT_NE(call.kind, CallKind::LabelText);
        if (call.kind == CallKind::Circle && call.a < 5000) {
            EXPECT_EQ(call.color, (Rgb{200, 0, 0}));
        }
    }
}

TEST(Colours, ComponentsRoundHalfToEvenAndCapAt255) {
    // Exact halves go to the even neighbour (50.5 to 50, 51.5 to 52). Values above 255 become 255,
    // and negative values become 0.
    const std::pair<double, int> cases[] = {{256, 255}, {255, 255}, {127.5, 128}, {50.5, 50},
                                            {51.5, 52}, {0, 0},     {-3, 0}};
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(colourComponent(value), expected) << value;
}

TEST(Budget, CountsMatchTheListsForEveryProfile) {
    const StrokeTable block = blockTable({{300, 300, 900, 700, 1},
                                          {0, 0, 1200, 1500, 2},
                                          {2000, 300, 2100, 2500, 1},
                                          {5, 5, 5, 5, 3},
                                          {4000, 4000, 3000, 3900, 0}});
    const StrokeTable semi = semiTable({{300, 300, 900, 700, 1, 40},
                                        {0, 0, 1200, 1500, 2, 90},
                                        {2000, 300, 2100, 2500, 1, 3},
                                        {5, 5, 5, 5, 0, 9},
                                        {4000, 4000, 3000, 3900, -1, 20}});
    // Each profile runs at speeds 0, 3 and 10, with cross lines and stroke count both off and then
    // both on. The prediction must match the calls actually listed.
    const AnimatorProfile *profiles[] = {
        &kHiraganaAnimator,  &kKanji1Animator,         &kKanji2Animator,        &kTwoFirstAnimator,
        &kTwoSecondAnimator, &kGyoshoHiraganaAnimator, &kGyoshoKatakanaAnimator};
    for (const AnimatorProfile *profile : profiles)
        for (int speed : {0, 3, 10})
            for (int flags : {0, 1}) {
                SCOPED_TRACE(std::string(profile->name) + " speed " + std::to_string(speed));
                // Tapering profiles read the semi-cursive table; the rest read the block-print
                // one. Between them they include kinds 3, 0 and -1.
                const StrokeTable &table = profile->pen == PenMode::TaperingBlack ? semi : block;
                const SettingsRecord settings = settingsWith(speed, 150, flags, flags, {9, 9, 9});
                DrawingList list;
                AnimatorState state;
                ASSERT_TRUE(animate(table, settings, *profile, state, list).ok);
                EXPECT_EQ(countAnimationCalls(table, settings, *profile), list.drawingCallCount());
            }
}

TEST(Budget, AbsurdTablesAreRefusedBeforeDrawing) {
    struct Case {
        const char *name;
        StrokeTable table;
        const AnimatorProfile *profile;
    };
    // Each case needs more calls than kMaxCallsPerAnimation. One is a segment of about 5.7 billion
    // units. Another is a lift of about 2.8 billion from (2, 2). The third is a starting disc of
    // two billion rings.
    const Case cases[] = {
        {"a segment across the 32-bit range",
         blockTable({{-2000000000, -2000000000, 2000000000, 2000000000, 1}}), &kKanji1Animator},
        {"a pen lift across the 32-bit range",
         blockTable({{1, 1, 2, 2, 1}, {2000000000, 2000000000, 2000000001, 2000000000, 1}}),
         &kKanji1Animator},
        {"a brush of radius two billion",
         semiTable({{1, 1, 1, 1, 1, 2000000000}, {1, 1, 5, 5, 2, 3}}), &kGyoshoKatakanaAnimator},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DrawingList list;
        AnimatorState state;
        const AnimationResult result =
            animate(c.table, settingsWith(10, 300), *c.profile, state, list);
        // A refusal reports the predicted call count and leaves the list empty, so no part of the
        // drawing is kept.
        EXPECT_FALSE(result.ok);
        EXPECT_GT(result.calls, kMaxCallsPerAnimation);
        EXPECT_TRUE(list.empty());
        EXPECT_NE(result.message.find("大きすぎて"), std::string::npos);
    }
}

TEST(Pacing, ModelDurationIsCallsTimesTheCallCost) {
    DrawingList list;
    // The last argument is the repeat count. All 50,000 circles fold into one list entry.
    list.circle(CanvasId::Picture1, 1, 1, 10, {}, 50000);
    list.sound("DATA/あ.wav");
    // The sound call is not a drawing call, so it adds nothing to the count or the duration.
    EXPECT_EQ(list.drawingCallCount(), 50000u);
    EXPECT_DOUBLE_EQ(modelDurationSeconds(list), 50000 * kSecondsPerDrawingCall);
    EXPECT_EQ(list.calls().size(), 2u) << "identical neighbours fold into one entry";
}

TEST(WavInfo, DurationFromTheHeader) {
    using test::wavHeader;
    struct Case {
        const char *what;
        std::string bytes;
        std::optional<double> seconds;
    };
    // The duration is data bytes over byte rate: 16,000 / 32,000 = 0.5 s, and 44,100 / 88,200 =
    // 0.5 s. The LIST chunk declares 3 bytes but takes 4 with its pad byte, so the data chunk is
    // found only if the pad is skipped. A byte rate of 0 gives no duration rather than a division
    // by zero.
    const Case cases[] = {
        {"plain header", wavHeader(32000, 16000), 0.5},
        {"odd-sized chunk before data",
         wavHeader(44100 * 2, 44100, "LIST" + std::string("\x03\0\0\0abc\0", 8)), 0.5},
        {"not RIFF", "RIFX" + wavHeader(32000, 16000).substr(4), std::nullopt},
        {"not WAVE", wavHeader(32000, 16000).replace(8, 4, "AVI "), std::nullopt},
        {"cut before the data chunk", wavHeader(32000, 16000).substr(0, 40), std::nullopt},
        // The byte rate lies past the end: read without the bounds check, it overflows the heap.
        {"cut inside fmt (22 bytes)", wavHeader(32000, 16000).substr(0, 22), std::nullopt},
        {"no byte rate", wavHeader(0, 16000), std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wavDurationSeconds(c.bytes), c.seconds);
    }
}

// A WAV file as the readings builder writes it, or spoiled in one of the ways a file can be.
TEST(WavInfo, AFileIsPlayedOnlyWhenItHoldsWhatItsHeaderPromises) {
    using test::wavHeader;
    const std::string header = wavHeader(32000, 16000); // 16 kHz mono, 0.5 s
    const std::string whole = header + std::string(16000, '\x10');
    std::string lying = whole;
    // The byte rate is the little-endian field at offset 28. 32,000 is 0x7D00, so setting its
    // second byte to 0x7C gives 0x7C00 = 31,744.
    lying[29] = '\x7C'; // byte rate 31,744 against 16,000 frames a second of 2 bytes
    std::string floating = whole;
    // Offset 20 holds the sample format. 3 marks floating-point samples, which are refused.
    floating[20] = '\x03';
    std::string stereo8 = whole; // 8-bit stereo at 16 kHz: the same 32,000 bytes a second
    // Offset 22 is the channel count and offset 34 the bits per sample. 2 channels × 1 byte ×
    // 16,000 still equals the stated 32,000.
    stereo8[22] = '\x02', stereo8[34] = '\x08';
    struct Case {
        const char *what;
        std::string bytes;
        std::optional<double> seconds; // nothing: refused
        const char *problem;
    };
    // The 16,001-byte data keeps 16,000 bytes, 8,000 whole 2-byte frames. A header promising more
    // data than the file holds is cut ("切れて"), whatever the amount. A complete 31-second file is
    // refused as too long ("長すぎ").
    const Case cases[] = {
        {"whole", whole, 0.5, ""},
        {"8-bit stereo", stereo8, 0.5, ""},
        {"odd data length: whole frames only", wavHeader(32000, 16001) + std::string(16001, 'x'),
         0.5, ""},
        {"a descriptive chunk before the data",
         wavHeader(32000, 320, "LIST" + std::string("\x03\0\0\0abc\0", 8)) + std::string(320, 'x'),
         0.01, ""},
        {"the header alone (44 bytes)", header, std::nullopt, "切れて"},
        {"1,000 bytes", whole.substr(0, 1000), std::nullopt, "切れて"},
        {"half of it", whole.substr(0, whole.size() / 2), std::nullopt, "切れて"},
        {"99 % of it", whole.substr(0, whole.size() * 99 / 100), std::nullopt, "切れて"},
        {"claims 100 s", wavHeader(32000, 3200000) + std::string(1000, 'x'), std::nullopt,
         "切れて"},
        {"claims 2^32 - 1 bytes (37 hours at this rate)", wavHeader(32000, 0xFFFFFFFFu),
         std::nullopt, "切れて"},
        {"31 s, all there", wavHeader(32000, 31 * 32000) + std::string(31 * 32000, 'x'),
         std::nullopt, "長すぎ"},
        {"cut inside fmt (22 bytes)", whole.substr(0, 22), std::nullopt, "fmt"},
        {"cut inside fmt (35 bytes)", whole.substr(0, 35), std::nullopt, "fmt"},
        {"byte rate that disagrees", lying, std::nullopt, "食い違"},
        {"floating-point samples", floating, std::nullopt, "圧縮"},
        {"data before fmt", "RIFF" + std::string(4, '\0') + "WAVEdata" + std::string(4, '\0'),
         std::nullopt, "fmt"},
        {"no data chunk", header.substr(0, 36), std::nullopt, "data"},
        {"not RIFF", "RIFX" + whole.substr(4), std::nullopt, "WAV"},
        {"empty", "", std::nullopt, "WAV"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Only the head of a file is read, and the rest judged by its size.
        const std::string_view head = std::string_view(c.bytes).substr(0, 64 * 1024);
        const WavCheck checked = checkWav(head, c.bytes.size());
        ASSERT_EQ(checked.pcm.has_value(), c.seconds.has_value()) << checked.problem;
        if (checked.pcm) {
            EXPECT_DOUBLE_EQ(checked.pcm->seconds(), *c.seconds);
            // The accepted data must end inside the file and hold whole frames of channels × bits
            // / 8 bytes.
            EXPECT_LE(checked.pcm->dataOffset + checked.pcm->dataBytes, c.bytes.size());
            EXPECT_EQ(checked.pcm->dataBytes %
                          static_cast<std::uint64_t>(checked.pcm->channels *
                                                     checked.pcm->bitsPerSample / 8),
                      0u);
        } else {
            EXPECT_NE(checked.problem.find(c.problem), std::string::npos) << checked.problem;
        }
    }
}
