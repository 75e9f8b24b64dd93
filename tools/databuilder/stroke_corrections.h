// SPDX-License-Identifier: MIT
#pragma once

#include "tools/databuilder/kanjivg.h"

#include <string>
#include <string_view>
#include <vector>

namespace fudemaru::databuild {

// One mended character of the stroke source. The npm copy of KanjiVG we build from lags behind
// the school order in a few places; a row says what to change, why, and where the right form
// comes from, so every departure from the source is written down.
struct StrokeCorrection {
    enum class Kind { Order, Path };
    std::string character;
    Kind kind = Kind::Order;
    std::vector<int> order; // Order: the source's stroke numbers (from 1) in the order written
    int stroke = 0;         // Path: the stroke (from 1) whose path is replaced
    std::string path;       // Path: its SVG path data, in KanjiVG's 109 × 109 frame
    std::string why;
    std::string source;
};

struct StrokeCorrections {
    bool ok = true;
    std::vector<StrokeCorrection> rows; // in the table's order
    std::string error;                  // "line N: …" when !ok
};

// Parses the table: character<TAB>change<TAB>why<TAB>source, where change is
// "order 1 2 3 5 4 …" (every stroke number once) or "stroke N PATH-DATA".
StrokeCorrections parseStrokeCorrections(std::string_view text);

// Applies every row for `character` to its strokes; an error message (the row does not fit the
// strokes: a count or stroke number the glyph does not have), or empty.
std::string applyStrokeCorrections(const std::string &character,
                                   const StrokeCorrections &corrections, KanjiVgGlyph &glyph);

// What the build report says: "N (潟 order, 七 stroke 2)", or "0".
std::string correctionSummary(const StrokeCorrections &corrections);

// Where the builder finds the table: beside the reading tables, in the source tree.
inline constexpr char kStrokeCorrectionsFile[] = FUDEMARU_READINGS_DATA "/stroke-corrections.tsv";

} // namespace fudemaru::databuild
