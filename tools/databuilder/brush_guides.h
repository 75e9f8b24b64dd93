// SPDX-License-Identifier: MIT
#pragma once

#include "tools/databuilder/svg_path.h"

#include <string>
#include <string_view>
#include <vector>

namespace fudemaru::databuild {

// Where the brush font writes a semi-cursive stroke too far from KanjiVG's for the tracer to find
// its start, a row lays the stroke along the brush's own line: the tracer follows that line and
// the stroke begins where the line begins. What the brush runs on in the air before it (a hairline
// from the previous stroke's end) is left undrawn, as a child does not write it.
struct BrushGuide {
    std::string kana;
    int stroke = 0;   // from 1
    std::string path; // SVG path data in KanjiVG's 109 × 109 frame, drawn in one go
    SubPath line;     // the path, parsed
    std::string why;
};

struct BrushGuides {
    bool ok = true;
    std::vector<BrushGuide> rows;
    std::string error; // "line N: …" when !ok
};

// Parses kana<TAB>stroke<TAB>PATH-DATA<TAB>why.
BrushGuides parseBrushGuides(std::string_view text);

// The rows of one kana; an error when a row names a stroke the kana does not have, or two rows
// the same stroke.
struct KanaGuides {
    std::vector<const BrushGuide *> rows;
    std::string error;
};
KanaGuides guidesFor(const std::string &kana, int strokeCount, const BrushGuides &guides);

// Where the builder finds the table: beside the reading tables, in the source tree.
inline constexpr char kBrushGuidesFile[] = FUDEMARU_READINGS_DATA "/brush-guides.tsv";

} // namespace fudemaru::databuild
