// SPDX-License-Identifier: MIT
#include "tools/databuilder/brush_report.h"

#include "base/geometry.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace fudemaru::databuild {
namespace {

// Formats through snprintf with `decimals` places, so the usual printf rounding applies:
// fixed(0.8765) gives "0.877" and fixed(123.6, 0) gives "124".
std::string fixed(double value, int decimals = 3) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The text of the report's "made" column. "?" is returned only for a value outside the three
// listed methods.
const char *methodName(TraceMethod method) {
    switch (method) {
    case TraceMethod::Nearness:
        return "traced, by nearness";
    case TraceMethod::Shape:
        return "traced, by shape";
    case TraceMethod::MadeUp:
        return "made-up brush";
    }
    return "?";
}

} // namespace

// One pass gathers the three fidelity figures of every kana and counts goals, kept order and
// made-up strokes by adding bools as 0 or 1. Minima and medians are taken only when there are
// rows. With no rows the early return leaves every figure at 0 and leastOverlap empty, and
// min_element is never dereferenced on an empty vector.
BrushSummary summariseBrush(const std::vector<KanaRow> &rows) {
    BrushSummary summary;
    summary.kana = static_cast<int>(rows.size());
    std::vector<double> overlap, inside, covered;
    for (const KanaRow &row : rows) {
        const Fidelity &f = row.made.fidelity;
        overlap.push_back(f.overlap);
        inside.push_back(f.inside);
        covered.push_back(f.covered);
        summary.meetingGoals += meetsGoals(row.made);
        summary.keepingOrder += row.made.order.ok;
        summary.fallbackKana += !row.made.fallbacks.empty();
        summary.fallbackStrokes += static_cast<int>(row.made.fallbacks.size());
        // An empty leastOverlap marks the first row, so the first kana always sets the minimum.
        // Later kana replace it only when strictly smaller: overlaps 0.90, 0.85, 0.85 leave the
        // second kana as the least.
        if (summary.leastOverlap.empty() || f.overlap < summary.minOverlap) {
            summary.minOverlap = f.overlap;
            summary.leastOverlap = row.kana;
        }
    }
    if (rows.empty())
        return summary;
    summary.medianOverlap = median(overlap);
    summary.minInside = *std::min_element(inside.begin(), inside.end());
    summary.medianInside = median(inside);
    summary.minCovered = *std::min_element(covered.begin(), covered.end());
    summary.medianCovered = median(covered);
    // This flag weighs only the median overlap. The per-kana goals were already counted through
    // meetsGoals in the loop.
    summary.medianGoalMet = summary.medianOverlap >= kMedianOverlap;
    return summary;
}

// Three newline-ended lines. The build report and the end of brush-report.txt both use them, so
// the two always show the same figures. "stroke" is singular only for exactly one made-up stroke.
std::string brushSummaryLines(const BrushSummary &s) {
    std::ostringstream out;
    out << "semi-cursive against the brush font: " << s.kana << " kana; overlap min "
        << fixed(s.minOverlap) << " (" << s.leastOverlap << "), median " << fixed(s.medianOverlap)
        << "; inside min " << fixed(s.minInside) << ", median " << fixed(s.medianInside)
        << "; covered min " << fixed(s.minCovered) << ", median " << fixed(s.medianCovered) << "\n";
    out << "  goals met by " << s.meetingGoals << " of " << s.kana << " kana (median overlap goal "
        << (s.medianGoalMet ? "met" : "missed") << "); stroke order as KanjiVG's in "
        << s.keepingOrder << " of " << s.kana << "\n";
    out << "  made-up brush: " << s.fallbackStrokes
        << (s.fallbackStrokes == 1 ? " stroke" : " strokes") << " in " << s.fallbackKana
        << " kana (see brush-report.txt)\n";
    return out.str();
}

