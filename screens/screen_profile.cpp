// SPDX-License-Identifier: MIT
#include "screens/screen_profile.h"

#include <array>

namespace fudemaru {
namespace {

// Each ScreenId has exactly one entry here, and the first entry doubles as the fallback of
// screenProfile. Only the two gyosho screens use the semi-cursive family with their own stroke
// folder and no fit. Only Two has no chart and a second animator. Hiragana and Kanji1 fit with
// HalfUpOffsets, and the other block-print screens fit with HalfToEvenSums.
const std::array<ScreenProfile, 7> kScreens{{
    {.id = ScreenId::Hiragana,
     .traceName = "hiragana",
     .chart = ChartId::Hiragana,
     .family = StrokeFamily::BlockPrint,
     .strokeFolder = "DATA/",
     .fit = FitRounding::HalfUpOffsets,
     .animator = &kHiraganaAnimator,
     .secondAnimator = nullptr},
    {.id = ScreenId::Kanji1,
     .traceName = "kanji1",
     .chart = ChartId::Kanji1,
     .family = StrokeFamily::BlockPrint,
     .strokeFolder = "DATA/",
     .fit = FitRounding::HalfUpOffsets,
     .animator = &kKanji1Animator,
     .secondAnimator = nullptr},
    {.id = ScreenId::Kanji2,
     .traceName = "kanji2",
     .chart = ChartId::Kanji2,
     .family = StrokeFamily::BlockPrint,
     .strokeFolder = "DATA/",
     .fit = FitRounding::HalfToEvenSums,
     .animator = &kKanji2Animator,
     .secondAnimator = nullptr},
    {.id = ScreenId::GyoshoHiragana,
     .traceName = "gyosho-hiragana",
     .chart = ChartId::GyoshoHiragana,
     .family = StrokeFamily::SemiCursive,
     .strokeFolder = "DATA/行書体/",
     .fit = std::nullopt,
     .animator = &kGyoshoHiraganaAnimator,
     .secondAnimator = nullptr},
    {.id = ScreenId::GyoshoKatakana,
     .traceName = "gyosho-katakana",
     .chart = ChartId::GyoshoKatakana,
     .family = StrokeFamily::SemiCursive,
     .strokeFolder = "DATA/行書体/",
     .fit = std::nullopt,
     .animator = &kGyoshoKatakanaAnimator,
     .secondAnimator = nullptr},
    {.id = ScreenId::Two,
     .traceName = "two",
     .chart = std::nullopt,
     .family = StrokeFamily::BlockPrint,
     .strokeFolder = "DATA/",
     .fit = FitRounding::HalfToEvenSums,
     .animator = &kTwoFirstAnimator,
     .secondAnimator = &kTwoSecondAnimator},
    {.id = ScreenId::Kanji36,
     .traceName = "kanji36",
     .chart = ChartId::Kanji36,
     .family = StrokeFamily::BlockPrint,
     .strokeFolder = "DATA/",
     .fit = FitRounding::HalfToEvenSums,
     .animator = &kKanji36Animator,
     .secondAnimator = nullptr},
}};

} // namespace

// This is a linear search by id. An id found in no entry, such as a value cast from outside the
// enum, gets the hiragana profile instead of an error.
const ScreenProfile &screenProfile(ScreenId id) {
    for (const auto &profile : kScreens)
        if (profile.id == id)
            return profile;
    return kScreens.front();
}

// Compares exactly and case-sensitively with each traceName; e.g. "gyosho-katakana" finds the
// semi-cursive katakana screen, while "Gyosho-Katakana" gives null.
const ScreenProfile *screenProfileByTraceName(std::string_view name) {
    for (const auto &profile : kScreens)
        if (name == profile.traceName)
            return &profile;
    return nullptr;
}

} // namespace fudemaru
