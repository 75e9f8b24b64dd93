// SPDX-License-Identifier: MIT
// The stroke judge on real small characters: each verdict, retries, dots, hooks, near-parallel
// strokes and a semi-cursive kana, and the reader of written strokes.
#include "animation/animator.h"
#include "practice/judge.h"
#include "practice/judge_thresholds.h"
#include "practice/practice_drawing.h"
#include "practice/practice_placement.h"
#include "practice/written_strokes.h"
#include "screens/chart_session.h"
#include "screens/screen_profile.h"

#include "stroke_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using namespace fudemaru;
using fudemaru::test::laidOnto;

namespace {

// The fitted model strokes of a fixture character, as the chart's animation has them.
std::vector<PenStroke> modelOf(ScreenId screen, const char *character) {
    ChartSession session(screenProfile(screen), FUDEMARU_TEST_DATA "/practice");
    const PipelineResult loaded = session.click(character);
    EXPECT_TRUE(loaded.ok) << loaded.error;
    return modelStrokes(session.table());
}

// A written stroke: points every 60 twips along the model, moved by (dx, dy), as a hand does.
PenStroke handWritten(const PenStroke &model, double dx = 0, double dy = 0) {
    PenStroke out;
    const int count = std::max(2, static_cast<int>(polylineLength(model) / 60));
    for (const PenPoint &p : resampleEvenly(model, count))
        out.push_back({p.x + dx, p.y + dy});
    return out;
}

PenStroke backwards(PenStroke stroke) {
    std::reverse(stroke.begin(), stroke.end());
    return stroke;
}

// What to write: a model stroke (1-based), forwards or backwards, moved; or a stroke of its own.
struct Write {
    int stroke = 0;
    bool reversed = false;
    double dx = 0;
    double dy = 0;
    PenStroke own = {};
};

struct Case {
    const char *name;
    ScreenId screen;
    const char *character;
    std::vector<Write> writes;
    std::vector<std::string> verdicts;
    int mistakes; // at the end
    bool done;
};

} // namespace

TEST(StrokeJudge, VerdictsOnRealCharacters) {
    const Case cases[] = {
        {"三 in order", ScreenId::Kanji1, "三", {{1}, {2}, {3}}, {"ok 1", "ok 2", "ok 3"}, 0, true},
        {"三 middle stroke first, then the right order",
         ScreenId::Kanji1,
         "三",
         {{2}, {1}, {2}, {3}},
         {"order 1 2", "ok 1", "ok 2", "ok 3"},
         1,
         true},
        {"三 bottom stroke first", ScreenId::Kanji1, "三", {{3}}, {"order 1 3"}, 1, false},
        {"三 top stroke backwards, then right",
         ScreenId::Kanji1,
         "三",
         {{1, true}, {1}},
         {"reversed 1", "ok 1"},
         1,
         false},
        {"三 a vertical line instead",
         ScreenId::Kanji1,
         "三",
         {{0, false, 0, 0, {{2768, 800}, {2768, 4700}}}},
         {"miss 1"},
         1,
         false},
        {"三 the whole character a little low and right",
         ScreenId::Kanji1,
         "三",
         {{1, false, 500, 450}, {2, false, 520, 430}, {3, false, 480, 470}},
         {"ok 1", "ok 2", "ok 3"},
         0,
         true},
        {"三 second stroke written on the first's line",
         ScreenId::Kanji1,
         "三",
         {{1}, {1}},
         {"ok 1", "miss 2"},
         1,
         false},
        {"川 in order", ScreenId::Kanji1, "川", {{1}, {2}, {3}}, {"ok 1", "ok 2", "ok 3"}, 0, true},
        {"川 middle first", ScreenId::Kanji1, "川", {{2}}, {"order 1 2"}, 1, false},
        {"川 right stroke in the middle stroke's turn",
         ScreenId::Kanji1,
         "川",
         {{1}, {3}},
         {"ok 1", "order 2 3"},
         1,
         false},
        {"川 middle stroke upwards",
         ScreenId::Kanji1,
         "川",
         {{1}, {2, true}},
         {"ok 1", "reversed 2"},
         1,
         false},
        {"小 hook stroke, then its dots, three misses on one stroke",
         ScreenId::Kanji1,
         "小",
         {{1}, {0, false, 0, 0, {{4000, 4000}, {4500, 4600}}}, {2, true}, {3}, {2}, {3}},
         {"ok 1", "miss 2", "reversed 2", "order 2 3", "ok 2", "ok 3"},
         3,
         true},
        {"semi-cursive い in order",
         ScreenId::GyoshoHiragana,
         "い",
         {{1}, {2}},
         {"ok 1", "ok 2"},
         0,
         true},
        {"semi-cursive い second stroke first",
         ScreenId::GyoshoHiragana,
         "い",
         {{2}, {1, true}},
         {"order 1 2", "reversed 1"},
         2,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PenStroke> model = modelOf(c.screen, c.character);
        StrokeJudge judge(model);
        std::vector<std::string> verdicts;
        for (const Write &w : c.writes) {
            PenStroke written = w.stroke > 0 ? handWritten(model[w.stroke - 1], w.dx, w.dy) : w.own;
            if (w.reversed)
                written = backwards(written);
            verdicts.push_back(verdictLine(judge.judge(written)));
        }
        EXPECT_EQ(verdicts, c.verdicts);
        EXPECT_EQ(judge.mistakes(), c.mistakes);
        EXPECT_EQ(judge.done(), c.done);
    }
}

TEST(StrokeJudge, HookLeftOffIsStillRightButAHookAloneIsNot) {
    const std::vector<PenStroke> model = modelOf(ScreenId::Kanji1, "小");
    const PenStroke &hook = model[0];
    // The vertical without its turn at the bottom: the points down to the lowest one.
    PenStroke straight;
    for (const PenPoint &p : hook) {
        straight.push_back(p);
        if (p.y >= 4380)
            break;
    }
    ASSERT_LT(straight.size(), hook.size());
    StrokeJudge kind(model);
    EXPECT_EQ(verdictLine(kind.judge(handWritten(straight))), "ok 1");

    PenStroke tail(hook.end() - 5, hook.end());
    StrokeJudge strict(model);
    EXPECT_EQ(strict.judge(handWritten(tail)).kind, VerdictKind::Miss);
}

TEST(StrokeJudge, DotIsJudgedOnItsPlaceNotItsDirection) {
    // 六's top: a short dot, then a long horizontal.
    const std::vector<PenStroke> model = {{{2700, 800}, {2850, 1000}}, {{800, 1800}, {4700, 1800}}};
    struct DotCase {
        const char *name;
        PenStroke written;
        std::string expected;
    };
    const DotCase cases[] = {
        {"as the model", {{2700, 800}, {2780, 900}, {2850, 1000}}, "ok 1"},
        {"written upwards", {{2850, 1000}, {2700, 800}}, "ok 1"},
        {"a bit off its place", {{2900, 950}, {3050, 1150}}, "ok 1"},
        {"a long line in its place: the horizontal written first",
         {{1500, 800}, {4200, 1000}},
         "order 1 2"},
        {"in the wrong corner", {{800, 4300}, {950, 4500}}, "miss 1"},
    };
    for (const DotCase &c : cases) {
        SCOPED_TRACE(c.name);
        StrokeJudge judge(model);
        EXPECT_EQ(verdictLine(judge.judge(c.written)), c.expected);
    }
}

TEST(StrokeJudge, TolerancesFollowTheCharactersSize) {
    // 十 at full size and at a fifth of it, both written with the same share of their size off.
    for (const double scale : {1.0, 0.2}) {
        SCOPED_TRACE(scale);
        const auto at = [scale](double x, double y) { return PenPoint{x * scale, y * scale}; };
        const std::vector<PenStroke> model = {{at(1000, 2700), at(4500, 2700)},
                                              {at(2750, 1000), at(2750, 4500)}};
        const double size = std::max(3500 * scale, judging::kMinCharacterSize);
        for (const auto &[share, expected] :
             {std::pair{0.15, VerdictKind::Right}, std::pair{0.6, VerdictKind::Miss}}) {
            SCOPED_TRACE(share);
            StrokeJudge judge(model);
            const double off = share * size;
            EXPECT_EQ(judge.judge(handWritten(model[0], 0, off)).kind, expected);
        }
    }
}

TEST(StrokeJudge, CountsMistakesPerStrokeAndPerCharacterAndStartsOver) {
    const std::vector<PenStroke> model = modelOf(ScreenId::Kanji1, "三");
    StrokeJudge judge(model);
    const PenStroke wrong = {{2768, 800}, {2768, 4700}};
    judge.judge(wrong);
    judge.judge(wrong);
    EXPECT_EQ(judge.mistakesOnExpected(), 2);
    EXPECT_EQ(judge.judge(handWritten(model[0])).kind, VerdictKind::Right);
    EXPECT_EQ(judge.mistakesOnExpected(), 0);
    judge.judge(wrong);
    EXPECT_EQ(judge.mistakes(), 3);
    EXPECT_EQ(judge.expected(), 2);
    judge.reset();
    EXPECT_EQ(judge.expected(), 1);
    EXPECT_EQ(judge.mistakes(), 0);
    // Once done, nothing more is judged as right.
    for (const PenStroke &s : model)
        judge.judge(handWritten(s));
    EXPECT_TRUE(judge.done());
    EXPECT_EQ(judge.judge(handWritten(model[0])).kind, VerdictKind::Miss);
    EXPECT_EQ(judge.mistakes(), 0);
}

TEST(StrokeJudge, ModelStrokesFollowTheKindsTheAnimationDraws) {
    StrokeTable table(StrokeFamily::BlockPrint);
    const StrokeRecord records[] = {
        {10, 10, 20, 20, 2, 0},     // before any stroke: no stroke to continue
        {100, 100, 200, 100, 1, 0}, // stroke 1
        {999, 999, 200, 300, 2, 0}, // continues from (200, 100); its own start is ignored
        {5, 5, 6, 6, 3, 0},         // never drawn
        {0, 0, 7, 7, 0, 0},         // a loose segment, not a stroke of its own
        {400, 400, 500, 500, 1, 0}, // stroke 2
    };
    int k = 1;
    for (const StrokeRecord &r : records)
        table[k++] = r;
    table[k].x1 = kEndMark;
    const std::vector<PenStroke> expected = {{{100, 100}, {200, 100}, {200, 300}},
                                             {{400, 400}, {500, 500}}};
    EXPECT_EQ(modelStrokes(table), expected);
}

TEST(WrittenStrokes, ReaderTakesGoodLinesAndNamesTheFaultOfBadOnes) {
    struct LineCase {
        std::string line;
        bool ok;
        std::size_t points;
        const char *error; // part of the message
    };
    const std::string million = [] {
        std::string text;
        for (int i = 0; i < 1'000'000; ++i)
            text += "1 2 ";
        return text;
    }();
    const LineCase cases[] = {
        {"100 200 300 400", true, 2, ""},
        {"\t+1e3  2.5e3 -7 8.25\r", true, 2, ""},
        {"   ", true, 0, ""},
        {"100 200", false, 0, "at least two points"},
        {"100 200 300", false, 0, "odd number"},
        {"100 200 x 400", false, 0, "\"x\" is not a number"},
        {"100 200 300 400,", false, 0, "not a number"},
        {"nan 1 2 3", false, 0, "not a finite number"},
        {"1 2 inf 3", false, 0, "not a finite number"},
        {"1 2 3 1e300", false, 0, "not a finite number"},
        {million, false, 0, "line too long"},
        {million.substr(0, 4 * 20001), false, 0, "more than 20000 points"},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.line.substr(0, 40));
        const WrittenLineResult result = parseWrittenLine(c.line);
        EXPECT_EQ(result.ok, c.ok);
        if (c.ok)
            EXPECT_EQ(result.stroke.size(), c.points);
        else
            EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    }

    const WrittenReadResult read = readWrittenStrokes("1 2 3 4\n\n5 6 7 8 9 10\n1 2 3\n4 5 6 7\n");
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.errorLine, 4);
    EXPECT_EQ(read.strokes.size(), 2u);
}

