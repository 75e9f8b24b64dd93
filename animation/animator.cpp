// SPDX-License-Identifier: MIT
#include "animation/animator.h"

#include <algorithm>
#include <cmath>

namespace fudemaru {

// Hiragana chart profile, the only one that pauses both before and after the guides and takes its
// pen straight from the settings. The fixed guides at (2888, 3248) are the halves of the 5775 x
// 6495 canvas rounded up (2887.5 and 3247.5). Its offCanvasX of 5875 is the width plus 100.
const AnimatorProfile kHiraganaAnimator{
    .name = "Form4 描画2",
    .canvas = CanvasId::Picture1,
    .width = 5775,
    .height = 6495,
    .offCanvasX = 5875,
    .opening = OpeningSequence::PauseGuidesPause,
    .guides = GuidePlacement::Fixed,
    .guideY = 3248,
    .guideX = 2888,
    .pen = PenMode::Settings,
    .strokeStartPause = StrokeStartPause::Never,
    .strokeCounter = false,
    .drawsKindZero = true,
};
// Kanji profile: square 5535 canvas with fixed guides at 2768, which is 5535 / 2 = 2767.5 rounded
// up. The stroke counter and the two alternating tones are on.
const AnimatorProfile kKanji1Animator{
    .name = "Form5 描画2",
    .canvas = CanvasId::Picture1,
    .width = 5535,
    .height = 5535,
    .offCanvasX = 5635,
    .opening = OpeningSequence::GuidesPause,
    .guides = GuidePlacement::Fixed,
    .guideY = 2768,
    .guideX = 2768,
    .pen = PenMode::TwoTones,
    .strokeStartPause = StrokeStartPause::Never,
    .strokeCounter = true,
    .drawsKindZero = true,
};
const AnimatorProfile kKanji2Animator{
    .name = "Form6 描画2",
    .canvas = CanvasId::Picture1,
    .width = 5535,
    .height = 5535,
    .offCanvasX = 5635,
    .opening = OpeningSequence::GuidesPause,
    .guides = GuidePlacement::Fixed,
    .guideY = 2768,
    .guideX = 2768,
    .pen = PenMode::TwoTones,
    .strokeStartPause = StrokeStartPause::Never,
    .strokeCounter = true,
    .drawsKindZero = true,
};
// The chart of grades 3 to 6 draws as Form6 does, on a canvas of the same size.
const AnimatorProfile kKanji36Animator{
    .name = "漢字３〜６ 描画2",
    .canvas = CanvasId::Picture1,
    .width = 5535,
    .height = 5535,
    .offCanvasX = 5635,
    .opening = OpeningSequence::GuidesPause,
    .guides = GuidePlacement::Fixed,
    .guideY = 2768,
    .guideX = 2768,
    .pen = PenMode::TwoTones,
    .strokeStartPause = StrokeStartPause::Never,
    .strokeCounter = true,
    .drawsKindZero = true,
};
// First canvas of the two-character screen: no opening pause and no guides, so drawing starts with
// the first table entry.
const AnimatorProfile kTwoFirstAnimator{
    .name = "Form8 描画2",
    .canvas = CanvasId::Picture1,
    .width = 5535,
    .height = 5535,
    .offCanvasX = 5635,
    .opening = OpeningSequence::None,
    .guides = GuidePlacement::None,
    .guideY = 0,
    .guideX = 0,
    .pen = PenMode::TwoTones,
    .strokeStartPause = StrokeStartPause::Never,
    .strokeCounter = true,
    .drawsKindZero = true,
};
// Second canvas of the two-character screen. Segments and the label go to Picture2, but walk
// always sends pacing circles to Picture1, at x 5635. With Always, every stroke start adds a white
// circle repeated 1500 * speed times.
const AnimatorProfile kTwoSecondAnimator{
    .name = "Form8 描画4",
    .canvas = CanvasId::Picture2,
    .width = 5535,
    .height = 5535,
    .offCanvasX = 5635,
    .opening = OpeningSequence::None,
    .guides = GuidePlacement::None,
    .guideY = 0,
    .guideX = 0,
    .pen = PenMode::TwoTones,
    .strokeStartPause = StrokeStartPause::Always,
    .strokeCounter = true,
    .drawsKindZero = true,
};
// Semi-cursive hiragana: guides at the unrounded canvas halves (2527.5), a black pen whose
// thickness comes from the table, and kind 0 entries skipped. The stroke-start pause runs only at
// a speed above zero.
const AnimatorProfile kGyoshoHiraganaAnimator{
    .name = "行ひ 描画2",
    .canvas = CanvasId::Picture1,
    .width = 5055,
    .height = 5055,
    .offCanvasX = 5155,
    .opening = OpeningSequence::GuidesPause,
    .guides = GuidePlacement::HalfOfCanvas,
    .guideY = 0,
    .guideX = 0,
    .pen = PenMode::TaperingBlack,
    .strokeStartPause = StrokeStartPause::WhenSpeedNotZero,
    .strokeCounter = false,
    .drawsKindZero = false,
};
// Semi-cursive katakana: the canvas is wider than it is high (5295 x 5055), so the vertical guide
// falls at 2647.5 and the horizontal one at 2527.5. There is no stroke-start pause.
const AnimatorProfile kGyoshoKatakanaAnimator{
    .name = "か 描画2",
    .canvas = CanvasId::Picture1,
    .width = 5295,
    .height = 5055,
    .offCanvasX = 5395,
    .opening = OpeningSequence::GuidesPause,
    .guides = GuidePlacement::HalfOfCanvas,
    .guideY = 0,
    .guideX = 0,
    .pen = PenMode::TaperingBlack,
    .strokeStartPause = StrokeStartPause::Never,
    .strokeCounter = false,
    .drawsKindZero = false,
};

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
// Each opening pause is 500 circles of 50 repeats, so it adds 25,000 counted calls.
constexpr int kOpeningPauseRows = 500;
constexpr std::uint32_t kOpeningPauseRepeat = 50;
// Pacing circles sit at offCanvasX, 100 twips right of Picture1's width, so a radius of 10 keeps
// them wholly off the canvas. They take time without leaving a mark.
constexpr float kOffCanvasRadius = 10;

// Emits drawing calls into a list.
struct ListSink {
    // walk reads this flag with if constexpr to choose between making the per-step calls and
    // counting them in one batch.
    static constexpr bool counting = false;
    DrawingList &out;
    // Each call adds its repeat count, the same way CountingSink adds it, so both sinks reach the
    // same total for the same walk.
    std::uint64_t total = 0;

