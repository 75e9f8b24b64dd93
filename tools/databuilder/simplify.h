// SPDX-License-Identifier: MIT
#pragma once

#include "tools/databuilder/svg_path.h"

#include <string>
#include <vector>

namespace fudemaru::databuild {

struct SimplifyResult {
    bool ok = true;
    std::vector<Polyline> strokes; // each stroke's kept points, first and last always kept
    std::vector<std::vector<std::size_t>> kept; // their indices in the dense strokes
    int segments = 0;                           // sum over the strokes of (points - 1)
    std::string error;                          // when more strokes than segments
};

// Keeps few points of each dense stroke so that the whole character uses at most `maxSegments`
// straight segments, every stroke at least one. Segments go, one at a time, to the place where a
// stroke strays farthest from its curve, until that distance is at most `tolerance` (same units
// as the points) or the budget is spent.
SimplifyResult simplifyWithinBudget(const std::vector<Polyline> &dense, int maxSegments,
                                    double tolerance);

// Largest distance between the dense stroke and the polyline `simple` whose point i stands for
// dense point kept[i] (so each segment of `simple` stands for a run of the dense stroke). Each
// segment is compared with its own run only, in both directions, sampling the segment at most
// `spacing` apart: never less than the true distance between the two lines.
double keptDeviation(const Polyline &dense, const std::vector<std::size_t> &kept,
                     const Polyline &simple, double spacing);

// Kept points of one dense stroke: first and last, plus the points where the line strays more
// than `tolerance` from its chord (split at the farthest point, recursively).
Polyline simplifyToTolerance(const Polyline &dense, double tolerance);

} // namespace fudemaru::databuild
