// SPDX-License-Identifier: MIT
#include "animation/reading_player.h"

#include "animation/wav_info.h"

#include <QAudioDevice>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <cmath>
#include <optional>

namespace fudemaru::ui {
namespace {

// Enough of the file to reach the "data" chunk behind any descriptive chunks.
constexpr qint64 kHeaderBytes = 64 * 1024;

std::optional<double> fileDuration(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = file.read(kHeaderBytes);
    return wavDurationSeconds(std::string_view(header.constData(), header.size()));
}

} // namespace

ReadingPlayer::ReadingPlayer(QObject *parent) : QObject(parent) {
    guard_.setSingleShot(true);
    connect(&guard_, &QTimer::timeout, this, [this] { finish(generation_); });
}

ReadingPlayer::~ReadingPlayer() {
    stop();
}

void ReadingPlayer::play(const QString &path) {
    stop();
    active_ = true;
    const unsigned generation = ++generation_;
    const std::optional<double> duration = fileDuration(path);
    if (!duration || QMediaDevices::audioOutputs().isEmpty()) {
        QTimer::singleShot(0, this, [this, generation] { finish(generation); });
        return;
    }
    effect_ = new QSoundEffect(this);
    connect(effect_, &QSoundEffect::statusChanged, this, [this, generation] {
        if (generation != generation_ || !effect_)
            return;
        if (effect_->status() == QSoundEffect::Error) {
            finish(generation);
        } else if (effect_->status() == QSoundEffect::Ready && !started_) {
            started_ = true;
            effect_->play();
        }
    });
    connect(effect_, &QSoundEffect::playingChanged, this, [this, generation] {
        if (generation == generation_ && effect_ && started_ && !effect_->isPlaying())
            finish(generation);
    });
    guard_.start(static_cast<int>(std::ceil((*duration + kMarginSeconds) * 1000)));
    effect_->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

void ReadingPlayer::stop() {
    ++generation_;
    guard_.stop();
    if (effect_) {
        effect_->stop();
        effect_->deleteLater();
        effect_ = nullptr;
    }
    active_ = false;
    started_ = false;
}

void ReadingPlayer::finish(unsigned generation) {
    if (generation != generation_ || !active_)
        return;
    stop();
    emit done();
}

} // namespace fudemaru::ui