    void circle(CanvasId canvas, double x, double y, double r, Rgb color,
                std::uint64_t repeat = 1) {
        // The repeat is narrowed to 32 bits. walk passes at most 1500 * 10 = 15,000 here, for the
        // stroke-start pause at the top speed.
        out.circle(canvas, static_cast<float>(x), static_cast<float>(y), static_cast<float>(r),
                   color, static_cast<std::uint32_t>(repeat));
        total += repeat;
    }
    void line(CanvasId canvas, double x1, double y1, double x2, double y2, Rgb color) {
        out.line(canvas, static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                 static_cast<float>(y2), color);
        ++total;
    }
    // The comma operator makes the call and then counts it, on one line.
    void labelHide(CanvasId canvas) { out.labelHide(canvas), ++total; }
    void labelShow(CanvasId canvas) { out.labelShow(canvas), ++total; }
    void labelText(CanvasId canvas, std::string text) {
        out.labelText(canvas, std::move(text)), ++total;
    }
    // Never reached from walk, because every bulk call sits in a counting-only branch.
    void bulk(std::uint64_t) {}
};

// Adds up the calls without making them; steps of a segment are counted in one go so that a
// broken file with huge coordinates costs nothing to assess.
struct CountingSink {
    static constexpr bool counting = true;
    std::uint64_t total = 0;

