// SPDX-License-Identifier: MIT
#include "animation/drawing_player.h"

#include "animation/canvas_widget.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace fudemaru::ui {
namespace {

// The pacing every player built afterwards starts with. A function-local static, so it holds
// kSecondsPerDrawingCall until setDefaultSecondsPerCall changes it; players already built keep the
// value they copied in their constructor.
double &defaultPacing() {
    static double seconds = kSecondsPerDrawingCall;
    return seconds;
}

// One frame of the primary screen, in whole milliseconds, rounded down so no frame is skipped.
int displayIntervalMs() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen, assume 60 Hz.
    double rate = screen ? screen->refreshRate() : 60.0;
    // Written as a negated range test so a NaN rate also falls back. A rate outside 20–500 Hz
    // becomes 60 Hz.
    if (!(rate >= 20.0 && rate <= 500.0))
        rate = 60.0;
    // For example, 60 Hz gives floor(16.67) = 16 ms and 144 Hz gives 6 ms.
    return std::max(1, static_cast<int>(std::floor(1000.0 / rate)));
}

} // namespace

void DrawingPlayer::setDefaultSecondsPerCall(double seconds) {
    defaultPacing() = seconds;
}
double DrawingPlayer::defaultSecondsPerCall() {
    return defaultPacing();
}

// The precise timer keeps ticks close to the display interval. A reading that ends resumes drawing
// through soundDone().
DrawingPlayer::DrawingPlayer(QObject *parent) : QObject(parent), secondsPerCall_(defaultPacing()) {
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, &DrawingPlayer::tick);
    connect(&reading_, &ReadingPlayer::done, this, &DrawingPlayer::soundDone);
}

void DrawingPlayer::attach(CanvasId id, CanvasWidget *canvas) {
    canvases_[static_cast<std::size_t>(id)] = canvas;
}

// stop() first drops any list and reading in progress and clears waitingForSound_. The clock
// restarts with origin 0, so call 0 is due at once. With pacing 0 the timer's interval is 0, so
// the whole list runs at the next turn of the event loop.
void DrawingPlayer::play(DrawingList list) {
    stop();
    list_ = std::move(list);
    index_ = 0;
    doneInEntry_ = 0;
    played_ = 0;
    playing_ = true;
    clock_.start();
    originNs_ = 0;
    frameTimer_.start(secondsPerCall_ > 0 ? displayIntervalMs() : 0);
}

void DrawingPlayer::stop() {
    frameTimer_.stop();
    reading_.stop();
    playing_ = false;
    waitingForSound_ = false;
    list_ = DrawingList();
}

void DrawingPlayer::tick() {
    if (!playing_ || waitingForSound_)
        return;
    std::uint64_t due = std::numeric_limits<std::uint64_t>::max();
    if (secondsPerCall_ > 0) {
        const double elapsed = static_cast<double>(clock_.nsecsElapsed() - originNs_) * 1e-9;
        // This is the count of calls whose time has come. At 20e-6 s per call, 5 ms elapsed gives
        // 250. With pacing 0, due stays at the maximum, so a single tick runs every call up to the
        // next Sound.
        due = elapsed > 0 ? static_cast<std::uint64_t>(elapsed / secondsPerCall_) : 0;
    }
    const std::uint64_t before = played_;
    const std::vector<DrawCall> &calls = list_.calls();
    while (index_ < calls.size()) {
        const DrawCall &call = calls[index_];
        // Sound is tested before the due limit, so a reading starts as soon as the calls before it
        // are drawn. The canvases are presented first, so the picture is on screen while the sound
        // plays. Sound never adds to played_.
        if (call.kind == CallKind::Sound) {
            ++index_;
            waitingForSound_ = true;
            frameTimer_.stop();
            for (CanvasWidget *canvas : canvases_)
                if (canvas)
                    canvas->present();
            reading_.play(QString::fromStdString(list_.text(call)));
            return;
        }
        if (played_ >= due)
            break;
        // A repeated call paints the same pixels each time, so it is drawn once; its repeats
        // still take their time.
        if (doneInEntry_ == 0)
            if (CanvasWidget *canvas = canvases_[static_cast<std::size_t>(call.canvas)])
                canvas->execute(call, call.kind == CallKind::LabelText ? list_.text(call)
                                                                       : std::string());
        const std::uint64_t take =
            std::min<std::uint64_t>(call.repeat - doneInEntry_, due - played_);
        doneInEntry_ += static_cast<std::uint32_t>(take);
        played_ += take;
        if (doneInEntry_ >= call.repeat) {
            ++index_;
            doneInEntry_ = 0;
        }
    }
    for (CanvasWidget *canvas : canvases_)
        if (canvas)
            canvas->present();
    // framePlayed is emitted only for frames in which calls ran.
    if (played_ != before)
        emit framePlayed(played_);
    if (index_ >= calls.size())
        finish();
}

void DrawingPlayer::soundDone() {
    // A done() that arrives after stop() or play() is ignored.
    if (!playing_ || !waitingForSound_)
        return;
    waitingForSound_ = false;
    // The clock resumes where the drawing stopped: the reading's time is not drawing time.
    originNs_ =
        clock_.nsecsElapsed() -
        static_cast<qint64>(std::llround(static_cast<double>(played_) * secondsPerCall_ * 1e9));
    frameTimer_.start(secondsPerCall_ > 0 ? displayIntervalMs() : 0);
    // This ticks at once so the calls after the sound do not wait a frame.
    tick();
}

void DrawingPlayer::finish() {
    frameTimer_.stop();
    playing_ = false;
    list_ = DrawingList();
    // finished() is emitted after the state is cleared, so isPlaying() reads false in its slots.
    emit finished();
}

} // namespace fudemaru::ui
