#include "screens/chart_layout.h"

#include <stdexcept>

namespace fudemaru::ui {
namespace {

const ChartLayout kLayouts[] = {
    {ChartId::Hiragana,
     ScreenId::Hiragana,
     "Form4",
     "ひらがな",
     13800,
     8295,
     {3960, 960, 5775, 6495},
     CanvasBackground::WindowColour,
     {8400, 240, 1215, 495},
     {8280, 7560, 1215, 495},
     12600,
     false,
     std::nullopt,
     std::nullopt},
    {ChartId::Kanji1,
     ScreenId::Kanji1,
     "Form5",
     "漢字１",
     13470,
     7290,
     {3960, 840, 5535, 5535},
     CanvasBackground::WindowColour,
     {8280, 120, 1215, 495},
     {8040, 6600, 1215, 495},
     12360,
     false,
     KanjiControls{{6840, 120, 1215, 495},
                   {4320, 6600, 1215, 495},
                   {5880, 6600, 1215, 495},
                   {120, 0, 735, 495}},
     std::nullopt},
    {ChartId::Kanji2,
     ScreenId::Kanji2,
     "Form6",
     "漢字２",
     14235,
     7515,
     {4320, 1200, 5535, 5535},
     CanvasBackground::WindowColour,
     {8640, 600, 1215, 495},
     {8280, 6840, 1215, 495},
     13080,
     false,
     KanjiControls{{7200, 600, 1215, 495},
                   {4680, 6840, 1215, 495},
                   {6240, 6840, 1215, 495},
                   {120, 0, 735, 615}},
     std::nullopt},
    // Form6's controls in the same places around the canvas; the grade row above the left block.
    {ChartId::Kanji36,
     ScreenId::Kanji36,
     "Form11",
     "漢字３〜６",
     18255,
     9180,
     {6360, 1080, 5535, 5535},
     CanvasBackground::WindowColour,
     {10680, 480, 1215, 495},
     {10320, 6720, 1215, 495},
     17100,
     false,
     KanjiControls{{9240, 480, 1215, 495},
                   {6720, 6720, 1215, 495},
                   {8280, 6720, 1215, 495},
                   {120, 0, 735, 615}},
     GradeButtons{{{120, 240, 1215, 615},
                   {1440, 240, 1215, 615},
                   {2760, 240, 1215, 615},
                   {4080, 240, 1215, 615}}}},
    {ChartId::GyoshoHiragana,
     ScreenId::GyoshoHiragana,
     "行ひ",
     "ひらがな",
     13800,
     8295,
     {4440, 1800, 5055, 5055},
     CanvasBackground::Paper,
     {8400, 600, 1215, 495},
     {8280, 7200, 1215, 495},
     12600,
     true,
     std::nullopt,
     std::nullopt},
    {ChartId::GyoshoKatakana,
     ScreenId::GyoshoKatakana,
     "か",
     "カタカナ",
     13800,
     8295,
     {4560, 1800, 5295, 5055},
     CanvasBackground::Paper,
     {8400, 480, 1215, 495},
     {8280, 7320, 1215, 495},
     12600,
     true,
     std::nullopt,
     std::nullopt},
};

struct PracticePlace {
    ChartId chart;
    Place place;
};

// In the strip above the canvas that no control of the chart uses.
const PracticePlace kPracticePlaces[] = {
    {ChartId::Hiragana, {6960, 240, 1215, 495}},
    {ChartId::Kanji1, {5400, 120, 1215, 495}},
    {ChartId::Kanji2, {5760, 600, 1215, 495}},
    // Where Form6 has it, measured from the canvas.
    {ChartId::Kanji36, {7800, 480, 1215, 495}},
    {ChartId::GyoshoHiragana, {6960, 600, 1215, 495}},
    {ChartId::GyoshoKatakana, {6960, 480, 1215, 495}},
};

} // namespace

Place practiceButtonPlace(ChartId chart) {
    for (const PracticePlace &entry : kPracticePlaces)
        if (entry.chart == chart)
            return entry.place;
    throw std::out_of_range("no practice button for this chart");
}

const ChartLayout &chartLayout(ChartId chart) {
    for (const ChartLayout &layout : kLayouts)
        if (layout.chart == chart)
            return layout;
    throw std::out_of_range("no layout for this chart");
}

} // namespace fudemaru::ui
