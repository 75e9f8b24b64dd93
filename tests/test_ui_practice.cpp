// SPDX-License-Identifier: MIT
// The practice window driven by synthetic mouse, touch and tablet events: the way in from every
// chart, strokes judged and redrawn, the help after one, two and three mistakes, the 花丸 and the
// praise, つぎの字, and closing in the middle of a stroke and of the 花丸.
#include "app/navigator.h"
#include "practice/practice_window.h"
#include "practice/praise.h"
#include "practice/writing_area.h"
#include "screens/chart_layout.h"
#include "screens/chart_screen.h"
#include "sheets/sheet_print.h"

#include "ui_test_support.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabletEvent>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <memory>

using namespace fudemaru;
using namespace fudemaru::ui;
using fudemaru::test::waitFor;

namespace {

// The chart's practice window, while it is open.
PracticeWindow *practiceWindowOf(const QWidget *chart) {
    return chart->findChild<PracticeWindow *>(QString(), Qt::FindDirectChildrenOnly);
}

// speed, sound, cross lines, stroke count, thickness, red, green, blue
const std::vector<int> kQuietSettings{0, 0, 1, 1, 60, 0, 0, 192};

enum class Device { Mouse, Touch, Tablet };

// Points every 60 twips along a model stroke, in the area's logical pixels.
std::vector<QPointF> alongStroke(const WritingArea *area, const PenStroke &stroke) {
    std::vector<QPointF> points;
    const int count = std::max(2, static_cast<int>(polylineLength(stroke) / 60));
    for (const PenPoint &p : resampleEvenly(stroke, count))
        points.push_back(area->toWidget(p));
    return points;
}

// One touch sequence per stroke: it remembers the finger between press, moves and release.
std::unique_ptr<QTest::QTouchEventWidgetSequence> &touchSequence() {
    static std::unique_ptr<QTest::QTouchEventWidgetSequence> sequence;
    return sequence;
}

enum class Pen { Down, Moving, Up };

// One pointer event of a stroke, as the device sends it: the pen goes down, moves or lifts.
void send(WritingArea *area, Device device, Pen pen, QPointF at) {
    static QPointingDevice *touch = QTest::createTouchDevice();
    const Qt::MouseButton button = pen == Pen::Moving ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = pen == Pen::Up ? Qt::NoButton : Qt::LeftButton;
    switch (device) {
    case Device::Mouse: {
        const QEvent::Type type = pen == Pen::Down     ? QEvent::MouseButtonPress
                                  : pen == Pen::Moving ? QEvent::MouseMove
                                                       : QEvent::MouseButtonRelease;
        QMouseEvent event(type, at, area->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(area, &event);
        break;
    }
    case Device::Touch:
        if (pen == Pen::Down)
            touchSequence().reset(
                new QTest::QTouchEventWidgetSequence(QTest::touchEvent(area, touch)));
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
        const double pressure = pen == Pen::Up ? 0 : pen == Pen::Down ? 0.6 : 0.8;
        QTabletEvent event(type, QPointingDevice::primaryPointingDevice(), at,
                           area->mapToGlobal(at), pressure, 0, 0, 0, 0, 0, Qt::NoModifier, button,
                           held);
        QApplication::sendEvent(area, &event);
        break;
    }
    }
}

void press(WritingArea *area, Device device, QPointF at) {
    send(area, device, Pen::Down, at);
}
void move(WritingArea *area, Device device, QPointF at) {
    send(area, device, Pen::Moving, at);
}
void release(WritingArea *area, Device device, QPointF at) {
    send(area, device, Pen::Up, at);
}

void write(WritingArea *area, Device device, const std::vector<QPointF> &points) {
    press(area, device, points.front());
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        move(area, device, points[i]);
    release(area, device, points.back());
}

// Model stroke `k` (1-based) of the window's character, written with `device`.
void writeStroke(PracticeWindow *window, Device device, int k, bool backwards = false) {
    std::vector<QPointF> points =
        alongStroke(window->area(), window->judge()->model()[static_cast<std::size_t>(k - 1)]);
    if (backwards)
        std::reverse(points.begin(), points.end());
    write(window->area(), device, points);
}

// A scribble in the area's bottom corner that looks like no stroke of 山.
void writeScribble(PracticeWindow *window, Device device) {
    const WritingArea *area = window->area();
    const double w = area->width();
    write(window->area(), device,
          {{w * 0.05, w * 0.95}, {w * 0.15, w * 0.85}, {w * 0.05, w * 0.85}, {w * 0.15, w * 0.95}});
}

class PracticeTest : public testing::Test {
protected:
    PracticeTest() {
        dir.writeSettings(kQuietSettings);
        namespace fs = std::filesystem;
        fs::copy_file(FUDEMARU_TEST_DATA "/practice/DATA/川.mem", dir.path() / "DATA" / "川.mem");
    }

