// SPDX-License-Identifier: MIT
#pragma once

#include "tools/databuilder/brush_report.h"

#include <string>
#include <string_view>
#include <vector>

namespace fudemaru::databuild {

// One start or end of a semi-cursive stroke that lies beyond kMostEndStray of KanjiVG's, with a
// teacher's verdict: the brush font's own form (a child copying the brush starts or stops there),
// or a piece of ink given to the wrong stroke that the tracer must still learn to mend.
struct BrushEnd {
    enum class Verdict { FontForm, ToMend };
    std::string kana;
    int stroke = 0; // from 1
    bool start = true;
    Verdict verdict = Verdict::FontForm;
    std::string reason;
};

struct BrushEnds {
    bool ok = true;
    std::vector<BrushEnd> rows;
    std::string error; // "line N: …" when !ok
};

// Parses kana<TAB>stroke<TAB>start|end<TAB>font|mend<TAB>reason.
BrushEnds parseBrushEnds(std::string_view text);

// Every start or end over the bound in the traced kana, matched with the table: the build
// report's line, "… N in M kana; the brush's own form: … ; to mend: …; not explained: …".
struct BrushEndsSummary {
    int over = 0;
    int kana = 0;
    std::vector<std::string> fontForm;    // "わ stroke 2 end"
    std::vector<std::string> toMend;      // "さ stroke 2 start"
    std::vector<std::string> unexplained; // over the bound and not in the table
    std::vector<std::string> stale;       // in the table but no longer over the bound
};
BrushEndsSummary summariseBrushEnds(const std::vector<KanaRow> &rows, const BrushEnds &table);
std::string brushEndsLine(const BrushEndsSummary &summary);

// Where the builder finds the table: beside the reading tables, in the source tree.
inline constexpr char kBrushEndsFile[] = FUDEMARU_READINGS_DATA "/brush-ends.tsv";

} // namespace fudemaru::databuild
