// SPDX-License-Identifier: MIT
#include "tools/databuilder/brush_guides.h"

#include "base/utf8.h"
#include "tools/databuilder/text_util.h"

#include <algorithm>

namespace fudemaru::databuild {

// Parses the table one TSV row at a time and stops at the first bad row. A row needs exactly four
// fields: the first one code point, the last non-empty. The refuse lambda sets ok to false, writes
// "line N: …" and clears the rows already parsed. So a refused table never carries a partial set
// of guides, and its caller sees only ok, error and an empty rows.
BrushGuides parseBrushGuides(std::string_view text) {
    BrushGuides table;
    auto refuse = [&](int line, const std::string &what) {
        table.ok = false;
        table.error = "line " + std::to_string(line) + ": " + what;
        table.rows.clear();
        return table;
    };
    for (const auto &[line, fields] : tsvRows(text)) {
        if (fields.size() != 4 || singleCodePoint(fields[0]) == 0 || fields[3].empty())
            return refuse(line, "not kana<TAB>stroke<TAB>path<TAB>why");
        BrushGuide row;
        row.kana = fields[0];
        row.path = fields[2];
        row.why = fields[3];
        // Only a single digit from 1 to 9 sets the stroke. "3" gives 3, while "0", "12" or " 3"
        // leave it at 0, and the check below refuses that row.
        if (fields[1].size() == 1 && fields[1][0] >= '1' && fields[1][0] <= '9')
            row.stroke = fields[1][0] - '0';
        if (row.stroke < 1)
            return refuse(line, "the stroke is a number from 1 to 9");
        // The path data must parse and give exactly one sub-path, so a row cannot lay a line that
        // lifts the brush. The parser's own error is added to the message only when parsing
        // failed, not when it gave zero or several sub-paths.
        const PathParseResult path = parsePathData(row.path);
        if (row.path.empty() || !path.ok || path.subPaths.size() != 1)
            return refuse(line, "the path must be one line drawn in one go" +
                                    (path.ok ? std::string() : " (" + path.error + ")"));
        row.line = path.subPaths.front();
        table.rows.push_back(std::move(row));
    }
    return table;
}

// Collects pointers into guides.rows, in table order, for the rows of `kana`. The result is valid
// only while `guides` lives unchanged. It stops at the first error and keeps the rows gathered
// before it. The builder passes a stroke count of 0 when KanjiVG failed, so any guide for that
// kana then reports an error.
KanaGuides guidesFor(const std::string &kana, int strokeCount, const BrushGuides &guides) {
    KanaGuides out;
    for (const BrushGuide &row : guides.rows) {
        if (row.kana != kana)
            continue;
        if (row.stroke > strokeCount) {
            out.error = "the guide of 「" + kana + "」 lays stroke " + std::to_string(row.stroke) +
                        ", the source has " + std::to_string(strokeCount);
            return out;
        }
        // A linear scan over the rows gathered so far: the second row for the same stroke is the
        // one refused.
        if (std::any_of(out.rows.begin(), out.rows.end(),
                        [&](const BrushGuide *g) { return g->stroke == row.stroke; })) {
            out.error = "「" + kana + "」 has two guides for stroke " + std::to_string(row.stroke);
            return out;
        }
        out.rows.push_back(&row);
    }
    return out;
}

} // namespace fudemaru::databuild