TEST(PracticeDrawing, TheChartCanvasLiesCentredAndEnlargedInTheSquare) {
    const AreaZoom zoom = zoomForChart(5775, 6495, 1.5); // Form4's canvas is taller than wide
    EXPECT_DOUBLE_EQ(zoom.areaSide, 9742.5);
    EXPECT_DOUBLE_EQ(zoom.offsetX, 540);
    EXPECT_DOUBLE_EQ(zoom.offsetY, 0);
    const PenPoint p{1234, 4321};
    EXPECT_EQ(zoom.toChart(zoom.toArea(p)), p);

    DrawingList chart;
    chart.erase(CanvasId::Picture1);
    chart.line(CanvasId::Picture1, 0, 3248, 5775, 3248, {255, 0, 0});
    chart.circle(CanvasId::Picture1, 100, 200, 10, {0, 0, 192});
    chart.circle(CanvasId::Picture1, 5875, 7, 10, {0, 0, 0}, 50); // pacing beside the canvas
    chart.labelHide(CanvasId::Picture1);
    chart.labelText(CanvasId::Picture1, " 3画");
    chart.sound("DATA/あ.wav");
    const DrawingList area = zoomDrawing(chart, zoom);
    ASSERT_EQ(area.calls().size(), 5u) << "label calls left out";
    const auto &c = area.calls();
    EXPECT_EQ(c[0].kind, CallKind::Erase);
    EXPECT_EQ((std::vector<float>{c[1].a, c[1].b, c[1].c, c[1].d}),
              (std::vector<float>{540, 4872, 9202.5f, 4872}));
    EXPECT_EQ((std::vector<float>{c[2].a, c[2].b, c[2].c}), (std::vector<float>{690, 300, 15}));
    EXPECT_GT(c[3].a - c[3].c, zoom.areaSide) << "pacing stays out of sight";
    EXPECT_EQ(c[3].repeat, 50u);
    EXPECT_EQ(area.drawingCallCount(), chart.drawingCallCount() - 2);
    EXPECT_EQ(area.text(c[4]), "DATA/あ.wav");
}

TEST(PracticeDrawing, OneStrokeOfATableAndItsPenRadii) {
    ChartSession session(screenProfile(ScreenId::Kanji1), FUDEMARU_TEST_DATA);
    ASSERT_TRUE(session.click("山").ok);
    const std::vector<PenStroke> model = modelStrokes(session.table());
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const StrokeTable one = singleStrokeTable(session.table(), k);
        EXPECT_EQ(modelStrokes(one),
                  std::vector<PenStroke>{model[static_cast<std::size_t>(k - 1)]});
    }
    const auto radii = modelStrokeRadii(session.table(), 60);
    ASSERT_EQ(radii.size(), 3u);
    EXPECT_EQ(radii[1], (std::vector<double>{60, 60, 60}));

    // Semi-cursive: each point carries the brush's thickness, a start the entry before's.
    StrokeTable brush(StrokeFamily::SemiCursive);
    brush[1] = {10, 10, 20, 20, 1, 40};
    brush[2] = {0, 0, 30, 30, 2, 70};
    brush[3] = {50, 50, 60, 60, 1, 30};
    brush[4].x1 = kEndMark;
    EXPECT_EQ(modelStrokeRadii(brush, 60),
              (std::vector<std::vector<double>>{{0, 40, 70}, {70, 30}}));
}

TEST(PracticeDrawing, HanamaruSpiralsOutThenRingsTheCharacterWithPetals) {
    const PenPoint centre{300, 300};
    const std::vector<PenPoint> path = hanamaruPath(centre, 200);
    ASSERT_GT(path.size(), 300u);
    const auto from = [&centre](PenPoint p) { return std::hypot(p.x - centre.x, p.y - centre.y); };
    EXPECT_LT(from(path.front()), 1.0);
    double farthest = 0;
    for (const PenPoint &p : path)
        farthest = std::max(farthest, from(p));
    EXPECT_LE(farthest, 200.0 + 1e-9);
    EXPECT_GT(farthest, 190.0);
    // Drawn in one line: no jump between neighbouring points.
    for (std::size_t i = 1; i < path.size(); ++i)
        ASSERT_LT(std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y), 20.0) << i;
}

