// SPDX-License-Identifier: MIT
// Measures the window side of 筆丸 and prints one table per measure:
//   raster  - cost per drawing call of whole animations played unpaced onto a canvas
//   tempo   - wall time of a paced animation divided by its model duration, at every speed
//   frames  - intervals between the player's frames while animating
// Stroke files come from DATA/ in the current directory when they are there; otherwise made-up
// tables of the same kind stand in. Usage: fudemaru-bench [--raster-only]
#include "animation/animator.h"
#include "animation/canvas_widget.h"
#include "animation/drawing_player.h"
#include "screens/screen_profile.h"
#include "strokes/glyph_fit.h"
#include "strokes/stroke_file.h"
#include "widgets/ui_common.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace fudemaru;
using namespace fudemaru::ui;

namespace {

// Benchmarks the drawing side by turning stroke tables into DrawingLists with animate and playing
// them through a DrawingPlayer onto a CanvasWidget. A table is loaded from the profile's stroke
// folder, or built from polylines when loading fails. raster replays each list seven times unpaced
// and times two things: the player's own playback, and a loop that executes every repeat of every
// call. rings times bare circle calls. tempo plays paced lists at speeds 0 to 10, compares wall
// time with modelDurationSeconds, and records the intervals between framePlayed signals. A
// QApplication must exist before any canvas is made, so main creates it first.
struct Point {
    double x;
    double y;
};

// A stroke table from polylines: each polyline is one stroke; `thickness` gives the pen radius
// at a fraction 0..1 of the stroke (semi-cursive tables only).
StrokeTable tableFromStrokes(StrokeFamily family, const std::vector<std::vector<Point>> &strokes,
                             double (*thickness)(double) = nullptr) {
    // Each segment of a polyline becomes one record, so a stroke of n points fills n-1 records
    // from index 1 upward.
    StrokeTable table(family);
    int k = 1;
    for (const auto &stroke : strokes) {
        // Stopping below lastIndex keeps a slot free for the end mark; segments beyond the table's
        // room are dropped.
        for (std::size_t i = 1; i < stroke.size() && k < table.lastIndex(); ++i, ++k) {
            StrokeRecord &r = table[k];
            r.x1 = static_cast<std::int32_t>(std::lround(stroke[i - 1].x));
            r.y1 = static_cast<std::int32_t>(std::lround(stroke[i - 1].y));
            r.x2 = static_cast<std::int32_t>(std::lround(stroke[i].x));
            r.y2 = static_cast<std::int32_t>(std::lround(stroke[i].y));
            // Kind 1 opens a stroke with both endpoints and kind 2 appends its end point, as
            // modelStrokes in the judge reads them back.
            r.kind = i == 1 ? 1 : 2;
            // The fraction belongs to the segment's end point. In the kana's 41-point bar, segment
            // 20 has along 0.5, so its thickness is 30 + 80·sin(π/2) = 110.
            const double along = static_cast<double>(i) / static_cast<double>(stroke.size() - 1);
            r.thickness = thickness ? static_cast<std::int32_t>(std::lround(thickness(along))) : 0;
        }
    }
    // k is one past the last record written; a reader stops at this x1.
    table[k].x1 = kEndMark;
    return table;
}

// Thirteen strokes of a grade-2 kanji's extent: bars, posts, hooks and sweeps.
StrokeTable madeUpKanji() {
    return tableFromStrokes(StrokeFamily::BlockPrint, {{{900, 800}, {4600, 800}},
                                                       {{1300, 1300}, {1300, 2300}},
                                                       {{1300, 1300}, {4300, 1300}, {4200, 2300}},
                                                       {{1800, 1800}, {2300, 2100}},
                                                       {{3200, 1800}, {3700, 2100}},
                                                       {{700, 2700}, {4800, 2700}},
                                                       {{1500, 3200}, {4000, 3200}},
                                                       {{1100, 3700}, {4400, 3700}, {4100, 4500}},
                                                       {{2700, 2700}, {2700, 4900}, {2400, 4700}},
                                                       {{1900, 4100}, {1200, 4900}},
                                                       {{3400, 4100}, {4200, 4800}},
                                                       {{800, 5100}, {4700, 5100}},
                                                       {{2200, 4300}, {2600, 4500}}});
}

// The three strokes of 山, as in the test fixture.
StrokeTable madeUpYama() {
    return tableFromStrokes(StrokeFamily::BlockPrint, {{{2768, 1000}, {2768, 4500}},
                                                       {{1000, 2000}, {1000, 4500}, {4500, 4500}},
                                                       {{4500, 2000}, {4500, 4500}}});
}

// Gives steps+1 points from angle `from` to angle `to` inclusive, in radians.
std::vector<Point> arc(Point centre, double radius, double from, double to, int steps) {
    std::vector<Point> points;
    for (int i = 0; i <= steps; ++i) {
        const double a = from + (to - from) * i / steps;
        points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return points;
}

// Quadratic Bézier from a to b pulled toward `bend`, with steps+1 points. The points are even in
// the parameter t, not in length along the curve.
std::vector<Point> sampled(Point a, Point b, Point bend, int steps) {
    std::vector<Point> points;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double u = 1 - t;
        points.push_back({u * u * a.x + 2 * u * t * bend.x + t * t * b.x,
                          u * u * a.y + 2 * u * t * bend.y + t * t * b.y});
    }
    return points;
}

// A semi-cursive あ: curved strokes in short segments, the brush swelling and tapering.
StrokeTable madeUpKana() {
    // The curve ends at (1500,4200) but the arc starts near (1854,3840), so joining them adds one
    // straight segment between the two.
    std::vector<Point> loop = sampled({3300, 2300}, {1500, 4200}, {2200, 3000}, 30);
    // Sweeps 1.4π radians in 50 steps of about 0.088 radians.
    const std::vector<Point> round = arc({2900, 3500}, 1100, M_PI * 0.9, M_PI * 2.3, 50);
    loop.insert(loop.end(), round.begin(), round.end());
    // The pen radius rises from 30 at the ends to 110 at the middle of each stroke.
    return tableFromStrokes(StrokeFamily::SemiCursive,
                            {sampled({1000, 1500}, {3900, 1300}, {2400, 1200}, 40),
                             sampled({2300, 700}, {2600, 4300}, {2200, 2500}, 50), loop},
                            [](double along) { return 30 + 80 * std::sin(M_PI * along); });
}

// The character's stroke file from DATA/ when present, fitted as its screen fits it.
StrokeTable strokesFor(const ScreenProfile &profile, const std::string &character,
                       StrokeTable (*madeUp)(), std::string &source) {
    StrokeTable table(profile.family);
    // Folder and name are joined with no separator inserted between them.
    const std::string path = std::string(profile.strokeFolder) + character + ".mem";
    if (loadStrokeFile(path, table).ok) {
        source = path;
        // Only a loaded file is fitted; a made-up table is returned as written.
        if (profile.fit)
            fitGlyph(table, profile.animator->width, profile.animator->height, *profile.fit);
        return table;
    }
    // This label fills the "strokes" column of the raster table and the tempo header.
    source = "made-up " + character;
    return madeUp();
}

DrawingList animation(const StrokeTable &table, const ScreenProfile &profile, int speed) {
    // Settings and animator state are fresh on every call, so lists for different speeds start
    // alike and differ only in speed.
    SettingsRecord settings;
    settings.speed = speed;
    AnimatorState state;
    DrawingList list;
    list.erase(CanvasId::Picture1);
    animate(table, settings, *profile.animator, state, list);
    return list;
}

// Takes a copy and returns the upper middle of it. Callers always pass seven runs, giving index 3.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Nearest rank: index ceil(p·n) − 1. For example n = 200 and p = 0.99 gives index 197; p = 1 gives
// the largest value.
double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
    return values[std::min(at, values.size() - 1)];
}

