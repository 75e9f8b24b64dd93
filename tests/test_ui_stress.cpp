// SPDX-License-Identifier: MIT
// The windows under rough use: closing in the middle of drawings, the end button pressed while a
// character is drawn, and screens opened and closed many times. Run under AddressSanitizer in
// the sanitizer pass, where a use after free or a leak fails the test.
#include "app/navigator.h"
#include "practice/practice_window.h"
#include "screens/chart_screen.h"
#include "screens/chosen_chars.h"
#include "screens/two_character_screen.h"
#include "sheets/sheet_print.h"

#include "ui_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

using namespace fudemaru;
using namespace fudemaru::ui;
using fudemaru::test::button;
using fudemaru::test::settle;
using fudemaru::test::waitFor;

namespace {

class StressTest : public testing::Test {
protected:
    StressTest() {
        // speed 3, sound on (no device here: nothing plays), cross lines, count on
        dir.writeSettings({3, 1, 1, 1, 150, 0, 0, 192});
        QObject::connect(&navigator, &Navigator::programEnded, [this] { ++ended; });
    }

    test::WorkDir dir;
    test::MessageRecorder recorder;
    Navigator navigator{dir.path()};
    int ended = 0;
};

} // namespace

TEST_F(StressTest, ClosingChartsInTheMiddleOfDrawingsAHundredTimes) {
    const struct {
        ChartId chart;
        const char *character;
    } charts[] = {{ChartId::Kanji1, "山"}, {ChartId::Hiragana, "あ"}, {ChartId::Kanji2, "丸"}};
    std::filesystem::copy_file(dir.path() / "DATA/山.mem", dir.path() / "DATA/丸.mem");
    QWidget *previous = navigator.openMenu();
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        const auto &pick = charts[round % 3];
        QPointer<ChartScreen> screen =
            static_cast<ChartScreen *>(navigator.openChart(pick.chart, previous));
        screen->player().setSecondsPerCall(kSecondsPerDrawingCall);
        ASSERT_NE(button(screen, pick.character), nullptr);
        button(screen, pick.character)->click();
        button(screen, pick.character)->click(); // waits in the queue, never runs
        // Stop at a different point of the drawing each round, pauses and strokes alike.
        const std::uint64_t stopAt = 1 + static_cast<std::uint64_t>(round) * 997 % 20000;
        ASSERT_TRUE(waitFor([&] { return screen->player().callsPlayed() >= stopAt; }));
        // The menu comes back each time so the program does not end with the last window.
        previous = navigator.openMenu(screen);
        ASSERT_TRUE(waitFor([&] { return screen.isNull(); }));
    }
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(navigator.openWindows().size(), 1u);
}

TEST_F(StressTest, ClosingTheTwoCharacterScreenInTheMiddleOfItsSequenceAHundredTimes) {
    ASSERT_TRUE(storeChosenChar(dir.path() / kFirstChosenFile, "山").ok);
    ASSERT_TRUE(storeChosenChar(dir.path() / kSecondChosenFile, "山").ok);
    QWidget *previous = navigator.openMenu();
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        QPointer<TwoCharacterScreen> screen =
            static_cast<TwoCharacterScreen *>(navigator.openTwoCharacterScreen(previous));
        // Twenty times the real tempo, so a hundred rounds reach deep into the sequence quickly.
        screen->player().setSecondsPerCall(kSecondsPerDrawingCall / 20);
        screen->activateWindow();
        // Through the first pause, the first character, and into the second half.
        const std::uint64_t stopAt = 1 + static_cast<std::uint64_t>(round) * 4999 % 400000;
        ASSERT_TRUE(waitFor([&] { return screen->player().callsPlayed() >= stopAt; }, 20000));
        if (round % 2 == 0)
            button(screen, "Command1")->click(); // "繰り返す" waits in the queue, never runs
        previous = navigator.openMenu(screen);
        ASSERT_TRUE(waitFor([&] { return screen.isNull(); }));
    }
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(navigator.openWindows().size(), 1u);
}

