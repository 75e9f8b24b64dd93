// SPDX-License-Identifier: MIT
#include "animation/reading_player.h"

#include "animation/wav_info.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QSet>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace fudemaru::ui {
namespace {

// Enough of the file to reach the "data" chunk behind any descriptive chunks.
constexpr qint64 kHeaderBytes = 64 * 1024;

// Time the sound server takes, beyond the samples' own length, to play what it was handed.
constexpr int kServerLatencyMs = 60;

// A file that cannot play is said once in the log, not at every click.
void tellOnce(const QString &path, const QString &problem) {
    static QSet<QString> told;
    if (told.contains(path))
        return;
    told.insert(path);
    qWarning().noquote() << QStringLiteral("音を鳴らせません: %1: %2").arg(path, problem);
}

// Sinks handed back and not deleted yet.
QSet<QAudioSink *> &retiredSinks() {
    static QSet<QAudioSink *> sinks;
    return sinks;
}

// At the end of the application, what no event loop got to delete any more.
void deleteRetiredSinks() {
    const QSet<QAudioSink *> sinks = std::exchange(retiredSinks(), {});
    for (QAudioSink *sink : sinks)
        delete sink;
}

// A sink (with its source) goes away from the event loop, never inside the destruction of its
// player: the PulseAudio output turns the event loop while a sink is destroyed, and inside a
// window's destruction that delivers events to objects half destroyed (a pending deleteLater()
// of the window itself: a double delete). So sinks have no parent (see play()).
void retire(QAudioSink *sink, QBuffer *source) {
    static const bool registered = (qAddPostRoutine(deleteRetiredSinks), true);
    Q_UNUSED(registered);
    sink->stop();
    if (source)
        source->setParent(sink);
    retiredSinks().insert(sink);
    QObject::connect(sink, &QObject::destroyed, [sink] { retiredSinks().remove(sink); });
    sink->deleteLater();
}

QAudioFormat::SampleFormat sampleFormat(int bits) {
    switch (bits) {
    case 8:
        return QAudioFormat::UInt8;
    case 16:
        return QAudioFormat::Int16;
    default:
        return QAudioFormat::Int32;
    }
}

} // namespace

ReadingPlayer::ReadingPlayer(QObject *parent) : QObject(parent) {
    guard_.setSingleShot(true);
    connect(&guard_, &QTimer::timeout, this, [this] { finish(generation_); });
}

ReadingPlayer::~ReadingPlayer() {
    stop();
}

int ReadingPlayer::timeLimitMs(double seconds) {
    const double limited =
        std::clamp(std::isfinite(seconds) ? seconds : kMaxWavSeconds, 0.0, kMaxWavSeconds) +
        kMarginSeconds;
    return static_cast<int>(std::ceil(limited * 1000));
}

QString ReadingPlayer::load(const QString &path, QByteArray &samples, WavPcmShape &shape) {
    QFile file(path);
    if (!file.exists())
        return QStringLiteral("ファイルがありません");
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("ファイルを読めません");
    const QByteArray header = file.read(kHeaderBytes);
    const WavCheck checked = checkWav(std::string_view(header.constData(), header.size()),
                                      static_cast<std::uint64_t>(std::max<qint64>(file.size(), 0)));
    if (!checked.pcm)
        return QString::fromStdString(checked.problem);
    const WavPcm &pcm = *checked.pcm;
    if (!file.seek(static_cast<qint64>(pcm.dataOffset)))
        return QStringLiteral("ファイルを読めません");
    samples = file.read(static_cast<qint64>(pcm.dataBytes));
    // The file may have shrunk since its size was read.
    if (static_cast<std::uint64_t>(samples.size()) != pcm.dataBytes)
        return QStringLiteral("ファイルが途中で切れています");
    shape = {pcm.seconds(), pcm.channels, pcm.sampleRate, pcm.bitsPerSample};
    return {};
}

void ReadingPlayer::play(const QString &path) {
    stop();
    active_ = true;
    const unsigned generation = ++generation_;
    const auto finishSoon = [this, generation] {
        QTimer::singleShot(0, this, [this, generation] { finish(generation); });
    };
    // The file first, so a bad one is told even on a machine without sound.
    QByteArray samples;
    WavPcmShape shape;
    const QString problem = load(path, samples, shape);
    if (!problem.isEmpty()) {
        tellOnce(path, problem);
        return finishSoon();
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return finishSoon();
    QAudioFormat format;
    format.setChannelCount(shape.channels);
    format.setSampleRate(shape.sampleRate);
    format.setSampleFormat(sampleFormat(shape.bitsPerSample));
    buffer_ = new QBuffer(this);
    buffer_->setData(samples);
    buffer_->open(QIODevice::ReadOnly);
    // No parent: Qt gives the sink's backend the same parent as the sink, so a parent would
    // delete the backend (whose destructor turns the event loop) inside its own destruction.
    // The sink is retired by stop(), from the destructor too, and deleted from the event loop.
    sink_ = new QAudioSink(device, format);
    // Queued, so a sink that gives up inside start() does not end playback inside play().
    connect(
        sink_, &QAudioSink::stateChanged, this,
        [this, generation](QAudio::State state) {
            if (generation != generation_ || !sink_)
                return;
            if (state == QAudio::StoppedState) // the output gave up
                finish(generation);
            // Idle: every sample has been handed to the sound server, which may still be
            // playing the last of them; stopping the sink now would cut the word off.
            if (state == QAudio::IdleState) {
                const qint64 left = static_cast<qint64>(lengthMs_) - playing_.elapsed();
                if (left <= 0)
                    finish(generation);
                else
                    QTimer::singleShot(left + kServerLatencyMs, this,
                                       [this, generation] { finish(generation); });
            }
        },
        Qt::QueuedConnection);
    lengthMs_ = static_cast<int>(std::ceil(std::min(shape.seconds, kMaxWavSeconds) * 1000));
    playing_.start();
    guard_.start(timeLimitMs(shape.seconds));
    sink_->start(buffer_);
    if (sink_ && sink_->error() != QAudio::NoError)
        finishSoon();
}

void ReadingPlayer::stop() {
    ++generation_;
    guard_.stop();
    if (sink_) {
        // stop() hands back at once; the sink holds no thread of its own that could be stuck
        // reading a file, since the samples are already in memory.
        sink_->disconnect(this);
        retire(std::exchange(sink_, nullptr), std::exchange(buffer_, nullptr));
    }
    if (buffer_) {
        buffer_->deleteLater();
        buffer_ = nullptr;
    }
    active_ = false;
}

void ReadingPlayer::finish(unsigned generation) {
    if (generation != generation_ || !active_)
        return;
    stop();
    emit done();
}

void exitWithoutAudioTeardown(int status) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    // The check the sanitizer would have made at exit; it ends the process itself on a leak.
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}

} // namespace fudemaru::ui
