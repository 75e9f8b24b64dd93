/*
 * Keeps the program's windows and decides when it ends. Each top-level window opened here goes
 * through show(), which records it as a QPointer. When such a window is destroyed, one
 * checkLastWindow is queued; that check ends the program only if none of the recorded windows is
 * still visible. Character screens replace one another: closeFirst closes the old one, then a new
 * instance is shown. Tool, card and children windows open beside the screen, and the practice
 * window is a child of its chart screen. The progress store is made on first use, child_ remembers
 * the chosen child, and once ended_ is set every open call returns nullptr.
 */
#include "app/navigator.h"

#include "animation/drawing_player.h"
#include "app/main_menu.h"
#include "practice/practice_window.h"
#include "progress/card_window.h"
#include "progress/chart_stamps.h"
#include "progress/children_window.h"
#include "progress/progress_store.h"
#include "progress/review_schedule.h"
#include "progress/who_is_writing.h"
#include "screens/chart_screen.h"
#include "screens/two_character_screen.h"

#include <QApplication>
#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace fudemaru::ui {

// The data folder is the work folder itself.
Navigator::Navigator(std::filesystem::path workDir, QObject *parent)
    : Navigator(workDir, workDir, parent) {}

Navigator::Navigator(std::filesystem::path workDir, std::filesystem::path dataDir, QObject *parent)
    : QObject(parent), workDir_(std::move(workDir)), dataDir_(std::move(dataDir)) {
    // The navigator decides when the last window has gone: between closing one character screen
    // and showing the next, no window is open, and that must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
}

Navigator::~Navigator() {
    // Set first so the destroyed handlers of the windows deleted below queue no check of the last
    // window.
    ended_ = true;
    for (const QPointer<QWidget> &window : windows_)
        delete window.data();
    // Windows showing the record go first (above), the record after them.
    progress_.reset();
}

// Dead entries are skipped; the order is the order of opening.
std::vector<QWidget *> Navigator::openWindows() const {
    std::vector<QWidget *> open;
    for (const QPointer<QWidget> &window : windows_)
        if (window)
            open.push_back(window.data());
    return open;
}

QWidget *Navigator::show(QWidget *window) {
    // Drops entries whose window is gone, so the list does not grow with every change of screen.
    std::erase_if(windows_, [](const QPointer<QWidget> &w) { return w.isNull(); });
    windows_.emplace_back(window);
    // checkPending_ folds several destructions in one pass into one queued check. The zero-delay
    // timer runs that check only after the current event has been handled.
    connect(window, &QObject::destroyed, this, [this] {
        if (checkPending_ || ended_)
            return;
        checkPending_ = true;
        QTimer::singleShot(0, this, &Navigator::checkLastWindow);
    });
    window->show();
    return window;
}

// Each request passes the screen as `from`, so it is closed before the menu or the two-character
// screen opens.
QWidget *Navigator::connectScreen(CharacterScreen *screen) {
    connect(screen, &CharacterScreen::menuRequested, this, [this, screen] { openMenu(screen); });
    connect(screen, &CharacterScreen::twoCharactersRequested, this,
            [this, screen] { openTwoCharacterScreen(screen); });
    connect(screen, &CharacterScreen::endRequested, this, &Navigator::endProgram);
    return screen;
}

// Null at start-up, when there is no screen to close.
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
    // A new chart screen is made for each call; its practice requests go to openPractice.
    auto *screen = new ChartScreen(chart, workDir_, dataDir_);
    connect(screen, &ChartScreen::practiceRequested, this,
            [this, screen](const QString &character) { openPractice(screen, character); });
    // With ask false no dialog appears: stamps are shown only when the child is already known, or
    // is the only one.
    if (const auto child = currentChild(nullptr, false))
        showStamps(*screen, progress().stamps(*child, chart));
    show(connectScreen(screen));
    // After show(), so a message from the record opens over the visible screen.
    tellProgressTrouble(screen);
    return screen;
}

PracticeWindow *Navigator::openPractice(ChartScreen *chart, const QString &character) {
    if (ended_)
        return nullptr;
    // One practice window per chart, found as a direct child. It is created with the chart as
    // parent, so it goes when the chart goes.
    auto *window = chart->findChild<PracticeWindow *>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) {
        // Every non-empty result of currentChild is also stored in child_, so *child_ is the
        // chosen id; the stamps are refreshed after the choice.
        if (currentChild(chart, true))
            showStamps(*chart, progress().stamps(*child_, chart->chart()));
        window = new PracticeWindow(chart->chart(), workDir_, dataDir_, chart);
        connect(window, &PracticeWindow::characterFinished, this,
                [this, chart, window](const QString &done, int mistakes) {
                    keepFinished(chart, window, done, mistakes);
                });
        connect(window, &PracticeWindow::cardRequested, this,
                [this, chart, window] { openCard(chart->chart(), window); });
        // Each time, the chooser builds the current child's history per character and the chart's
        // button order, then lets nextByNeeds choose at the present time. It returns an empty
        // string when no child is known.
        window->setNextChooser([this, id = chart->chart(), window](const QString &current) {
            const auto child = currentChild(window, true);
            if (!child)
                return QString();
            std::map<std::string, CharacterHistory> history;
            for (const auto &[shown, p] : progress().progress(*child, id))
                history.emplace(shown, p.history);
            std::vector<std::string> order;
            for (const CharButton &button : chartButtons(id))
                order.push_back(button.caption);
            return QString::fromStdString(nextByNeeds(
                order, history, QDateTime::currentSecsSinceEpoch(), current.toStdString()));
        });
    }
    // A window that already exists is reused: it gets the new character and is raised and
    // activated.
    window->setCharacter(character);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

