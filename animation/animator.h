// SPDX-License-Identifier: MIT
#pragma once

#include "animation/drawing_list.h"
#include "settings/settings_record.h"
#include "strokes/stroke_table.h"

#include <cstdint>
#include <string>

namespace fudemaru {

enum class OpeningSequence {
    PauseGuidesPause, // hiragana chart
    GuidesPause,      // kanji charts and semi-cursive charts
    None,             // two-character screen
};

enum class GuidePlacement {
    None,         // never drawn, whatever the settings say
    Fixed,        // at guideY / guideX
    HalfOfCanvas, // at width / 2 and height / 2, unrounded
};

enum class PenMode {
    Settings,      // settings thickness and colour
    TwoTones,      // settings thickness, colour alternating per stroke when counting strokes
    TaperingBlack, // thickness from the table, black
};

enum class StrokeStartPause {
    Never,
    Always,          // two-character screen's second canvas
    WhenSpeedNotZero // semi-cursive hiragana
};

// What distinguishes one copy of the animator from another.
struct AnimatorProfile {
    const char *name;
    CanvasId canvas; // where segments, guides and the label go
    int width;       // canvas size in twips
    int height;
    int offCanvasX; // x of the pacing circles: width of Picture1 + 100
    OpeningSequence opening;
    GuidePlacement guides;
    int guideY; // horizontal line y (Fixed)
    int guideX; // vertical line x (Fixed)
    PenMode pen;
    StrokeStartPause strokeStartPause;
    bool strokeCounter; // hide / count / show the label and alternate tones
    bool drawsKindZero; // block print draws kind 0 (and negative) as loose segments
};

extern const AnimatorProfile kHiraganaAnimator;       // Form4 描画2
extern const AnimatorProfile kKanji1Animator;         // Form5 描画2
extern const AnimatorProfile kKanji2Animator;         // Form6 描画2
extern const AnimatorProfile kKanji36Animator;        // 漢字３〜６ 描画2, as Form6's
extern const AnimatorProfile kTwoFirstAnimator;       // Form8 描画2
extern const AnimatorProfile kTwoSecondAnimator;      // Form8 描画4
extern const AnimatorProfile kGyoshoHiraganaAnimator; // 行ひ 描画2
extern const AnimatorProfile kGyoshoKatakanaAnimator; // か 描画2

// What a screen carries from one animation to the next.
struct AnimatorState {
    double lastEndX = 0;
    double lastEndY = 0;
    int strokeTone = 1; // 1 full colour, 2 half colour
    int strokeCount = 0;
};

// Most drawing calls one animation may make (about 100 s of model time). A table that would need
// more is refused before anything is drawn.
inline constexpr std::uint64_t kMaxCallsPerAnimation = 5'000'000;

struct AnimationResult {
    bool ok = true;
    std::uint64_t calls = 0;
    std::string message; // when refused
};

// Number of drawing calls animate() would append for a screen in `state`, computed without
// building the list (a continuation's length depends on where the last animation ended).
std::uint64_t countAnimationCalls(const StrokeTable &table, const SettingsRecord &settings,
                                  const AnimatorProfile &profile, const AnimatorState &state = {});

// Whether one animation of `table` from `state` stays within kMaxCallsPerAnimation: the result
// holds the count, and the message when it does not. Every consumer of stroke files (the charts,
// the practice window, the sheets) refuses a table by this one rule.
AnimationResult checkAnimationBudget(const StrokeTable &table, const SettingsRecord &settings,
                                     const AnimatorProfile &profile,
                                     const AnimatorState &state = {});

// Appends the drawing calls of one animation of `table` to `out` and updates `state`. When the
// animation would exceed kMaxCallsPerAnimation nothing is appended and the result says why.
AnimationResult animate(const StrokeTable &table, const SettingsRecord &settings,
                        const AnimatorProfile &profile, AnimatorState &state, DrawingList &out);

// The pause between the two characters of the two-character screen: 100,000 off-canvas circles.
void characterPause(int offCanvasX, DrawingList &out);

} // namespace fudemaru
