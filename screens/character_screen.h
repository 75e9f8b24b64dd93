// SPDX-License-Identifier: MIT
#pragma once

#include "animation/drawing_player.h"
#include "screens/pipeline_steps.h"
#include "settings/settings_record.h"
#include "widgets/ui_common.h"

#include <QString>
#include <QWidget>

#include <deque>
#include <filesystem>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;

namespace fudemaru::ui {

// What the chart screens and the two-character screen have in common: a pipeline of drawing calls
// played onto the screen's canvases, button clicks that wait in a queue while it plays and run in
// order afterwards, a failure told once the pipeline has stopped, closing at once in the middle of
// an animation, and stroke labels that hide when the pointer crosses the bare window. A screen only
// says where the user wants to go (menuRequested(), …); whoever opened it decides what that means.
class CharacterScreen : public QWidget {
    Q_OBJECT
public:
    DrawingPlayer &player() { return player_; }
    // True from the start of a pipeline until it has ended (its message included).
    bool pipelineRunning() const { return running_; }
    // Button clicks waiting for the pipeline.
    std::size_t queuedClicks() const { return queue_.size(); }

    // Title of the messages that tell about a failure.
    static inline const QString kMessageTitle = QStringLiteral("筆丸");

    // The folder that holds "DATA/" and the settings and chosen-character files.
    const std::filesystem::path &workDir() const { return workDir_; }

signals:
    void pipelineFinished();
    // The user asked for the main menu, the two-character screen or the end of the program; sent
    // after the clicks before it have run.
    void menuRequested();
    void twoCharactersRequested();
    void endRequested();

protected:
    CharacterScreen(std::filesystem::path workDir, const char *objectName, const char *caption,
                    QWidget *parent);

    // A push button whose click goes through request().
    QPushButton *addButton(const char *name, const QString &caption, const Place &place,
                           const QFont &font, std::function<void()> action);
    // Runs `action` now, or after the pipeline when one is playing; nothing once closing.
    void request(std::function<void()> action);
    // Plays the calls of a pipeline; when it stopped early, its error is told after the last call.
    void play(PipelineResult result);
    // A label that hides when the pointer moves over the window's own background.
    void hideOverBareWindow(QLabel *label);

    // Remembers a malformed settings file to be told by tellSettingsProblem(); the same problem
    // read again is not told twice, and a clean read forgets it.
    void noteSettings(const SettingsReadResult &read);
    // Tells the noted problem, if any; false when the screen went away meanwhile.
    bool tellSettingsProblem();
    // A message with this screen's title; false when the screen went away meanwhile.
    bool tell(const QString &text) { return tell(kMessageTitle, text); }
    bool tell(const QString &title, const QString &text);
    // True while one of this screen's messages is open.
    bool telling() const { return telling_ > 0; }
    bool closing() const { return closing_; }

    void closeEvent(QCloseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void pipelineEnded();
    // Runs the waiting clicks in order, unless a dialog's loop is running: then they wait for it.
    void runQueue();

    std::filesystem::path workDir_;

    DrawingPlayer player_;
    std::deque<std::function<void()>> queue_;
    std::vector<QLabel *> hideOverBare_;
    QString pendingError_;
    QString settingsProblem_; // last malformed-settings message read
    bool settingsProblemTold_ = true;
    bool running_ = false;
    bool held_ = false;         // clicks wait for a dialog loop to return
    bool closeWaiting_ = false; // a close asked for under a dialog loop
    bool closing_ = false;
    int telling_ = 0; // messages open, one inside another at most while a pipeline ends
};

} // namespace fudemaru::ui
