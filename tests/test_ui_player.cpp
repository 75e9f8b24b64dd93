// SPDX-License-Identifier: MIT
#include "animation/canvas_widget.h"
#include "animation/drawing_player.h"

#include "test_support.h"
#include "ui_test_support.h"

#include <QLabel>
#include <QTimer>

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
