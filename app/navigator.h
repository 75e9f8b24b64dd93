#pragma once

#include "screens/charts.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace fudemaru::ui {

class ChartScreen;
class CharacterScreen;
class PracticeWindow;
class ProgressStore;

enum class ToolWindow { Settings, Help, About, NewSoft };

// Opens and closes the program's windows. A character screen replaces the one before it: that one
// closes first, then a new instance of the next is made and shown. Tool windows open beside it,
// one new window per request. The program ends on endProgram() or when its last window has gone.
class Navigator : public QObject {
    Q_OBJECT
public:
    // `workDir` holds "DATA/" and the settings and chosen-character files.
    explicit Navigator(std::filesystem::path workDir, QObject *parent = nullptr);
    // The settings and chosen-character files in `workDir`, "DATA/" in `dataDir`.
    Navigator(std::filesystem::path workDir, std::filesystem::path dataDir,
              QObject *parent = nullptr);
    // Deletes every window still open.
    ~Navigator() override;

    const std::filesystem::path &workDir() const { return workDir_; }
    const std::filesystem::path &dataDir() const { return dataDir_; }

    // Closes `from` (none at start-up), then shows a new main menu.
    QWidget *openMenu(QWidget *from = nullptr);
    // Closes `from`, then shows a new chart screen.
    QWidget *openChart(ChartId chart, QWidget *from);
    // Closes `from`, then shows a new two-character screen.
    QWidget *openTwoCharacterScreen(QWidget *from);
    // Shows a new tool window beside the open screen.
    QWidget *openTool(ToolWindow tool);
    // The practice window of `chart` (one per chart, a window of the chart's own), opened or
    // brought to the front, with `character` to write.
    PracticeWindow *openPractice(ChartScreen *chart, const QString &character);

    // The record of what the children wrote, opened on first use; its trouble is told once.
    ProgressStore &progress();
    // "がんばりカード" of `chart` for `child` (the child writing now when none is given, asking
    // "だれが かく？" when that is not known yet), beside `over`; nullptr when there is no record.
    QWidget *openCard(ChartId chart, QWidget *over, std::optional<std::int64_t> child = {});
    // The grown-up's window of the children's names.
    QWidget *openChildren();
    // The child writing now: known, or the only one; with `ask`, "だれが かく？" over `over` when
    // there are several and no one has been chosen since the program started.
    std::optional<std::int64_t> currentChild(QWidget *over, bool ask);

    // Ends the program at once: every window is hidden and deleted without running more of its
    // own code, and the event loop is told to stop.
    void endProgram();
    bool ended() const { return ended_; }

    // Windows opened through this navigator that are still alive.
    std::vector<QWidget *> openWindows() const;

signals:
    // Once, when the program ends (by endProgram() or because the last window closed).
    void programEnded();

private:
    QWidget *show(QWidget *window);
    // Lets `screen` go where it asks to: the menu, the two-character screen, the end.
    QWidget *connectScreen(CharacterScreen *screen);
    void closeFirst(QWidget *from);
    void checkLastWindow();
    // Tells the record's trouble, if any not told yet, in a message over `over`.
    void tellProgressTrouble(QWidget *over);
    // Keeps a character finished in `window` and stamps it on `chart`.
    void keepFinished(ChartScreen *chart, PracticeWindow *window, const QString &character,
                      int mistakes);

    std::filesystem::path workDir_;
    std::filesystem::path dataDir_;
    std::vector<QPointer<QWidget>> windows_;
    bool ended_ = false;
    bool checkPending_ = false;
    std::unique_ptr<ProgressStore> progress_;
    std::optional<std::int64_t> child_;
};

// A new tool window, not yet shown: the settings screen or an information window.
QWidget *createToolWindow(ToolWindow tool, const std::filesystem::path &workDir);

} // namespace fudemaru::ui
