// SPDX-License-Identifier: MIT
#include "animation/canvas_widget.h"
#include "animation/drawing_player.h"
#include "animation/reading_player.h"

#include "test_support.h"
#include "ui_test_support.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>

#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>

using namespace fudemaru;
using namespace fudemaru::ui;
using fudemaru::test::waitFor;
using fudemaru::test::wavHeader;

namespace {

constexpr Rgb kInk{0, 0, 192};
constexpr Rgb kBlack{0, 0, 0};

int inkCount(const CanvasWidget &canvas) {
    const QImage &picture = canvas.picture();
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += QColor(picture.pixel(x, y)) == QColor(0, 0, 192);
    return count;
}

// One stroke of the pen along y = 2000, a ring every canvas unit, with an off-canvas pause
// before it, much as an animator makes one.
DrawingList stroke(int length) {
    DrawingList list;
    list.erase(CanvasId::Picture1);
    list.circle(CanvasId::Picture1, 5535 + 100, 1, 10, kBlack, 5000);
    for (int i = 0; i < length; ++i)
        list.circle(CanvasId::Picture1, static_cast<float>(1000 + i), 2000, 60, kInk);
    return list;
}

} // namespace

TEST(Player, ZeroCostPlaysTheWholeListAtTheNextTurn) {
    CanvasWidget canvas(5535, 5535, CanvasBackground::WindowColour);
    QLabel *label = canvas.addStrokeLabel(QStringLiteral("Label2"), 120, 0, 735, 495);
    DrawingPlayer player;
    player.setSecondsPerCall(0);
    player.attach(CanvasId::Picture1, &canvas);
    DrawingList list = stroke(500);
    list.labelText(CanvasId::Picture1, " 1画");
    const std::uint64_t total = list.drawingCallCount();
    int finished = 0;
    QObject::connect(&player, &DrawingPlayer::finished, [&] { ++finished; });
    player.play(std::move(list));
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(inkCount(canvas), 0);
    ASSERT_TRUE(waitFor([&] { return finished > 0; }));
    test::settle();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.callsPlayed(), total);
    EXPECT_GT(inkCount(canvas), 0);
    EXPECT_EQ(label->text(), QStringLiteral(" 1画"));
}

TEST(Player, PacedStrokesGrowFrameByFrameWhileEventsRun) {
    CanvasWidget canvas(5535, 5535, CanvasBackground::WindowColour);
    DrawingPlayer player;
    player.setSecondsPerCall(kSecondsPerDrawingCall);
    player.attach(CanvasId::Picture1, &canvas);
    // About 0.5 s of model time: 5,000 pacing circles, then 20,000 rings.
    DrawingList list = stroke(20000);
    const std::uint64_t total = list.drawingCallCount();
    std::vector<int> inkPerFrame;
    QObject::connect(&player, &DrawingPlayer::framePlayed,
                     [&](std::uint64_t) { inkPerFrame.push_back(inkCount(canvas)); });
    bool otherEventRan = false;
    QTimer::singleShot(50, [&] { otherEventRan = player.isPlaying(); });
    bool finished = false;
    QObject::connect(&player, &DrawingPlayer::finished, [&] { finished = true; });
    player.play(std::move(list));
    ASSERT_TRUE(waitFor([&] { return finished; }, 10000));
    EXPECT_TRUE(otherEventRan);
    EXPECT_EQ(player.callsPlayed(), total);
    ASSERT_GE(inkPerFrame.size(), 5u);
    EXPECT_TRUE(std::is_sorted(inkPerFrame.begin(), inkPerFrame.end()));
    EXPECT_LT(inkPerFrame.front(), inkPerFrame.back() / 2);
}

TEST(Player, StopDropsTheRestAtOnce) {
    CanvasWidget canvas(5535, 5535, CanvasBackground::WindowColour);
    DrawingPlayer player;
    player.setSecondsPerCall(kSecondsPerDrawingCall);
    player.attach(CanvasId::Picture1, &canvas);
    bool finished = false;
    QObject::connect(&player, &DrawingPlayer::finished, [&] { finished = true; });
    player.play(stroke(100000)); // two seconds
    ASSERT_TRUE(waitFor([&] { return player.callsPlayed() > 6000; }));
    player.stop();
    const int inkAtStop = inkCount(canvas);
    EXPECT_FALSE(player.isPlaying());
    test::waitFor([] { return false; }, 100);
    EXPECT_FALSE(finished);
    EXPECT_EQ(inkCount(canvas), inkAtStop);
}

TEST(Player, ReadingThatCannotPlayHoldsNothingUp) {
    const test::WorkDir dir;
    const std::string header = wavHeader(32000, 3200);
    dir.write("short.wav", header + std::string(3200, '\0'));
    dir.write("broken.wav", "RIFF....not a wave file");
    const std::string cases[] = {"missing.wav", "short.wav", "broken.wav"};
    for (const std::string &name : cases) {
        SCOPED_TRACE(name);
        CanvasWidget canvas(5535, 5535, CanvasBackground::WindowColour);
        DrawingPlayer player;
        player.setSecondsPerCall(0);
        player.attach(CanvasId::Picture1, &canvas);
        DrawingList list;
        list.circle(CanvasId::Picture1, 1000, 1000, 100, kInk);
        list.sound((dir.path() / name).string());
        list.circle(CanvasId::Picture1, 3000, 3000, 100, kInk);
        bool finished = false;
        QObject::connect(&player, &DrawingPlayer::finished, [&] { finished = true; });
        player.play(std::move(list));
        // No longer than the file's own length and the margin, whatever the machine has.
        ASSERT_TRUE(waitFor([&] { return finished; }, 2000));
        EXPECT_EQ(canvas.colourAt(3000, 3100), QColor(0, 0, 192));
    }
}

