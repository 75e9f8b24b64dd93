// SPDX-License-Identifier: MIT
// The practice window driven by synthetic mouse, touch and tablet events: the way in from every
// chart, strokes judged and redrawn, the help after one, two and three mistakes, the 花丸 and the
// praise, つぎの字, and closing in the middle of a stroke and of the 花丸.
#include "app/navigator.h"
#include "practice/practice_window.h"
#include "practice/praise.h"
#include "practice/writing_area.h"
#include "screens/chart_layout.h"
#include "screens/chart_session.h"
#include "screens/chart_screen.h"
#include "screens/screen_profile.h"
#include "sheets/sheet_print.h"
#include "strokes/stroke_file.h"

#include "stroke_fixtures.h"
#include "ui_test_support.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabletEvent>
#include <QTest>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>

using namespace fudemaru;
using namespace fudemaru::ui;
using fudemaru::test::waitFor;

namespace {

// The chart's practice window, while it is open.
PracticeWindow *practiceWindowOf(const QWidget *chart) {
    // Only a practice window parented directly to the chart counts. The result is null when none
    // is open, and the tests use that both to check that the window did not open and to check that
    // it has gone.
    return chart->findChild<PracticeWindow *>(QString(), Qt::FindDirectChildrenOnly);
}

// speed, sound, cross lines, stroke count, thickness, red, green, blue
const std::vector<int> kQuietSettings{0, 0, 1, 1, 60, 0, 0, 192};

// The three input paths the writing area must accept. Every stroke helper takes one, so a test can
// repeat the same strokes with each device.
enum class Device { Mouse, Touch, Tablet };

// Points every 60 twips along a model stroke, in the area's logical pixels.
std::vector<QPointF> alongStroke(const WritingArea *area, const PenStroke &stroke) {
    std::vector<QPointF> points;
    // The count is the stroke's length divided by 60, with a floor of 2. A 600-twip stroke gives
    // 10 points, about 67 twips apart once resampled end to end. Any stroke shorter than 120 twips
    // still gives 2 points, so it becomes a press and a release with no move between them.
    const int count = std::max(2, static_cast<int>(polylineLength(stroke) / 60));
    for (const PenPoint &p : resampleEvenly(stroke, count))
        points.push_back(area->toWidget(p));
    return points;
}

// One touch sequence per stroke: it remembers the finger between press, moves and release.
std::unique_ptr<QTest::QTouchEventWidgetSequence> &touchSequence() {
    // The pointer lives in a function-local static so that it survives between separate send
    // calls. A press replaces it with a fresh sequence, and the finished stroke's sequence stays
    // until the next press.
    static std::unique_ptr<QTest::QTouchEventWidgetSequence> sequence;
    return sequence;
}

// The stage of a stroke that one event stands for; send maps it onto the event type of each
// device.
enum class Pen { Down, Moving, Up };

// One pointer event of a stroke, as the device sends it: the pen goes down, moves or lifts.
void send(WritingArea *area, Device device, Pen pen, QPointF at) {
    // One touch device is created on first use and shared by every touch sequence for the rest of
    // the run.
    static QPointingDevice *touch = QTest::createTouchDevice();
    // Press and release name the left button as the one that changed, while a move names none. The
    // held buttons include the left one until the release, when none are held. A release therefore
    // carries button Left with buttons NoButton.
    const Qt::MouseButton button = pen == Pen::Moving ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = pen == Pen::Up ? Qt::NoButton : Qt::LeftButton;
    switch (device) {
    case Device::Mouse: {
        const QEvent::Type type = pen == Pen::Down     ? QEvent::MouseButtonPress
                                  : pen == Pen::Moving ? QEvent::MouseMove
                                                       : QEvent::MouseButtonRelease;
        // The global position comes from mapToGlobal on the same local point, so the two
        // coordinates always agree.
        QMouseEvent event(type, at, area->mapToGlobal(at), button, held, Qt::NoModifier);
        // sendEvent delivers the event synchronously. The area has handled it, and judged the
        // stroke on a release, before send returns, which is why the tests can check the verdict
        // on the very next line.
        QApplication::sendEvent(area, &event);
        break;
    }
    case Device::Touch:
        // Each pen-down starts a new sequence, so a stroke never inherits the finger state of the
        // one before. A Moving or Up event therefore relies on an earlier Down for the touch
        // device.
        if (pen == Pen::Down)
            touchSequence().reset(
                new QTest::QTouchEventWidgetSequence(QTest::touchEvent(area, touch)));
        // Finger id 0 is used throughout, and points are rounded to whole pixels by toPoint. Each
        // step is committed on its own, so it reaches the area as a separate touch event.
        if (pen == Pen::Down)
            touchSequence()->press(0, at.toPoint(), area).commit();
        else if (pen == Pen::Moving)
            touchSequence()->move(0, at.toPoint(), area).commit();
        else
            touchSequence()->release(0, at.toPoint(), area).commit();
        break;
    case Device::Tablet: {
        const QEvent::Type type = pen == Pen::Down     ? QEvent::TabletPress
                                  : pen == Pen::Moving ? QEvent::TabletMove
                                                       : QEvent::TabletRelease;
        // Pressure is 0.6 when the pen goes down, 0.8 while it moves and 0 when it lifts, so the
        // tablet path sees a nonzero pressure for the whole stroke.
        const double pressure = pen == Pen::Up ? 0 : pen == Pen::Down ? 0.6 : 0.8;
        QTabletEvent event(type, QPointingDevice::primaryPointingDevice(), at,
                           area->mapToGlobal(at), pressure, 0, 0, 0, 0, 0, Qt::NoModifier, button,
                           held);
        QApplication::sendEvent(area, &event);
        break;
    }
    }
}

// Thin wrappers that name the three stages of a stroke for readability.
void press(WritingArea *area, Device device, QPointF at) {
    send(area, device, Pen::Down, at);
}
void move(WritingArea *area, Device device, QPointF at) {
    send(area, device, Pen::Moving, at);
}
void release(WritingArea *area, Device device, QPointF at) {
    send(area, device, Pen::Up, at);
}

// The first point is the press, the last point is the release, and every point between is a move.
// The list must not be empty. A single point presses and releases on the same spot, and two points
// give no move at all.
void write(WritingArea *area, Device device, const std::vector<QPointF> &points) {
    press(area, device, points.front());
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        move(area, device, points[i]);
    release(area, device, points.back());
}

// Model stroke `k` (1-based) of the window's character, written with `device`.
void writeStroke(PracticeWindow *window, Device device, int k, bool backwards = false) {
    // k is 1-based and is turned into a 0-based index here. It must lie between 1 and the judge's
    // stroke count, because the vector is indexed without a check.
    std::vector<QPointF> points =
        alongStroke(window->area(), window->judge()->model()[static_cast<std::size_t>(k - 1)]);
    // Reversing keeps the shape but runs it from its end to its start. The judge reports this case
    // as "はんたいから かいたよ".
    if (backwards)
        std::reverse(points.begin(), points.end());
    write(window->area(), device, points);
}

// A scribble in the area's bottom corner that looks like no stroke of 山.
void writeScribble(PracticeWindow *window, Device device) {
    const WritingArea *area = window->area();
    // Both coordinates are scaled by the width, which relies on the area being square. On a
    // 600-pixel area the zigzag runs (30,570) → (90,510) → (30,510) → (90,570), in the bottom-left
    // corner.
    const double w = area->width();
    write(window->area(), device,
          {{w * 0.05, w * 0.95}, {w * 0.15, w * 0.85}, {w * 0.05, w * 0.85}, {w * 0.15, w * 0.95}});
}

// The caption of the button after `character` on the 漢字１ chart, given 三's strokes to write.
std::string nextKanji1(const std::string &character, const std::filesystem::path &workDir) {
    // This is a linear search for the caption. The character must be on the 漢字１ chart, or the loop
    // runs past the end.
    const auto &buttons = chartButtons(ChartId::Kanji1);
    std::size_t at = 0;
    while (buttons[at].caption != character)
        ++at;
    // The index wraps around, so the button after the chart's last one is its first.
    const std::string next = buttons[(at + 1) % buttons.size()].caption;
    // std::filesystem::copy_file with default options fails when the target already exists. It
    // must therefore run once per working directory, which is why the tests that use it call it
    // once before their case loops.
    std::filesystem::copy_file(FUDEMARU_TEST_DATA "/practice/DATA/三.mem",
                               workDir / "DATA" / std::filesystem::u8path(next + ".mem"));
    return next;
}

// Every chart with a practice button: the five of one grid and 漢字３〜６.
constexpr ChartId kEveryChart[] = {ChartId::Hiragana,       ChartId::Kanji1,
                                   ChartId::Kanji2,         ChartId::Kanji36,
                                   ChartId::GyoshoHiragana, ChartId::GyoshoKatakana};

// The picture the child sees at the middle of model stroke `k` (0-based), placed by `frame`.
QColor colourAtStroke(const PracticeWindow *window, int k, JudgeFrame frame = {}) {
    // Here the model stroke, not the child's ink, fixes the spot. The frame lets a test read the
    // place where the judge laid out strokes written away from the model.
    const WritingArea *area = window->area();
    const PenStroke &s = window->judge()->model()[static_cast<std::size_t>(k)];
    // The middle of three evenly resampled points is halfway along the stroke.
    const PenPoint m = frame.apply(resampleEvenly(s, 3)[1]);
    // grab renders the area afresh on every call, so the colour reflects its state now. The
    // const_cast is there only because grab is not a const member.
    return QColor(
        const_cast<WritingArea *>(area)->grab().toImage().pixel(area->toWidget(m).toPoint()));
}

// Each channel may differ by up to 12, which leaves room for antialiasing and blending. For
// example, (200,210,195) counts as near (205,205,205).
bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
           std::abs(a.blue() - b.blue()) <= 12;
}

