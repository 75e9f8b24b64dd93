// SPDX-License-Identifier: MIT
#include "screens/character_screen.h"

#include "widgets/form_widgets.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

#include <utility>

namespace fudemaru::ui {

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
    if (running_) {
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
    // A queued click may start the next pipeline or leave the screen; either ends this loop.
    while (!running_ && !closing_ && !queue_.empty()) {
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
