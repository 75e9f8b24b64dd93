// SPDX-License-Identifier: MIT
// Any bytes as the stroke file of a click: read, fit and animate on every screen profile. The
// animation either stays within the call budget or is refused without drawing.
#include "animation/animator.h"
#include "screens/screen_profile.h"
#include "strokes/glyph_fit.h"
#include "strokes/stroke_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace fudemaru;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 1)
        return 0;
    // The first byte picks the screen and the speed.
    const ScreenId screens[] = {
        ScreenId::Hiragana,       ScreenId::Kanji1, ScreenId::Kanji2, ScreenId::GyoshoHiragana,
        ScreenId::GyoshoKatakana, ScreenId::Two,    ScreenId::Kanji36};
    constexpr std::size_t kScreens = sizeof screens / sizeof screens[0];
    const ScreenProfile &profile = screenProfile(screens[data[0] % kScreens]);
    SettingsRecord settings;
    settings.speed = static_cast<int>((data[0] / kScreens) % 11);
    const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);

    StrokeTable table(profile.family);
    if (!parseStrokeText(text, table, "fuzz.mem").ok)
        return 0;
    if (profile.fit)
        fitGlyph(table, profile.animator->width, profile.animator->height, *profile.fit);
    for (const AnimatorProfile *animator : {profile.animator, profile.secondAnimator}) {
        if (!animator)
            continue;
        DrawingList list;
        AnimatorState state;
        const AnimationResult result = animate(table, settings, *animator, state, list);
        if (result.ok
                ? (list.drawingCallCount() != result.calls || result.calls > kMaxCallsPerAnimation)
                : !list.empty())
            std::abort();
    }
    return 0;
}