CanvasWidget *canvasFor(const ScreenProfile &profile) {
    // Semi-cursive profiles draw on a paper background, and the others on the window colour.
    const bool paper = profile.family == StrokeFamily::SemiCursive;
    auto *canvas =
        new CanvasWidget(profile.animator->width, profile.animator->height,
                         paper ? CanvasBackground::Paper : CanvasBackground::WindowColour);
    canvas->addStrokeLabel(QStringLiteral("Label2"), 120, 0, 735, 495);
    // The caller owns the returned widget and deletes it.
    canvas->show();
    return canvas;
}

// Seconds from play() to finished(), the event loop running meanwhile.
double playAndWait(DrawingPlayer &player, DrawingList list) {
    bool done = false;
    // The connection is removed before returning, because the player is reused and a later
    // finished signal must not write to this dead local.
    const auto connection =
        QObject::connect(&player, &DrawingPlayer::finished, [&done] { done = true; });
    QElapsedTimer clock;
    clock.start();
    player.play(std::move(list));
    // Blocks until events arrive, so the wait does not spin while the player runs on its own
    // timers.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The time covers play() itself and all event processing up to finished().
    const double seconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
    QObject::disconnect(connection);
    return seconds;
}

void raster(const char *what, const ScreenProfile &profile, const StrokeTable &table, int speed,
            const std::string &source) {
    const DrawingList list = animation(table, profile, speed);
    CanvasWidget *canvas = canvasFor(profile);
    DrawingPlayer player;
    // Zero seconds per call leaves playback unpaced, so the time measures drawing alone.
    player.setSecondsPerCall(0);
    player.attach(CanvasId::Picture1, canvas);
    // A folded run counts once per call it stands for, so both cost columns divide by the same
    // number.
    const double calls = static_cast<double>(list.drawingCallCount());

    std::vector<double> played;
    std::vector<double> everyRepeat;
    for (int run = 0; run < 7; ++run) {
        // Nanoseconds per counted call.
        played.push_back(playAndWait(player, list) / calls * 1e9);
        // Every repeat drawn on its own, as if no identical calls had been folded together.
        QElapsedTimer clock;
        clock.start();
        for (const DrawCall &call : list.calls()) {
            // Sound calls draw nothing and are left out of the direct loop.
            if (call.kind == CallKind::Sound)
                continue;
            // Label text is looked up once per entry, not once per repeat.
            const std::string text = call.kind == CallKind::LabelText ? list.text(call) : "";
            for (std::uint32_t n = 0; n < call.repeat; ++n)
                canvas->execute(call, text);
        }
        everyRepeat.push_back(static_cast<double>(clock.nsecsElapsed()) / calls);
    }
    // Both medians are converted from nanoseconds to microseconds.
    std::printf("%-34s %-24s %5d %10.0f %8zu %10.3f %10.3f\n", what, source.c_str(), speed, calls,
                list.calls().size(), median(played) / 1000, median(everyRepeat) / 1000);
    delete canvas;
}