    // A new chart in place of the one open before (the program would end with its last window).
    ChartScreen *openChart(ChartId chart) {
        chart_ = static_cast<ChartScreen *>(navigator.openChart(chart, chart_));
        return chart_;
    }
    static void click(QWidget *window, const char *name) {
        auto *b = window->findChild<QPushButton *>(QString::fromUtf8(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    // The chart with `character` drawn and its practice window open.
    PracticeWindow *practise(ChartId chart, const char *character) {
        ChartScreen *screen = openChart(chart);
        click(screen, character);
        click(screen, "CommandPractice");
        EXPECT_TRUE(waitFor([screen] { return !screen->pipelineRunning(); }));
        return practiceWindowOf(screen);
    }

    test::WorkDir dir;
    test::MessageRecorder recorder;
    Navigator navigator{dir.path()};
    QPointer<ChartScreen> chart_;
};

} // namespace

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

        const std::size_t before = recorder.messages.size();
        practice->click();
        ASSERT_EQ(recorder.messages.size(), before + 1);
        EXPECT_EQ(recorder.messages.back().text, QStringLiteral("さきに もじを えらんでね"));
        EXPECT_EQ(practiceWindowOf(screen), nullptr);
    }
}

TEST_F(PracticeTest, OneWindowPerChartBesideItAndClosingWithIt) {
    PracticeWindow *window = practise(ChartId::Kanji1, "山");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("れんしゅう"));
    EXPECT_EQ(window->character(), QStringLiteral("山"));
    ASSERT_NE(window->judge(), nullptr);
    EXPECT_EQ(window->judge()->strokeCount(), 3);
    // The writing area is square and 1.5 times the chart canvas.
    const WritingArea *area = window->area();
    EXPECT_EQ(area->width(), area->height());
    EXPECT_GE(area->width() - 2 * CanvasWidget::kBorder, 1.5 * chart_->canvas()->width() - 6);

    // A second press with another character brings the same window with it.
    click(chart_, "川");
    click(chart_, "CommandPractice");
    ASSERT_TRUE(waitFor([this] { return !chart_->pipelineRunning(); }));
    EXPECT_EQ(practiceWindowOf(chart_), window);
    EXPECT_EQ(window->character(), QStringLiteral("川"));

    const QPointer<PracticeWindow> watch(window);
    click(chart_, "Command3"); // メニュー closes the chart
    EXPECT_TRUE(waitFor([&watch] { return watch.isNull(); }));
}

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
        EXPECT_TRUE(screen.contains(QRect(at, practice))) << c.name;
    }
}

