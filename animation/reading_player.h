// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QSoundEffect;

namespace fudemaru::ui {

// Plays the spoken reading of a character. Nothing plays when the file is missing or is no
// WAV file, or when the machine has no audio output; done() then follows at once. Playback
// never holds the pipeline longer than the file's own length plus a short margin, whatever the
// audio back end reports.
class ReadingPlayer : public QObject {
    Q_OBJECT
public:
    explicit ReadingPlayer(QObject *parent = nullptr);
    ~ReadingPlayer() override;

    // Starts the file at `path` (relative to the working directory). done() follows from the
    // event loop, never from inside this call.
    void play(const QString &path);
    // Silences the reading; no done() follows.
    void stop();
    bool isActive() const { return active_; }

    // Time allowed beyond the file's own length before playback counts as over, in seconds.
    static constexpr double kMarginSeconds = 0.5;

signals:
    void done();

private:
    void finish(unsigned generation);

    QSoundEffect *effect_ = nullptr;
    QTimer guard_;
    unsigned generation_ = 0;
    bool active_ = false;
    bool started_ = false;
};

} // namespace fudemaru::ui