namespace {

// Warnings the program writes to the log while a test runs.
QStringList &loggedWarnings() {
    static QStringList warnings;
    return warnings;
}

void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &text) {
    if (type == QtWarningMsg)
        loggedWarnings() << text;
}

} // namespace

// Played through whatever audio output the machine has: none on a bare machine, PulseAudio's
// null sink where the test command starts one. Either way a file that cannot play is refused
// before it plays, said once in the log, and nothing waits on it.
TEST(Player, SoundFilesThatCannotPlayAreToldOnceAndFreezeNothing) {
    const bool device = !QMediaDevices::audioOutputs().isEmpty();
    RecordProperty("audio_output", device ? "yes" : "none");
    const test::WorkDir dir;
    const std::string header = wavHeader(32000, 9600); // 0.3 s
    const std::string whole = header + std::string(9600, '\0');
    struct Case {
        const char *name;
        std::string bytes;
        bool plays;
    };
    const Case cases[] = {
        {"whole.wav", whole, true},
        {"header-only.wav", header, false},
        {"thousand.wav", whole.substr(0, 1000), false},
        {"half.wav", whole.substr(0, whole.size() / 2), false},
        {"most.wav", whole.substr(0, whole.size() * 99 / 100), false},
        {"claims-100s.wav", wavHeader(32000, 3200000) + std::string(9600, '\0'), false},
        {"claims-37h.wav", wavHeader(32000, 0xFFFFFFFFu) + std::string(9600, '\0'), false},
        {"cut-in-fmt.wav", whole.substr(0, 22), false},
    };
    loggedWarnings().clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    // The event loop must keep turning whatever plays: a tick every 20 ms, the longest gap kept.
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 longestGap = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    ticker.start(20);
    for (int round = 0; round < 2; ++round)
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (round ? " again" : ""));
            dir.write(c.name, c.bytes);
            QElapsedTimer clock;
            clock.start();
            {
                ReadingPlayer player;
                bool done = false;
                QObject::connect(&player, &ReadingPlayer::done, [&] { done = true; });
                player.play(QString::fromStdString((dir.path() / c.name).string()));
                EXPECT_FALSE(done) << "done() comes from the event loop";
                ASSERT_TRUE(waitFor([&] { return done; }, 3000));
                const qint64 took = clock.elapsed();
                if (c.plays && device) {
                    EXPECT_GE(took, 250) << "the samples were played, not skipped";
                }
                EXPECT_LE(took, c.plays ? 1300 : 1000);
                clock.restart();
            }
            EXPECT_LE(clock.elapsed(), 1000) << "the player went away at once";
        }
    // A reading stopped in the middle goes away at once too.
    {
        ReadingPlayer player;
        player.play(QString::fromStdString((dir.path() / "whole.wav").string()));
        test::settle();
        QElapsedTimer clock;
        clock.start();
        player.stop();
        EXPECT_LE(clock.elapsed(), 1000);
    }
    test::settle();
    qInstallMessageHandler(previous);
    EXPECT_LE(longestGap, 1000);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        const qsizetype told = std::count_if(loggedWarnings().begin(), loggedWarnings().end(),
                                             [&](const QString &w) { return w.contains(name); });
        EXPECT_EQ(told, c.plays ? 0 : 1) << loggedWarnings().join(QLatin1Char('\n')).toStdString();
    }
}

// The PulseAudio output turns the event loop while one of its sinks is destroyed. When the program
// ended, the navigator deleted a chart whose own deleteLater() was still pending (it had been
// closed); its practice window's reading player took its sinks along inside that destruction, and
// the loop turned there delivered the chart's pending deletion to the half-destroyed chart: a
// double delete (found by the random-input run, a crash in ~QWidget under AddressSanitizer).
// Sinks go outside any destruction now, and a window so deleted is deleted once.
TEST(Player, AWindowDeletedWithItsDeletionPendingTakesItsSoundAlongOnce) {
    RecordProperty("audio_output", QMediaDevices::audioOutputs().isEmpty() ? "none" : "yes");
    const test::WorkDir dir;
    const std::string path = (dir.path() / "whole.wav").string();
    dir.write("whole.wav", wavHeader(32000, 9600) + std::string(9600, '\0')); // 0.3 s
    for (const bool stoppedBefore : {false, true}) {
        SCOPED_TRACE(stoppedBefore ? "a sink stopped before" : "a sink playing");
        QPointer<QWidget> window = new QWidget;
        auto *player = new ReadingPlayer(window);
        player->play(QString::fromStdString(path));
        test::settle();
        if (stoppedBefore) {
            player->stop(); // its sink waits for its deletion
            player->play(QString::fromStdString(path));
        }
        // Closed inside an event loop that has returned since, as the program's last window is.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            window->deleteLater();
            loop.quit();
        });
        loop.exec();
        ASSERT_FALSE(window.isNull()) << "the deletion is still pending";
        delete window.data();
        EXPECT_TRUE(window.isNull());
        test::settle();
    }
}

TEST(Player, TheTimeLimitIsTheSoundsLengthAndAMarginCapped) {
    const struct {
        double seconds;
        int ms;
    } cases[] = {
        {0.5, 1000},       {0, 500},       {-3, 500}, {30, 30500},
        {100, 30500},      {2.2e6, 30500}, // 25 days: past what an int of milliseconds holds
        {INFINITY, 30500}, {NAN, 30500},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(ReadingPlayer::timeLimitMs(c.seconds), c.ms);
    }
}