// Writes a header in which the goal constants are filled in, so the text always states the limits
// in force. Then comes one tab-separated row per kana in the order of `rows`, then the summary
// lines and the kana below the goals.
std::string brushReportText(const std::vector<KanaRow> &rows) {
    const BrushSummary summary = summariseBrush(rows);
    std::ostringstream out;
    out << "筆丸 semi-cursive strokes against the brush font\n"
           "\n"
           "Each kana's last animation frame (every black circle the chart's animator draws at\n"
           "speed 3, outlines one pixel wide as the canvas draws them) against the brush font's\n"
           "glyph in the same place, both "
        << kFidelityRaster << " x " << kFidelityRaster
        << " pixels over the canvas's centred square.\n"
           "overlap = shared ink / ink of either; inside = share of the animation's ink on the\n"
           "glyph; covered = share of the glyph's ink under the animation. Goals: overlap >= "
        << fixed(kMinOverlap, 2) << " for every kana and median >= " << fixed(kMedianOverlap, 2)
        << ", inside >= " << fixed(kMinInside, 2) << ", covered >= " << fixed(kMinCovered, 2)
        << ".\n"
           "order: stroke count, order and direction against KanjiVG's strokes laid onto the\n"
           "glyph. made: how the records were made. seconds: model time at speed 3.\n"
           "Each stroke against KanjiVG's laid onto the glyph: KanjiVG's start, middle and end "
           "lie\n"
           "within "
        << fixed(kMostStray, 2)
        << " of the glyph's size of the traced stroke, and its middle within that of KanjiVG's\n"
           "(stray: the worst distance, as a share of the glyph's size); every piece of the\n"
           "glyph's ink above "
        << fixed(kSpeckShare * 100, 2) << " % of its size squared is covered at least "
        << fixed(kMinPieceCovered, 2)
        << "\n(pieces: the least covered); where a stroke crosses paper for "
        << static_cast<int>(kShortestGap) << " twips or more, its\nring radius stays within "
        << static_cast<int>(kHairline)
        << " twips and the ink on either side is its own (paper: the widest\n"
           "ring over paper, twips); a stroke's start or end that runs along the font's hairlines\n"
           "(ink at most "
        << static_cast<int>(kHairlineInk)
        << " twips from paper) for that long does not lead into another stroke.\n"
           "goals: the three figures and every stroke in place.\n"
           "\n";
    // Sixteen column names. Each row below must write its fields in this same order and count, or
    // the columns shift.
    out << "kana\tchart\tstrokes\ttraced\toverlap\tinside\tcovered\tgoals\torder\tseconds\tmade\t"
           "made-up strokes\tstray\tpieces\tpaper\tplacement\n";
    for (const KanaRow &row : rows) {
        const TracedKana &made = row.made;
        // The traced count is the record strokes minus the made-up ones: 3 strokes with 1 fallback
        // gives 2.
        const auto strokes = recordStrokes(made.glyph.records).size();
        out << row.kana << '\t' << row.chart << '\t' << strokes << '\t'
            << strokes - made.fallbacks.size() << '\t' << fixed(made.fidelity.overlap) << '\t'
            << fixed(made.fidelity.inside) << '\t' << fixed(made.fidelity.covered) << '\t'
            << (meetsGoals(made) ? "met" : "below") << '\t'
            << (made.order.ok ? "ok" : made.order.problem) << '\t'
            << fixed(made.glyph.modelSeconds, 2) << '\t' << methodName(made.method) << '\t';
        // "-" stands for no made-up strokes. Otherwise their reasons are joined with "; ".
        if (made.fallbacks.empty())
            out << '-';
        for (std::size_t i = 0; i < made.fallbacks.size(); ++i)
            out << (i > 0 ? "; " : "") << made.fallbacks[i];
        // The widest ring over paper among all strokes. It stays 0 for a kana whose placement
        // lists no strokes.
        double paper = 0;
        for (const StrokePlacement &p : made.placement.strokes)
            paper = std::max(paper, p.widestOverPaper);
        out << '\t' << fixed(made.placement.worstStray()) << '\t'
            << fixed(made.placement.leastPieceCovered) << '\t' << fixed(paper, 0) << '\t';
        // Writes "ok" when the placement passes, then any problems it lists, joined with "; ".
        if (made.placement.ok())
            out << "ok";
        for (std::size_t i = 0; i < made.placement.problems.size(); ++i)
            out << (i > 0 ? "; " : "") << made.placement.problems[i];
        out << '\n';
    }
    out << "\n" << brushSummaryLines(summary);
    // The kana below their goals, in row order and each preceded by a space. When every kana meets
    // them, " none" is written instead.
    std::string below;
    for (const KanaRow &row : rows)
        if (!meetsGoals(row.made))
            below += " " + row.kana;
    out << "  below the goals:" << (below.empty() ? " none" : below) << "\n";
    return out.str();
}

} // namespace fudemaru::databuild
