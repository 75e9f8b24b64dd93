// SPDX-License-Identifier: MIT
#pragma once

#include "screens/charts.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <filesystem>
#include <vector>

class QWidget;

namespace fudemaru::ui {

class ChartScreen;
class CharacterScreen;
class PracticeWindow;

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

    std::filesystem::path workDir_;
    std::filesystem::path dataDir_;
    std::vector<QPointer<QWidget>> windows_;
    bool ended_ = false;
    bool checkPending_ = false;
};

// A new tool window, not yet shown: the settings screen or an information window.
QWidget *createToolWindow(ToolWindow tool, const std::filesystem::path &workDir);

} // namespace fudemaru::ui
