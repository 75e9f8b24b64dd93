/*
 * Holds the fixed geometry of each chart window and the place of its practice button, both looked
 * up by chart. Each lookup scans its table in order and returns the first entry whose chart
 * matches. A chart missing from a table makes the lookup throw std::out_of_range instead of
 * returning a default. All sizes and positions are in twips.
 */
#include "screens/chart_layout.h"

#include <stdexcept>

namespace fudemaru::ui {
namespace {

// The table has six entries. Only the kanji entries set kanji controls, and only Kanji36 sets
// grade buttons. The two gyosho charts are the only ones drawn on paper with brush-style buttons.
const ChartLayout kLayouts[] = {
    {
        .chart = ChartId::Hiragana,
        .screen = ScreenId::Hiragana,
        .objectName = "Form4",
        .caption = "ひらがな",
        .clientWidth = 13800,
        .clientHeight = 8295,
        .canvas = {3960, 960, 5775, 6495},
        .background = CanvasBackground::WindowColour,
        .menu = {8400, 240, 1215, 495},
        .end = {8280, 7560, 1215, 495},
        .makerLeft = 12600,
        .brushButtons = false,
        .kanji = std::nullopt,
        .grades = std::nullopt,
    },
    {
        .chart = ChartId::Kanji1,
        .screen = ScreenId::Kanji1,
        .objectName = "Form5",
        .caption = "漢字１",
        .clientWidth = 13470,
        .clientHeight = 7290,
        .canvas = {3960, 840, 5535, 5535},
        .background = CanvasBackground::WindowColour,
        .menu = {8280, 120, 1215, 495},
        .end = {8040, 6600, 1215, 495},
        .makerLeft = 12360,
        .brushButtons = false,
        .kanji =
            KanjiControls{
                .twoCharacters = {6840, 120, 1215, 495},
                .storeFirst = {4320, 6600, 1215, 495},
                .storeSecond = {5880, 6600, 1215, 495},
                .strokeLabel = {120, 0, 735, 495},
            },
        .grades = std::nullopt,
    },
    {
        .chart = ChartId::Kanji2,
        .screen = ScreenId::Kanji2,
        .objectName = "Form6",
        .caption = "漢字２",
        .clientWidth = 14235,
        .clientHeight = 7515,
        .canvas = {4320, 1200, 5535, 5535},
        .background = CanvasBackground::WindowColour,
        .menu = {8640, 600, 1215, 495},
        .end = {8280, 6840, 1215, 495},
        .makerLeft = 13080,
        .brushButtons = false,
        .kanji =
            KanjiControls{
                .twoCharacters = {7200, 600, 1215, 495},
                .storeFirst = {4680, 6840, 1215, 495},
                .storeSecond = {6240, 6840, 1215, 495},
                .strokeLabel = {120, 0, 735, 615},
            },
        .grades = std::nullopt,
    },
    // Form6's controls in the same places around the canvas; the grade row above the left block.
    {
        .chart = ChartId::Kanji36,
        .screen = ScreenId::Kanji36,
        .objectName = "Form11",
        .caption = "漢字３〜６",
        .clientWidth = 18255,
        .clientHeight = 9180,
        .canvas = {6360, 1080, 5535, 5535},
        .background = CanvasBackground::WindowColour,
        .menu = {10680, 480, 1215, 495},
        .end = {10320, 6720, 1215, 495},
        .makerLeft = 17100,
        .brushButtons = false,
        .kanji =
            KanjiControls{
                .twoCharacters = {9240, 480, 1215, 495},
                .storeFirst = {6720, 6720, 1215, 495},
                .storeSecond = {8280, 6720, 1215, 495},
                .strokeLabel = {120, 0, 735, 615},
            },
        .grades = GradeButtons{{{120, 240, 1215, 615},
                                {1440, 240, 1215, 615},
                                {2760, 240, 1215, 615},
                                {4080, 240, 1215, 615}}},
    },
    {
        .chart = ChartId::GyoshoHiragana,
        .screen = ScreenId::GyoshoHiragana,
        .objectName = "行ひ",
        .caption = "ひらがな",
        .clientWidth = 13800,
        .clientHeight = 8295,
        .canvas = {4440, 1800, 5055, 5055},
        .background = CanvasBackground::Paper,
        .menu = {8400, 600, 1215, 495},
        .end = {8280, 7200, 1215, 495},
        .makerLeft = 12600,
        .brushButtons = true,
        .kanji = std::nullopt,
        .grades = std::nullopt,
    },
    {
        .chart = ChartId::GyoshoKatakana,
        .screen = ScreenId::GyoshoKatakana,
        .objectName = "か",
        .caption = "カタカナ",
        .clientWidth = 13800,
        .clientHeight = 8295,
        .canvas = {4560, 1800, 5295, 5055},
        .background = CanvasBackground::Paper,
        .menu = {8400, 480, 1215, 495},
        .end = {8280, 7320, 1215, 495},
        .makerLeft = 12600,
        .brushButtons = true,
        .kanji = std::nullopt,
        .grades = std::nullopt,
    },
};

// One row of the practice-button table, which lists the charts in the same order as the layout
// table.
struct PracticePlace {
    ChartId chart;
    Place place;
};

// In the strip above the canvas that no control of the chart uses.
const PracticePlace kPracticePlaces[] = {
    {ChartId::Hiragana, {6600, 240, 1575, 495}},
    {ChartId::Kanji1, {5040, 120, 1575, 495}},
    {ChartId::Kanji2, {5400, 600, 1575, 495}},
    // Where Form6 has it, measured from the canvas.
    {ChartId::Kanji36, {7440, 480, 1575, 495}},
    {ChartId::GyoshoHiragana, {6600, 600, 1575, 495}},
    {ChartId::GyoshoKatakana, {6600, 480, 1575, 495}},
};

} // namespace

// A linear scan over six rows. A chart added to the layouts also needs a row here, or every call
// for it throws.
Place practiceButtonPlace(ChartId chart) {
    for (const PracticePlace &entry : kPracticePlaces)
        if (entry.chart == chart)
            return entry.place;
    // Throwing instead of returning an empty Place makes a chart left out of the table fail at its
    // first lookup.
    throw std::out_of_range("no practice button for this chart");
}

// Returns a reference into the static table, so it stays valid for the whole run of the program.
const ChartLayout &chartLayout(ChartId chart) {
    for (const ChartLayout &layout : kLayouts)
        if (layout.chart == chart)
            return layout;
    // Hiragana and GyoshoHiragana share the caption "ひらがな", so the chart, not the caption, is the
    // only reliable key.
    throw std::out_of_range("no layout for this chart");
}

} // namespace fudemaru::ui