TEST_F(PracticeTest, RightStrokesAreRedrawnInTheirToneAndNumbered) {
    for (const Device device : {Device::Mouse, Device::Touch, Device::Tablet}) {
        SCOPED_TRACE(static_cast<int>(device));
        PracticeWindow *window = practise(ChartId::Kanji1, "山");
        ASSERT_NE(window, nullptr);
        QSignalSpy judged(window, &PracticeWindow::strokeJudged);
        WritingArea *area = window->area();

        // While the pen is down the ink is there at once.
        const std::vector<QPointF> first = alongStroke(area, window->judge()->model()[0]);
        press(area, device, first[0]);
        for (int i = 1; i < 10; ++i)
            move(area, device, first[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(area->strokeUnderWay());
        EXPECT_EQ(area->inkPoints(), 10);
        for (std::size_t i = 10; i + 1 < first.size(); ++i)
            move(area, device, first[i]);
        release(area, device, first.back());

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
        EXPECT_EQ(colourAtMiddle(0), QColor(0, 0, 96));
        EXPECT_EQ(colourAtMiddle(1), QColor(0, 0, 192));
    }
}

TEST_F(PracticeTest, HelpGrowsWithTheMistakesOnOneStroke) {
    PracticeWindow *window = practise(ChartId::Kanji1, "山");
    ASSERT_NE(window, nullptr);
    WritingArea *area = window->area();

    writeStroke(window, Device::Touch, 2); // the left corner before the middle
    EXPECT_EQ(window->message(), QStringLiteral("かく じゅんばんが ちがうよ"));
    EXPECT_TRUE(area->wrongStrokeShowing());
    EXPECT_EQ(area->blinkingStart(), -1);
    EXPECT_EQ(area->rightStrokes(), 0);
    EXPECT_TRUE(waitFor([area] { return !area->wrongStrokeShowing(); })) << "the wrong ink fades";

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
    EXPECT_GT(frames.last().at(0).toULongLong(), 25000u) << "opening pause and the stroke";
    EXPECT_EQ(window->phase(), PracticeWindow::Phase::Writing);
    EXPECT_TRUE(area->inputEnabled());
    EXPECT_EQ(window->judge()->mistakes(), 3);

    writeStroke(window, Device::Touch, 1);
    EXPECT_EQ(area->blinkingStart(), -1);
    EXPECT_EQ(window->judge()->mistakesOnExpected(), 0);
}

TEST_F(PracticeTest, HanamaruThenTheReadingAndThePraise) {
    struct Case {
        const char *name;
        int soundOn;
        bool mistake;
        std::vector<QString> voices;
    };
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
        QObject::connect(window, &PracticeWindow::readingRequested, window,
                         [&voices](const QString &path) { voices.push_back(path); });
        QObject::connect(window, &PracticeWindow::praiseRequested, window,
                         [&voices](const QString &path) { voices.push_back(path); });
        QSignalSpy celebrated(window, &PracticeWindow::celebrated);

        if (c.mistake)
            writeScribble(window, Device::Tablet);
        for (int k = 1; k <= 3; ++k)
            writeStroke(window, Device::Tablet, k);
        EXPECT_EQ(window->phase(), PracticeWindow::Phase::Finishing);
        EXPECT_FALSE(window->area()->inputEnabled());
        EXPECT_GE(window->area()->hanamaru(), 0);
        ASSERT_TRUE(waitFor([&celebrated] { return celebrated.count() == 1; }));
        EXPECT_EQ(window->area()->hanamaru(), 1.0);
        EXPECT_EQ(voices, c.voices);
        EXPECT_EQ(window->phase(), PracticeWindow::Phase::Finished);

        // もういちど starts the same character again.
        click(window, "againButton");
        EXPECT_EQ(window->phase(), PracticeWindow::Phase::Writing);
        EXPECT_EQ(window->area()->rightStrokes(), 0);
        EXPECT_EQ(window->area()->hanamaru(), -1);
        EXPECT_EQ(window->judge()->expected(), 1);
    }
}

TEST_F(PracticeTest, NextCharacterOfTheChart) {
    // The character after 山 on the chart, with strokes of its own in the data folder.
    const auto &buttons = chartButtons(ChartId::Kanji1);
    std::size_t at = 0;
    while (buttons[at].caption != "山")
        ++at;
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
    EXPECT_EQ(window->area()->rightStrokes(), 0);
    writeStroke(window, Device::Mouse, 1);
    EXPECT_EQ(window->area()->rightStrokes(), 1);

    // A character without a stroke file says so and takes no ink.
    const std::size_t before = recorder.messages.size();
    click(window, "nextButton");
    EXPECT_EQ(window->character(), QString::fromStdString(after));
    EXPECT_EQ(window->judge(), nullptr);
    EXPECT_EQ(recorder.messages.size(), before + 1);
    EXPECT_EQ(window->message(), QStringLiteral("この もじは まだ れんしゅう できないよ"));
    EXPECT_FALSE(window->area()->inputEnabled());
}

TEST_F(PracticeTest, ClosingInTheMiddleOfAStrokeOrOfTheHanamaru) {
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
    click(window, "modelButton");
    EXPECT_EQ(window->phase(), PracticeWindow::Phase::Showing);
    ASSERT_TRUE(waitFor([&played] { return played.count() == 1; }));
    EXPECT_EQ(window->phase(), PracticeWindow::Phase::Writing);
    EXPECT_EQ(window->judge()->expected(), 1);
}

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
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const SheetText &t) { return t.text == "3画"; }));
    opened.front()->close();
}
