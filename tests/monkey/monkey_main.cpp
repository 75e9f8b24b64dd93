// SPDX-License-Identifier: MIT
// fudemaru-monkey: drives the whole program as a restless child would, for a set time: random
// clicks, drags, double clicks, keys and closes into whatever window is open, through the window
// system's own event path. Between stretches of random input it goes on errands a child (or a
// teacher) would: opens a chart, picks a character with strokes, opens れんしゅう and writes in
// the practice window (along the model strokes, so characters get finished and the praise plays,
// and at random), presses its buttons, also while an animation runs, and opens the print window
// (プリント) and drives it: zoom, picking, preview, 印刷… and PDFで保存…, whose dialogs are
// answered only with files in the work folder. A fixed seed makes a run repeatable. Built with
// the sanitizers, a memory fault or a leak ends the run with a failure; a freeze is seen as
// actions that stop being taken. Prints what it drove, window by window.
//
//   fudemaru-monkey SECONDS SEED WORKDIR DATADIR
#include "animation/reading_player.h"
#include "app/navigator.h"
#include "practice/practice_window.h"
#include "practice/writing_area.h"
#include "screens/chart_screen.h"
#include "screens/charts.h"
#include "screens/screen_profile.h"
#include "widgets/ui_common.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineF>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace fudemaru;
namespace fs = std::filesystem;

namespace {

struct Tally {
    std::map<std::string, long> actions;
    std::map<std::string, std::map<std::string, long>> perWindow; // window → action → count
    std::map<std::string, long> buttons;
    std::map<std::string, long> errands; // what the errands reached
    long launches = 0;
    qint64 longestGapMs = 0;
};

// The windows that take input now: the modal one when there is one, else any visible one.
std::vector<QWidget *> inputWindows() {
    if (QWidget *modal = QApplication::activeModalWidget())
        return {modal};
    std::vector<QWidget *> open;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowHandle())
            open.push_back(w);
    return open;
}

std::string nameOf(const QWidget *w) {
    const QString name = w->objectName();
    return (name.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : name)
        .toStdString();
}

// The name a window is counted under: the chart windows by their form names, the rest by their
// object or class names.
std::string windowName(const QWidget *w) {
    if (w->inherits("QMessageBox"))
        return "QMessageBox";
    return nameOf(w);
}

template <typename T> T *visibleWindow() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<T *>(w); found && found->isVisible())
            return found;
    return nullptr;
}

QWidget *visibleWindowNamed(const QString &name) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == name)
            return w;
    return nullptr;
}

class Monkey : public QObject {
public:
    Monkey(unsigned seed, Tally &tally, fs::path workDir, fs::path dataDir)
        : rng_(seed), tally_(tally), workDir_(std::move(workDir)), dataDir_(std::move(dataDir)) {
        clock_.start();
        run_.start();
        untilErrand_ = 60 + pick(120);
    }

    // Each action is its own single-shot timer, scheduled before the action runs, so the monkey
    // goes on inside a dialog's loop as a child's clicks do.
    void next() {
        QTimer::singleShot(std::uniform_int_distribution<int>(5, 40)(rng_), this,
                           [this] { act(); });
    }

private:
    enum class Errand { None, Practice, Print };

