// SPDX-License-Identifier: MIT
#pragma once

#include "animation/drawing_list.h"
#include "animation/reading_player.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <array>
#include <cstdint>

namespace fudemaru::ui {

class CanvasWidget;

// Plays a drawing-call list onto canvases against a precise clock: every drawing call costs the
// same model time, a timer at the display rate executes every call whose time has come and
// repaints, and the event loop keeps running in between. A sound call stops the clock until the
// reading is over.
class DrawingPlayer : public QObject {
    Q_OBJECT
public:
    explicit DrawingPlayer(QObject *parent = nullptr);

    // Where the calls of each canvas go; calls for a canvas without a widget only take time.
    void attach(CanvasId id, CanvasWidget *canvas);

    // Model seconds per drawing call; 0 plays a whole list at the next turn of the event loop.
    void setSecondsPerCall(double seconds) { secondsPerCall_ = seconds; }
    double secondsPerCall() const { return secondsPerCall_; }
    // The pacing new players start with (kSecondsPerDrawingCall unless a test changes it).
    static void setDefaultSecondsPerCall(double seconds);
    static double defaultSecondsPerCall();

    // Starts playing `list`; finished() follows when every call has run. A list already playing
    // is dropped first.
    void play(DrawingList list);
    // Drops the rest of the list at once; no finished() follows.
    void stop();
    bool isPlaying() const { return playing_; }

    // Drawing calls executed so far in the current list, repeats counted.
    std::uint64_t callsPlayed() const { return played_; }
    // Interval of the display-rate timer in milliseconds.
    int frameIntervalMs() const { return frameTimer_.interval(); }

signals:
    void finished();
    // After each frame that ran calls, with the calls run so far.
    void framePlayed(std::uint64_t callsPlayed);

private:
    void tick();
    void soundDone();
    void finish();

    std::array<QPointer<CanvasWidget>, 2> canvases_;
    double secondsPerCall_;
    DrawingList list_;
    std::size_t index_ = 0;         // next entry of list_
    std::uint32_t doneInEntry_ = 0; // repeats of that entry already run
    std::uint64_t played_ = 0;
    qint64 originNs_ = 0; // clock reading at which call 0 was due
    bool playing_ = false;
    bool waitingForSound_ = false;
    QElapsedTimer clock_;
    QTimer frameTimer_;
    ReadingPlayer reading_;
};

} // namespace fudemaru::ui
