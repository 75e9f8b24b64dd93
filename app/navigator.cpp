// SPDX-License-Identifier: MIT
#include "app/navigator.h"

#include "animation/drawing_player.h"
#include "app/main_menu.h"
#include "practice/practice_window.h"
#include "screens/chart_screen.h"
#include "screens/two_character_screen.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace fudemaru::ui {

Navigator::Navigator(std::filesystem::path workDir, QObject *parent)
    : Navigator(workDir, workDir, parent) {}

Navigator::Navigator(std::filesystem::path workDir, std::filesystem::path dataDir, QObject *parent)
    : QObject(parent), workDir_(std::move(workDir)), dataDir_(std::move(dataDir)) {
    // The navigator decides when the last window has gone: between closing one character screen
    // and showing the next, no window is open, and that must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
}

Navigator::~Navigator() {
    ended_ = true;
    for (const QPointer<QWidget> &window : windows_)
        delete window.data();
}

std::vector<QWidget *> Navigator::openWindows() const {
    std::vector<QWidget *> open;
    for (const QPointer<QWidget> &window : windows_)
        if (window)
            open.push_back(window.data());
    return open;
}

QWidget *Navigator::show(QWidget *window) {
    std::erase_if(windows_, [](const QPointer<QWidget> &w) { return w.isNull(); });
    windows_.emplace_back(window);
    connect(window, &QObject::destroyed, this, [this] {
        if (checkPending_ || ended_)
            return;
        checkPending_ = true;
        QTimer::singleShot(0, this, &Navigator::checkLastWindow);
    });
    window->show();
    return window;
}

QWidget *Navigator::connectScreen(CharacterScreen *screen) {
    connect(screen, &CharacterScreen::menuRequested, this, [this, screen] { openMenu(screen); });
    connect(screen, &CharacterScreen::twoCharactersRequested, this,
            [this, screen] { openTwoCharacterScreen(screen); });
    connect(screen, &CharacterScreen::endRequested, this, &Navigator::endProgram);
    return screen;
}

void Navigator::closeFirst(QWidget *from) {
    if (from)
        from->close();
}

QWidget *Navigator::openMenu(QWidget *from) {
    if (ended_)
        return nullptr;
    closeFirst(from);
    return show(new MainMenu(*this));
}

QWidget *Navigator::openChart(ChartId chart, QWidget *from) {
    if (ended_)
        return nullptr;
    closeFirst(from);
    auto *screen = new ChartScreen(chart, workDir_, dataDir_);
    connect(screen, &ChartScreen::practiceRequested, this,
            [this, screen](const QString &character) { openPractice(screen, character); });
    return show(connectScreen(screen));
}

PracticeWindow *Navigator::openPractice(ChartScreen *chart, const QString &character) {
    if (ended_)
        return nullptr;
    auto *window = chart->findChild<PracticeWindow *>(QString(), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new PracticeWindow(chart->chart(), workDir_, dataDir_, chart);
    window->setCharacter(character);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QWidget *Navigator::openTwoCharacterScreen(QWidget *from) {
    if (ended_)
        return nullptr;
    closeFirst(from);
    return show(connectScreen(new TwoCharacterScreen(workDir_, dataDir_)));
}

QWidget *Navigator::openTool(ToolWindow tool) {
    if (ended_)
        return nullptr;
    return show(createToolWindow(tool, workDir_));
}

void Navigator::endProgram() {
    if (ended_)
        return;
    ended_ = true;
    for (const QPointer<QWidget> &window : windows_) {
        if (!window)
            continue;
        // Hiding sends no close event, so no window gets to run its own closing code; the
        // deletion waits until the handler that asked for the end has returned.
        for (DrawingPlayer *player : window->findChildren<DrawingPlayer *>())
            player->stop();
        window->hide();
        window->deleteLater();
    }
    emit programEnded();
    QCoreApplication::exit(0);
}

void Navigator::checkLastWindow() {
    checkPending_ = false;
    if (ended_)
        return;
    const bool anyVisible =
        std::any_of(windows_.begin(), windows_.end(),
                    [](const QPointer<QWidget> &w) { return w && w->isVisible(); });
    if (!anyVisible)
        endProgram();
}

} // namespace fudemaru::ui