// Cost of single visible outlines of a given radius, spread over the canvas.
void rings() {
    // A 5535-square canvas. Centres run x = 500 + i mod 4500 and y = 500 + i/25, so the last
    // circle (i = 99999) sits at (1499, 4499).
    CanvasWidget canvas(5535, 5535, CanvasBackground::WindowColour);
    std::printf("\nvisible outlines alone (median of 7 runs of 100,000)\n");
    for (const float radius : {15.0f, 150.0f, 300.0f}) {
        std::vector<double> runs;
        for (int run = 0; run < 7; ++run) {
            QElapsedTimer clock;
            clock.start();
            for (int i = 0; i < 100000; ++i)
                canvas.circle(static_cast<float>(500 + i % 4500), static_cast<float>(500 + i / 25),
                              radius, Rgb{0, 0, 192});
            runs.push_back(static_cast<double>(clock.nsecsElapsed()) / 100000);
        }
        std::printf("radius %5.0f twips (%4.1f px): %7.3f us per circle\n", radius,
                    radius / kTwipsPerPixel, median(runs) / 1000);
    }
}

void tempo(const ScreenProfile &profile, const StrokeTable &table, const std::string &source) {
    std::printf("\ntempo and frames: %s on %s, paced at %.0f us per call, frame timer %s\n",
                source.c_str(), profile.animator->name, kSecondsPerDrawingCall * 1e6,
                "at the display rate");
    std::printf("%5s %10s %10s %8s %12s %12s %12s\n", "speed", "model s", "wall s", "ratio",
                "frame p50 ms", "frame p99 ms", "frame max ms");
    CanvasWidget *canvas = canvasFor(profile);
    DrawingPlayer player;
    player.setSecondsPerCall(kSecondsPerDrawingCall);
    player.attach(CanvasId::Picture1, canvas);
    std::vector<double> all;
    double worstRatio = 1;
    double bestRatio = 1;
    // Every speed from 0 to 10 gets its own list built from the same table.
    for (int speed = 0; speed <= 10; ++speed) {
        const DrawingList list = animation(table, profile, speed);
        const double model = modelDurationSeconds(list);
        std::vector<double> intervals;
        QElapsedTimer frameClock;
        // The clock starts before play(), so each speed's first interval includes the time up to
        // its first frame.
        frameClock.start();
        qint64 last = 0;
        const auto connection =
            QObject::connect(&player, &DrawingPlayer::framePlayed, [&](std::uint64_t) {
                const qint64 now = frameClock.nsecsElapsed();
                intervals.push_back(static_cast<double>(now - last) * 1e-6);
                last = now;
            });
        const double wall = playAndWait(player, list);
        QObject::disconnect(connection);
        // A ratio of 1 means paced wall time matched the model's duration. Best and worst start at
        // 1, so the printed range always contains 1.
        const double ratio = wall / model;
        worstRatio = std::max(worstRatio, ratio);
        bestRatio = std::min(bestRatio, ratio);
        // Intervals from every speed are pooled for the summary line.
        all.insert(all.end(), intervals.begin(), intervals.end());
        std::printf("%5d %10.3f %10.3f %8.4f %12.2f %12.2f %12.2f\n", speed, model, wall, ratio,
                    percentile(intervals, 0.5), percentile(intervals, 0.99),
                    percentile(intervals, 1.0));
        // Flushing shows each row as soon as it is done, since paced runs take real time.
        std::fflush(stdout);
    }
    std::printf("ratio range %.4f .. %.4f; all frames: p50 %.2f ms, p99 %.2f ms, max %.2f ms "
                "(%zu frames, timer interval %d ms)\n",
                bestRatio, worstRatio, percentile(all, 0.5), percentile(all, 0.99),
                percentile(all, 1.0), all.size(), player.frameIntervalMs());
    delete canvas;
}

} // namespace

