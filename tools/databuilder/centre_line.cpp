// SPDX-License-Identifier: MIT
#include "tools/databuilder/centre_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace fudemaru::databuild {
namespace {

// Depth (pixels) a point needs to count as inside the ink: the centre of a pixel next to paper
// has depth 1, so this keeps a tip off the outermost pixels.
constexpr double kInInk = 0.75;

} // namespace

// Finds, for each point, the offset along its normal that best follows the ridge of `toPaper`, by
// dynamic programming: each row holds the best total score for every candidate offset, and `from`
// records which offset of the previous point led there. With range 1, k = 4 and width 9, so
// offsets run from -1 to 1 in quarter-pixel steps. Lines of fewer than three points come back
// unchanged.
Polyline centreOnRidge(const Field &toPaper, const Polyline &line, double range) {
    constexpr double kStep = 0.25, kOffsetCost = 0.05, kChangeCost = 1.0;
    constexpr int kMaxChange = 2; // steps per point
    const int n = static_cast<int>(line.size());
    if (n < 3)
        return line;
    const std::vector<Point> along = tangents(line, 3);
    const int k = static_cast<int>(std::ceil(range / kStep));
    const int width = 2 * k + 1;
    constexpr double kNone = -std::numeric_limits<double>::infinity();
    std::vector<double> best(static_cast<std::size_t>(n) * width, kNone);
    std::vector<std::int8_t> from(best.size(), 0);
    for (int i = 0; i < n; ++i) {
        const Point normal{-along[i].y, along[i].x};
        double *row = best.data() + static_cast<std::size_t>(i) * width;
        const double *prev = row - width;
        std::int8_t *back = from.data() + static_cast<std::size_t>(i) * width;
        for (int j = 0; j < width; ++j) {
            const double offset = (j - k) * kStep;
            const Point q = line[i] + normal * offset;
            // Depth at the candidate point, less a small charge for straying from the input line,
            // so equal depths favour the original position.
            const double gain = toPaper.sample(q.x, q.y) - kOffsetCost * std::fabs(offset);
            if (i == 0) {
                row[j] = gain;
                continue;
            }
            double top = kNone;
            int pick = 0;
            // An offset may move at most two steps (half a pixel) from one point to the next, and
            // each step is charged, which keeps the line from jumping between neighbouring ridges.
            for (int c = -kMaxChange; c <= kMaxChange; ++c) {
                if (j + c < 0 || j + c >= width)
                    continue;
                const double v = prev[j + c] - kChangeCost * std::abs(c) * kStep;
                if (v > top) {
                    top = v;
                    pick = c;
                }
            }
            row[j] = top + gain;
            back[j] = static_cast<std::int8_t>(pick);
        }
    }
    const double *last = best.data() + static_cast<std::size_t>(n - 1) * width;
    // Starts the walk back at the best-scoring offset of the last point; at i = 0 the stored step
    // is 0, so the final update leaves j in range.
    int j = static_cast<int>(std::max_element(last, last + width) - last);
    Polyline out(n);
    for (int i = n - 1; i >= 0; --i) {
        const Point normal{-along[i].y, along[i].x};
        out[i] = line[i] + normal * ((j - k) * kStep);
        j += from[static_cast<std::size_t>(i) * width + j];
    }
    return out;
}

// Walks on from `tip` one pixel per step, for at most `limit` steps, steering toward the deepest
// ink three pixels ahead among 13 turns of up to ±0.6 radians. Returns only the points walked, not
// `tip`, and may return none.
Polyline extendTip(const Field &depth, Point tip, Point heading, double limit) {
    Polyline out;
    Point at = tip;
    Point dir = unit(heading);
    double shallowest = depth.sample(at.x, at.y);
    for (double walked = 0; walked < limit; walked += 1.0) {
        double bestDepth = -1e9;
        Point bestDir = dir;
        for (int a = -6; a <= 6; ++a) {
            const double turn = a * 0.1;
            const Point look{dir.x * std::cos(turn) - dir.y * std::sin(turn),
                             dir.x * std::sin(turn) + dir.y * std::cos(turn)};
            const Point q = at + look * 3.0;
            // Prefer straight on when the depth is the same.
            const double d = depth.sample(q.x, q.y) - 0.03 * std::abs(a);
            if (d > bestDepth) {
                bestDepth = d;
                bestDir = look;
            }
        }
        const Point next = at + bestDir;
        const double d = depth.sample(next.x, next.y);
        // Out of a round end the depth falls as fast as the walk goes: the disc here already
        // reaches the edge ahead, and past its centre the deepest way ahead turns back.
        const double falling = depth.sample(at.x, at.y) - d;
        // Stops when the next point leaves the ink, when it grows more than 1.5 deeper than the
        // shallowest point so far, or at a round end's fall.
        if (d < kInInk || d > shallowest + 1.5 || falling > 0.85)
            break;
        shallowest = std::min(shallowest, d);
        at = next;
        // Averages the old and new headings so that one noisy look-ahead turns the walk only
        // halfway.
        dir = unit(dir * 0.5 + bestDir * 0.5);
        out.push_back(at);
    }
    return out;
}

