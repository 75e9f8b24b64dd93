// SPDX-License-Identifier: MIT
#include "tools/databuilder/stroke_corrections.h"

#include "base/utf8.h"
#include "tools/databuilder/svg_path.h"
#include "tools/databuilder/text_util.h"

#include <algorithm>
#include <sstream>

namespace fudemaru::databuild {

// Any bad row refuses the whole table: ok becomes false, error names the row's line and rows are
// cleared.
StrokeCorrections parseStrokeCorrections(std::string_view text) {
    StrokeCorrections table;
    auto refuse = [&](int line, const std::string &what) {
        table.ok = false;
        table.error = "line " + std::to_string(line) + ": " + what;
        table.rows.clear();
        return table;
    };
    for (const auto &[line, fields] : tsvRows(text)) {
        // A first field for which singleCodePoint gives 0 is refused.
        if (fields.size() != 4 || singleCodePoint(fields[0]) == 0 || fields[2].empty() ||
            fields[3].empty())
            return refuse(line, "not character<TAB>change<TAB>why<TAB>source");
        StrokeCorrection row;
        row.character = fields[0];
        row.why = fields[2];
        row.source = fields[3];
        std::istringstream change(fields[1]);
        std::string word;
        change >> word;
        if (word == "order") {
            row.kind = StrokeCorrection::Kind::Order;
            for (int n; change >> n;)
                row.order.push_back(n);
            std::vector<int> sorted = row.order;
            std::sort(sorted.begin(), sorted.end());
            // eof is required, so "order 2 1 x" is refused. Example: "order 1 3" sorts to 1 3, and
            // since 3 ≠ 2 it is not a permutation.
            bool permutation = !sorted.empty() && change.eof();
            for (std::size_t i = 0; permutation && i < sorted.size(); ++i)
                permutation = sorted[i] == int(i) + 1;
            if (!permutation)
                return refuse(line, "an order must name every stroke from 1 once");
        } else if (word == "stroke") {
            row.kind = StrokeCorrection::Kind::Path;
            change >> row.stroke;
            // The rest of the field, past the stroke number and any whitespace, is the path. It
            // must parse into exactly one sub-path.
            std::getline(change >> std::ws, row.path);
            const PathParseResult path = parsePathData(row.path);
            if (row.stroke < 1 || row.path.empty() || !path.ok || path.subPaths.size() != 1)
                return refuse(line, "stroke needs a number and one path drawn in one go" +
                                        (path.ok ? std::string() : " (" + path.error + ")"));
        } else {
            return refuse(line, "the change is \"order …\" or \"stroke N PATH\"");
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

// Applies this character's rows in table order, each to the result of the one before. Returns an
// empty string on success or a message otherwise; rows applied before a failing one stay applied.
std::string applyStrokeCorrections(const std::string &character,
                                   const StrokeCorrections &corrections, KanjiVgGlyph &glyph) {
    const int count = int(glyph.strokes.size());
    for (const StrokeCorrection &row : corrections.rows) {
        if (row.character != character)
            continue;
        if (row.kind == StrokeCorrection::Kind::Order) {
            // An order must cover exactly the glyph's strokes. Its numbers are 1-based.
            if (int(row.order.size()) != count)
                return "the correction of 「" + character + "」 orders " +
                       std::to_string(row.order.size()) + " strokes, the source has " +
                       std::to_string(count);
            std::vector<SubPath> reordered;
            for (int n : row.order)
                reordered.push_back(glyph.strokes[std::size_t(n - 1)]);
            glyph.strokes = std::move(reordered);
        } else {
            if (row.stroke > count)
                return "the correction of 「" + character + "」 replaces stroke " +
                       std::to_string(row.stroke) + ", the source has " + std::to_string(count);
            // The path was checked at parse time, so it parses again into one sub-path.
            glyph.strokes[std::size_t(row.stroke - 1)] = parsePathData(row.path).subPaths.front();
        }
    }
    return {};
}

std::string correctionSummary(const StrokeCorrections &corrections) {
    std::string list;
    for (const StrokeCorrection &row : corrections.rows)
        list +=
            (list.empty() ? "" : ", ") + row.character +
            (row.kind == StrokeCorrection::Kind::Order ? std::string(" order")
                                                       : " stroke " + std::to_string(row.stroke));
    // Example: "2 (一 order, 二 stroke 2)", or "0" for an empty table.
    return std::to_string(corrections.rows.size()) + (list.empty() ? "" : " (" + list + ")");
}

} // namespace fudemaru::databuild