    void circle(CanvasId, double, double, double, Rgb, std::uint64_t repeat = 1) {
        total += repeat;
    }
    void line(CanvasId, double, double, double, double, Rgb) { ++total; }
    void labelHide(CanvasId) { ++total; }
    void labelShow(CanvasId) { ++total; }
    void labelText(CanvasId, const std::string &) { ++total; }
    // Takes a whole batch of calls that walk works out arithmetically instead of looping.
    void bulk(std::uint64_t calls) { total += calls; }
};

// Makes a negative table thickness give zero start-disc rings rather than a huge unsigned count.
std::uint64_t nonNegative(std::int64_t value) {
    return value > 0 ? static_cast<std::uint64_t>(value) : 0;
}

// Walks one animation; the sink decides whether calls are made or only counted.
template <typename Sink>
void walk(const StrokeTable &table, const SettingsRecord &settings, const AnimatorProfile &profile,
          AnimatorState &state, Sink &sink) {
    // The settings reader already keeps values in range; a record built elsewhere must not make
    // the counts overflow either.
    const std::uint64_t speed = static_cast<std::uint64_t>(std::clamp(settings.speed, 0, 10));
    // A thickness above 300 is cut to 300 before it becomes a radius in twips.
    const int penThickness = std::clamp(settings.thickness, 0, 300);
    const CanvasId canvas = profile.canvas;
    const double offX = profile.offCanvasX;
    const Rgb full{colourComponent(settings.red), colourComponent(settings.green),
                   colourComponent(settings.blue)};
    // Each component is halved before rounding. For example, red 255 gives 127.5, which
    // std::nearbyint rounds to 128.
    const Rgb half{colourComponent(settings.red / 2.0), colourComponent(settings.green / 2.0),
                   colourComponent(settings.blue / 2.0)};
    // The tones and the label text change only when both the profile and the settings ask for
    // stroke counting.
    const bool counting = profile.strokeCounter && settings.strokeCount();
    const bool tapering = profile.pen == PenMode::TaperingBlack;
    Rgb pen = tapering ? kBlack : full;

    // Draws 500 circles at y = 1..500, each repeated 50 times, or adds the same 25,000 in one
    // batch when counting.
    auto openingPause = [&] {
        if constexpr (Sink::counting) {
            sink.bulk(std::uint64_t{kOpeningPauseRows} * kOpeningPauseRepeat);
        } else {
            for (int a = 1; a <= kOpeningPauseRows; ++a)
                sink.circle(CanvasId::Picture1, offX, a, kOffCanvasRadius, kBlack,
                            kOpeningPauseRepeat);
        }
    };
    // Both red lines span the whole canvas. HalfOfCanvas uses unrounded halves, so a width of 5295
    // puts the vertical line at x 2647.5.
    auto guideLines = [&] {
        if (!settings.crossLines() || profile.guides == GuidePlacement::None)
            return;
        const double w = profile.width, h = profile.height;
        const double y = profile.guides == GuidePlacement::Fixed ? profile.guideY : h / 2;
        const double x = profile.guides == GuidePlacement::Fixed ? profile.guideX : w / 2;
        sink.line(canvas, 0, y, w, y, kRed);
        sink.line(canvas, x, 0, x, h, kRed);
    };

    // Start hook of the stroke counter.
    if (profile.strokeCounter) {
        // This reset runs for every counter profile, even when the settings turn counting off. The
        // matching labelShow at the end runs only while counting, so in that case the label stays
        // hidden.
        sink.labelHide(canvas);
        state.strokeCount = 0;
        state.strokeTone = 1;
    }
    switch (profile.opening) {
    case OpeningSequence::PauseGuidesPause:
        openingPause();
        guideLines();
        openingPause();
        break;
    case OpeningSequence::GuidesPause:
        guideLines();
        openingPause();
        break;
    case OpeningSequence::None:
        break;
    }

    // Entries are read from index 1 to lastIndex. The first entry whose x1 is kEndMark ends the
    // animation.
    for (int k = 1; k <= table.lastIndex(); ++k) {
        const StrokeRecord &entry = table[k];
        if (entry.x1 == kEndMark)
            break;
        const int kind = entry.kind;

        if (counting) {
            // The tone flips at each stroke start (kind 1). It was reset to 1, so stroke 1 is
            // drawn in half colour and labelled " 1画", and stroke 2 is drawn in full colour.
            if (kind == 1) {
                state.strokeTone = state.strokeTone == 2 ? 1 : 2;
                ++state.strokeCount;
                sink.labelText(canvas, " " + std::to_string(state.strokeCount) + "画");
            }
            // The pen is set on every entry, so continuation entries keep their stroke's tone.
            pen = state.strokeTone == 2 ? half : full;
        }

        const bool strokeStartPause =
            kind == 1 &&
            (profile.strokeStartPause == StrokeStartPause::Always ||
             (profile.strokeStartPause == StrokeStartPause::WhenSpeedNotZero && speed != 0));
        // A white radius-300 circle at Picture1's origin, repeated 1500 * speed times; speed 4
        // gives 6,000 calls. At speed 0 the repeat is 0, and DrawingList::circle then adds
        // nothing.
        if (strokeStartPause)
            sink.circle(CanvasId::Picture1, 0, 0, 300, kWhite, 1500 * speed);

        // Every stroke start after the first entry pays a travel pause in proportion to the jump
        // from the previous entry's end. For example, an end at (100, 100), a start at (400, 500)
        // and speed 2 give a distance of 500 at 21 calls per unit, which is 10,500 calls.
        if (k > 1 && kind == 1) {
            const StrokeRecord &before = table[k - 1];
            const double ex = double(entry.x1) - before.x2, ey = double(entry.y1) - before.y2;
            const auto distance =
                static_cast<std::uint64_t>(std::floor(std::sqrt(ex * ex + ey * ey)));
            const std::uint64_t perUnit = (speed + 1) * 7;
            if constexpr (Sink::counting) {
                sink.bulk(distance * perUnit);
            } else {
                for (std::uint64_t a = 1; a <= distance; ++a)
                    sink.circle(CanvasId::Picture1, offX, double(a), kOffCanvasRadius, kBlack,
                                perUnit);
            }
        }

        // Kinds 3 and above draw nothing. Kind 0 is skipped only by profiles without
        // drawsKindZero. Negative kinds are not caught here and are drawn as loose segments.
        if (kind >= 3 || (kind == 0 && !profile.drawsKindZero))
            continue;

        double x1 = entry.x1, y1 = entry.y1;
        const double x2 = entry.x2, y2 = entry.y2;
        // Kind 2 ignores its own start and continues from the last drawn end kept in state. That
        // end carries over between animations, so a table that opens with kind 2 joins where the
        // previous animation stopped.
        if (kind == 2) {
            x1 = state.lastEndX;
            y1 = state.lastEndY;
        }
        // The end is recorded before the zero-length check, so even an empty segment moves the
        // point that the next kind 2 continues from.
        state.lastEndX = x2;
        state.lastEndY = y2;

        const double dx = std::abs(x1 - x2), dy = std::abs(y1 - y2);
        if (dx == 0 && dy == 0)
            continue;
        // The number of steps is the segment length floored: (0, 0) to (30, 40) gives 50 steps.
        const auto steps = static_cast<std::uint64_t>(std::floor(std::sqrt(dx * dx + dy * dy)));

        double endRadius = penThickness;
        double startRadius = penThickness;
        // The tapering pen widens or narrows from the previous table entry's thickness to this
        // entry's thickness; a thickness of 0 becomes 1. Going from 40 to 10 over 50 steps changes
        // the radius by -0.6 per step.
        if (tapering) {
            endRadius = entry.thickness == 0 ? 1 : entry.thickness;
            startRadius = table[k - 1].thickness;
        }
        // The start point gets concentric rings of radius 1 up to the start radius, truncated
        // toward zero, which fill it as a disc. A radius of 12.7 gives 12 rings.
        const std::uint64_t discRings = nonNegative(static_cast<std::int64_t>(startRadius));

        if constexpr (Sink::counting) {
            // The batch matches the drawing loop below: the disc rings, then one outline plus
            // speed inner rings for each step.
            sink.bulk(discRings + steps * (1 + speed));
        } else {
            const double stepX = (x2 - x1) / double(steps), stepY = (y2 - y1) / double(steps);
            const double stepRadius = (endRadius - startRadius) / double(steps);
            // Each point is x1 plus i whole steps, so the last step lands exactly on (x2, y2).
            for (std::uint64_t i = 1; i <= steps; ++i) {
                if (i == 1)
                    for (std::uint64_t r = 1; r <= discRings; ++r)
                        sink.circle(canvas, x1, y1, double(r), pen);
                const double px = x1 + double(i) * stepX, py = y1 + double(i) * stepY;
                sink.circle(canvas, px, py,
                            tapering ? startRadius + double(i) * stepRadius : endRadius, pen);
                // Rings of radius 1 up to speed fill the middle of the pen, so each point costs
                // speed + 1 calls in all.
                for (std::uint64_t r = 1; r <= speed; ++r)
                    sink.circle(canvas, px, py, double(r), pen);
            }
        }
    }

    // End hook of the stroke counter.
    if (counting)
        sink.labelShow(canvas);
}

} // namespace

