// SPDX-License-Identifier: MIT
// fudemaru-monkey: drives the whole program as a restless child would, for a set time: random
// clicks, drags (strokes in the practice window), double clicks, wheel turns, keys and closes
// into whatever window is open, through the window system's own event path. A fixed seed makes a
// run repeatable. Built with the sanitizers, a memory fault or a leak ends the run with a failure;
// a freeze is seen as actions that stop being taken. Prints what it drove.
//
//   fudemaru-monkey SECONDS SEED WORKDIR DATADIR
#include "app/navigator.h"
#include "widgets/ui_common.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

using namespace fudemaru;

namespace {

struct Tally {
    std::map<std::string, long> actions;
    std::map<std::string, long> windows;
    std::map<std::string, long> buttons;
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

class Monkey : public QObject {
public:
    Monkey(unsigned seed, Tally &tally) : rng_(seed), tally_(tally) { clock_.start(); }

    // Each action is its own single-shot timer, scheduled before the action runs, so the monkey
    // goes on inside a dialog's loop as a child's clicks do.
    void next() {
        QTimer::singleShot(std::uniform_int_distribution<int>(5, 40)(rng_), this,
                           [this] { act(); });
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    void act() {
        tally_.longestGapMs = std::max(tally_.longestGapMs, clock_.restart());
        next();
        const std::vector<QWidget *> windows = inputWindows();
        if (windows.empty())
            return;
        QWidget *window = windows[std::size_t(pick(int(windows.size())))];
        tally_.windows[nameOf(window)]++;
        // The file and print dialogs could browse to any folder and write over what is there:
        // they are only answered, yes or no, with their defaults.
        if (window->inherits("QFileDialog") || window->inherits("QPrintDialog")) {
            const bool yes = window->inherits("QPrintDialog") && pick(2) == 0;
            tally_.actions[yes ? "dialog yes" : "dialog no"]++;
            QTest::keyClick(window, yes ? Qt::Key_Return : Qt::Key_Escape);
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
                    tally_.actions["button"]++;
                    tally_.buttons[b->text().isEmpty() ? nameOf(b) : b->text().toStdString()]++;
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            }
            tally_.actions["click"]++;
            QTest::mouseClick(target, Qt::LeftButton, {}, local);
        } else if (kind < 70) {
            tally_.actions["drag"]++;
            QTest::mousePress(target, Qt::LeftButton, {}, local);
            QPoint p = local;
            for (int i = 0, steps = 2 + pick(12); i < steps; ++i) {
                p += QPoint(pick(41) - 20, pick(41) - 20);
                QTest::mouseMove(target, p);
            }
            QTest::mouseRelease(target, Qt::LeftButton, {}, p);
        } else if (kind < 78) {
            tally_.actions["double click"]++;
            QTest::mouseDClick(target, Qt::LeftButton, {}, local);
        } else if (kind < 98) {
            static const Qt::Key keys[] = {Qt::Key_Tab,    Qt::Key_Space, Qt::Key_Return,
                                           Qt::Key_Escape, Qt::Key_Up,    Qt::Key_Down,
                                           Qt::Key_A,      Qt::Key_1,     Qt::Key_Backspace};
            tally_.actions["key"]++;
            QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : window;
            QTest::keyClick(focus, keys[pick(int(std::size(keys)))]);
        } else if (inputWindows().size() > 1 || pick(10) == 0) {
            // The close button of the title bar: only a window that takes input gets it, and
            // the last one seldom, since that ends the program.
            tally_.actions["close"]++;
            window->windowHandle()->close();
        }
    }

    std::mt19937 rng_;
    Tally &tally_;
    QElapsedTimer clock_;
};

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: fudemaru-monkey SECONDS SEED WORKDIR DATADIR\n");
        return 2;
    }
    const int seconds = std::atoi(argv[1]);
    const unsigned seed = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    const std::filesystem::path workDir = argv[3], dataDir = argv[4];
    QApplication app(argc, argv);
    ui::registerFontSubstitutions();
    Tally tally;
    Monkey monkey(seed, tally);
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
    std::printf("monkey: seed %u, %.0f s, %ld launches, longest pause between actions %lld ms\n",
                seed, static_cast<double>(total.elapsed()) / 1000.0, tally.launches,
                static_cast<long long>(tally.longestGapMs));
    for (const auto &[what, count] : tally.actions)
        std::printf("monkey: action %-12s %ld\n", what.c_str(), count);
    for (const auto &[what, count] : tally.windows)
        std::printf("monkey: window %-24s %ld\n", what.c_str(), count);
    long shown = 0;
    for (const auto &[what, count] : tally.buttons)
        if (shown++ < 60)
            std::printf("monkey: button %-24s %ld\n", what.c_str(), count);
    std::printf("monkey: %zu different buttons pressed\n", tally.buttons.size());
    // Before the leak check at exit, which ends the process on a finding.
    std::fflush(stdout);
    return 0;
}