// The pale grey in which the tests expect untouched model strokes to appear.
const QColor kModelGrey(205, 205, 205);
// The help colour comes from the area's own constant, so the test follows it if it changes.
const QColor kHelp(WritingArea::kHelpColour.red, WritingArea::kHelpColour.green,
                   WritingArea::kHelpColour.blue);

// Drawing lists at the program's own tempo while it lives.
struct RealTempo {
    // The tempo is a static default shared by every player. The destructor puts it back to 0, so
    // the tests that run afterwards are unaffected.
    RealTempo() { DrawingPlayer::setDefaultSecondsPerCall(kSecondsPerDrawingCall); }
    ~RealTempo() { DrawingPlayer::setDefaultSecondsPerCall(0); }
};

class PracticeTest : public testing::Test {
protected:
    // Each test starts with quiet settings (sound off, pen colour 0,0,192, thickness 60) and 川's
    // stroke file in DATA.
    PracticeTest() {
        dir.writeSettings(kQuietSettings);
        namespace fs = std::filesystem;
        fs::copy_file(FUDEMARU_TEST_DATA "/practice/DATA/川.mem", dir.path() / "DATA" / "川.mem");
    }

    // A new chart in place of the one open before (the program would end with its last window).
    ChartScreen *openChart(ChartId chart) {
        // The chart open before is passed in as the one to replace. chart_ is a QPointer, so it
        // turns null if the chart is destroyed elsewhere, for example through its menu button.
        chart_ = static_cast<ChartScreen *>(navigator.openChart(chart, chart_));
        return chart_;
    }
    // Buttons are looked up by object name, not by caption.
    static void click(QWidget *window, const char *name) {
        auto *b = window->findChild<QPushButton *>(QString::fromUtf8(name));
        // An ASSERT in a void helper returns only from the helper. The test is marked failed and
        // the click is skipped, but the calling test carries on.
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    // The chart with `character` drawn and its practice window open.
    PracticeWindow *practise(ChartId chart, const char *character) {
        ChartScreen *screen = openChart(chart);
        click(screen, character);
        click(screen, "CommandPractice");
        // The practice window opens only once the chart has finished drawing. EXPECT is used here
        // because gtest's ASSERT cannot appear in a function that returns a value.
        EXPECT_TRUE(waitFor([screen] { return !screen->pipelineRunning(); }));
        return practiceWindowOf(screen);
    }

    // Declaration order matters. Members are built in this order, so dir exists before navigator
    // is given its path.
    test::WorkDir dir;
    test::MessageRecorder recorder;
    // The navigator opens every chart in this test's own working directory.
    Navigator navigator{dir.path()};
    // The chart most recently opened by openChart; it turns null once that chart is destroyed.
    QPointer<ChartScreen> chart_;
};

} // namespace

// Each chart in turn has its practice button checked for caption, place, font and overlap. A click
// with no character chosen must only post a message.
TEST_F(PracticeTest, EveryChartHasTheButtonInFreeSpaceAndAsksForACharacterFirst) {
    for (const ChartId chart : kAllCharts) {
        const ChartLayout &layout = chartLayout(chart);
        SCOPED_TRACE(layout.objectName);
        ChartScreen *screen = openChart(chart);
        auto *practice = screen->findChild<QPushButton *>(QStringLiteral("CommandPractice"));
        ASSERT_NE(practice, nullptr);
        EXPECT_EQ(practice->text(), QStringLiteral("れんしゅう"));
        EXPECT_EQ(practice->geometry(), twipsRect(practiceButtonPlace(chart)));
        EXPECT_EQ(practice->font().family(), kGothicFont);
        // Free space: no other control of the window lies under it.
        for (QWidget *other : screen->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (other != practice && !other->isWindow()) {
                EXPECT_FALSE(other->geometry().intersects(practice->geometry()))
                    << other->objectName().toStdString();
            }

        // The count is taken before the click so the test can tell that exactly one message was
        // added.
        const std::size_t before = recorder.messages.size();
        practice->click();
        ASSERT_EQ(recorder.messages.size(), before + 1);
        EXPECT_EQ(recorder.messages.back().text, QStringLiteral("さきに もじを えらんでね"));
        EXPECT_EQ(practiceWindowOf(screen), nullptr);
    }
}

// A second press on the same chart reuses the same window, and closing the chart takes the window
// with it.
TEST_F(PracticeTest, OneWindowPerChartBesideItAndClosingWithIt) {
    PracticeWindow *window = practise(ChartId::Kanji1, "山");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("れんしゅう")));
    EXPECT_EQ(window->character(), QStringLiteral("山"));
    ASSERT_NE(window->judge(), nullptr);
    EXPECT_EQ(window->judge()->strokeCount(), 3);
    // The writing area is square, 1 to 1.5 times the chart canvas as the screen allows.
    const WritingArea *area = window->area();
    EXPECT_EQ(area->width(), area->height());
    EXPECT_GE(window->areaScale(), 1.0);
    EXPECT_LE(window->areaScale(), 1.5);
    // The inside of the square, its two borders removed, must be at least the scale times the
    // chart canvas, less 6 pixels for rounding. A 400-pixel canvas at 1.5 needs at least 594.
    EXPECT_GE(area->width() - 2 * CanvasWidget::kBorder,
              window->areaScale() * chart_->canvas()->width() - 6);

    // A second press with another character brings the same window with it.
    click(chart_, "川");
    click(chart_, "CommandPractice");
    ASSERT_TRUE(waitFor([this] { return !chart_->pipelineRunning(); }));
    EXPECT_EQ(practiceWindowOf(chart_), window);
    EXPECT_EQ(window->character(), QStringLiteral("川"));

    // The QPointer turns null when the window is destroyed, which is how the test sees that it
    // closed with the chart.
    const QPointer<PracticeWindow> watch(window);
    click(chart_, "Command3"); // メニュー closes the chart
    EXPECT_TRUE(waitFor([&watch] { return watch.isNull(); }));
}

