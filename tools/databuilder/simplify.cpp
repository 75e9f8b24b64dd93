// SPDX-License-Identifier: MIT
#include "tools/databuilder/simplify.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <queue>

namespace fudemaru::databuild {
namespace {

// A run of dense points first..last that one straight segment stands for.
struct Span {
    // first and last index into dense[stroke]; the span covers them inclusively.
    std::size_t stroke = 0;
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t farthest = 0; // the dense point that strays most from the chord
    double error = 0;         // its distance to the chord

    // Ordering by error makes std::priority_queue's top the span that strays most.
    bool operator<(const Span &other) const { return error < other.error; }
};

// When the span has no interior point (last <= first + 1), farthest stays at first and error at 0.
Span makeSpan(const Polyline &line, std::size_t stroke, std::size_t first, std::size_t last) {
    Span span{stroke, first, last, first, 0};
    for (std::size_t i = first + 1; i < last; ++i) {
        const double d = distanceToSegment(line[i], line[first], line[last]);
        if (d > span.error) {
            span.error = d;
            span.farthest = i;
        }
    }
    return span;
}

} // namespace

SimplifyResult simplifyWithinBudget(const std::vector<Polyline> &dense, int maxSegments,
                                    double tolerance) {
    SimplifyResult result;
    // Every stroke needs one segment, so the budget must cover the stroke count before any split.
    if (static_cast<int>(dense.size()) > maxSegments) {
        result.ok = false;
        result.error = std::to_string(dense.size()) + " strokes do not fit in " +
                       std::to_string(maxSegments) + " segments";
        return result;
    }
    std::vector<std::vector<std::size_t>> kept(dense.size());
    std::priority_queue<Span> worst;
    for (std::size_t s = 0; s < dense.size(); ++s) {
        // An empty stroke gets last 0 like a one-point stroke. Its indices are filtered out below,
        // leaving an empty line while result.kept holds {0, 0}.
        const std::size_t last = dense[s].empty() ? 0 : dense[s].size() - 1;
        kept[s] = {0, last};
        worst.push(makeSpan(dense[s], s, 0, last));
    }
    // Each stroke starts as one segment, and each split adds one. Example: 3 strokes and a budget
    // of 5 allow 2 splits, wherever the worst errors lie across the whole character.
    int segments = static_cast<int>(dense.size());
    // The top has the largest error, so stopping once it is within tolerance means every span is.
    while (segments < maxSegments && !worst.empty() && worst.top().error > tolerance) {
        const Span span = worst.top();
        worst.pop();
        // A span above tolerance has an interior farthest point, so both halves are shorter than
        // the span they split.
        kept[span.stroke].push_back(span.farthest);
        worst.push(makeSpan(dense[span.stroke], span.stroke, span.first, span.farthest));
        worst.push(makeSpan(dense[span.stroke], span.stroke, span.farthest, span.last));
        ++segments;
    }
    for (std::size_t s = 0; s < dense.size(); ++s) {
        // Split points were pushed out of order. unique matters only where first and last
        // coincide.
        std::sort(kept[s].begin(), kept[s].end());
        kept[s].erase(std::unique(kept[s].begin(), kept[s].end()), kept[s].end());
        if (kept[s].size() == 1) // a stroke of one point still gets its one segment
            kept[s].push_back(kept[s].front());
        Polyline line;
        for (std::size_t index : kept[s])
            if (index < dense[s].size())
                line.push_back(dense[s][index]);
        result.strokes.push_back(std::move(line));
        result.kept.push_back(kept[s]);
    }
    result.segments = segments;
    return result;
}

double keptDeviation(const Polyline &dense, const std::vector<std::size_t> &kept,
                     const Polyline &simple, double spacing) {
    double worst = 0;
    for (std::size_t k = 1; k < kept.size() && k < simple.size(); ++k) {
        const Point a = simple[k - 1], b = simple[k];
        const std::size_t first = kept[k - 1], last = kept[k];
        for (std::size_t i = first; i <= last; ++i)
            worst = std::max(worst, distanceToSegment(dense[i], a, b));
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // Example: a 10-unit segment with spacing 3 takes ceil(3.33) = 4 intervals, checking 5
        // points at t = 0, 0.25 … 1.
        const int samples = std::max(1, static_cast<int>(std::ceil(length / spacing)));
        for (int j = 0; j <= samples; ++j) {
            const double t = double(j) / samples;
            const Point p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            // Starting from dense[first] covers a run of one point, where the inner loop sees no
            // segment.
            double nearest = std::hypot(p.x - dense[first].x, p.y - dense[first].y);
            for (std::size_t i = first + 1; i <= last; ++i)
                nearest = std::min(nearest, distanceToSegment(p, dense[i - 1], dense[i]));
            worst = std::max(worst, nearest);
        }
    }
    return worst;
}

Polyline simplifyToTolerance(const Polyline &dense, double tolerance) {
    if (dense.size() < 2)
        return dense;
    // With no budget, each span is decided on its own, so the split order does not change the
    // result and a stack suffices. makeSpan's stroke field is unused here.
    std::vector<std::size_t> kept{0, dense.size() - 1};
    std::vector<Span> pending{makeSpan(dense, 0, 0, dense.size() - 1)};
    while (!pending.empty()) {
        const Span span = pending.back();
        pending.pop_back();
        if (span.error <= tolerance)
            continue;
        kept.push_back(span.farthest);
        pending.push_back(makeSpan(dense, 0, span.first, span.farthest));
        pending.push_back(makeSpan(dense, 0, span.farthest, span.last));
    }
    std::sort(kept.begin(), kept.end());
    Polyline line;
    for (std::size_t index : kept)
        line.push_back(dense[index]);
    return line;
}

} // namespace fudemaru::databuild