// Drops end points whose disc lies wholly inside the disc of a point up to 30 places further in,
// with a 0.25 pixel allowance. At least two points are always kept. `radius` must match `line`
// point for point, and both are cut alike.
void trimCoveredEnds(Polyline &line, std::vector<double> &radius) {
    auto covered = [&](std::size_t end, int inward) {
        for (int k = 1; k <= 30; ++k) {
            const auto j = static_cast<std::ptrdiff_t>(end) + inward * k;
            if (j < 0 || j >= static_cast<std::ptrdiff_t>(line.size()))
                return false;
            const std::size_t o = static_cast<std::size_t>(j);
            if (radius[end] + length(line[end] - line[o]) <= radius[o] + 0.25)
                return true;
        }
        return false;
    };
    std::size_t first = 0, last = line.size() - 1;
    while (last > first + 1 && covered(first, 1))
        ++first;
    while (last > first + 1 && covered(last, -1))
        --last;
    line = Polyline(line.begin() + static_cast<std::ptrdiff_t>(first),
                    line.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    radius = std::vector<double>(radius.begin() + static_cast<std::ptrdiff_t>(first),
                                 radius.begin() + static_cast<std::ptrdiff_t>(last) + 1);
}

// Pulls each distance in by half a pixel, with a floor of zero, then lets the radius change by no
// more than 0.9 per unit of arc length.
std::vector<double> brushRadii(const Polyline &line, std::vector<double> distance) {
    for (double &v : distance)
        v = std::max(0.0, v - 0.5);
    return limitSlope(arcLengths(line), distance, 0.9);
}

// Where a line passes near another line, or near a far part of itself, the distance to the paper
// there spans both strokes. So the radii in each such run are capped by those just outside it.
void bridgeCrossings(std::vector<Polyline> &lines, std::vector<std::vector<double>> &radii) {
    std::vector<double> typical(lines.size());
    for (std::size_t a = 0; a < lines.size(); ++a)
        typical[a] = median(radii[a]);
    for (std::size_t a = 0; a < lines.size(); ++a) {
        const Polyline &line = lines[a];
        if (line.size() < 2)
            continue;
        const std::vector<double> s = arcLengths(line);
        std::vector<bool> marked(line.size(), false);
        for (std::size_t i = 0; i < line.size(); ++i) {
            for (std::size_t b = 0; b < lines.size(); ++b) {
                if (lines[b].size() < 2)
                    continue;
                // Two lines count as crossing where they come closer than the sum of their median
                // radii.
                const double reach = typical[a] + typical[b];
                if (b != a) {
                    marked[i] = marked[i] || distanceToPolyline(line[i], lines[b]) < reach;
                    continue;
                }
                // Its own line, leaving out the part within a few widths along it.
                const double window = 3 * reach + 4;
                for (std::size_t j = 1; j < line.size() && !marked[i]; ++j) {
                    if (std::fabs(s[j] - s[i]) < window || std::fabs(s[j - 1] - s[i]) < window)
                        continue;
                    marked[i] = distanceToSegment(line[i], line[j - 1], line[j]) < reach;
                }
            }
        }
        std::vector<double> &r = radii[a];
        const std::size_t n = line.size();
        if (std::all_of(marked.begin(), marked.end(), [](bool m) { return m; }))
            continue; // nothing outside the crossing to go by
        for (std::size_t i = 0; i < n;) {
            if (!marked[i]) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < n && marked[j])
                ++j;
            // Run i .. j - 1; neighbours i - 1 and j.
            if (i == 0) {
                for (std::size_t t = i; t < j; ++t)
                    r[t] = std::min(r[t], r[j]);
            } else if (j == n) {
                for (std::size_t t = i; t < j; ++t)
                    r[t] = std::min(r[t], r[i - 1]);
            } else {
                // Inside the line, the cap is interpolated by arc length. With r[i - 1] = 2, r[j]
                // = 4 and t halfway between them, the cap is 3.
                const double span = s[j] - s[i - 1];
                for (std::size_t t = i; t < j; ++t) {
                    const double f = span > 0 ? (s[t] - s[i - 1]) / span : 0;
                    r[t] = std::min(r[t], r[i - 1] + (r[j] - r[i - 1]) * f);
                }
            }
            i = j;
        }
    }
}

// One pass forward and one backward bound each radius by its neighbours plus `slope` times their
// spacing. With radii [5, 1, 5], s = [0, 1, 2] and slope 0.9, the result is [1.9, 1, 1.9]. Radii
// only ever shrink, and `s` must be at least as long as `radius`.
std::vector<double> limitSlope(const std::vector<double> &s, std::vector<double> radius,
                               double slope) {
    for (std::size_t i = 1; i < radius.size(); ++i)
        radius[i] = std::min(radius[i], radius[i - 1] + slope * (s[i] - s[i - 1]));
    for (std::size_t i = radius.size(); i-- > 1;)
        radius[i - 1] = std::min(radius[i - 1], radius[i] + slope * (s[i] - s[i - 1]));
    return radius;
}

} // namespace fudemaru::databuild