// The screen is 1600 wide and the practice window 715 by 575. The right side wins when it has room
// for the window and an 8-pixel gap: a chart ending at 700 puts it at 708. The left side is next:
// a chart starting at 900 gives 900 − 8 − 715 = 177. Otherwise the window is pinned to whichever
// screen edge covers less of the chart. It is lowered until it fits, so a top of 700 becomes 1000
// − 575 = 425.
TEST(PlaceBeside, RightOfTheChartElseLeftElseCoveringTheLeastOfIt) {
    const QRect screen(0, 0, 1600, 1000);
    const QSize practice(715, 575);
    const struct {
        const char *name;
        QRect chart;
        QPoint expected;
    } cases[] = {
        {"room on the right", {100, 50, 600, 400}, {708, 50}},
        {"room on the left only", {900, 50, 600, 400}, {177, 50}},
        // A chart 1,083 wide at the left edge: the practice window goes to the screen's right edge
        // and covers 198 pixels of the chart, not 715.
        {"no room either side, more on the right", {0, 222, 1083, 422}, {885, 222}},
        {"no room either side, more on the left", {517, 222, 1083, 422}, {0, 222}},
        {"low on the screen", {100, 700, 600, 400}, {708, 425}},
    };
    for (const auto &c : cases) {
        const QPoint at = placeBeside(c.chart, practice, screen);
        EXPECT_EQ(at, c.expected) << c.name;
        // Every placement must lie wholly inside the screen.
        EXPECT_TRUE(screen.contains(QRect(at, practice))) << c.name;
    }
}