TEST_F(StressTest, EndPressedDuringADrawingWaitsForItThenEndsAtOnce) {
    QPointer<ChartScreen> screen =
        static_cast<ChartScreen *>(navigator.openChart(ChartId::Kanji1, nullptr));
    screen->player().setSecondsPerCall(kSecondsPerDrawingCall / 20);
    std::vector<std::string> order;
    QObject::connect(screen, &ChartScreen::pipelineFinished, [&] { order.push_back("drawn"); });
    QObject::connect(&navigator, &Navigator::programEnded, [&] { order.push_back("ended"); });
    button(screen, "山")->click();
    button(screen, "Command6")->click();
    button(screen, "一")->click(); // after the end: must never run
    ASSERT_TRUE(waitFor([&] { return ended > 0; }, 20000));
    settle();
    EXPECT_EQ(order, (std::vector<std::string>{"drawn", "ended"}));
    EXPECT_TRUE(screen.isNull());
    EXPECT_TRUE(navigator.openWindows().empty());
}

TEST_F(StressTest, OpeningAndClosingEveryScreenAThousandTimes) {
    dir.writeSettings({0, 0, 1, 1, 150, 0, 0, 192});
    std::filesystem::copy_file(dir.path() / "DATA/山.mem", dir.path() / "DATA/東.mem");
    const ChartId charts[] = {ChartId::Hiragana, ChartId::Kanji1, ChartId::Kanji2,
                              ChartId::GyoshoHiragana, ChartId::GyoshoKatakana};
    QWidget *current = navigator.openMenu();
    for (int round = 0; round < 1000; ++round) {
        QPointer<QWidget> chart = navigator.openChart(charts[round % 5], current);
        if (round % 50 < 5) {
            // Now and then a drawing on every chart, played at once, before leaving. The kana
            // buttons are named by their hiragana (the katakana chart's "ア" is "あ").
            auto *screen = static_cast<ChartScreen *>(chart.data());
            const char *const pick[] = {"あ", "山", "東", "あ", "あ"};
            QPushButton *b = button(screen, pick[round % 5]);
            ASSERT_NE(b, nullptr) << round;
            b->click();
            ASSERT_TRUE(waitFor([&] { return !screen->pipelineRunning(); }));
        }
        current = navigator.openMenu(chart);
        settle();
        ASSERT_TRUE(chart.isNull()) << round;
        ASSERT_EQ(navigator.openWindows().size(), 1u) << round;
        if (round % 5 == 4) {
            // The two-character screen too; nothing chosen here, so it says so once.
            QPointer<QWidget> two = navigator.openTwoCharacterScreen(current);
            two->activateWindow();
            current = navigator.openMenu(two);
            settle();
            ASSERT_TRUE(two.isNull()) << round;
        }
    }
    EXPECT_EQ(ended, 0);
}

namespace {

// A dialog of class `className` open anywhere in the program, or nullptr.
QDialog *openDialog(const char *className) {
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->inherits(className))
            return qobject_cast<QDialog *>(window);
    return nullptr;
}

// A chart with 山 drawn, its practice window and that window's print window; real message boxes,
// since what matters is what happens while their own event loops run.
class DialogClosingTest : public testing::Test {
public: // the cases reach into it
    DialogClosingTest() {
        // A navigator of an earlier test that ended the program asked every event loop to quit,
        // and a dialog's loop would return at once; a turn of the application's own loop clears
        // that, as starting the program does.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    void openAll() {
        chart = static_cast<ChartScreen *>(navigator.openChart(ChartId::Kanji1, menu));
        button(chart, "山")->click();
        button(chart, "CommandPractice")->click();
        ASSERT_TRUE(waitFor([&] { return !chart->pipelineRunning(); }));
        practice = chart->findChild<PracticeWindow *>();
        ASSERT_NE(practice, nullptr);
        button(practice, "printButton")->click();
        printWindow = practice->findChild<SheetPrintWindow *>();
        ASSERT_NE(printWindow, nullptr);
        settle();
    }

    // Watches for the dialog `className`; once it is open, `onOpen` runs, and once `dismissWhen`
    // holds (checked every 10 ms) the dialog, if it is still there, is answered as a user would
    // dismiss it.
    void whenOpen(const char *className, std::function<void()> onOpen,
                  std::function<bool()> dismissWhen) {
        auto *watch = new QTimer(&navigator);
        watch->setInterval(10);
        QObject::connect(watch, &QTimer::timeout, [=, this, seen = false]() mutable {
            QDialog *dialog = openDialog(className);
            if (!seen) {
                if (!dialog)
                    return;
                seen = sawDialog = true;
                onOpen();
                return;
            }
            if (dialog && !dismissWhen())
                return;
            watch->stop();
            watch->deleteLater();
            if (dialog)
                dialog->reject();
        });
        watch->start();
    }
    // The same, dismissing a moment (150 ms) after it opened.
    void whenOpen(const char *className, std::function<void()> onOpen) {
        auto clock = std::make_shared<QElapsedTimer>();
        whenOpen(
            className,
            [=] {
                clock->start();
                onOpen();
            },
            [clock] { return clock->elapsed() > 150; });
    }

