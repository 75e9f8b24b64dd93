#include "screens/screen_profile.h"

#include <array>

namespace fudemaru {
namespace {

const std::array<ScreenProfile, 7> kScreens{{
    {ScreenId::Hiragana, "hiragana", ChartId::Hiragana, StrokeFamily::BlockPrint, "DATA/",
     FitRounding::HalfUpOffsets, &kHiraganaAnimator, nullptr},
    {ScreenId::Kanji1, "kanji1", ChartId::Kanji1, StrokeFamily::BlockPrint, "DATA/",
     FitRounding::HalfUpOffsets, &kKanji1Animator, nullptr},
    {ScreenId::Kanji2, "kanji2", ChartId::Kanji2, StrokeFamily::BlockPrint, "DATA/",
     FitRounding::HalfToEvenSums, &kKanji2Animator, nullptr},
    {ScreenId::GyoshoHiragana, "gyosho-hiragana", ChartId::GyoshoHiragana,
     StrokeFamily::SemiCursive, "DATA/行書体/", std::nullopt, &kGyoshoHiraganaAnimator, nullptr},
    {ScreenId::GyoshoKatakana, "gyosho-katakana", ChartId::GyoshoKatakana,
     StrokeFamily::SemiCursive, "DATA/行書体/", std::nullopt, &kGyoshoKatakanaAnimator, nullptr},
    {ScreenId::Two, "two", std::nullopt, StrokeFamily::BlockPrint, "DATA/",
     FitRounding::HalfToEvenSums, &kTwoFirstAnimator, &kTwoSecondAnimator},
    {ScreenId::Kanji36, "kanji36", ChartId::Kanji36, StrokeFamily::BlockPrint, "DATA/",
     FitRounding::HalfToEvenSums, &kKanji36Animator, nullptr},
}};

} // namespace

const ScreenProfile& screenProfile(ScreenId id) {
    for (const auto& profile : kScreens)
        if (profile.id == id)
            return profile;
    return kScreens.front();
}

const ScreenProfile* screenProfileByTraceName(std::string_view name) {
    for (const auto& profile : kScreens)
        if (name == profile.traceName)
            return &profile;
    return nullptr;
}

} // namespace fudemaru
