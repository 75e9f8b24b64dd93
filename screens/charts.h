#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fudemaru {

enum class ChartId { Hiragana, Kanji1, Kanji2, GyoshoHiragana, GyoshoKatakana };

inline constexpr ChartId kAllCharts[] = {ChartId::Hiragana, ChartId::Kanji1, ChartId::Kanji2,
                                          ChartId::GyoshoHiragana, ChartId::GyoshoKatakana};

// One character button of a chart: caption (UTF-8, the character it draws), the control's name,
// and its place in twips from the window's client area.
struct CharButton {
    std::string caption;
    std::string name;
    int left = 0;
    int top = 0;
    int size = 0; // buttons are square
};

// The buttons of a chart, row by row, left to right.
const std::vector<CharButton>& chartButtons(ChartId chart);

// True when `character` is a button caption of the grade-1 or grade-2 kanji chart.
bool isChartKanji(std::string_view character);

} // namespace fudemaru