    test::WorkDir dir;
    Navigator navigator{dir.path()};
    QPointer<QWidget> menu; // where each case comes back to
    QPointer<ChartScreen> chart;
    QPointer<PracticeWindow> practice;
    QPointer<SheetPrintWindow> printWindow;
    bool sawDialog = false;
};

} // namespace

TEST_F(DialogClosingTest, TheChartClosedWhileEachDialogIsOpenTakesItsWindowsAlongSafely) {
    const struct {
        const char *what;
        const char *dialogClass;
        std::function<void(DialogClosingTest &)> open;
    } cases[] = {
        {"印刷…", "QPrintDialog",
         [](DialogClosingTest &t) { button(t.printWindow, "printButton")->click(); }},
        {"PDFで保存…", "QFileDialog",
         [](DialogClosingTest &t) { button(t.printWindow, "saveButton")->click(); }},
        {"the print window's message", "QMessageBox",
         [](DialogClosingTest &t) {
             t.printWindow->saveAs(QString::fromStdString((t.dir.path() / "gone/a.pdf").string()));
         }},
        {"the practice window's message", "QMessageBox",
         [](DialogClosingTest &t) { t.practice->setCharacter(QStringLiteral("川")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        openAll();
        ASSERT_FALSE(printWindow.isNull());
        sawDialog = false;
        QPointer<ChartScreen> closing = chart;
        whenOpen(c.dialogClass, [&] { menu = navigator.openMenu(closing); });
        c.open(*this);
        ASSERT_TRUE(waitFor([&] { return closing.isNull(); }));
        settle();
        EXPECT_TRUE(sawDialog);
        EXPECT_TRUE(practice.isNull());
        EXPECT_TRUE(printWindow.isNull());
        EXPECT_EQ(openDialog("QDialog"), nullptr);
        ASSERT_EQ(navigator.openWindows().size(), 1u); // the menu
    }
}

// The steps that used to crash: メニュー pressed while 山 is drawn waits for the drawing, which
// ends while a dialog of the print window is open. A message box holds the click until it is
// answered; the print dialog holds nothing, so the chart closes and takes it along.
TEST_F(DialogClosingTest, AClickQueuedBehindADrawingNeverRunsInsideADialog) {
    for (const char *dialogClass : {"QPrintDialog", "QMessageBox"}) {
        SCOPED_TRACE(dialogClass);
        const bool messageBox = std::string(dialogClass) == "QMessageBox";
        openAll();
        QPointer<ChartScreen> closing = chart;
        closing->player().setSecondsPerCall(kSecondsPerDrawingCall / 4);
        button(closing, "山")->click();
        button(closing, "Command3")->click(); // メニュー, behind the drawing
        ASSERT_EQ(closing->queuedClicks(), 1u);
        bool drawingWhenOpened = false;
        bool chartWhenAnswered = false;
        QElapsedTimer sinceDrawn;
        whenOpen(
            dialogClass, [&] { drawingWhenOpened = closing && closing->pipelineRunning(); },
            [&] {
                if (closing && closing->pipelineRunning())
                    return false;
                if (!sinceDrawn.isValid())
                    sinceDrawn.start();
                // Closed, its deletion may still wait a turn of the loop (it came one turn
                // too late under the sanitizers now and then).
                chartWhenAnswered = closing && closing->isVisible();
                return sinceDrawn.elapsed() > 200;
            });
        if (messageBox)
            printWindow->saveAs(QString::fromStdString((dir.path() / "gone/a.pdf").string()));
        else
            button(printWindow, "printButton")->click();
        ASSERT_TRUE(waitFor([&] { return closing.isNull(); }, 20000));
        settle();
        EXPECT_TRUE(sawDialog);
        EXPECT_TRUE(drawingWhenOpened);
        EXPECT_EQ(chartWhenAnswered, messageBox);
        EXPECT_TRUE(printWindow.isNull());
        EXPECT_EQ(openDialog("QDialog"), nullptr);
        ASSERT_EQ(navigator.openWindows().size(), 1u);
        menu = navigator.openWindows().front();
    }
}