// The same check runs once for each device, each time in a fresh practice window on 山.
TEST_F(PracticeTest, RightStrokesAreRedrawnInTheirToneAndNumbered) {
    for (const Device device : {Device::Mouse, Device::Touch, Device::Tablet}) {
        SCOPED_TRACE(static_cast<int>(device));
        PracticeWindow *window = practise(ChartId::Kanji1, "山");
        ASSERT_NE(window, nullptr);
        QSignalSpy judged(window, &PracticeWindow::strokeJudged);
        WritingArea *area = window->area();

        // While the pen is down the ink is there at once.
        const std::vector<QPointF> first = alongStroke(area, window->judge()->model()[0]);
        // A press and nine moves give ten ink points before any release, so the model stroke must
        // resample to more than ten points. The test expects the ink to count each event at once,
        // not at the release.
        press(area, device, first[0]);
        for (int i = 1; i < 10; ++i)
            move(area, device, first[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(area->strokeUnderWay());
        EXPECT_EQ(area->inkPoints(), 10);
        for (std::size_t i = 10; i + 1 < first.size(); ++i)
            move(area, device, first[i]);
        release(area, device, first.back());

        // Exactly one verdict arrives, and only after the release; the moves alone produced none.
        ASSERT_EQ(judged.count(), 1);
        EXPECT_EQ(judged.at(0).at(0).toInt(), static_cast<int>(VerdictKind::Right));
        EXPECT_EQ(area->rightStrokes(), 1);
        EXPECT_EQ(window->message(), QStringLiteral("いいね！"));
        writeStroke(window, device, 2);
        EXPECT_EQ(area->rightStrokes(), 2);

        // Stroke 1 in the half tone, stroke 2 in the full pen colour, as the animation does.
        area->setModelVisible(false);
        const QImage shot = area->grab().toImage();
        const auto colourAtMiddle = [&](int k) {
            const PenStroke &s = window->judge()->model()[static_cast<std::size_t>(k)];
            const PenPoint m = resampleEvenly(s, 3)[1];
            return QColor(shot.pixel(area->toWidget(m).toPoint()));
        };
        // The settings give a full pen colour of (0,0,192). The earlier right stroke is expected
        // at half of it, (0,0,96), and the latest at the full colour.
        EXPECT_EQ(colourAtMiddle(0), QColor(0, 0, 96));
        EXPECT_EQ(colourAtMiddle(1), QColor(0, 0, 192));
    }
}

// The mistakes pile up on the first expected stroke. An order mistake comes first, then a reversed
// stroke, then a scribble that matches nothing.
TEST_F(PracticeTest, HelpGrowsWithTheMistakesOnOneStroke) {
    PracticeWindow *window = practise(ChartId::Kanji1, "山");
    ASSERT_NE(window, nullptr);
    WritingArea *area = window->area();

    writeStroke(window, Device::Touch, 2); // the left corner before the middle
    EXPECT_EQ(window->message(), QStringLiteral("かく じゅんばんが ちがうよ"));
    EXPECT_TRUE(area->wrongStrokeShowing());
    // After one mistake nothing blinks yet; −1 means no stroke start is blinking.
    EXPECT_EQ(area->blinkingStart(), -1);
    EXPECT_EQ(area->rightStrokes(), 0);
    // The wrong stroke's ink is shown and then removed on a timer, so the test waits rather than
    // checking at once.
    EXPECT_TRUE(waitFor([area] { return !area->wrongStrokeShowing(); })) << "the wrong ink fades";

    // A second mistake on the same expected stroke makes the start of stroke 0 blink.
    writeStroke(window, Device::Touch, 1, true);
    EXPECT_EQ(window->message(), QStringLiteral("はんたいから かいたよ"));
    EXPECT_EQ(area->blinkingStart(), 0) << "after the second mistake the start blinks";
    EXPECT_EQ(window->phase(), PracticeWindow::Phase::Writing);

    // The third animates the stroke on the area (the touch events already let it play through).
    QSignalSpy played(&window->player(), &DrawingPlayer::finished);
    QSignalSpy frames(&window->player(), &DrawingPlayer::framePlayed);
    writeScribble(window, Device::Touch);
    EXPECT_EQ(window->message(), QStringLiteral("おてほんの かたちを よく みてね"));
    ASSERT_TRUE(waitFor([&played] { return played.count() == 1; }));
    ASSERT_FALSE(frames.isEmpty());
    EXPECT_GT(frames.last().at(0).toULongLong(), 1000u) << "the stroke, without the blank opening";
    EXPECT_EQ(window->phase(), PracticeWindow::Phase::Writing);
    EXPECT_TRUE(area->inputEnabled());
    // The total counts all three mistakes, each of a different kind.
    EXPECT_EQ(window->judge()->mistakes(), 3);

    // Once stroke 1 is right, the blink stops and the count of mistakes moves on to the new
    // expected stroke, which has none.
    writeStroke(window, Device::Touch, 1);
    EXPECT_EQ(area->blinkingStart(), -1);
    EXPECT_EQ(window->judge()->mistakesOnExpected(), 0);
}

// A stroke far too short is refused with a message saying what to change, and it counts as a
// mistake.
TEST_F(PracticeTest, ARefusalThatShowsWhatToChangeSaysItInPlainWords) {
    PracticeWindow *window = practise(ChartId::Kanji1, "山");
    ASSERT_NE(window, nullptr);
    WritingArea *area = window->area();
    // The middle vertical as a stroke a thirtieth of the square long.
    const double w = area->width();
    // The stroke runs from 0.45 to 0.48 of the side, 18 pixels on a 600-pixel square.
    write(area, Device::Mouse, {{w * 0.5, w * 0.45}, {w * 0.5, w * 0.465}, {w * 0.5, w * 0.48}});
    EXPECT_EQ(window->message(), QStringLiteral("もっと おおきく"));
    EXPECT_EQ(area->rightStrokes(), 0);
    EXPECT_EQ(window->judge()->mistakes(), 1);
}

TEST_F(PracticeTest, AnotherCharacterOfTheChartWrittenInsteadIsRefused) {
    // し written on く: its one stroke passes alone, but the window's judge knows the chart's
    // other characters, and the whole is clearly し.
    namespace fs = std::filesystem;
    for (const char *c : {"く.mem", "し.mem"})
        fs::copy_file(fs::u8path(std::string(FUDEMARU_TEST_DATA "/practice/DATA/") + c),
                      dir.path() / "DATA" / fs::u8path(c));
    // A separate chart session loads し only to take its model strokes as the child's writing.
    ChartSession shi(screenProfile(ScreenId::Hiragana), dir.path());
    ASSERT_TRUE(shi.click("し").ok);
    const std::vector<PenStroke> written = modelStrokes(shi.table());
    struct Case {
        const char *name;
        const char *character;
        int rightStrokes;
    };
    // The refused case gives 0 right strokes and 1 mistake. The matching case gives 1 right stroke
    // and no mistake, hence mistakes = 1 − right strokes.
    const Case cases[] = {{"し written on く", "く", 0}, {"し written on し", "し", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PracticeWindow *window = practise(ChartId::Hiragana, c.character);
        ASSERT_NE(window, nullptr);
        WritingArea *area = window->area();
        write(area, Device::Mouse, alongStroke(area, written[0]));
        EXPECT_EQ(area->rightStrokes(), c.rightStrokes);
        EXPECT_EQ(window->judge()->mistakes(), 1 - c.rightStrokes);
    }
}

// The sound setting decides whether the reading is requested. A praise voice is requested in both
// cases, and which one depends on whether there was a mistake.
TEST_F(PracticeTest, HanamaruThenTheReadingAndThePraise) {
    struct Case {
        const char *name;
        int soundOn;
        bool mistake;
        std::vector<QString> voices;
    };
    // generic_string gives forward slashes, so the expected paths compare equal to those the
    // window builds.
    const QString praiseFolder = QString::fromStdString((dir.path() / "DATA").generic_string()) +
                                 "/" + QString::fromUtf8(kPraiseFolder) + "/";
    const Case cases[] = {
        {"no mistake, sound on",
         1,
         false,
         {QString::fromStdString((dir.path() / "DATA/山.wav").generic_string()),
          praiseFolder + QString::fromUtf8(kPraiseNoMistake.fileName)}},
        {"a mistake, sound off",
         0,
         true,
         {praiseFolder + QString::fromUtf8(kPraiseAfterMistakes.fileName)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dir.writeSettings({0, c.soundOn, 1, 1, 60, 0, 0, 192});
        PracticeWindow *window = practise(ChartId::Kanji1, "山");
        ASSERT_NE(window, nullptr);
        std::vector<QString> voices;
        // The window is the connection context, so the lambdas are dropped with it. voices lives
        // only for one case of the loop.
        QObject::connect(window, &PracticeWindow::readingRequested, window,
                         [&voices](const QString &path) { voices.push_back(path); });
        QObject::connect(window, &PracticeWindow::praiseRequested, window,
                         [&voices](const QString &path) { voices.push_back(path); });
        QSignalSpy celebrated(window, &PracticeWindow::celebrated);

        // A single scribble before the three right strokes gives the mistake case one mistake.
        if (c.mistake)
            writeScribble(window, Device::Tablet);
        for (int k = 1; k <= 3; ++k)
            writeStroke(window, Device::Tablet, k);
        // Straight after the last right stroke the hanamaru has started, input is off and the
        // phase is Finishing. The celebration comes later.
        EXPECT_EQ(window->phase(), PracticeWindow::Phase::Finishing);
        EXPECT_FALSE(window->area()->inputEnabled());
        EXPECT_GE(window->area()->hanamaru(), 0);
        ASSERT_TRUE(waitFor([&celebrated] { return celebrated.count() == 1; }));
        // The hanamaru stands at 1.0 once the celebration is signalled, and the requested voices
        // are checked only then.
        EXPECT_EQ(window->area()->hanamaru(), 1.0);
        EXPECT_EQ(voices, c.voices);
        EXPECT_EQ(window->phase(), PracticeWindow::Phase::Finished);

        // もういちど starts the same character again.
        click(window, "againButton");
        EXPECT_EQ(window->phase(), PracticeWindow::Phase::Writing);
        EXPECT_EQ(window->area()->rightStrokes(), 0);
        // もういちど clears the ink, removes the hanamaru (−1) and sets the judge back to stroke 1.
        EXPECT_EQ(window->area()->hanamaru(), -1);
        EXPECT_EQ(window->judge()->expected(), 1);
    }
}

// The character after 山 gets 三's three strokes. The one after that gets no stroke file, so the
// test covers both outcomes of つぎの字.
TEST_F(PracticeTest, NextCharacterOfTheChart) {
    // The character after 山 on the chart, with strokes of its own in the data folder.
    const auto &buttons = chartButtons(ChartId::Kanji1);
    std::size_t at = 0;
    while (buttons[at].caption != "山")
        ++at;
    // Both indices wrap around the end of the chart.
    const std::string next = buttons[(at + 1) % buttons.size()].caption;
    const std::string after = buttons[(at + 2) % buttons.size()].caption;
    std::filesystem::copy_file(FUDEMARU_TEST_DATA "/practice/DATA/三.mem",
                               dir.path() / "DATA" / std::filesystem::u8path(next + ".mem"));

    PracticeWindow *window = practise(ChartId::Kanji1, "山");
    ASSERT_NE(window, nullptr);
    writeStroke(window, Device::Mouse, 1);
    click(window, "nextButton");
    EXPECT_EQ(window->character(), QString::fromStdString(next));
    ASSERT_NE(window->judge(), nullptr);
    EXPECT_EQ(window->judge()->strokeCount(), 3);
    // Progress is not carried over: the stroke written on 山 leaves no right strokes on the next
    // character.
    EXPECT_EQ(window->area()->rightStrokes(), 0);
    writeStroke(window, Device::Mouse, 1);
    EXPECT_EQ(window->area()->rightStrokes(), 1);

    // A character without a stroke file says so and takes no ink.
    const std::size_t before = recorder.messages.size();
    // Moving to a character without a stroke file leaves the window with no judge, one recorded
    // message, that message shown, and input off.
    click(window, "nextButton");
    EXPECT_EQ(window->character(), QString::fromStdString(after));
    EXPECT_EQ(window->judge(), nullptr);
    EXPECT_EQ(recorder.messages.size(), before + 1);
    EXPECT_EQ(window->message(), QStringLiteral("この もじは まだ れんしゅう できないよ"));
    EXPECT_FALSE(window->area()->inputEnabled());
}

TEST_F(PracticeTest, ClosingInTheMiddleOfAStrokeOrOfTheHanamaru) {
    // The first pass closes with the pen still down, the second while the hanamaru is drawn.
    for (const bool duringHanamaru : {false, true}) {
        SCOPED_TRACE(duringHanamaru);
        PracticeWindow *window = practise(ChartId::Kanji1, "山");
        ASSERT_NE(window, nullptr);
        QSignalSpy judged(window, &PracticeWindow::strokeJudged);
        QSignalSpy celebrated(window, &PracticeWindow::celebrated);
        const QPointer<PracticeWindow> watch(window);
        const std::vector<QPointF> first = alongStroke(window->area(), window->judge()->model()[0]);
        if (duringHanamaru) {
            for (int k = 1; k <= 3; ++k)
                writeStroke(window, Device::Mouse, k);
            ASSERT_EQ(window->phase(), PracticeWindow::Phase::Finishing);
        } else {
            press(window->area(), Device::Mouse, first[0]);
            move(window->area(), Device::Mouse, first[1]);
            ASSERT_TRUE(window->area()->strokeUnderWay());
        }
        // The verdict count is taken before closing, so the test can see that neither the
        // unfinished stroke nor the hanamaru produces anything more.
        const qsizetype verdicts = judged.count();
        click(window, "closeButton");
        ASSERT_TRUE(waitFor([&watch] { return watch.isNull(); }));
        EXPECT_EQ(judged.count(), verdicts);
        EXPECT_EQ(celebrated.count(), 0);
        EXPECT_EQ(practiceWindowOf(chart_), nullptr);
        // The chart goes on, and a new practice window opens for it.
        click(chart_, "CommandPractice");
        ASSERT_NE(practiceWindowOf(chart_), nullptr);
    }
}

// On the semi-cursive hiragana chart the area uses the paper background, and its three strokes are
// written with the tablet.
TEST_F(PracticeTest, SemiCursiveKanaWrittenWithTheBrush) {
    PracticeWindow *window = practise(ChartId::GyoshoHiragana, "あ");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->area()->background(), CanvasBackground::Paper);
    QSignalSpy celebrated(window, &PracticeWindow::celebrated);
    const int strokes = window->judge()->strokeCount();
    ASSERT_EQ(strokes, 3);
    for (int k = 1; k <= strokes; ++k)
        writeStroke(window, Device::Tablet, k);
    EXPECT_EQ(window->judge()->mistakes(), 0);
    ASSERT_TRUE(waitFor([&celebrated] { return celebrated.count() == 1; }));

    // おてほん plays the chart's animation on the writing area.
    QSignalSpy played(&window->player(), &DrawingPlayer::finished);
    // おてほん pressed after the finished character shows the animation and then leaves the judge
    // waiting for stroke 1 again.
    click(window, "modelButton");
    EXPECT_EQ(window->phase(), PracticeWindow::Phase::Showing);
    ASSERT_TRUE(waitFor([&played] { return played.count() == 1; }));
    EXPECT_EQ(window->phase(), PracticeWindow::Phase::Writing);
    EXPECT_EQ(window->judge()->expected(), 1);
}

// The first case has only the semi-cursive カ. The second also copies the block-print カ into DATA,
// where it stays for the rest of the test, so the cases must run in this order.
TEST_F(PracticeTest, SemiCursiveKatakanaWrittenInBlockPrintWhenItsFormLiesBeside) {
    // カ written neatly in block print on the semi-cursive katakana chart: the brush's model alone
    // refuses its first stroke; with the block-print form beside the hiragana's, both are right.
    namespace fs = std::filesystem;
    const fs::path fixtures = FUDEMARU_TEST_DATA "/practice/DATA";
    fs::copy_file(fixtures / "行書体" / fs::u8path("カ.mem"),
                  dir.path() / "DATA" / "行書体" / fs::u8path("カ.mem"));
    StrokeTable blockTable(screenProfile(ScreenId::Hiragana).family);
    // The block-print strokes are loaded into their own table, apart from the window, to serve as
    // the child's writing.
    ASSERT_TRUE(loadStrokeFile(fixtures / fs::u8path("カ.mem"), blockTable).ok);
    const std::vector<PenStroke> block = modelStrokes(blockTable);
    struct Case {
        const char *name;
        bool formBeside;
        int rightStrokes;
    };
    const Case cases[] = {{"without the block-print form", false, 0},
                          {"with the block-print form beside", true, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.formBeside)
            fs::copy_file(fixtures / fs::u8path("カ.mem"), dir.path() / "DATA" / fs::u8path("カ.mem"));
        std::string button;
        // Buttons are clicked by object name, so the caption is turned into the name of the button
        // that bears it.
        for (const CharButton &b : chartButtons(ChartId::GyoshoKatakana))
            if (b.caption == "カ")
                button = b.name;
        PracticeWindow *window = practise(ChartId::GyoshoKatakana, button.c_str());
        ASSERT_NE(window, nullptr);
        const std::vector<PenStroke> &brush = window->judge()->model();
        // The strokes are laid onto the brush model's box one by one, so both forms must have the
        // same number of strokes.
        ASSERT_EQ(brush.size(), block.size());
        // The block-print strokes laid onto the brush model's box, as the child places them.
        WritingArea *area = window->area();
        for (const PenStroke &laid : test::laidOnto(block, brush))
            write(area, Device::Mouse, alongStroke(area, laid));
        EXPECT_EQ(area->rightStrokes(), c.rightStrokes);
        // Mistakes appear exactly when no stroke was accepted.
        EXPECT_EQ(window->judge()->mistakes() > 0, c.rightStrokes == 0);
    }
}

TEST_F(PracticeTest, AnotherKatakanaWrittenInBlockPrintIsRefused) {
    // セ written in block print on ヤ: each stroke passes alone, but the window's judge knows the
    // chart's other kana in block print too, and the whole is clearly セ.
    namespace fs = std::filesystem;
    const fs::path fixtures = FUDEMARU_TEST_DATA "/practice/DATA";
    // Each kana gets both the semi-cursive file and the block-print file.
    for (const char *name : {"セ", "ヤ"}) {
        const fs::path file = fs::u8path(std::string(name) + ".mem");
        fs::copy_file(fixtures / "行書体" / file, dir.path() / "DATA" / "行書体" / file);
        fs::copy_file(fixtures / file, dir.path() / "DATA" / file);
    }
    StrokeTable seTable(screenProfile(ScreenId::Hiragana).family);
    ASSERT_TRUE(loadStrokeFile(fixtures / fs::u8path("セ.mem"), seTable).ok);
    const std::vector<PenStroke> se = modelStrokes(seTable);
    struct Case {
        const char *name;
        const char *character;
        int rightStrokes;
    };
    // On ヤ the first stroke of セ passes and the second is refused. On セ both pass and the
    // character is done.
    const Case cases[] = {{"セ written on ヤ", "ヤ", 1}, {"セ written on セ", "セ", 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string button;
        for (const CharButton &b : chartButtons(ChartId::GyoshoKatakana))
            if (b.caption == c.character)
                button = b.name;
        PracticeWindow *window = practise(ChartId::GyoshoKatakana, button.c_str());
        ASSERT_NE(window, nullptr);
        WritingArea *area = window->area();
        for (const PenStroke &laid : test::laidOnto(se, window->judge()->model()))
            write(area, Device::Mouse, alongStroke(area, laid));
        EXPECT_EQ(area->rightStrokes(), c.rightStrokes);
        EXPECT_EQ(window->judge()->done(), c.rightStrokes == 2);
    }
}

// 印刷 opens one sheet window as a child of the practice window, for the character being practised.
TEST_F(PracticeTest, PrintOpensTheSheetOfTheCharacterBeingPractised) {
    PracticeWindow *window = practise(ChartId::Kanji1, "川");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->findChildren<SheetPrintWindow *>().size(), 0);
    click(window, "printButton");
    const QList<SheetPrintWindow *> opened = window->findChildren<SheetPrintWindow *>();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.front()->isVisible());
    ASSERT_EQ(opened.front()->pages().size(), 1u);
    // 川's sheet: its stroke count stands on the page.
    const std::vector<SheetText> &texts = opened.front()->pages().front().texts;
    // The page of 川 must carry its stroke count, "3画", as one of its texts.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const SheetText &t) { return t.text == "3画"; }));
    opened.front()->close();
}

// An order mistake and a reversed stroke come first, so the scribble that follows is the third
// mistake on stroke 1.
TEST_F(PracticeTest, ThirdMistakeHelpIsDrawnSlowlyAndStaysUntilTheChildWrites) {
    PracticeWindow *window = practise(ChartId::Kanji1, "山");
    ASSERT_NE(window, nullptr);
    WritingArea *area = window->area();
    writeStroke(window, Device::Mouse, 2);
    writeStroke(window, Device::Mouse, 1, true);

    QSignalSpy played(&window->player(), &DrawingPlayer::finished);
    QElapsedTimer clock;
    clock.start();
    writeScribble(window, Device::Mouse);
    EXPECT_EQ(window->phase(), PracticeWindow::Phase::Showing);
    ASSERT_TRUE(waitFor([&played] { return played.count() == 1; }));
    // The help stroke takes at least a second, less 50 ms of timer slack.
    EXPECT_GE(clock.elapsed(), 950) << "drawn over at least a second";

    // A second and a half after it began the stroke still stands, in the help colour, over the
    // pale model, and its start still blinks.
    QTest::qWait(std::max<int>(0, 1500 - static_cast<int>(clock.elapsed())));
    // 0 names stroke 0 as the help shown; −1 means no help.
    EXPECT_EQ(area->helpStroke(), 0);
    EXPECT_TRUE(near(colourAtStroke(window, 0), kHelp))
        << colourAtStroke(window, 0).name().toStdString();
    EXPECT_TRUE(near(colourAtStroke(window, 1), kModelGrey));
    EXPECT_EQ(area->blinkingStart(), 0);
    EXPECT_TRUE(area->modelVisible());
    EXPECT_TRUE(area->inputEnabled());

    // It goes when the child starts the stroke.
    const std::vector<QPointF> first = alongStroke(area, window->judge()->model()[0]);
    // The press alone removes the help, before any move or release.
    press(area, Device::Mouse, first.front());
    EXPECT_EQ(area->helpStroke(), -1);
    for (std::size_t i = 1; i + 1 < first.size(); ++i)
        move(area, Device::Mouse, first[i]);
    release(area, Device::Mouse, first.back());
    EXPECT_EQ(area->rightStrokes(), 1);
}

TEST_F(PracticeTest, StoppingAnAnimationEarlyBringsTheModelBack) {
    // One stroke file for the next character serves all four cases, because the copy must not be
    // repeated.
    nextKanji1("山", dir.path());
    const struct {
        const char *name;
        bool help; // the third-mistake stroke, else おてほん
        const char *button;
    } cases[] = {{"help, もういちど", true, "againButton"},
                 {"help, つぎの字", true, "nextButton"},
                 {"おてほん, もういちど", false, "againButton"},
                 {"おてほん, つぎの字", false, "nextButton"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PracticeWindow *window = practise(ChartId::Kanji1, "山");
        ASSERT_NE(window, nullptr);
        // Three scribbles in a row are three mistakes on stroke 1, which starts the help
        // animation. The other cases start おてほん instead.
        if (c.help)
            for (int i = 0; i < 3; ++i)
                writeScribble(window, Device::Mouse);
        else
            click(window, "modelButton");
        ASSERT_EQ(window->phase(), PracticeWindow::Phase::Showing);
        ASSERT_TRUE(window->player().isPlaying());
        // もういちど or つぎの字 pressed while the animation plays must stop it and go straight back to
        // writing.
        click(window, c.button);

        WritingArea *area = window->area();
        EXPECT_FALSE(window->player().isPlaying());
        EXPECT_EQ(window->phase(), PracticeWindow::Phase::Writing);
        EXPECT_TRUE(area->modelVisible()) << "なぞる is still chosen";
        EXPECT_FALSE(area->overlaysHidden());
        EXPECT_TRUE(area->inputEnabled());
        EXPECT_EQ(area->helpStroke(), -1);
        ASSERT_NE(window->judge(), nullptr);
        EXPECT_TRUE(near(colourAtStroke(window, 0), kModelGrey))
            << colourAtStroke(window, 0).name().toStdString();
        // Nothing left over finishes later.
        QTest::qWait(50);
        EXPECT_EQ(window->phase(), PracticeWindow::Phase::Writing);
    }
}

TEST_F(PracticeTest, ModelKeepsTheChildsWorkAndHoldsTheWholeCharacter) {
    // The real tempo makes the animation slow enough that its middle and its end can be watched.
    const RealTempo tempo;
    PracticeWindow *window = practise(ChartId::Kanji1, "山");
    ASSERT_NE(window, nullptr);
    WritingArea *area = window->area();
    writeStroke(window, Device::Mouse, 1);
    writeStroke(window, Device::Mouse, 2);
    writeScribble(window, Device::Mouse);
    // Two right strokes and a scribble leave stroke 3 expected, with one mistake against it.
    ASSERT_EQ(window->judge()->mistakesOnExpected(), 1);

    QSignalSpy played(&window->player(), &DrawingPlayer::finished);
    click(window, "modelButton");
    EXPECT_EQ(window->phase(), PracticeWindow::Phase::Showing);
    // While the model plays, the child's own strokes are hidden.
    EXPECT_TRUE(area->overlaysHidden());
    const auto inked = [window](int k) {
        const QColor c = colourAtStroke(window, k);
        // Red and green under 60 with blue over 60 matches both (0,0,96) and (0,0,192).
        return c.red() < 60 && c.green() < 60 && c.blue() > 60; // either tone of the pen
    };
    // The wait can take up to 15 s while the animation draws all three strokes.
    ASSERT_TRUE(waitFor([&] { return inked(2); }, 15000)) << "the last stroke is drawn";
    QElapsedTimer held;
    held.start();
    // After the last stroke appears, the test waits a second and expects the whole character still
    // on screen. The finish must come at least 1.5 s after that stroke appeared.
    QTest::qWait(1000);
    EXPECT_EQ(window->phase(), PracticeWindow::Phase::Showing) << "the whole character stays";
    EXPECT_TRUE(inked(0) && inked(1) && inked(2));
    ASSERT_TRUE(waitFor([&played] { return played.count() == 1; }));
    EXPECT_GE(held.elapsed(), 1500);

    // The child's two strokes are back and the third is still the one to write.
    EXPECT_EQ(window->phase(), PracticeWindow::Phase::Writing);
    EXPECT_FALSE(area->overlaysHidden());
    EXPECT_EQ(area->rightStrokes(), 2);
    EXPECT_EQ(window->judge()->expected(), 3);
    EXPECT_EQ(window->judge()->mistakesOnExpected(), 1);
    // The child's first stroke comes back in its half tone, and stroke 3 is shown as the pale
    // model still to be written.
    EXPECT_TRUE(near(colourAtStroke(window, 0), QColor(0, 0, 96)));
    EXPECT_TRUE(near(colourAtStroke(window, 2), kModelGrey));
    writeStroke(window, Device::Mouse, 3);
    EXPECT_EQ(window->phase(), PracticeWindow::Phase::Finishing);
}

TEST_F(PracticeTest, TheCharacterAndItsReadingAreNamedInBothModes) {
    // The next character needs a stroke file so that つぎの字 can load it in each case.
    const std::string next = nextKanji1("山", dir.path());
    // Without a readings file the character alone names it.
    std::filesystem::remove(dir.path() / "DATA" / "readings.tsv");
    PracticeWindow *unread = practise(ChartId::Kanji1, "山");
    ASSERT_NE(unread, nullptr);
    EXPECT_EQ(unread->caption(), QStringLiteral("山"));
    unread->close();
    // Each line holds a character and its readings separated by a tab. The first line ends in CRLF
    // and the second in LF, so both line ends are read.
    dir.write("DATA/readings.tsv", "山\tやま、サン\r\n" + next + "\tつぎ、ジ\n");
    const struct {
        const char *name;
        int sound;
    } cases[] = {{"sound off", 0}, {"sound on", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dir.writeSettings({0, c.sound, 1, 1, 60, 0, 0, 192});
        PracticeWindow *window = practise(ChartId::Kanji1, "山");
        ASSERT_NE(window, nullptr);
        auto *name = window->findChild<QLabel *>(QStringLiteral("characterLabel"));
        ASSERT_NE(name, nullptr);
        // The caption joins the character and its readings with a full-width space.
        EXPECT_EQ(window->caption(), QStringLiteral("山　やま、サン"));
        EXPECT_EQ(name->text(), window->caption());
        EXPECT_TRUE(name->isVisible());
        EXPECT_LE(name->geometry().bottom(), window->area()->geometry().top())
            << "above the square";
        EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("山　やま、サン")));

        // Written without the model, the next character is still named.
        click(window, "blindButton");
        click(window, "nextButton");
        const QString nextName = QString::fromStdString(next) + QStringLiteral("　つぎ、ジ");
        EXPECT_FALSE(window->area()->modelVisible());
        EXPECT_EQ(window->caption(), nextName);
        EXPECT_TRUE(window->windowTitle().contains(nextName));

        // The reading again, on a button that is there only when sound is on.
        auto *hear = window->findChild<QPushButton *>(QStringLiteral("hearButton"));
        ASSERT_NE(hear, nullptr);
        EXPECT_EQ(hear->isVisible(), c.sound == 1);
        // Every line the child may read fits under the square, however small the screen made it.
        for (int k = 0; k < 3; ++k)
            writeScribble(window, Device::Mouse);
        auto *message = window->findChild<QLabel *>(QStringLiteral("messageLabel"));
        ASSERT_FALSE(message->text().isEmpty());
        EXPECT_LE(QFontMetrics(message->font()).horizontalAdvance(message->text()),
                  message->width());
        EXPECT_GE(message->font().pointSizeF(), 15);
        QSignalSpy reading(window, &PracticeWindow::readingRequested);
        // The reading is requested only when sound is on, and it names the next character's wav
        // file in DATA.
        if (c.sound) {
            hear->click();
            ASSERT_EQ(reading.count(), 1);
            EXPECT_TRUE(reading.at(0).at(0).toString().endsWith(
                QString::fromStdString("DATA/" + next + ".wav")));
        }
        window->close();
    }
}

// Written blind, a stroke is redrawn where the child put it. Traced over the model, it is redrawn
// on the model. Written small in a corner with the model shown, it stays where it was written.
TEST_F(PracticeTest, StrokesWrittenWithoutTheModelStayWhereTheChildWroteThem) {
    PracticeWindow *window = practise(ChartId::Kanji1, "山");
    ASSERT_NE(window, nullptr);
    WritingArea *area = window->area();
    click(window, "blindButton");
    // Stroke 1 written 30 pixels right of the model and 20 lower.
    std::vector<QPointF> shifted = alongStroke(area, window->judge()->model()[0]);
    // Every point moves 30 pixels right and 20 down.
    for (QPointF &p : shifted)
        p += QPointF(30, 20);
    write(area, Device::Mouse, shifted);
    ASSERT_EQ(area->rightStrokes(), 1);
    // The judge's frame carries the model to where the child wrote, so sampling through it finds
    // the ink.
    const JudgeFrame frame = window->judge()->frame();
    const QColor ink(0, 0, 96);
    EXPECT_TRUE(near(colourAtStroke(window, 0, frame), ink));
    // The middle of what the child wrote is inked, the model's own place is not.
    const QImage shot = area->grab().toImage();
    const PenPoint mid = resampleEvenly(window->judge()->model()[0], 3)[1];
    EXPECT_TRUE(near(QColor(shot.pixel((area->toWidget(mid) + QPointF(30, 20)).toPoint())), ink));
    // The model's own midpoint must not be inked, which shows the stroke was not snapped back to
    // the model.
    EXPECT_FALSE(near(QColor(shot.pixel(area->toWidget(mid).toPoint())), ink));

    // Traced over the model, the stroke is redrawn on the model.
    PracticeWindow *traced = practise(ChartId::Kanji1, "山");
    writeStroke(traced, Device::Mouse, 1);
    EXPECT_TRUE(near(colourAtStroke(traced, 0), ink));

    // With the model shown but written small in a corner, it stays where the child wrote it.
    PracticeWindow *small = practise(ChartId::Kanji1, "山");
    WritingArea *smallArea = small->area();
    const std::vector<PenStroke> &model = small->judge()->model();
    // The smallest x and y over all model points give the top-left corner of the model's bounding
    // box.
    double left = 1e18, top = 1e18;
    for (const PenStroke &stroke : model)
        for (const PenPoint &p : stroke) {
            left = std::min(left, p.x);
            top = std::min(top, p.y);
        }
    // At 60 % of its size, drawn towards the model's top-left corner.
    for (int k = 0; k < 2; ++k) {
        std::vector<QPointF> written;
        // Each point is pulled toward that corner at 60 %: a point 1000 twips right of the corner
        // lands 600 right of it.
        for (const PenPoint &p : resampleEvenly(model[static_cast<std::size_t>(k)], 30))
            written.push_back(
                smallArea->toWidget({left + 0.6 * (p.x - left), top + 0.6 * (p.y - top)}));
        write(smallArea, Device::Mouse, written);
    }
    ASSERT_EQ(smallArea->rightStrokes(), 2);
    // Both strokes were accepted, and the judge reports the writing as away from the model.
    ASSERT_TRUE(small->judge()->writesAwayFromModel());
    // Stroke index 1 is the latest right stroke, so it is in the full tone at the framed place. At
    // the model's own place it is not.
    EXPECT_TRUE(near(colourAtStroke(small, 1, small->judge()->frame()), QColor(0, 0, 192)));
    EXPECT_FALSE(near(colourAtStroke(small, 1), QColor(0, 0, 192)));
}

// Stroke 2 written first is accepted as a stroke on its own. When stroke 1 follows, the judge
// takes back the one it accepted and reports the order.
TEST_F(PracticeTest, TheFirstTwoStrokesSwappedTakeTheFirstBack) {
    PracticeWindow *window = practise(ChartId::Kanji1, "川");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->judge());
    WritingArea *area = window->area();
    const std::vector<PenStroke> &model = window->judge()->model();
    // The top-left corner of the model's bounding box, toward which the half-size strokes are
    // drawn.
    double left = 1e18, top = 1e18;
    for (const PenStroke &stroke : model)
        for (const PenPoint &p : stroke) {
            left = std::min(left, p.x);
            top = std::min(top, p.y);
        }
    // At half size towards the model's top-left corner: stroke 2 first, then stroke 1.
    const auto writeSmall = [&](int k) {
        std::vector<QPointF> written;
        for (const PenPoint &p : resampleEvenly(model[static_cast<std::size_t>(k)], 30))
            written.push_back(area->toWidget({left + 0.5 * (p.x - left), top + 0.5 * (p.y - top)}));
        write(area, Device::Mouse, written);
    };
    writeSmall(1);
    ASSERT_EQ(area->rightStrokes(), 1);
    writeSmall(0);
    EXPECT_EQ(window->message(), QStringLiteral("かく じゅんばんが ちがうよ"));
    EXPECT_EQ(area->rightStrokes(), 0);
    // The judge is back to expecting stroke 1 after taking the accepted stroke back.
    EXPECT_EQ(window->judge()->expected(), 1);
    // In order, the character is finished.
    for (int k = 0; k < 3; ++k)
        writeSmall(k);
    EXPECT_EQ(area->rightStrokes(), 3);
    EXPECT_TRUE(window->judge()->done());
}

TEST_F(PracticeTest, PracticeWindowStaysOnTheScreenAndGivesTheChartBack) {
    ChartScreen *screen = openChart(ChartId::Kanji1);
    // The chart's first place is kept. It may move aside to make room, and it must return there
    // once the practice window closes.
    const QPoint home = screen->frameGeometry().topLeft();
    click(screen, "山");
    ASSERT_TRUE(waitFor([screen] { return !screen->pipelineRunning(); }));
    click(screen, "CommandPractice");
    PracticeWindow *window = practiceWindowOf(screen);
    ASSERT_NE(window, nullptr);
    const QRect room = window->screen()->availableGeometry();
    EXPECT_TRUE(room.contains(window->frameGeometry())) << room.width() << "x" << room.height();
    // Side by side, the two frames must not overlap. Otherwise the square must already be at its
    // smallest scale.
    if (window->placement().sideBySide) {
        EXPECT_FALSE(window->frameGeometry().intersects(screen->frameGeometry()));
    } else {
        EXPECT_EQ(window->areaScale(), 1.0) << "the square shrinks before it covers the chart";
    }
    click(window, "closeButton");
    EXPECT_EQ(screen->frameGeometry().topLeft(), home);
}

// Four common screen sizes are checked against each of the six charts with practice buttons.
TEST(PracticePlacement, EveryChartOnEveryScreenStaysOnItAndSideBySideWhereBothFit) {
    // A title bar and thin borders, as a window manager draws them.
    const int left = 1, top = 30, right = 1, bottom = 1;
    const QSize screens[] = {{1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}};
    for (const QSize &screen : screens) {
        for (const ChartId chart : kEveryChart) {
            const ChartLayout &layout = chartLayout(chart);
            SCOPED_TRACE(layout.objectName + std::string(" on ") + std::to_string(screen.width()) +
                         "x" + std::to_string(screen.height()));
            const QSize client(twipsToPixels(layout.clientWidth),
                               twipsToPixels(layout.clientHeight));
            // Where the chart opens: its client area centred on the screen.
            const WindowBox chartFrame{(screen.width() - client.width()) / 2 - left,
                                       (screen.height() - client.height()) / 2 - top,
                                       client.width() + left + right,
                                       client.height() + top + bottom};
            // The practice window's outer size at a given scale, with the same borders added.
            const auto frameAt = [chart, &left, &top, &right, &bottom](double scale) {
                const FrameSize inner = PracticeWindow::sizeFor(chart, scale);
                return FrameSize{inner.width + left + right, inner.height + top + bottom};
            };
            const WindowBox room{0, 0, screen.width(), screen.height()};
            const PracticePlacement placed = placePractice(chartFrame, frameAt, room);
            EXPECT_TRUE(room.contains(placed.practice));
            // The chart either stays where it opened or is moved to a place fully on the screen.
            EXPECT_TRUE(room.contains(placed.chart) || placed.chart == chartFrame);
            const FrameSize smallest = frameAt(1.0);
            // Side by side is required exactly when the chart, the gap and the smallest practice
            // frame fit across the room and that frame fits its height.
            const bool fit = chartFrame.width + kPracticeApart + smallest.width <= room.width &&
                             smallest.height <= room.height;
            EXPECT_EQ(placed.sideBySide, fit);
            if (placed.sideBySide) {
                EXPECT_EQ(placed.chart.overlap(placed.practice), 0);
            } else {
                EXPECT_EQ(placed.scale, 1.0);
            }
        }
    }
}

TEST_F(PracticeTest, PracticePressedWhileTheChartDrawsSaysToWait) {
    // The real tempo keeps the chart drawing long enough for the press to land in the middle of
    // it.
    const RealTempo tempo;
    ChartScreen *screen = openChart(ChartId::Kanji1);
    click(screen, "山");
    ASSERT_TRUE(screen->pipelineRunning());
    click(screen, "CommandPractice");
    QLabel *wait = screen->practiceWaitLabel();
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->isVisible());
    EXPECT_EQ(wait->text(), QStringLiteral("おわるまで まってね"));
    EXPECT_TRUE(screen->canvas()->geometry().contains(wait->geometry()))
        << "over the drawing: " << wait->x() << "," << wait->y() << " " << wait->width() << "x"
        << wait->height();
    // The wait label must not cover any button of the chart.
    for (const QPushButton *b : screen->findChildren<QPushButton *>())
        EXPECT_FALSE(b->geometry().intersects(wait->geometry())) << b->text().toStdString();
    EXPECT_EQ(practiceWindowOf(screen), nullptr);
    // The window opens by itself once the drawing ends, and the wait can take up to 15 s.
    ASSERT_TRUE(waitFor([screen] { return practiceWindowOf(screen) != nullptr; }, 15000));
    EXPECT_FALSE(wait->isVisible());

    // Pressed when nothing is drawing, it opens at once and says nothing of waiting.
    practiceWindowOf(screen)->close();
    click(screen, "CommandPractice");
    EXPECT_FALSE(wait->isVisible());
    EXPECT_NE(practiceWindowOf(screen), nullptr);
}

// Each case moves the pen along a zigzag of 24 events and checks, while the pen is still down,
// that no pixel well inside the ink's width shows background.
TEST_F(PracticeTest, InkHasNoHolesHoweverTheHandShakesOrHurries) {
    const struct {
        const char *name;
        ChartId chart;
        const char *character;
        double step;      // pixels along the way between events
        double amplitude; // pixels across it, alternating
    } cases[] = {
        {"pen, short and shaky", ChartId::Kanji1, "山", 1.5, 7},
        {"pen, shaky back and forth", ChartId::Kanji1, "山", 0.5, 9},
        {"pen, fast", ChartId::Kanji1, "山", 45, 20},
        {"brush, short and shaky", ChartId::GyoshoHiragana, "あ", 1.5, 7},
        {"brush, fast", ChartId::GyoshoHiragana, "あ", 45, 20},
        {"pen, held still", ChartId::Kanji1, "山", 0, 0},
        {"pen, trembling on the spot", ChartId::Kanji1, "山", 0.2, 0.3},
        {"brush, held still", ChartId::GyoshoHiragana, "あ", 0, 0},
        {"brush, trembling on the spot", ChartId::GyoshoHiragana, "あ", 0.2, 0.3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PracticeWindow *window = practise(c.chart, c.character);
        ASSERT_NE(window, nullptr);
        WritingArea *area = window->area();
        area->setModelVisible(false);
        std::vector<QPointF> points;
        const double side = area->width();
        // x advances by step, wrapping within 60 % of the side, while y swings ±amplitude about
        // the middle. With step 1.5 on a 600-pixel side, x runs from 120 to 154.5 with y at 300 ±
        // 7. With step 45, x wraps back past 480.
        for (int i = 0; i < 24; ++i)
            points.emplace_back(side * 0.2 + std::fmod(i * c.step, side * 0.6),
                                side * 0.5 + (i % 2 ? c.amplitude : -c.amplitude));
        press(area, Device::Mouse, points.front());
        for (std::size_t i = 1; i < points.size(); ++i)
            move(area, Device::Mouse, points[i]);
        const QImage shot = area->grab().toImage();
        // The background is sampled near the area's top-right corner, away from the zigzag.
        const QColor background(shot.pixel(area->width() - 6, 6));
        // The ink's middle line: through every midpoint between two events, bending towards
        // each event. Every pixel well inside the pen's width of it is inked.
        std::vector<QPointF> line;
        for (std::size_t i = 1; i + 1 < points.size(); ++i) {
            // Each piece is a quadratic curve from one midpoint to the next, with the event
            // between them as its control point. It is sampled 16 times, t stepping by 1/16.
            const QPointF a = (points[i - 1] + points[i]) / 2, b = (points[i] + points[i + 1]) / 2;
            for (double t = 0; t < 1.0; t += 0.0625)
                line.push_back((1 - t) * (1 - t) * a + 2 * t * (1 - t) * points[i] + t * t * b);
        }
        // Thickness is in twips, 60 for the pen and 110 for the brush, and 15 twips make a pixel
        // at the area's base scale. At scale 1 the pen gives 2·60/15 = 8 pixels.
        const double full =
            2 * (c.chart == ChartId::GyoshoHiragana ? 110 : 60) * window->areaScale() / 15;
        // The brush thins to a third as it speeds up.
        const double inside = (c.chart == ChartId::GyoshoHiragana ? 0.3 : 1.0) * full / 2 - 1.5;
        QRectF near;
        for (const QPointF &q : line)
            near |= QRectF(q, QSizeF(0.01, 0.01));
        // The tiny rectangles join into the curve's bounding box, widened by the inner distance,
        // so that every candidate pixel is scanned.
        const QRect box = near.adjusted(-inside, -inside, inside, inside).toAlignedRect();
        int holes = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QPointF p(x + 0.5, y + 0.5);
                const bool within = std::any_of(line.begin(), line.end(), [&](QPointF q) {
                    const QPointF d = q - p;
                    return QPointF::dotProduct(d, d) < inside * inside;
                });
                if (within && QColor(shot.pixel(x, y)) == background)
                    ++holes;
            }
        EXPECT_EQ(holes, 0);
        // The pen is released only after the check, so the ink judged is the one drawn while the
        // stroke is under way.
        release(area, Device::Mouse, points.back());
    }
}

// The caption needs at least 10 pixels of room on each side and 5 above and below, summed as 20
// and 10.
TEST_F(PracticeTest, PracticeCaptionKeepsClearOfItsButtonsEdges) {
    for (const ChartId chart : kEveryChart) {
        SCOPED_TRACE(chartLayout(chart).objectName);
        ChartScreen *screen = openChart(chart);
        auto *practice = screen->findChild<QPushButton *>(QStringLiteral("CommandPractice"));
        ASSERT_NE(practice, nullptr);
        const QFontMetrics metrics(practice->font());
        const int text = metrics.horizontalAdvance(practice->text());
        EXPECT_GE(practice->width() - text, 2 * 10) << text << " in " << practice->width();
        EXPECT_GE(practice->height() - metrics.height(), 2 * 5)
            << metrics.height() << " in " << practice->height();
    }
}

TEST_F(PracticeTest, StrokeNumbersAreLargeOnAWhiteDiscInADarkRing) {
    // Dark ink, as the reporter had it: the pen's full colour black.
    dir.writeSettings({0, 0, 1, 1, 60, 0, 0, 0});
    PracticeWindow *window = practise(ChartId::Kanji1, "山");
    ASSERT_NE(window, nullptr);
    WritingArea *area = window->area();
    area->setModelVisible(false);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        writeStroke(window, Device::Mouse, k);
        // Around the start of the stroke just written: the white disc, its ring and the digit.
        const QImage shot = area->grab().toImage();
        const QPointF start = area->toWidget(window->judge()->model()[std::size_t(k - 1)].front());
        // The search covers a square 70 pixels each way from the stroke's start, clipped to the
        // picture.
        const QRect around =
            QRect(start.toPoint(), QSize()).adjusted(-70, -70, 70, 70) & shot.rect();
        QRect white, digit;
        int ring = 0;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x) {
                const QColor c(shot.pixel(x, y));
                if (c == Qt::white)
                    white |= QRect(x, y, 1, 1);
                // A ring pixel is a neutral grey, equal in all channels, with its level strictly
                // between 40 and 90.
                if (c.red() > 40 && c.red() < 90 && c.red() == c.green() && c.green() == c.blue())
                    ++ring;
            }
        ASSERT_GE(white.width(), 36) << "a disc, opaque white";
        for (int y = white.top(); y <= white.bottom(); ++y)
            for (int x = white.left(); x <= white.right(); ++x) {
                const QColor c(shot.pixel(x, y));
                const QPoint centre = white.center();
                // Digit pixels are dark (value under 100) and lie within 15 pixels of the centre
                // of the white region.
                if (std::hypot(x - centre.x(), y - centre.y()) < 15 && c.value() < 100)
                    digit |= QRect(x, y, 1, 1);
            }
        EXPECT_GE(digit.height(), 20) << "the digit";
        EXPECT_GE(ring, 60) << "the dark ring";
    }
}
