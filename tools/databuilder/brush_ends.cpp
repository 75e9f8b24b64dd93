// SPDX-License-Identifier: MIT
#include "tools/databuilder/brush_ends.h"

#include "base/utf8.h"
#include "tools/databuilder/text_util.h"

#include <algorithm>
#include <set>

namespace fudemaru::databuild {
namespace {

// The same name is built for the seen set and for the stale check, so both must spell it
// identically, e.g. "あ stroke 2 end".
std::string endName(const std::string &kana, int stroke, bool start) {
    return kana + " stroke " + std::to_string(stroke) + (start ? " start" : " end");
}

// Names come back as " (a, b)", with a leading space, or as an empty string when there are none,
// so the report can append them directly.
std::string listed(const std::vector<std::string> &names) {
    std::string out;
    for (const std::string &n : names)
        out += (out.empty() ? " (" : ", ") + n;
    return out.empty() ? "" : out + ")";
}

} // namespace

// The first malformed row stops the parse. It sets ok false, names the line and clears the rows
// already read, so a partial table is never returned. The stroke must be a single digit from 1 to
// 9, so strokes from 10 up cannot be listed.
BrushEnds parseBrushEnds(std::string_view text) {
    BrushEnds table;
    for (const auto &[line, fields] : tsvRows(text)) {
        const bool wellFormed = fields.size() == 5 && singleCodePoint(fields[0]) != 0 &&
                                fields[1].size() == 1 && fields[1][0] >= '1' &&
                                fields[1][0] <= '9' &&
                                (fields[2] == "start" || fields[2] == "end") &&
                                (fields[3] == "font" || fields[3] == "mend") && !fields[4].empty();
        if (!wellFormed) {
            table.ok = false;
            table.error = "line " + std::to_string(line) +
                          ": not kana<TAB>stroke<TAB>start|end<TAB>font|mend<TAB>reason";
            table.rows.clear();
            return table;
        }
        // The stroke is the digit minus '0'. Only "font" and "mend" get past the check, so
        // anything not "font" is ToMend.
        table.rows.push_back(
            {fields[0], fields[1][0] - '0', fields[2] == "start",
             fields[3] == "font" ? BrushEnd::Verdict::FontForm : BrushEnd::Verdict::ToMend,
             fields[4]});
    }
    return table;
}

// Every end over the bound adds to over, and each kana with at least one such end adds one to
// kana. The first table row matching kana, stroke and start decides the verdict, so a later
// duplicate row is ignored. An end with no match is unexplained.
BrushEndsSummary summariseBrushEnds(const std::vector<KanaRow> &rows, const BrushEnds &table) {
    BrushEndsSummary summary;
    std::set<std::string> seen;
    for (const KanaRow &row : rows) {
        const auto over = row.made.placement.endsOverBound();
        summary.over += int(over.size());
        summary.kana += over.empty() ? 0 : 1;
        for (const PlacementCheck::EndOverBound &end : over) {
            const std::string name = endName(row.kana, end.stroke, end.start);
            seen.insert(name);
            const auto found =
                std::find_if(table.rows.begin(), table.rows.end(), [&](const BrushEnd &r) {
                    return r.kana == row.kana && r.stroke == end.stroke && r.start == end.start;
                });
            if (found == table.rows.end())
                summary.unexplained.push_back(name);
            else if (found->verdict == BrushEnd::Verdict::FontForm)
                summary.fontForm.push_back(name);
            else
                summary.toMend.push_back(name);
        }
    }
    // Only table rows whose kana was traced in this run can be stale, so rows for kana left out of
    // a build are not flagged.
    std::set<std::string> traced;
    for (const KanaRow &row : rows)
        traced.insert(row.kana);
    for (const BrushEnd &r : table.rows)
        if (traced.contains(r.kana) && !seen.contains(endName(r.kana, r.stroke, r.start)))
            summary.stale.push_back(endName(r.kana, r.stroke, r.start));
    return summary;
}

// kMostEndStray is shown as a whole percent, with the fraction truncated by the int cast.
std::string brushEndsLine(const BrushEndsSummary &s) {
    return "semi-cursive starts and ends beyond " + std::to_string(int(kMostEndStray * 100)) +
           " % of the glyph from KanjiVG's: " + std::to_string(s.over) + " in " +
           std::to_string(s.kana) +
           " kana; the brush's own form (brush-ends.tsv): " + std::to_string(s.fontForm.size()) +
           "; to mend: " + std::to_string(s.toMend.size()) + listed(s.toMend) +
           "; not explained: " + std::to_string(s.unexplained.size()) + listed(s.unexplained) +
           "; listed but no longer over: " + std::to_string(s.stale.size()) + listed(s.stale) +
           "\n";
}

} // namespace fudemaru::databuild