// walk changes the state it is given, so counting works on a copy and leaves the caller's state as
// it was.
std::uint64_t countAnimationCalls(const StrokeTable &table, const SettingsRecord &settings,
                                  const AnimatorProfile &profile, const AnimatorState &state) {
    AnimatorState scratch = state;
    CountingSink sink;
    walk(table, settings, profile, scratch, sink);
    return sink.total;
}

AnimationResult checkAnimationBudget(const StrokeTable &table, const SettingsRecord &settings,
                                     const AnimatorProfile &profile, const AnimatorState &state) {
    AnimationResult result;
    result.calls = countAnimationCalls(table, settings, profile, state);
    // The limit is strict: exactly kMaxCallsPerAnimation calls still passes.
    if (result.calls > kMaxCallsPerAnimation) {
        result.ok = false;
        result.message = "この文字のデータは大きすぎて描けません。（描画の回数 " +
                         std::to_string(result.calls) + " が上限 " +
                         std::to_string(kMaxCallsPerAnimation) + " を超えています）";
    }
    return result;
}

AnimationResult animate(const StrokeTable &table, const SettingsRecord &settings,
                        const AnimatorProfile &profile, AnimatorState &state, DrawingList &out) {
    // The count is taken from the untouched state first. On refusal, neither out nor state
    // changes.
    AnimationResult result = checkAnimationBudget(table, settings, profile, state);
    if (!result.ok)
        return result;
    ListSink sink{out};
    walk(table, settings, profile, state, sink);
    return result;
}

void characterPause(int offCanvasX, DrawingList &out) {
    // 2000 off-canvas circles at y = 1..2000, each repeated 50 times.
    for (int a = 1; a <= 2000; ++a)
        out.circle(CanvasId::Picture1, static_cast<float>(offCanvasX), static_cast<float>(a),
                   kOffCanvasRadius, kBlack, 50);
}

} // namespace fudemaru
