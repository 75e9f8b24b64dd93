// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class QAudioSink;
class QBuffer;

namespace fudemaru::ui {

// What the audio output is told about the samples.
struct WavPcmShape {
    double seconds = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
};

// Plays the spoken reading of a character, or a word of praise. The file is checked first
// (checkWav): one that is missing, no WAV file, cut short or claiming more than it holds is not
// played, said once in the log, and done() follows at once, as it does when the machine has no
// audio output. The samples are read here and fed to the audio output from memory, so nothing
// ever waits for a file or for a decoder's thread. Playback never holds the pipeline longer than
// the file's own length plus a short margin, whatever the audio back end reports.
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

    // The time limit of a sound lasting `seconds`, in milliseconds: its length and the margin,
    // never more than the longest sound played allows, whatever the header claims.
    static int timeLimitMs(double seconds);

signals:
    void done();

private:
    void finish(unsigned generation);
    // Why the file cannot play, or an empty string once its samples are in `samples`.
    static QString load(const QString &path, QByteArray &samples, WavPcmShape &shape);

    QAudioSink *sink_ = nullptr;
    QBuffer *buffer_ = nullptr;
    QTimer guard_;
    QElapsedTimer playing_; // since the samples started
    int lengthMs_ = 0;      // the samples' own length
    unsigned generation_ = 0;
    bool active_ = false;
};

// Ends the process with `status` once the application object is gone, without the teardown the
// audio library runs at exit: its PulseAudio engine drops the server connection without holding
// the lock of the thread that serves it, and now and then the process died there on a PulseAudio
// assertion or a segmentation fault (5 of 1,500 exits of a program that had played a sound).
// Nothing of ours is left to write by then; standard output and error are flushed, and a build
// with AddressSanitizer still checks for leaks first.
[[noreturn]] void exitWithoutAudioTeardown(int status);

} // namespace fudemaru::ui
