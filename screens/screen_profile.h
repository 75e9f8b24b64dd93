// SPDX-License-Identifier: MIT
#pragma once

#include "animation/animator.h"
#include "screens/charts.h"
#include "strokes/glyph_fit.h"
#include "strokes/stroke_table.h"

#include <optional>
#include <string_view>

namespace fudemaru {

enum class ScreenId { Hiragana, Kanji1, Kanji2, GyoshoHiragana, GyoshoKatakana, Two, Kanji36 };

// What the computing side of a character screen needs to know about it.
struct ScreenProfile {
    ScreenId id;
    const char *traceName;        // name on the trace tool's command line
    std::optional<ChartId> chart; // none for the two-character screen
    StrokeFamily family;
    const char *strokeFolder;              // relative to the working directory, with trailing '/'
    std::optional<FitRounding> fit;        // block-print screens centre the loaded glyph
    const AnimatorProfile *animator;       // 描画2
    const AnimatorProfile *secondAnimator; // 描画4 on the two-character screen, else null
};

const ScreenProfile &screenProfile(ScreenId id);
// Null when no screen has that trace name.
const ScreenProfile *screenProfileByTraceName(std::string_view name);

} // namespace fudemaru