ProgressStore &Navigator::progress() {
    // Made once, in the work folder; progress_ is reset only by the destructor.
    if (!progress_)
        progress_ = std::make_unique<ProgressStore>(workDir_ / ProgressStore::kFileName);
    return *progress_;
}

void Navigator::tellProgressTrouble(QWidget *over) {
    // Only a store already made is asked, so this never opens the record.
    if (progress_)
        if (const QString trouble = progress_->takeProblem(); !trouble.isEmpty())
            showMessage(over, QStringLiteral("筆丸"), trouble);
}

// A remembered child no longer in the list is forgotten. Exactly one child is taken without
// asking. With none, without ask, or after the end, the result is empty. Otherwise a modal dialog
// asks, and its answer, possibly empty, is kept for the session. Example: two children, none
// chosen, ask true → dialog.
std::optional<std::int64_t> Navigator::currentChild(QWidget *over, bool ask) {
    const std::vector<ChildEntry> children = progress().children();
    const auto known = [this](const ChildEntry &c) { return child_ && c.id == *child_; };
    if (std::none_of(children.begin(), children.end(), known))
        child_.reset();
    if (child_)
        return child_;
    if (children.size() == 1)
        return child_ = children.front().id;
    if (children.size() < 2 || !ask || ended_)
        return std::nullopt;
    WhoIsWritingDialog who(children, over);
    who.exec();
    child_ = who.chosen();
    return child_;
}

void Navigator::keepFinished(ChartScreen *chart, PracticeWindow *window, const QString &character,
                             int mistakes) {
    ProgressStore &store = progress();
    std::optional<std::int64_t> child = currentChild(window, true);
    // With no child chosen, the store's sole child is tried and remembered.
    if (!child)
        child = child_ = store.soleChild();
    if (child) {
        store.record(*child, {chart->chart(), character.toStdString(),
                              QDateTime::currentSecsSinceEpoch(), mistakes, window->verdicts()});
        const std::string shown = character.toStdString();
        // A clean stamp is never lowered: if the character was clean before, a later try with 2
        // mistakes still shows Clean.
        const bool clean = mistakes == 0 || stampShown(*chart, shown) == StampKind::Clean;
        showStamp(*chart, shown, clean ? StampKind::Clean : StampKind::Tried);
    }
    tellProgressTrouble(window);
}

// The child is the one given, else the current one (possibly asking); with no children listed, the
// store's sole child is tried. Without a child, or with the store Off, only the trouble is told
// and nullptr is returned.
QWidget *Navigator::openCard(ChartId chart, QWidget *over, std::optional<std::int64_t> child) {
    if (ended_)
        return nullptr;
    ProgressStore &store = progress();
    if (!child)
        child = currentChild(over, true);
    if (!child && store.children().empty())
        child = child_ = store.soleChild();
    if (!child || store.state() == ProgressStore::State::Off) {
        tellProgressTrouble(over);
        return nullptr;
    }
    QString name;
    // A name not found in the list stays empty.
    for (const ChildEntry &entry : store.children())
        if (entry.id == *child)
            name = entry.name;
    return show(new CardWindow(store, *child, name, chart));
}

QWidget *Navigator::openChildren() {
    if (ended_)
        return nullptr;
    auto *window = new ChildrenWindow(progress());
    // A card asked for from the children window shows the hiragana chart of that child, over that
    // window.
    connect(window, &ChildrenWindow::cardRequested, this,
            [this, window](std::int64_t id, const QString &) {
                openCard(ChartId::Hiragana, window, id);
            });
    show(window);
    tellProgressTrouble(window);
    return window;
}

QWidget *Navigator::openTwoCharacterScreen(QWidget *from) {
    if (ended_)
        return nullptr;
    closeFirst(from);
    // Goes through connectScreen, so this screen can lead on to the menu, the two-character screen
    // and the end.
    return show(connectScreen(new TwoCharacterScreen(workDir_, dataDir_)));
}

QWidget *Navigator::openTool(ToolWindow tool) {
    if (ended_)
        return nullptr;
    // Shown through show(), so closing the last tool window can end the program too.
    return show(createToolWindow(tool, workDir_));
}

void Navigator::endProgram() {
    // ended_ makes a second call do nothing, so programEnded is emitted once.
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
    // Makes the running exec() return 0.
    QCoreApplication::exit(0);
}

void Navigator::checkLastWindow() {
    // Cleared first, so a destruction after this point queues a new check.
    checkPending_ = false;
    if (ended_)
        return;
    // Hidden windows count as gone, so windows that were closed but not yet deleted do not keep
    // the program alive.
    const bool anyVisible =
        std::any_of(windows_.begin(), windows_.end(),
                    [](const QPointer<QWidget> &w) { return w && w->isVisible(); });
    if (!anyVisible)
        endProgram();
}

} // namespace fudemaru::ui
