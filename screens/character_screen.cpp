// SPDX-License-Identifier: MIT
#include "screens/character_screen.h"

#include "widgets/dialog_loop.h"
#include "widgets/form_widgets.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

#include <utility>

namespace fudemaru::ui {
namespace {

// Runs `then` once the dialog loops have returned; asked again while `waiting`, nothing more.
// `waiting` lives in `screen`, which the wait does not outlive.
void onceAfterDialogLoops(QObject *screen, bool &waiting, std::function<void()> then) {
    if (std::exchange(waiting, true))
        return;
    afterDialogLoops(screen, [&waiting, then = std::move(then)] {
        waiting = false;
        then();
    });
}

} // namespace

CharacterScreen::CharacterScreen(std::filesystem::path workDir, const char *objectName,
                                 const char *caption, QWidget *parent)
    : QWidget(parent, kFixedSizeWindowFlags), workDir_(std::move(workDir)), player_(this) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::fromUtf8(objectName));
    setWindowTitle(QString::fromUtf8(caption));
    setFont(screenFont(kGothicFont, 9));

    connect(&player_, &DrawingPlayer::finished, this, [this] {
        if (!pendingError_.isEmpty() && !tell(std::exchange(pendingError_, QString())))
            return;
        pipelineEnded();
    });
}

QPushButton *CharacterScreen::addButton(const char *name, const QString &caption,
                                        const Place &place, const QFont &font,
                                        std::function<void()> action) {
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QString::fromUtf8(name));
    button->setGeometry(twipsRect(place));
    button->setFont(font);
    connect(button, &QPushButton::clicked, this,
            [this, action = std::move(action)] { request(action); });
    return button;
}

void CharacterScreen::request(std::function<void()> action) {
    if (closing_)
        return;
    if (running_ || held_) {
        queue_.push_back(std::move(action));
        return;
    }
    action();
}

void CharacterScreen::play(PipelineResult result) {
    running_ = true;
    if (!result.ok)
        pendingError_ = QString::fromStdString(result.error);
    player_.play(std::move(result.calls));
}

void CharacterScreen::pipelineEnded() {
    running_ = false;
    emit pipelineFinished();
    runQueue();
}

void CharacterScreen::runQueue() {
    // A drawing may end while a dialog of another window waits for its answer; a queued click
    // that closed this screen there would delete that dialog under its own loop.
    if (!queue_.empty() && insideDialogLoop()) {
        onceAfterDialogLoops(this, held_, [this] { runQueue(); });
        return;
    }
    // A queued click may start the next pipeline or leave the screen; either ends this loop.
    while (!running_ && !held_ && !closing_ && !queue_.empty()) {
        std::function<void()> next = std::move(queue_.front());
        queue_.pop_front();
        next();
    }
}

void CharacterScreen::hideOverBareWindow(QLabel *label) {
    hideOverBare_.push_back(label);
    setMouseTracking(true);
}

void CharacterScreen::noteSettings(const SettingsReadResult &read) {
    if (read.status != SettingsStatus::Malformed) {
        settingsProblem_.clear();
        settingsProblemTold_ = true;
        return;
    }
    const QString problem = QString::fromStdString(read.message);
    if (problem != settingsProblem_) {
        settingsProblem_ = problem;
        settingsProblemTold_ = false;
    }
}

bool CharacterScreen::tellSettingsProblem() {
    if (settingsProblemTold_ || closing_)
        return true;
    settingsProblemTold_ = true;
    return tell(settingsProblem_);
}

bool CharacterScreen::tell(const QString &title, const QString &text) {
    const QPointer<CharacterScreen> self(this);
    ++telling_;
    showMessage(this, title, text);
    if (!self)
        return false;
    --telling_;
    return true;
}

void CharacterScreen::closeEvent(QCloseEvent *event) {
    // Closing deletes this screen and the windows it owns; under a dialog's loop that would pull
    // the dialog from under its caller, so the close waits until the dialog has returned.
    if (insideDialogLoop()) {
        event->ignore();
        onceAfterDialogLoops(this, closeWaiting_, [this] { close(); });
        return;
    }
    closing_ = true;
    player_.stop();
    queue_.clear();
    running_ = false;
    event->accept();
}

void CharacterScreen::mouseMoveEvent(QMouseEvent *event) {
    // Only the window's own background counts: over a canvas, button or label nothing hides.
    if (!childAt(event->position().toPoint()))
        for (QLabel *label : hideOverBare_)
            label->hide();
    QWidget::mouseMoveEvent(event);
}

} // namespace fudemaru::ui