TEST(PracticeDrawing, HelpStrokeKeepsEveryDabOfTheStrokeInItsColourWithoutTheOpening) {
    ChartSession session(screenProfile(ScreenId::Kanji1), FUDEMARU_TEST_DATA);
    SettingsRecord settings = session.settings();
    settings.crossLinesOn = 1;
    ASSERT_TRUE(session.click("山").ok);
    const AnimatorProfile &animator = *session.profile().animator;
    const Rgb orange{245, 130, 0};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        DrawingList chart;
        AnimatorState state;
        ASSERT_TRUE(
            animate(singleStrokeTable(session.table(), k), settings, animator, state, chart).ok);
        const auto onCanvas = [&animator](const DrawCall &c) {
            return c.kind == CallKind::Circle && double(c.a) - c.c <= animator.width;
        };
        std::uint64_t dabs = 0;
        std::uint64_t leading = 0; // the opening: calls before the first dab
        std::uint64_t dropped = 0; // guides and stroke label
        bool guides = false;
        for (const DrawCall &c : chart.calls()) {
            dabs += onCanvas(c) ? c.repeat : 0;
            guides = guides || c.kind == CallKind::Line;
            if (c.kind != CallKind::Circle && c.kind != CallKind::Erase)
                dropped += c.repeat;
            if (dabs == 0 && c.kind == CallKind::Circle)
                leading += c.repeat;
        }
        ASSERT_TRUE(guides);
        ASSERT_GT(leading, 20000u) << "the chart's opening pause, the blank the child waited for";

        const DrawingList help = helpStrokeDrawing(chart, animator.width, orange);
        std::uint64_t helpDabs = 0;
        for (const DrawCall &c : help.calls()) {
            EXPECT_NE(c.kind, CallKind::Line) << "the square draws its own guides";
            if (onCanvas(c)) {
                helpDabs += c.repeat;
                EXPECT_EQ(c.color, orange);
            }
        }
        EXPECT_EQ(helpDabs, dabs);
        EXPECT_EQ(help.drawingCallCount(), chart.drawingCallCount() - leading - dropped);
        ASSERT_FALSE(help.calls().empty());
        EXPECT_TRUE(onCanvas(help.calls().front()));

        // Slowed to a second when the chart's pace is quicker, kept when it is slower.
        const double pace = paceForAtLeast(help.drawingCallCount(), kSecondsPerDrawingCall, 1.0);
        EXPECT_NEAR(pace * double(help.drawingCallCount()), 1.0, 1e-9);
        EXPECT_EQ(paceForAtLeast(help.drawingCallCount(), 1.0, 1.0), 1.0);
    }
}

