// SPDX-License-Identifier: MIT
#pragma once

#include "tools/databuilder/traced_brush.h"

#include <string>
#include <vector>

namespace fudemaru::databuild {

// One kana of the semi-cursive charts as the builder made it.
struct KanaRow {
    std::string kana;
    std::string chart; // "行ひ" or "か"
    TracedKana made;
};

// The figures over all kana.
struct BrushSummary {
    int kana = 0;
    int meetingGoals = 0; // overlap, inside and covered each at or above its goal
    int keepingOrder = 0; // stroke count, order and direction as KanjiVG's
    int fallbackKana = 0; // kana with at least one stroke in the made-up brush
    int fallbackStrokes = 0;
    double minOverlap = 0, medianOverlap = 0;
    double minInside = 0, medianInside = 0;
    double minCovered = 0, medianCovered = 0;
    std::string leastOverlap; // the kana with the smallest overlap
    bool medianGoalMet = false;
};

BrushSummary summariseBrush(const std::vector<KanaRow> &rows);

// The report's text: what was measured and how, one row per kana (chart, strokes traced,
// overlap, inside, covered, stroke order, how the records were made, model seconds at speed 3,
// strokes in the made-up brush and why), then the summary and the kana below the goals.
std::string brushReportText(const std::vector<KanaRow> &rows);

// The summary in three lines for the build report.
std::string brushSummaryLines(const BrushSummary &summary);

} // namespace fudemaru::databuild