int main(int argc, char *argv[]) {
    // With no platform chosen and no display, Qt is set to the offscreen platform. This must
    // happen before the QApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerFontSubstitutions();
    // Only the first argument is examined; anything else runs every measure.
    const bool rasterOnly = argc > 1 && std::string(argv[1]) == "--raster-only";

    const ScreenProfile &kanji2 = screenProfile(ScreenId::Kanji2);
    const ScreenProfile &kanji1 = screenProfile(ScreenId::Kanji1);
    const ScreenProfile &gyosho = screenProfile(ScreenId::GyoshoHiragana);
    std::string kanjiSource;
    std::string kanaSource;
    std::string yamaSource;
    // Each character is paired with its screen profile, and the source label is filled in for the
    // printed tables.
    const StrokeTable kanji = strokesFor(kanji2, "曜", madeUpKanji, kanjiSource);
    const StrokeTable kana = strokesFor(gyosho, "あ", madeUpKana, kanaSource);
    const StrokeTable yama = strokesFor(kanji1, "山", madeUpYama, yamaSource);

    std::printf("platform %s, device pixel ratio %.2f\n\n",
                qPrintable(QGuiApplication::platformName()), app.devicePixelRatio());
    std::printf("raster cost, unpaced (median of 7 runs)\n");
    std::printf("%-34s %-24s %5s %10s %8s %10s %10s\n", "animation", "strokes", "speed", "calls",
                "entries", "us/call", "us/call*");
    // The same kanji is animated at speeds 10 and 0 to show how speed changes the size of the list
    // and the cost per call.
    raster("grade-2 kanji, Form6", kanji2, kanji, 10, kanjiSource);
    raster("grade-2 kanji, Form6", kanji2, kanji, 0, kanjiSource);
    raster("semi-cursive hiragana, 行ひ", gyosho, kana, 3, kanaSource);
    raster("grade-1 kanji, Form5", kanji1, yama, 10, yamaSource);
    std::printf("us/call: as the player plays it (a folded run of identical calls is drawn once "
                "and counted per call)\nus/call*: every call drawn on its own\n");
    rings();
    if (!rasterOnly)
        tempo(kanji1, yama, yamaSource);
    return 0;
}