TEST(StrokeJudge, FrameSaysWhereAndHowBigTheChildWrites) {
    const std::vector<PenStroke> model = modelOf(ScreenId::Kanji1, "三");
    const struct {
        const char *name;
        double scale;
        PenPoint shift;
    } cases[] = {{"as the model", 1.0, {0, 0}},
                 {"moved right and down", 1.0, {400, 250}},
                 {"smaller, up and left", 0.85, {-200, -150}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StrokeJudge judge(model);
        EXPECT_EQ(judge.frame().scale, 1.0);
        for (int k = 0; k < 2; ++k) {
            PenStroke written;
            for (const PenPoint &p : handWritten(model[static_cast<std::size_t>(k)]))
                written.push_back({c.scale * p.x + c.shift.x, c.scale * p.y + c.shift.y});
            ASSERT_EQ(judge.judge(written).kind, VerdictKind::Right);
        }
        const JudgeFrame frame = judge.frame();
        for (const PenPoint &p : {model[0].front(), model[1].back(), model[2].front()}) {
            const PenPoint at = frame.apply(p);
            EXPECT_NEAR(at.x, c.scale * p.x + c.shift.x, 40);
            EXPECT_NEAR(at.y, c.scale * p.y + c.shift.y, 40);
        }
    }
}

// Strokes traced a little off the pale model are redrawn on it; a character written clearly
// elsewhere or at another size is redrawn where the child wrote it.
TEST(StrokeJudge, TellsAHandWritingAwayFromTheModelFromOneTracingIt) {
    const std::vector<PenStroke> model = modelOf(ScreenId::Kanji1, "三");
    const double size = StrokeJudge(model).size();
    const struct {
        const char *name;
        double scale;
        double shiftX, shiftY; // shares of the character's size
        bool away;
    } cases[] = {{"traced", 1.0, 0, 0, false},
                 {"a little off", 1.0, 0.04, -0.03, false},
                 {"a little small", 0.9, 0.02, 0.02, false},
                 {"moved a third right", 1.0, 0.33, 0, true},
                 {"60 % in the top-left corner", 0.6, -0.15, -0.15, true},
                 {"140 %", 1.4, -0.2, -0.2, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StrokeJudge judge(model);
        EXPECT_FALSE(judge.writesAwayFromModel());
        for (int k = 0; k < 2; ++k) {
            PenStroke written;
            for (const PenPoint &p : model[static_cast<std::size_t>(k)])
                written.push_back(
                    {c.scale * p.x + c.shiftX * size, c.scale * p.y + c.shiftY * size});
            ASSERT_EQ(judge.judge(written).kind, VerdictKind::Right);
        }
        EXPECT_EQ(judge.writesAwayFromModel(), c.away);
    }
}

TEST(PracticeDrawing, CaptionNamesTheCharacterAndItsReading) {
    const struct {
        const char *character;
        const char *reading;
        const char *caption;
    } cases[] = {{"山", "やま、サン", "山　やま、サン"},
                 {"書", "かく、ショ", "書　かく、ショ"},
                 {"あ", "あ", "あ"},
                 {"川", "", "川"}};
    for (const auto &c : cases)
        EXPECT_EQ(practiceCaption(c.character, c.reading), c.caption) << c.character;
}

TEST(PracticePlacement, SideBySideWhenTheyFitElseSmallerThenCovering) {
    // A practice window 300 + 400 * scale wide and 150 + 400 * scale tall (600 by 450 at 0.75).
    const auto frameAt = [](double scale) {
        return FrameSize{static_cast<int>(300 + 400 * scale), static_cast<int>(150 + 400 * scale)};
    };
    const WindowBox screen{0, 0, 1600, 900};
    const struct {
        const char *name;
        WindowBox chart;
        WindowBox room;
        double scale;
        WindowBox movedChart;
        WindowBox practice;
        bool sideBySide;
    } cases[] = {
        {"room on the right",
         {50, 40, 600, 500},
         screen,
         1.5,
         {50, 40, 600, 500},
         {658, 40, 900, 750},
         true},
        {"room on the left only",
         {950, 40, 600, 500},
         screen,
         1.5,
         {950, 40, 600, 500},
         {42, 40, 900, 750},
         true},
        {"the chart in the middle moves left",
         {400, 100, 600, 500},
         screen,
         1.5,
         {92, 100, 600, 500},
         {700, 100, 900, 750},
         true},
        {"low on the screen, raised to fit",
         {50, 300, 600, 500},
         screen,
         1.5,
         {50, 300, 600, 500},
         {658, 150, 900, 750},
         true},
        {"wide chart: the square shrinks until both fit",
         {0, 0, 800, 500},
         screen,
         1.2,
         {0, 0, 800, 500},
         {808, 0, 780, 630},
         true},
        {"short screen: shrinks to the height",
         {0, 0, 500, 400},
         {0, 0, 1600, 640},
         1.2,
         {0, 0, 500, 400},
         {508, 0, 780, 630},
         true},
        {"too wide for both: smallest, edges, covering least",
         {200, 50, 1100, 500},
         screen,
         1.0,
         {0, 50, 1100, 500},
         {900, 50, 700, 550},
         false},
        {"the same, more room left of the chart",
         {450, 50, 1100, 500},
         screen,
         1.0,
         {500, 50, 1100, 500},
         {0, 50, 700, 550},
         false},
        {"a panel at the top and left",
         {100, 10, 600, 500},
         {60, 30, 1540, 870},
         1.5,
         {92, 10, 600, 500},
         {700, 30, 900, 750},
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PracticePlacement placed = placePractice(c.chart, frameAt, c.room);
        EXPECT_NEAR(placed.scale, c.scale, 1e-9);
        EXPECT_EQ(placed.chart, c.movedChart);
        EXPECT_EQ(placed.practice, c.practice);
        EXPECT_EQ(placed.sideBySide, c.sideBySide);
        EXPECT_TRUE(c.room.contains(placed.practice));
        if (placed.sideBySide) {
            EXPECT_EQ(placed.chart.overlap(placed.practice), 0);
        }
    }
}

namespace {

// Strokes as another hand writes the whole character: scaled by `scale` about the model box's
// top-left corner, then moved to (left, top).
std::vector<PenStroke> placedAt(const std::vector<PenStroke> &model, double scale, double left,
                                double top) {
    double minX = 1e18, minY = 1e18;
    for (const PenStroke &s : model)
        for (const PenPoint &p : s)
            minX = std::min(minX, p.x), minY = std::min(minY, p.y);
    std::vector<PenStroke> out;
    for (const PenStroke &s : model) {
        out.emplace_back();
        for (const PenPoint &p : handWritten(s))
            out.back().push_back({left + (p.x - minX) * scale, top + (p.y - minY) * scale});
    }
    return out;
}

// A slow, shaky hand: every point pushed across the way by ±`amount`, alternately.
PenStroke shaky(PenStroke stroke, double amount) {
    PenStroke dense =
        resampleEvenly(stroke, std::max(8, static_cast<int>(polylineLength(stroke) / 15)));
    for (std::size_t i = 0; i < dense.size(); ++i) {
        const double sign = i % 2 ? 1 : -1;
        dense[i].x += sign * amount * (i % 3 == 0 ? 0.5 : 1);
        dense[i].y -= sign * amount;
    }
    return dense;
}

// The pen flicked off the end: `length` twips turned by `turn` radians from the way it went.
PenStroke flicked(PenStroke stroke, double length, double turn) {
    const PenPoint end = stroke.back();
    const PenPoint before = pointAtLength(stroke, polylineLength(stroke) - 200);
    const double heading = std::atan2(end.y - before.y, end.x - before.x) + turn;
    for (int i = 1; i <= 3; ++i)
        stroke.push_back({end.x + std::cos(heading) * length * i / 3,
                          end.y + std::sin(heading) * length * i / 3});
    return stroke;
}

std::vector<std::string> verdictsOf(StrokeJudge &judge, const std::vector<PenStroke> &strokes) {
    std::vector<std::string> out;
    for (const PenStroke &s : strokes)
        out.push_back(verdictLine(judge.judge(s)));
    return out;
}

std::vector<std::string> allRight(std::size_t count) {
    std::vector<std::string> out;
    for (std::size_t k = 1; k <= count; ++k)
        out.push_back("ok " + std::to_string(k));
    return out;
}

} // namespace

TEST(StrokeJudge, AChildsHandAtAnySizeAndPlaceIsAccepted) {
    struct HandCase {
        const char *name;
        ScreenId screen;
        const char *character;
        std::vector<PenStroke> (*write)(const std::vector<PenStroke> &);
    };
    const HandCase cases[] = {
        {"成 at 60 % in the top-left corner", ScreenId::Kanji36, "成",
         [](const std::vector<PenStroke> &m) { return placedAt(m, 0.6, 150, 150); }},
        {"三 at half size in the bottom-right corner", ScreenId::Kanji1, "三",
         [](const std::vector<PenStroke> &m) { return placedAt(m, 0.5, 3500, 3500); }},
        {"山 at 140 %, from the top-left corner", ScreenId::Kanji1, "山",
         [](const std::vector<PenStroke> &m) { return placedAt(m, 1.4, 100, 100); }},
        {"川 shifted a fifth right and a fifth down", ScreenId::Kanji1, "川",
         [](const std::vector<PenStroke> &m) { return placedAt(m, 1.0, 1900, 1800); }},
        {"空 with its dot tapped", ScreenId::Kanji1, "空",
         [](const std::vector<PenStroke> &m) {
             std::vector<PenStroke> out = placedAt(m, 1.0, 1000, 900);
             const PenPoint c = out[0][out[0].size() / 2];
             out[0] = {c, {c.x + 8, c.y + 5}};
             return out;
         }},
        {"山 written slowly with a shaky hand", ScreenId::Kanji1, "山",
         [](const std::vector<PenStroke> &m) {
             std::vector<PenStroke> out;
             for (const PenStroke &s : m)
                 out.push_back(shaky(handWritten(s), 0.0075 * 3500));
             return out;
         }},
        {"川 with a flick off every stroke's end", ScreenId::Kanji1, "川",
         [](const std::vector<PenStroke> &m) {
             std::vector<PenStroke> out;
             for (const PenStroke &s : m)
                 out.push_back(flicked(handWritten(s), 0.08 * 3500, 2.0));
             return out;
         }},
    };
    for (const HandCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PenStroke> model = modelOf(c.screen, c.character);
        ASSERT_FALSE(model.empty());
        StrokeJudge judge(model);
        const AnimatorProfile &canvas = *screenProfile(c.screen).animator;
        judge.setArea({0, 0}, {double(canvas.width), double(canvas.height)});
        EXPECT_EQ(verdictsOf(judge, c.write(model)), allRight(model.size()));
        EXPECT_TRUE(judge.done());
    }
}

TEST(StrokeJudge, KanaThatDifferByALoopOrACrossingAreToldApart) {
    const std::pair<const char *, const char *> pairs[] = {
        {"ろ", "る"}, {"る", "ろ"}, {"め", "ぬ"}, {"ぬ", "め"}, {"れ", "ね"},
        {"ね", "れ"}, {"れ", "わ"}, {"わ", "れ"}, {"ね", "わ"}, {"わ", "ね"},
    };
    for (const auto &[written, expected] : pairs) {
        SCOPED_TRACE(std::string(written) + " written for " + expected);
        StrokeJudge judge(modelOf(ScreenId::Hiragana, expected));
        for (const PenStroke &s : modelOf(ScreenId::Hiragana, written))
            judge.judge(handWritten(s));
        EXPECT_FALSE(judge.done());
        EXPECT_GT(judge.mistakes(), 0);

        // Its own strokes are right.
        const std::vector<PenStroke> own = modelOf(ScreenId::Hiragana, expected);
        StrokeJudge kind(own);
        std::vector<PenStroke> written_;
        for (const PenStroke &s : own)
            written_.push_back(handWritten(s));
        EXPECT_EQ(verdictsOf(kind, written_), allRight(own.size()));
    }
}

TEST(StrokeJudge, AStrokeAfterARefusalIsNeverAWrongOrder) {
    const std::vector<PenStroke> model = modelOf(ScreenId::Hiragana, "あ");
    ASSERT_EQ(model.size(), 3u);
    // Stroke 2 written a third of the character too far right: refused; the child takes it as
    // written and goes on to stroke 3.
    StrokeJudge judge(model);
    EXPECT_EQ(verdictsOf(judge, {handWritten(model[0]), handWritten(model[1], 1400, 0),
                                 handWritten(model[2])}),
              (std::vector<std::string>{"ok 1", "miss 2", "miss 2"}));
    EXPECT_EQ(verdictsOf(judge, {handWritten(model[1]), handWritten(model[2])}),
              (std::vector<std::string>{"ok 2", "ok 3"}));
    // Without a refusal before it, stroke 3 after stroke 1 is a wrong order.
    StrokeJudge fresh(model);
    EXPECT_EQ(verdictsOf(fresh, {handWritten(model[0]), handWritten(model[2])}),
              (std::vector<std::string>{"ok 1", "order 2 3"}));
}

TEST(StrokeJudge, TheFirstTwoStrokesSwappedAreToldOnceTheSecondIsDown) {
    // At half size in a corner, written stroke 2 first, the first stroke may be either of two
    // strokes of one form; the second shows the order. Told, stroke 1 is taken back.
    struct SwapCase {
        const char *name;
        const char *character;
        double towards;     // stroke 1 moved this share of the way to stroke 2's place
        bool refusedBefore; // a scribble refused before anything else
        std::vector<std::string> verdicts;
    };
    const std::vector<std::string> told = {"ok 1", "order 1 2"};
    const SwapCase cases[] = {
        {"三 at half size in the top-left corner", "三", 0, false, told},
        {"川 at half size in the top-left corner", "川", 0, false, told},
        // The pair swapped lies at 65 % of the distance of the pair in order: clearly swapped.
        {"三, stroke 1 written 80 % of the way down to stroke 2", "三", 0.8, false, told},
        // At 80 %: not clearly, the stroke is only refused.
        {"三, stroke 1 written 90 % of the way down to stroke 2",
         "三",
         0.9,
         false,
         {"ok 1", "miss 2"}},
        // After a refusal, never "order".
        {"三 after a scribble", "三", 0, true, {"miss 1", "ok 1", "miss 2"}},
    };
    const AnimatorProfile &canvas = *screenProfile(ScreenId::Kanji1).animator;
    for (const SwapCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PenStroke> model = modelOf(ScreenId::Kanji1, c.character);
        ASSERT_EQ(model.size(), 3u);
        const std::vector<PenStroke> small = placedAt(model, 0.5, 150, 150);
        PenStroke first = small[0];
        const PenPoint from = first.front(), to = small[1].front();
        for (PenPoint &p : first)
            p = {p.x + c.towards * (to.x - from.x), p.y + c.towards * (to.y - from.y)};
        std::vector<PenStroke> written{small[1], first};
        if (c.refusedBefore)
            written.insert(written.begin(), PenStroke{{4000, 500}, {4300, 900}, {3900, 1300}});

        StrokeJudge judge(model);
        judge.setArea({0, 0}, {double(canvas.width), double(canvas.height)});
        EXPECT_EQ(verdictsOf(judge, written), c.verdicts);
        if (c.verdicts == told) {
            EXPECT_EQ(judge.expected(), 1);
            EXPECT_EQ(judge.mistakes(), 1);
            // Started again in order, at the same place: every stroke right.
            EXPECT_EQ(verdictsOf(judge, small), allRight(3));
        }
    }
    // The right order at the same size and place is taken.
    for (const char *character : {"三", "川"}) {
        SCOPED_TRACE(character);
        const std::vector<PenStroke> model = modelOf(ScreenId::Kanji1, character);
        StrokeJudge judge(model);
        judge.setArea({0, 0}, {double(canvas.width), double(canvas.height)});
        EXPECT_EQ(verdictsOf(judge, placedAt(model, 0.5, 150, 150)), allRight(3));
    }
}

TEST(StrokeJudge, ASmallCharacterInOrderIsTakenWhereverItsFirstStrokeLies) {
    // Written at half size, 三's or 川's first stroke may lie just where the model has its
    // second. Only a stroke as big as the model's own there says the child wrote that one first.
    const AnimatorProfile &canvas = *screenProfile(ScreenId::Kanji1).animator;
    for (const char *character : {"三", "川"}) {
        const std::vector<PenStroke> model = modelOf(ScreenId::Kanji1, character);
        double width = 0, height = 0;
        for (const PenStroke &placed : placedAt(model, 0.5, 0, 0))
            for (const PenPoint &p : placed)
                width = std::max(width, p.x), height = std::max(height, p.y);
        for (double left = 150; left + width <= canvas.width - 150; left += 350)
            for (double top = 150; top + height <= canvas.height - 150; top += 350) {
                SCOPED_TRACE(std::string(character) + " at " + std::to_string(int(left)) + ", " +
                             std::to_string(int(top)));
                const std::vector<PenStroke> small = placedAt(model, 0.5, left, top);
                StrokeJudge judge(model);
                judge.setArea({0, 0}, {double(canvas.width), double(canvas.height)});
                EXPECT_EQ(verdictsOf(judge, small), allRight(3));
            }
        // Traced over the model, stroke 2 first is the wrong order at once.
        SCOPED_TRACE(std::string(character) + " traced, stroke 2 first");
        StrokeJudge judge(model);
        judge.setArea({0, 0}, {double(canvas.width), double(canvas.height)});
        EXPECT_EQ(judge.judge(handWritten(model[1])).kind, VerdictKind::Order);
    }
}

TEST(StrokeJudge, EachToleranceHoldsAtItsEdge) {
    // 十 of 3500 twips on a 5775-twip canvas: one horizontal, one vertical.
    const std::vector<PenStroke> cross = {{{1000, 2700}, {4500, 2700}},
                                          {{2750, 1000}, {2750, 4500}}};
    // The horizontal waving once up and once down by `amplitude` twips: no turn in all, no
    // loop, the ends in place; only its form is off.
    const auto waved = [](double amplitude) {
        PenStroke s;
        for (int i = 0; i <= 40; ++i) {
            const double t = i / 40.0;
            s.push_back({1000 + 3500 * t, 2700 - amplitude * std::sin(2 * M_PI * t)});
        }
        return s;
    };
    struct EdgeCase {
        const char *name;
        std::vector<PenStroke> written;
        std::vector<std::string> verdicts;
    };
    const EdgeCase cases[] = {
        // Shape: another writer's wavy horizontal is still the horizontal; a wave of a third of
        // its length is not.
        {"waved by a sixth", {waved(580)}, {"ok 1"}},
        {"waved by a third", {waved(1170)}, {"miss 1"}},
        // The hand's scale: at half the model's size in a corner, yes; at a fifth, too small;
        // at four times, too big.
        {"whole at half size in the top-left corner",
         {{{300, 1150}, {2050, 1150}}, {{1175, 300}, {1175, 2050}}},
         {"ok 1", "ok 2"}},
        {"whole at a fifth", {{{500, 500}, {1200, 500}}}, {"miss 1"}},
        {"whole at four times", {{{-1500, 2700}, {12500, 2700}}}, {"miss 1"}},
    };
    for (const EdgeCase &c : cases) {
        SCOPED_TRACE(c.name);
        StrokeJudge judge(cross);
        judge.setArea({0, 0}, {5775, 5775});
        std::vector<PenStroke> written;
        for (const PenStroke &s : c.written)
            written.push_back(handWritten(s));
        EXPECT_EQ(verdictsOf(judge, written), c.verdicts);
    }

    // Direction: chunks at 50° to the model's still agree; at right angles they do not.
    StrokeJudge judge(cross);
    EXPECT_LT(judge.match(handWritten({{1625, 1360}, {3875, 4040}}), 0).direction, 1.0);
    EXPECT_GT(judge.match(handWritten({{2750, 950}, {2750, 4450}}), 0).direction, 1.0);
}

TEST(StrokeJudge, ARefusalSaysWhatToChangeWhenItCanTell) {
    const std::vector<PenStroke> model = modelOf(ScreenId::Kanji1, "三");
    struct HintCase {
        const char *name;
        int accepted; // model strokes written right first
        PenStroke written;
        VerdictHint hint;
    };
    const PenPoint start = model[0].front();
    const HintCase cases[] = {
        {"a first stroke far too short", 0, {start, {start.x + 250, start.y}}, VerdictHint::Bigger},
        {"the second stroke well below the third's place", 1, handWritten(model[1], 0, 2600),
         VerdictHint::StartHere},
        {"a vertical for a horizontal", 1, {{2768, 800}, {2768, 4700}}, VerdictHint::None},
    };
    for (const HintCase &c : cases) {
        SCOPED_TRACE(c.name);
        StrokeJudge judge(model);
        for (int k = 0; k < c.accepted; ++k)
            ASSERT_EQ(judge.judge(handWritten(model[k])).kind, VerdictKind::Right);
        const Verdict v = judge.judge(handWritten(c.written));
        EXPECT_EQ(v.kind, VerdictKind::Miss);
        EXPECT_EQ(v.hint, c.hint);
    }
}

namespace {

// The strokes of `from` laid over `to`'s strokes point for point, a share `t` of the way: 0 is
// `from`, 1 is `to`. Both have as many strokes.
std::vector<PenStroke> blended(const std::vector<PenStroke> &from, const std::vector<PenStroke> &to,
                               double t) {
    std::vector<PenStroke> out;
    for (std::size_t k = 0; k < from.size(); ++k) {
        const PenStroke a = resampleEvenly(from[k], 60), b = resampleEvenly(to[k], 60);
        out.emplace_back();
        for (std::size_t i = 0; i < a.size(); ++i)
            out.back().push_back({a[i].x + t * (b[i].x - a[i].x), a[i].y + t * (b[i].y - a[i].y)});
    }
    return out;
}


} // namespace

TEST(StrokeJudge, AnotherCharacterOfTheChartWrittenWholeIsRefused) {
    // し for く and つ for て pass stroke by stroke (the form is judged loosely), so the judge
    // that knows the chart's other characters compares the whole: written halfway between the
    // two (a third of the way for て and つ) it is still the expected one; three quarters of the
    // way it is the other.
    struct OtherCase {
        const char *expected;
        const char *other;
        double towardsOther;
        bool accepted;
    };
    const OtherCase cases[] = {
        {"く", "し", 0.0, true},  {"く", "し", 0.5, true},  {"く", "し", 0.75, false},
        {"く", "し", 1.0, false}, {"て", "つ", 0.35, true}, {"て", "つ", 1.0, false},
        {"つ", "て", 1.0, false}, {"し", "く", 0.45, true}, {"し", "く", 1.0, false},
    };
    std::vector<std::vector<PenStroke>> chart;
    for (const char *c : {"く", "し", "て", "つ", "ろ", "る"})
        chart.push_back(modelOf(ScreenId::Hiragana, c));
    for (const OtherCase &c : cases) {
        SCOPED_TRACE(std::string(c.expected) + ", written " + std::to_string(c.towardsOther) +
                     " of the way to " + c.other);
        const std::vector<PenStroke> model = modelOf(ScreenId::Hiragana, c.expected);
        std::vector<PenStroke> written;
        for (const PenStroke &s :
             blended(model, modelOf(ScreenId::Hiragana, c.other), c.towardsOther))
            written.push_back(handWritten(s));
        // Without the chart's other characters each stroke fits.
        StrokeJudge alone(model);
        EXPECT_EQ(verdictsOf(alone, written), allRight(model.size()));
        StrokeJudge judge(model);
        judge.setRivals(chart);
        std::vector<std::string> expected = allRight(model.size());
        if (!c.accepted)
            expected.back() = "miss " + std::to_string(model.size());
        EXPECT_EQ(verdictsOf(judge, written), expected);
    }
}

TEST(StrokeJudge, ASemiCursiveKanaMayBeWrittenAsTheBlockPrintChartHasIt) {
    const std::vector<PenStroke> semiRu = modelOf(ScreenId::GyoshoHiragana, "る");
    const std::vector<PenStroke> blockRu = modelOf(ScreenId::Hiragana, "る");
    ASSERT_EQ(semiRu.size(), blockRu.size());
    const AnimatorProfile &canvas = *screenProfile(ScreenId::GyoshoHiragana).animator;
    const auto judgeOfRu = [&](bool withBlockPrint) {
        StrokeJudge judge(semiRu);
        judge.setArea({0, 0}, {double(canvas.width), double(canvas.height)});
        judge.setRivals({modelOf(ScreenId::GyoshoHiragana, "ろ")});
        if (withBlockPrint)
            judge.setOtherForm(blockRu);
        return judge;
    };
    const auto written = [&](const char *blockPrint) {
        std::vector<PenStroke> out;
        for (const PenStroke &s : laidOnto(modelOf(ScreenId::Hiragana, blockPrint), semiRu))
            out.push_back(handWritten(s));
        return out;
    };
    struct FormCase {
        const char *name;
        bool withBlockPrint;
        std::vector<PenStroke> strokes;
        std::vector<std::string> verdicts;
    };
    const FormCase cases[] = {
        {"block-print る, judged against the brush alone", false, written("る"), {"miss 1"}},
        {"block-print る", true, written("る"), {"ok 1"}},
        {"block-print ろ", true, written("ろ"), {"miss 1"}},
        {"the brush's る", true, {handWritten(semiRu[0])}, {"ok 1"}},
        {"the brush's る from its end",
         true,
         {handWritten(PenStroke(semiRu[0].rbegin(), semiRu[0].rend()))},
         {"reversed 1"}},
    };
    for (const FormCase &c : cases) {
        SCOPED_TRACE(c.name);
        StrokeJudge judge = judgeOfRu(c.withBlockPrint);
        EXPECT_EQ(verdictsOf(judge, c.strokes), c.verdicts);
    }
}

TEST(StrokeJudge, AStrokeThatFitsBothWaysIsReversedWhenItFitsClearlyBetterFromItsEnd) {
    // Semi-cursive strokes that curl round so far that, written from the end, they still fit
    // the model forward: they fit it clearly better backwards.
    struct BothWaysCase {
        const char *character;
        std::size_t stroke; // 0-based
    };
    const BothWaysCase cases[] = {{"す", 1}, {"ゆ", 0}};
    for (const BothWaysCase &c : cases) {
        SCOPED_TRACE(std::string(c.character) + " stroke " + std::to_string(c.stroke + 1));
        const std::vector<PenStroke> model = modelOf(ScreenId::GyoshoHiragana, c.character);
        ASSERT_GT(model.size(), c.stroke);
        StrokeJudge judge(model);
        std::vector<PenStroke> written;
        for (std::size_t k = 0; k < c.stroke; ++k)
            written.push_back(handWritten(model[k]));
        const PenStroke &s = model[c.stroke];
        written.push_back(handWritten(PenStroke(s.rbegin(), s.rend())));
        written.push_back(handWritten(s));
        std::vector<std::string> expected = allRight(c.stroke);
        expected.push_back("reversed " + std::to_string(c.stroke + 1));
        expected.push_back("ok " + std::to_string(c.stroke + 1));
        EXPECT_EQ(verdictsOf(judge, written), expected);
    }
}

namespace {

// Strokes written by other hands, refused by the judge before it gave a stroke's start and the
// place of a stroke the benefit of the doubt: the strokes before the one judged, then that one
// (16 points each, the one judged 48; canvas twips). IPA Gothic (traced into centre lines) writes
// the vertical of 夏's box with a serif where the pen lands and a foot running into the bottom
// line, and 姉's fourth stroke where the frame learnt from 女 alone does not put it; Seto, a handwritten
// face, writes 火's second dot and 米's second stroke further out than one first stroke's length
// tells; and the ⻌ dot of 近 and the ノ of 少 where the strokes next to them, drawn at its own
// proportions, put them rather than the frame fitted to the first strokes.
struct OtherHand {
    const char *name;
    ScreenId screen;
    const char *character;
    std::vector<PenStroke> strokes;
};

const std::vector<OtherHand> &otherHands() {
    static const std::vector<OtherHand> hands = {
        {"IPA Gothic's 夏, stroke 3", ScreenId::Kanji2, "夏",
         {{{681, 750}, {942, 694}, {1223, 694}, {1505, 694}, {1787, 694}, {2068, 694}, {2350, 694}, {2618, 745}, {2885, 694}, {3166, 694}, {3448, 694}, {3730, 694}, {4011, 694}, {4293, 694}, {4575, 694}, {4835, 750}},
          {{2649, 871}, {2642, 905}, {2636, 939}, {2626, 972}, {2617, 1005}, {2606, 1038}, {2598, 1071}, {2592, 1105}, {2586, 1139}, {2582, 1174}, {2583, 1208}, {2568, 1239}, {2540, 1258}, {2509, 1274}, {2476, 1286}, {2442, 1293}},
          {{1504, 1306}, {1454, 1318}, {1405, 1331}, {1378, 1372}, {1371, 1423}, {1371, 1476}, {1371, 1528}, {1371, 1581}, {1371, 1633}, {1371, 1686}, {1371, 1738}, {1383, 1788}, {1392, 1838}, {1383, 1889}, {1371, 1939}, {1371, 1991}, {1371, 2043}, {1371, 2096}, {1371, 2148}, {1371, 2201}, {1371, 2253}, {1375, 2305}, {1388, 2354}, {1394, 2405}, {1382, 2455}, {1371, 2505}, {1371, 2557}, {1371, 2610}, {1371, 2662}, {1371, 2715}, {1371, 2767}, {1371, 2820}, {1376, 2871}, {1403, 2912}, {1452, 2930}, {1500, 2948}, {1552, 2948}, {1605, 2948}, {1657, 2948}, {1710, 2948}, {1762, 2948}, {1814, 2948}, {1867, 2948}, {1919, 2948}, {1972, 2948}, {2024, 2949}, {2076, 2957}, {2127, 2968}}}},
        {"IPA Gothic's 姉, stroke 4", ScreenId::Kanji2, "姉",
         {{{1265, 414}, {1159, 753}, {1099, 1123}, {1053, 1490}, {972, 1840}, {902, 2208}, {820, 2574}, {734, 2939}, {678, 3305}, {542, 3622}, {694, 3330}, {1020, 3495}, {1332, 3698}, {1583, 3931}, {1873, 4161}, {2046, 4470}},
 {{1927, 1648}, {1910, 1901}, {1883, 2154}, {1847, 2408}, {1807, 2660}, {1754, 2911}, {1693, 3159}, {1616, 3403}, {1524, 3642}, {1452, 3873}, {1313, 4085}, {1178, 4303}, {1028, 4510}, {863, 4706}, {685, 4890}, {616, 5123}},
 {{469, 1512}, {563, 1512}, {657, 1512}, {751, 1512}, {845, 1512}, {936, 1524}, {1025, 1514}, {1114, 1490}, {1204, 1507}, {1297, 1512}, {1391, 1512}, {1485, 1512}, {1579, 1512}, {1673, 1512}, {1767, 1513}, {1859, 1533}},
 {{3708, 412}, {3708, 529}, {3708, 647}, {3708, 764}, {3708, 882}, {3708, 999}, {3708, 1117}, {3708, 1234}, {3709, 1351}, {3707, 1468}, {3708, 1585}, {3708, 1702}, {3708, 1820}, {3708, 1937}, {3708, 2055}, {3708, 2172}}}},
        {"Seto's 火, stroke 2", ScreenId::Kanji1, "火",
         {{{733, 1185}, {774, 1245}, {802, 1313}, {829, 1381}, {854, 1450}, {878, 1519}, {904, 1587}, {930, 1656}, {955, 1725}, {983, 1793}, {1013, 1860}, {1043, 1927}, {1075, 1993}, {1109, 2058}, {1144, 2123}, {1173, 2190}},
 {{4417, 1170}, {4423, 1235}, {4402, 1298}, {4383, 1362}, {4368, 1427}, {4350, 1492}, {4333, 1556}, {4316, 1621}, {4300, 1685}, {4279, 1748}, {4259, 1812}, {4233, 1874}, {4206, 1935}, {4177, 1995}, {4143, 2052}, {4105, 2106}}}},
        {"Seto's 米, stroke 2", ScreenId::Kanji2, "米",
         {{{1421, 929}, {1438, 971}, {1455, 1013}, {1471, 1055}, {1486, 1098}, {1505, 1139}, {1523, 1181}, {1541, 1223}, {1561, 1264}, {1582, 1304}, {1603, 1344}, {1625, 1384}, {1648, 1424}, {1675, 1460}, {1698, 1499}, {1721, 1537}},
 {{4209, 974}, {4188, 1014}, {4166, 1054}, {4147, 1095}, {4125, 1134}, {4103, 1174}, {4084, 1215}, {4062, 1255}, {4040, 1294}, {4018, 1334}, {3996, 1374}, {3974, 1413}, {3950, 1451}, {3927, 1490}, {3904, 1529}, {3882, 1569}}}},
        {"Seto's 近, stroke 5", ScreenId::Kanji2, "近",
         {{{3608, 864}, {3553, 948}, {3497, 1032}, {3440, 1116}, {3380, 1197}, {3316, 1276}, {3250, 1352}, {3181, 1426}, {3109, 1498}, {3040, 1572}, {2970, 1645}, {2903, 1721}, {2870, 1813}, {2887, 1912}, {2914, 2010}, {2948, 2105}},
 {{3366, 1217}, {3232, 1372}, {3091, 1522}, {2948, 1669}, {2872, 1846}, {2921, 2041}, {3007, 2224}, {2987, 2424}, {2994, 2628}, {3009, 2831}, {3006, 3035}, {2994, 3237}, {2973, 3442}, {2948, 3645}, {2909, 3847}, {2848, 4042}},
 {{3081, 2202}, {3191, 2190}, {3301, 2190}, {3412, 2190}, {3522, 2190}, {3633, 2190}, {3743, 2190}, {3853, 2190}, {3961, 2202}, {4064, 2231}, {4170, 2233}, {4273, 2202}, {4384, 2201}, {4493, 2203}, {4604, 2202}, {4712, 2192}},
 {{4112, 2325}, {4112, 2451}, {4112, 2576}, {4112, 2702}, {4112, 2827}, {4112, 2953}, {4112, 3079}, {4112, 3204}, {4124, 3327}, {4123, 3452}, {4124, 3577}, {4124, 3703}, {4124, 3828}, {4124, 3954}, {4127, 4079}, {4136, 4202}},
 {{939, 643}, {922, 647}, {904, 647}, {906, 628}, {923, 618}, {942, 621}, {961, 629}, {980, 638}, {998, 648}, {1016, 658}, {1033, 668}, {1051, 678}, {1069, 689}, {1086, 699}, {1104, 710}, {1122, 720}, {1139, 730}, {1157, 740}, {1175, 751}, {1193, 761}, {1210, 771}, {1228, 782}, {1245, 792}, {1263, 802}, {1281, 813}, {1299, 823}, {1316, 833}, {1334, 843}, {1352, 854}, {1369, 864}, {1387, 875}, {1405, 885}, {1422, 895}, {1440, 905}, {1458, 916}, {1475, 926}, {1493, 936}, {1511, 946}, {1528, 957}, {1546, 967}, {1564, 978}, {1581, 988}, {1599, 998}, {1617, 1008}, {1635, 1019}, {1652, 1029}, {1670, 1038}, {1686, 1052}}}},
        {"Seto's 少, stroke 4", ScreenId::Kanji2, "少",
         {{{2661, 682}, {2650, 872}, {2653, 1064}, {2661, 1257}, {2661, 1450}, {2671, 1642}, {2674, 1834}, {2674, 2028}, {2687, 2219}, {2686, 2412}, {2686, 2605}, {2686, 2798}, {2651, 2985}, {2475, 3007}, {2303, 2928}, {2164, 2798}},
 {{1278, 1510}, {1230, 1583}, {1187, 1660}, {1144, 1738}, {1101, 1815}, {1057, 1892}, {1017, 1971}, {974, 2049}, {930, 2126}, {885, 2202}, {837, 2277}, {788, 2351}, {738, 2424}, {688, 2497}, {630, 2563}, {554, 2607}},
 {{3846, 1439}, {3923, 1505}, {4002, 1569}, {4077, 1638}, {4153, 1706}, {4229, 1775}, {4304, 1843}, {4377, 1914}, {4450, 1985}, {4526, 2054}, {4601, 2123}, {4676, 2191}, {4749, 2263}, {4823, 2333}, {4900, 2399}, {4982, 2460}},
 {{4096, 1655}, {4170, 1723}, {4243, 1792}, {4319, 1859}, {4392, 1927}, {4465, 1997}, {4539, 2065}, {4608, 2138}, {4558, 2223}, {4497, 2303}, {4436, 2383}, {4376, 2464}, {4315, 2544}, {4254, 2624}, {4191, 2702}, {4123, 2776}, {4076, 2864}, {4033, 2955}, {3990, 3046}, {3939, 3133}, {3888, 3220}, {3834, 3305}, {3772, 3384}, {3710, 3463}, {3646, 3541}, {3579, 3616}, {3511, 3691}, {3440, 3762}, {3368, 3833}, {3296, 3903}, {3223, 3972}, {3149, 4041}, {3073, 4106}, {2995, 4170}, {2916, 4233}, {2835, 4293}, {2754, 4353}, {2672, 4410}, {2586, 4464}, {2502, 4519}, {2415, 4571}, {2329, 4623}, {2241, 4671}, {2152, 4719}, {2064, 4766}, {1976, 4816}, {1882, 4851}, {1881, 4829}}}},
    };
    return hands;
}

const OtherHand &otherHand(const char *character) {
    for (const OtherHand &hand : otherHands())
        if (std::string(hand.character) == character)
            return hand;
    throw std::logic_error(character);
}

StrokeJudge judgeOn(ScreenId screen, const char *character) {
    StrokeJudge judge(modelOf(screen, character));
    const AnimatorProfile &canvas = *screenProfile(screen).animator;
    judge.setArea({0, 0}, {double(canvas.width), double(canvas.height)});
    return judge;
}

// `stroke` with `line` (twips, from its start) put before its first point.
PenStroke ledInBy(const PenStroke &stroke, PenPoint line) {
    PenStroke out{{stroke.front().x + line.x, stroke.front().y + line.y}};
    out.insert(out.end(), stroke.begin(), stroke.end());
    return out;
}

PenStroke movedBy(PenStroke stroke, double dx, double dy) {
    for (PenPoint &p : stroke)
        p.x += dx, p.y += dy;
    return stroke;
}

// Another hand's character with its last stroke moved: the strokes before it right, the last one
// given `verdict`.
struct LastStrokeMoved {
    const char *name;
    const char *character;
    PenPoint moved; // the last stroke moved by, twips
    std::string verdict;
};

void expectLastStrokeMoved(const LastStrokeMoved &c) {
    SCOPED_TRACE(c.name);
    const OtherHand &hand = otherHand(c.character);
    StrokeJudge judge = judgeOn(hand.screen, hand.character);
    std::vector<PenStroke> strokes = hand.strokes;
    strokes.back() = movedBy(strokes.back(), c.moved.x, c.moved.y);
    std::vector<std::string> expected = allRight(strokes.size() - 1);
    expected.push_back(c.verdict);
    EXPECT_EQ(verdictsOf(judge, strokes), expected);
}

} // namespace

TEST(StrokeJudge, OtherHandsRightStrokesAreAccepted) {
    for (const OtherHand &hand : otherHands()) {
        SCOPED_TRACE(hand.name);
        StrokeJudge judge = judgeOn(hand.screen, hand.character);
        EXPECT_EQ(verdictsOf(judge, hand.strokes), allRight(hand.strokes.size()));
    }
}

TEST(StrokeJudge, AStrokesStartMayLandWithASerifButNotWithAnotherStroke) {
    // The last stroke of each case after the strokes before it, as IPA Gothic wrote them.
    struct StartCase {
        const char *name;
        const char *character;
        PenPoint leadIn; // put before the stroke's start, twips
        std::string verdict;
    };
    const StartCase cases[] = {
        {"夏's box vertical with its serif", "夏", {0, 0}, "ok 3"},
        // Longer, it is a stroke of its own: the box's top line written into the vertical.
        {"夏's vertical led in by a third of the character", "夏", {1500, 0}, "miss 3"},
        // A sideways hook of 300 twips (about 6 % of the character) is more than a pen landing:
        // taken for a serif, ろ's and る's short top bar written small would be too.
        {"夏's vertical hooked in from the right", "夏", {300, 0}, "miss 3"},
        // Begun higher along its own way, it is only a longer stroke.
        {"夏's vertical begun higher", "夏", {0, -450}, "ok 3"},
    };
    for (const StartCase &c : cases) {
        SCOPED_TRACE(c.name);
        const OtherHand &hand = otherHand(c.character);
        StrokeJudge judge = judgeOn(hand.screen, hand.character);
        std::vector<PenStroke> strokes = hand.strokes;
        strokes.back() = ledInBy(strokes.back(), c.leadIn);
        std::vector<std::string> expected = allRight(strokes.size() - 1);
        expected.push_back(c.verdict);
        EXPECT_EQ(verdictsOf(judge, strokes), expected);
    }
}

TEST(StrokeJudge, AStrokesPlaceIsGivenTheDoubtOfAScaleNotYetKnown) {
    const LastStrokeMoved cases[] = {
        {"火's second dot as Seto writes it", "火", {0, 0}, "ok 2"},
        {"米's second stroke as Seto writes it", "米", {0, 0}, "ok 2"},
        {"姉's fourth stroke as IPA Gothic writes it", "姉", {0, 0}, "ok 4"},
        // The doubt grows with the distance from what was written, not without end: a third of
        // the character further out (the way each already lies off) is too far.
        {"火's second dot a third of the character further right", "火", {1500, 0}, "miss 2"},
        {"米's second stroke a third of the character further down", "米", {0, 1500}, "miss 2"},
        {"姉's fourth stroke a third of the character further left, over 女", "姉", {-1500, 0},
         "miss 4"},
    };
    for (const LastStrokeMoved &c : cases)
        expectLastStrokeMoved(c);
}

TEST(StrokeJudge, KanaThatDifferByALoopAreToldApartWrittenSmall) {
    // Written small, ろ's and る's top bar is as short as a flick at the model's size: the judge
    // must not take it for a serif or a flick to leave out.
    const std::pair<const char *, const char *> pairs[] = {
        {"ろ", "る"}, {"る", "ろ"}, {"れ", "わ"}, {"わ", "れ"}, {"ね", "わ"}, {"わ", "ね"},
    };
    const AnimatorProfile &canvas = *screenProfile(ScreenId::Hiragana).animator;
    for (const double scale : {0.5, 0.7}) {
        for (const auto &[written, expected] : pairs) {
            SCOPED_TRACE(std::string(written) + " written for " + expected + " at " +
                         std::to_string(scale));
            const std::vector<PenStroke> model = modelOf(ScreenId::Hiragana, expected);
            StrokeJudge judge(model);
            judge.setArea({0, 0}, {double(canvas.width), double(canvas.height)});
            judge.setRivals({modelOf(ScreenId::Hiragana, written)});
            for (const PenStroke &s :
                 placedAt(modelOf(ScreenId::Hiragana, written), scale, 800, 900))
                judge.judge(s);
            EXPECT_FALSE(judge.done());

            // Its own strokes as small are right.
            StrokeJudge own(model);
            own.setArea({0, 0}, {double(canvas.width), double(canvas.height)});
            own.setRivals({modelOf(ScreenId::Hiragana, written)});
            EXPECT_EQ(verdictsOf(own, placedAt(model, scale, 800, 900)), allRight(model.size()));
        }
    }
}

TEST(StrokeJudge, AStrokeIsAlsoPlacedByTheWrittenStrokesNextToIt) {
    // Seto draws 斤 of 近 and 小 of 少 at its own proportions: the frame fitted to them puts the
    // dot and the ノ a little off, the strokes next to them put them right. Moved across the
    // stroke they lie beside, or replaced by another character's stroke, they are refused.
    const LastStrokeMoved cases[] = {
        {"近's dot as Seto writes it", "近", {0, 0}, "ok 5"},
        {"少's ノ as Seto writes it", "少", {0, 0}, "ok 4"},
        // The nearest moves refused, in steps of 200 twips (about 4 % of the character).
        {"近's dot a quarter of the character further right, over 斤's ノ", "近", {1200, 0},
         "miss 5"},
        {"近's dot over a quarter of the character further down, into ⻌'s turn", "近", {0, 1400},
         "miss 5"},
        {"近's dot a little further left, off the character", "近", {-200, 0}, "miss 5"},
        {"少's ノ across the vertical, on its far left", "少", {-2000, 0}, "miss 4"},
        {"少's ノ a sixth of the character lower", "少", {0, 800}, "miss 4"},
        {"少's ノ a little further right, over the right dot", "少", {200, 0}, "miss 4"},
    };
    for (const LastStrokeMoved &c : cases)
        expectLastStrokeMoved(c);

    // Another character's stroke where 少's ノ goes: 一 across the same place.
    const OtherHand &hand = otherHand("少");
    StrokeJudge judge = judgeOn(hand.screen, hand.character);
    std::vector<PenStroke> strokes = hand.strokes;
    strokes.back() = {{3000, 2600}, {3500, 2600}, {4000, 2600}, {4500, 2600}, {5000, 2600}};
    std::vector<std::string> expected = allRight(strokes.size() - 1);
    expected.push_back("miss 4");
    EXPECT_EQ(verdictsOf(judge, strokes), expected);
}
