// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fudemaru {

enum class ChartId { Hiragana, Kanji1, Kanji2, GyoshoHiragana, GyoshoKatakana, Kanji36 };

// The five charts of one grid each.
inline constexpr ChartId kAllCharts[] = {ChartId::Hiragana, ChartId::Kanji1, ChartId::Kanji2,
                                         ChartId::GyoshoHiragana, ChartId::GyoshoKatakana};

// The grades the chart "漢字３〜６" shows, one at a time.
inline constexpr int kFirstUpperGrade = 3;
inline constexpr int kLastUpperGrade = 6;

// One character button of a chart: caption (UTF-8, the character it draws), the control's name,
// and its place in twips from the window's client area.
struct CharButton {
    std::string caption;
    std::string name;
    int left = 0;
    int top = 0;
    int size = 0;  // buttons are square
    int grade = 0; // on the chart of grades 3 to 6, the grade whose kanji it is (3-6); else 0
};

// The buttons of a chart, row by row, left to right. On the chart of grades 3 to 6: every
// grade's buttons, grade by grade, each grade laid out on the same grid.
const std::vector<CharButton> &chartButtons(ChartId chart);

// The kanji of school grade `grade` (3-6) in the order of the allocation table: by the first
// reading the joyo kanji table gives (its on reading where it has one), in gojuon order, and
// kanji of one reading as that table lists them (fewer strokes first). Empty for other grades.
const std::vector<std::string> &gradeKanji(int grade);

// True when `character` is a button caption of a kanji chart (grades 1 to 6).
bool isChartKanji(std::string_view character);

} // namespace fudemaru