    // MONKEY_TRACE=1 tells each step of the errands on standard error.
    void trace(const char *what) const {
        static const bool on = qEnvironmentVariableIsSet("MONKEY_TRACE");
        if (!on)
            return;
        std::fprintf(stderr, "monkey %6.1f s: errand %d stage %d: %s", double(run_.elapsed()) / 1000,
                     int(errand_), stage_, what);
        if (chart_)
            std::fprintf(stderr, " [chart %s running %d queued %zu current \"%s\"]",
                         nameOf(chart_).c_str(), int(chart_->pipelineRunning()),
                         chart_->queuedClicks(), chart_->session().currentChar().c_str());
        if (QWidget *modal = QApplication::activeModalWidget())
            std::fprintf(stderr, " [modal %s]", nameOf(modal).c_str());
        std::fprintf(stderr, "\n");
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, std::max(1, n) - 1)(rng_); }
    bool chance(int percent) { return pick(100) < percent; }

    void count(const QWidget *window, const std::string &action) {
        tally_.actions[action]++;
        tally_.perWindow[windowName(window)][action]++;
    }
    void press(QWidget *window, QAbstractButton *b, const std::string &action = "button") {
        count(window, action);
        const std::string caption = b->text().isEmpty() ? nameOf(b) : b->text().toStdString();
        tally_.buttons[caption]++;
        if (errand_ != Errand::None)
            trace(("press " + caption).c_str());
        QTest::mouseClick(b, Qt::LeftButton);
    }

    void act() {
        tally_.longestGapMs = std::max(tally_.longestGapMs, clock_.restart());
        next();
        // The file and print dialogs are always answered with the work folder, errand or not.
        if (QWidget *modal = QApplication::activeModalWidget())
            if (modal->inherits("QFileDialog") || modal->inherits("QPrintDialog")) {
                answerDialog(modal);
                return;
            }
        if (errand_ == Errand::None) {
            if (--untilErrand_ > 0) {
                randomAct();
                return;
            }
            startErrand(chance(65) ? Errand::Practice : Errand::Print);
        }
        if (errandClock_.elapsed() > errandLimitMs_) {
            tally_.errands[errand_ == Errand::Practice ? "practice errand given up"
                                                      : "print errand given up"]++;
            endErrand();
            randomAct();
            return;
        }
        if (errand_ == Errand::Practice)
            practiceStep();
        else
            printStep();
    }

    void startErrand(Errand errand) {
        errand_ = errand;
        stage_ = 0;
        waitTicks_ = 0;
        steps_ = 0;
        errandClock_.start();
        errandLimitMs_ = errand == Errand::Practice ? 40000 : 30000;
        tally_.errands[errand == Errand::Practice ? "practice errands" : "print errands"]++;
        trace("begins");
    }
    void endErrand() {
        trace("ends");
        errand_ = Errand::None;
        untilErrand_ = 40 + pick(160);
    }

    // A message box or another dialog of the program in the way: a child answers it.
    bool dialogInTheWay(QWidget *allowed = nullptr) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == allowed)
            return false;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            count(box, "answer");
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            randomAct();
        }
        return true;
    }

    // ---- The practice errand: menu → chart → a character → れんしゅう → writing.

    void practiceStep() {
        if (dialogInTheWay())
            return;
        switch (stage_) {
        case 0:
            findChart();
            return;
        case 1:
            pickCharacter();
            return;
        case 2:
            openPractice();
            return;
        case 3:
            write();
            return;
        default:
            endErrand();
        }
    }

    void findChart() {
        if (auto *practice = visibleWindow<ui::PracticeWindow>()) {
            practice_ = practice;
            chart_ = qobject_cast<ui::ChartScreen *>(practice->parentWidget());
            watch(practice);
            stage_ = 3;
            return;
        }
        if (auto *chart = visibleWindow<ui::ChartScreen>()) {
            chart_ = chart;
            stage_ = 1;
            return;
        }
        if (QWidget *menu = visibleWindowNamed(QStringLiteral("Form1"))) {
            // The charts of the menu; the kanji ones twice as often.
            static const char *const charts[] = {"Command1", "Command8", "Command9", "Command2",
                                                 "Command3", "Command2", "Command3"};
            if (auto *b = menu->findChild<QPushButton *>(
                    QString::fromLatin1(charts[pick(int(std::size(charts)))])))
                press(menu, b);
            return;
        }
        // Another window (a tool window, the two-character screen, a card) in front: closed.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowHandle()) {
                count(w, "close");
                w->windowHandle()->close();
                return;
            }
    }

    // The character buttons of the chart shown now that have a stroke file.
    std::vector<QPushButton *> charactersWithStrokes() const {
        std::vector<QPushButton *> found;
        const ScreenProfile &profile = screenProfile(ui::chartLayout(chart_->chart()).screen);
        for (const CharButton &button : chartButtons(chart_->chart())) {
            auto *b = chart_->findChild<QPushButton *>(QString::fromStdString(button.name));
            if (b && b->isVisible() && b->isEnabled() &&
                fs::exists(dataDir_ / (std::string(profile.strokeFolder) + button.caption + ".mem")))
                found.push_back(b);
        }
        return found;
    }

    // A chart with many clicks waiting behind its drawing (the random input queues them faster
    // than characters are drawn) would keep the errand waiting for minutes: a child gives up on
    // it and closes it, which drops the waiting clicks, and opens a chart afresh.
    bool chartBusyForLong() {
        // A kanji of many strokes takes half a minute to draw under the sanitizers.
        if (chart_->queuedClicks() <= 2 && waitTicks_ < 1500)
            return false;
        tally_.errands["busy charts closed"]++;
        trace("closes the busy chart");
        count(chart_, "close");
        chart_->windowHandle()->close();
        stage_ = 0;
        waitTicks_ = 0;
        return true;
    }

    void pickCharacter() {
        if (!chart_ || !chart_->isVisible()) {
            stage_ = 0;
            return;
        }
        if (chartBusyForLong())
            return;
        // A child waits for the drawing before choosing.
        if (chart_->pipelineRunning() || chart_->queuedClicks() > 0) {
            ++waitTicks_;
            return;
        }
        const std::vector<QPushButton *> candidates = charactersWithStrokes();
        if (candidates.empty()) {
            tally_.errands["chart without stroke files"]++;
            // Back to the menu for another chart.
            if (auto *menu = chart_->findChild<QPushButton *>(QStringLiteral("Command3")))
                press(chart_, menu);
            stage_ = 0;
            return;
        }
        press(chart_, candidates[std::size_t(pick(int(candidates.size())))], "character");
        waitTicks_ = 0;
        stage_ = 2;
    }

    void openPractice() {
        if (!chart_ || !chart_->isVisible()) {
            stage_ = 0;
            return;
        }
        if (auto *practice = chart_->findChild<ui::PracticeWindow *>(
                QString(), Qt::FindDirectChildrenOnly);
            practice && practice->isVisible()) {
            practice_ = practice;
            tally_.errands["practice windows reached"]++;
            trace("practice window open");
            watch(practice);
            waitTicks_ = 0;
            stage_ = 3;
            return;
        }
        if (chartBusyForLong())
            return;
        // れんしゅう at once (it waits for the drawing and says so), then again when nothing
        // opened after a while.
        const bool idle = !chart_->pipelineRunning() && chart_->queuedClicks() == 0;
        if (waitTicks_ == 0 || (idle && waitTicks_ % 100 == 0))
            if (auto *b = chart_->findChild<QPushButton *>(QStringLiteral("CommandPractice")))
                press(chart_, b);
        ++waitTicks_;
    }

    // Counts what a practice window does with the writing, once per window.
    void watch(ui::PracticeWindow *practice) {
        if (watched_.count(practice))
            return;
        watched_.insert(practice);
        connect(practice, &ui::PracticeWindow::strokeJudged, this, [this](int kind, int, int) {
            static const char *const names[] = {"verdict right", "verdict order",
                                                "verdict reversed", "verdict miss"};
            tally_.errands[kind >= 0 && kind < 4 ? names[kind] : "verdict other"]++;
        });
        connect(practice, &ui::PracticeWindow::characterFinished, this,
                [this] { tally_.errands["characters finished"]++; });
        connect(practice, &ui::PracticeWindow::praiseRequested, this, [this](const QString &path) {
            tally_.errands[QFileInfo::exists(path) ? "praise voices played"
                                                   : "praise asked, no voice file"]++;
        });
        connect(practice, &ui::PracticeWindow::celebrated, this,
                [this] { tally_.errands["celebrations ended"]++; });
        connect(practice, &QObject::destroyed, this,
                [this, practice] { watched_.erase(practice); });
    }

    void pressInPractice(const char *name) {
        // Its own buttons only: the print window in front of it has buttons of the same names.
        if (auto *b = practice_->findChild<QPushButton *>(QString::fromLatin1(name),
                                                          Qt::FindDirectChildrenOnly);
            b && b->isVisible() && b->isEnabled())
            press(practice_, b);
    }

    // One stroke by a drag inside the writing area: along the model stroke expected (a little
    // off, as a hand goes), along another one, backwards, or anywhere.
    void writeStroke() {
        ui::WritingArea *area = practice_->area();
        const StrokeJudge *judge = practice_->judge();
        if (!area || !judge || judge->done())
            return;
        const std::vector<PenStroke> &model = judge->model();
        std::vector<QPoint> points;
        const int kind = pick(100);
        std::string what = "stroke along the model";
        if (kind < 82 || model.size() < 2) {
            int index = judge->expected() - 1;
            if (kind >= 70 && kind < 82) {
                index = pick(int(model.size()));
                what = "stroke along another";
            }
            const PenStroke &stroke = model[std::size_t(std::clamp(index, 0, int(model.size()) - 1))];
            const int jitter = kind < 60 ? 2 : 6;
            for (const Point &p : stroke) {
                const QPointF at = area->toWidget(p);
                points.emplace_back(int(at.x()) + pick(2 * jitter + 1) - jitter,
                                    int(at.y()) + pick(2 * jitter + 1) - jitter);
            }
            if (kind >= 60 && kind < 70) {
                std::reverse(points.begin(), points.end());
                what = "stroke backwards";
            }
        } else {
            what = "stroke anywhere";
            QPoint p(pick(area->width()), pick(area->height()));
            for (int i = 0, n = 2 + pick(14); i < n; ++i) {
                points.push_back(p);
                p += QPoint(pick(61) - 30, pick(61) - 30);
            }
        }
        if (points.empty())
            return;
        // In between the model's points too, as a hand moves.
        std::vector<QPoint> path{points.front()};
        for (std::size_t i = 1; i < points.size(); ++i) {
            const QPoint from = points[i - 1], to = points[i];
            const int steps = std::max(1, int(QLineF(from, to).length() / 8));
            for (int s = 1; s <= steps; ++s)
                path.push_back(from + (to - from) * s / steps);
        }
        count(practice_, what);
        QTest::mousePress(area, Qt::LeftButton, {}, path.front());
        for (std::size_t i = 1; i < path.size(); ++i)
            QTest::mouseMove(area, path[i]);
        QTest::mouseRelease(area, Qt::LeftButton, {}, path.back());
    }

    void write() {
        if (!practice_ || !practice_->isVisible()) {
            endErrand();
            return;
        }
        ++steps_;
        using Phase = ui::PracticeWindow::Phase;
        switch (practice_->phase()) {
        case Phase::Writing:
            if (!practice_->area()->inputEnabled() || !practice_->judge()) {
                // A character without strokes ("この もじは まだ れんしゅう できないよ"): a
                // child tries another now and then, or leaves.
                if (++waitTicks_ > 200) {
                    endErrand();
                } else if (chance(3)) {
                    pressInPractice(chance(70) ? "nextButton" : "againButton");
                }
            } else if (!chance(10)) {
                waitTicks_ = 0;
                writeStroke();
            } else {
                // Now and then one of the window's buttons while writing.
                static const char *const buttons[] = {"traceButton", "blindButton", "hearButton",
                                                      "modelButton", "againButton"};
                pressInPractice(buttons[pick(int(std::size(buttons)))]);
            }
            return;
        case Phase::Showing:
            // An animation (おてほん, the help after a third mistake): mostly watched, sometimes
            // cut short by a button, which must put the model back.
            if (chance(4)) {
                static const char *const buttons[] = {"againButton", "nextButton", "traceButton",
                                                      "blindButton", "modelButton"};
                count(practice_, "button during an animation");
                pressInPractice(buttons[pick(int(std::size(buttons)))]);
            }
            return;
        case Phase::Finishing:
            return; // the 花丸 and the voices
        case Phase::Finished:
            if (++finishedHere_ < 3 && chance(60)) {
                pressInPractice(chance(70) ? "nextButton" : "againButton");
                return;
            }
            finishedHere_ = 0;
            if (chance(45)) {
                startErrand(Errand::Print);
                return;
            }
            if (chance(30))
                pressInPractice("closeButton");
            endErrand();
            return;
        }
    }

    // ---- The print errand: プリント of a practice window (or of the menu), then its window.

    void printStep() {
        QWidget *printWindow = visibleWindowNamed(QStringLiteral("sheetPrintWindow"));
        if (dialogInTheWay(printWindow))
            return;
        if (!printWindow) {
            if (stage_ > 0 && ++waitTicks_ < 300)
                return; // the pages are being made
            if (stage_ > 1) {
                endErrand(); // closed, or never opened
                return;
            }
            stage_ = 1;
            waitTicks_ = 0;
            if (auto *practice = visibleWindow<ui::PracticeWindow>()) {
                practice_ = practice;
                pressInPractice("printButton");
            } else if (QWidget *menu = visibleWindowNamed(QStringLiteral("Form1"))) {
                // The menu's プリント: the two chosen characters, or a small chart.
                static const char *const actions[] = {"printChosen", "printChosen",
                                                      "printGyoshoKatakana"};
                const QString name = QString::fromLatin1(actions[pick(int(std::size(actions)))]);
                if (auto *action = menu->findChild<QAction *>(name)) {
                    count(menu, "menu " + name.toStdString());
                    action->trigger();
                }
            } else {
                startErrand(Errand::Practice); // a practice window first
            }
            return;
        }
        if (stage_ < 2) {
            stage_ = 2;
            steps_ = 0;
            tally_.errands["print windows reached"]++;
        }
        driveP(printWindow);
    }

    void driveP(QWidget *window) {
        if (++steps_ > 12 + pick(30)) {
            if (auto *b = window->findChild<QPushButton *>(QStringLiteral("closeButton")))
                press(window, b);
            endErrand();
            return;
        }
        const int kind = pick(100);
        const auto button = [&](const char *name) {
            const QList<QPushButton *> found =
                window->findChildren<QPushButton *>(QString::fromLatin1(name));
            QList<QPushButton *> usable;
            for (QPushButton *b : found)
                if (b->isVisible() && b->isEnabled())
                    usable.push_back(b);
            if (!usable.isEmpty())
                press(window, usable[pick(int(usable.size()))]);
            else
                randomAct();
        };
        if (kind < 14)
            button("zoomInButton");
        else if (kind < 26)
            button("zoomOutButton");
        else if (kind < 44)
            button("pickButton");
        else if (kind < 52)
            button("printPickedButton");
        else if (kind < 62)
            button("printButton");
        else if (kind < 72)
            button("saveButton");
        else if (QWidget *preview = window->findChild<QWidget *>(QStringLiteral("sheetPreview"));
                 preview && preview->isVisible() && kind < 90) {
            // Into the preview: a click, a drag, a turn of the wheel.
            const QPoint at(pick(preview->width()), pick(preview->height()));
            QWidget *target = preview->childAt(at) ? preview->childAt(at) : preview;
            const QPoint local = target->mapFrom(preview, at);
            if (kind < 80) {
                count(window, "preview click");
                QTest::mouseClick(target, Qt::LeftButton, {}, local);
            } else {
                count(window, "preview wheel");
                QWheelEvent wheel(local, target->mapToGlobal(QPointF(local)), {},
                                  {0, chance(50) ? 120 : -120}, Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(target, &wheel);
            }
        } else {
            randomAct();
        }
    }

    // A file or print dialog: answered yes only with a file in the work folder, no otherwise.
    void answerDialog(QWidget *dialog) {
        const bool yes = chance(65);
        if (auto *files = qobject_cast<QFileDialog *>(dialog)) {
            if (yes) {
                const QString name = QStringLiteral("monkey-%1.pdf").arg(++saved_);
                files->setDirectory(QString::fromStdString(workDir_.string()));
                files->selectFile(QDir(QString::fromStdString(workDir_.string())).filePath(name));
                count(dialog, "save into the work folder");
                static_cast<QDialog *>(files)->accept(); // QFileDialog::accept is protected
            } else {
                count(dialog, "dialog no");
                files->reject();
            }
            return;
        }
        auto *print = qobject_cast<QPrintDialog *>(dialog);
        // A real printer is never used: yes only when printing can only go to a file, named in
        // the work folder.
        auto *fileName = print ? print->findChild<QLineEdit *>(QStringLiteral("filename")) : nullptr;
        if (print && yes && QPrinterInfo::availablePrinters().isEmpty() && fileName) {
            const QString path = QDir(QString::fromStdString(workDir_.string()))
                                     .filePath(QStringLiteral("printed-%1.pdf").arg(++printed_));
            fileName->setText(path);
            print->printer()->setOutputFileName(path);
            count(dialog, "print into the work folder");
            static_cast<QDialog *>(print)->accept();
        } else {
            count(dialog, "dialog no");
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    }

    // ---- Random input into whatever window takes it.

    void randomAct() {
        const std::vector<QWidget *> windows = inputWindows();
        if (windows.empty())
            return;
        QWidget *window = windows[std::size_t(pick(int(windows.size())))];
        if (window->inherits("QFileDialog") || window->inherits("QPrintDialog")) {
            answerDialog(window);
            return;
        }
        const QPoint at(pick(std::max(1, window->width())), pick(std::max(1, window->height())));
        QWidget *target = window->childAt(at);
        if (!target)
            target = window;
        const QPoint local = target->mapFrom(window, at);
        const int kind = pick(100);
        if (kind < 45) {
            // Half of the clicks go to a button, as a child aims for them.
            const QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>();
            if (kind < 25 && !buttons.isEmpty()) {
                QAbstractButton *b = buttons[pick(int(buttons.size()))];
                // The end button mostly spared, so the run reaches the windows behind others.
                const bool ends = b->text().remove(QChar(0x3000)) == QStringLiteral("終了");
                if (b->isVisible() && b->isEnabled() && (!ends || pick(10) == 0)) {
                    press(window, b);
                    return;
                }
            }
            count(window, "click");
            QTest::mouseClick(target, Qt::LeftButton, {}, local);
        } else if (kind < 70) {
            count(window, "drag");
            QTest::mousePress(target, Qt::LeftButton, {}, local);
            QPoint p = local;
            for (int i = 0, steps = 2 + pick(12); i < steps; ++i) {
                p += QPoint(pick(41) - 20, pick(41) - 20);
                QTest::mouseMove(target, p);
            }
            QTest::mouseRelease(target, Qt::LeftButton, {}, p);
        } else if (kind < 78) {
            count(window, "double click");
            QTest::mouseDClick(target, Qt::LeftButton, {}, local);
        } else if (kind < 98) {
            static const Qt::Key keys[] = {Qt::Key_Tab,    Qt::Key_Space, Qt::Key_Return,
                                           Qt::Key_Escape, Qt::Key_Up,    Qt::Key_Down,
                                           Qt::Key_A,      Qt::Key_1,     Qt::Key_Backspace};
            count(window, "key");
            QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : window;
            QTest::keyClick(focus, keys[pick(int(std::size(keys)))]);
        } else if (inputWindows().size() > 1 || pick(10) == 0) {
            // The close button of the title bar: only a window that takes input gets it, and
            // the last one seldom, since that ends the program.
            count(window, "close");
            window->windowHandle()->close();
        }
    }

    std::mt19937 rng_;
    Tally &tally_;
    fs::path workDir_;
    fs::path dataDir_;
    QElapsedTimer clock_;
    QElapsedTimer run_;
    Errand errand_ = Errand::None;
    int untilErrand_ = 0;
    int stage_ = 0;
    int waitTicks_ = 0;
    int steps_ = 0;
    int finishedHere_ = 0;
    int saved_ = 0;
    int printed_ = 0;
    QElapsedTimer errandClock_;
    qint64 errandLimitMs_ = 0;
    QPointer<ui::ChartScreen> chart_;
    QPointer<ui::PracticeWindow> practice_;
    std::set<const QObject *> watched_;
};

// The run and its tally; the application object is gone on return.
int runMonkey(int argc, char *argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: fudemaru-monkey SECONDS SEED WORKDIR DATADIR\n");
        return 2;
    }
    const int seconds = std::atoi(argv[1]);
    const unsigned seed = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    const fs::path workDir = fs::absolute(argv[3]), dataDir = fs::absolute(argv[4]);
    QApplication app(argc, argv);
    ui::registerFontSubstitutions();
    Tally tally;
    Monkey monkey(seed, tally, workDir, dataDir);
    QElapsedTimer total;
    total.start();
    QTimer::singleShot(seconds * 1000, &app, [] { QCoreApplication::exit(3); });
    monkey.next();
    int status = 0;
    while (status != 3 && total.elapsed() < seconds * 1000) {
        // Each end of the program ("終了", the last window closed) starts it again.
        auto navigator = std::make_unique<ui::Navigator>(workDir, dataDir);
        navigator->openMenu();
        ++tally.launches;
        status = QApplication::exec();
        navigator.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // What the dialogs wrote: only in the work folder.
    long pdfs = 0;
    std::uintmax_t pdfBytes = 0;
    for (const fs::directory_entry &entry : fs::directory_iterator(workDir))
        if (entry.path().extension() == ".pdf" && entry.is_regular_file()) {
            ++pdfs;
            pdfBytes += entry.file_size();
        }
    std::printf("monkey: seed %u, %.0f s, %ld launches, longest pause between actions %lld ms\n",
                seed, static_cast<double>(total.elapsed()) / 1000.0, tally.launches,
                static_cast<long long>(tally.longestGapMs));
    long all = 0;
    for (const auto &[what, count] : tally.actions)
        all += count;
    std::printf("monkey: %ld actions\n", all);
    for (const auto &[what, count] : tally.actions)
        std::printf("monkey: action %-28s %ld\n", what.c_str(), count);
    for (const auto &[window, actions] : tally.perWindow) {
        long sum = 0;
        std::string parts;
        for (const auto &[what, count] : actions) {
            sum += count;
            parts += (parts.empty() ? "" : ", ") + what + " " + std::to_string(count);
        }
        std::printf("monkey: window %s: %ld (%s)\n", window.c_str(), sum, parts.c_str());
    }
    for (const auto &[what, count] : tally.errands)
        std::printf("monkey: errand %-28s %ld\n", what.c_str(), count);
    std::printf("monkey: %ld PDF files written in the work folder (%ju bytes)\n", pdfs, pdfBytes);
    long shown = 0;
    for (const auto &[what, count] : tally.buttons)
        if (shown++ < 80)
            std::printf("monkey: button %-24s %ld\n", what.c_str(), count);
    std::printf("monkey: %zu different buttons pressed\n", tally.buttons.size());
    // Before the leak check, which ends the process on a finding.
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char *argv[]) { ui::exitWithoutAudioTeardown(runMonkey(argc, argv)); }
