// SPDX-License-Identifier: MIT
#pragma once

#include "animation/canvas_widget.h"
#include "screens/charts.h"
#include "screens/screen_profile.h"
#include "widgets/ui_common.h"

#include <array>
#include <optional>

namespace fudemaru::ui {

// The extra controls of the two kanji charts.
struct KanjiControls {
    Place twoCharacters; // Command7 "２文字"
    Place storeFirst;    // Command4 "１文字目登録"
    Place storeSecond;   // Command5 "２文字目登録"
    Place strokeLabel;   // Label2, inside the canvas's drawing area
};

// The row of grade buttons of the chart of grades 3 to 6: ３年 (object name "Grade3") to ６年
// ("Grade6"), in "ＭＳ Ｐゴシック" 18 pt like the menu's kanji buttons.
using GradeButtons = std::array<Place, kLastUpperGrade - kFirstUpperGrade + 1>;

// Everything that makes one chart window look as it does.
struct ChartLayout {
    ChartId chart;
    ScreenId screen;
    const char *objectName; // "Form4"
    const char *caption;    // window caption
    int clientWidth;        // twips
    int clientHeight;
    Place canvas; // Picture1
    CanvasBackground background;
    Place menu;        // Command3 "メニュー"
    Place end;         // Command6 "終　了"
    int makerLeft;     // Label1 "NIJI_Works": left; top 120, 1095 x 255
    bool brushButtons; // character buttons in "HG行書体" 24 pt, else "ＭＳ Ｐゴシック" 18 pt
    std::optional<KanjiControls> kanji;
    std::optional<GradeButtons> grades; // only the chart of grades 3 to 6
};

const ChartLayout &chartLayout(ChartId chart);

// Where the "れんしゅう" button lies: free space near the top, left of the top buttons.
Place practiceButtonPlace(ChartId chart);

} // namespace fudemaru::ui
