// SPDX-License-Identifier: MIT
#include "tools/databuilder/skeleton_path.h"

#include "tools/databuilder/skeleton.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>

namespace fudemaru::databuild {

// Vertices are the skeleton pixels, numbered in row-major scan order. id_ maps a raster index to
// its vertex, or -1 off the skeleton. The constructor then builds, in order, the 8-neighbour
// steps, the per-pixel axis, the bucket grid, and last the jumps, because near() needs the
// buckets.
SkeletonGraph::SkeletonGraph(const InkMask &skeleton, double jumpReach) {
    id_.assign(skeleton.ink.size(), -1);
    for (int y = 0; y < skeleton.height; ++y)
        for (int x = 0; x < skeleton.width; ++x)
            if (skeleton.at(x, y)) {
                id_[skeleton.index(x, y)] = static_cast<int>(pos_.size());
                // Pixel centres are stored, so truncating a position gives back its pixel, as the
                // loops below do.
                pos_.push_back({x + 0.5, y + 0.5});
            }
    steps_.resize(pos_.size());
    for (std::size_t v = 0; v < pos_.size(); ++v) {
        const int x = static_cast<int>(pos_[v].x), y = static_cast<int>(pos_[v].y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((dx != 0 || dy != 0) && skeleton.at(x + dx, y + dy))
                    steps_[v].push_back(
                        {id_[skeleton.index(x + dx, y + dy)], std::hypot(dx, dy), false});
    }
    // The line's direction at every pixel (either way along it): the main axis of the
    // skeleton pixels within three pixels.
    axis_.resize(pos_.size());
    // The axis is the principal direction of the offsets to the skeleton pixels in the 7×7 window,
    // taken about this pixel. For a horizontal run sxy = syy = 0, so the angle is 0 and the axis
    // is (1, 0). For a vertical run sxx = sxy = 0, atan2(0, −syy) = π, so the axis is (0, 1). For
    // a diagonal sxx = syy = sxy, giving π/4.
    for (std::size_t v = 0; v < pos_.size(); ++v) {
        const int x = static_cast<int>(pos_[v].x), y = static_cast<int>(pos_[v].y);
        double sxx = 0, sxy = 0, syy = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (skeleton.at(x + dx, y + dy))
                    sxx += dx * dx, sxy += dx * dy, syy += dy * dy;
        const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
        axis_[v] = {std::cos(angle), std::sin(angle)};
    }
    // Buckets for finding pixels near a point.
    cell_ = std::max(8.0, jumpReach / 2);
    cols_ = static_cast<int>(std::ceil(skeleton.width / cell_));
    const int rows = static_cast<int>(std::ceil(skeleton.height / cell_));
    buckets_.resize(static_cast<std::size_t>(cols_) * rows);
    for (std::size_t v = 0; v < pos_.size(); ++v)
        buckets_[bucket(pos_[v])].push_back(static_cast<int>(v));
    for (std::size_t v = 0; v < pos_.size(); ++v) {
        const int x = static_cast<int>(pos_[v].x), y = static_cast<int>(pos_[v].y);
        // Only pixels with at most one run of neighbours get jumps: line ends (1 run) and lone
        // pixels (0 runs).
        if (inkRuns(skeleton, x, y) > 1)
            continue;
        for (int u : near(pos_[v], jumpReach)) {
            const double d = length(pos_[u] - pos_[v]);
            // Past 1.5 pixels, which excludes the pixel itself and its 8-neighbours (at most √2
            // away) since those already have steps. Each jump is added in both directions, so
            // every step list stays symmetric, as matchSkeleton relies on.
            if (d > 1.5)
                steps_[v].push_back({u, d, true}),
                    steps_[u].push_back({static_cast<int>(v), d, true});
        }
    }
}

// Scans the bucket cells covering the square around p, clamped to the grid, then keeps only pixels
// within the true distance.
std::vector<int> SkeletonGraph::near(Point p, double radius) const {
    std::vector<int> out;
    const int c0 = static_cast<int>(std::floor((p.x - radius) / cell_));
    const int c1 = static_cast<int>(std::floor((p.x + radius) / cell_));
    const int r0 = static_cast<int>(std::floor((p.y - radius) / cell_));
    const int r1 = static_cast<int>(std::floor((p.y + radius) / cell_));
    const int rows = static_cast<int>(buckets_.size()) / cols_;
    for (int r = std::max(0, r0); r <= std::min(rows - 1, r1); ++r)
        for (int c = std::max(0, c0); c <= std::min(cols_ - 1, c1); ++c)
            for (int v : buckets_[static_cast<std::size_t>(r) * cols_ + c])
                if (length(pos_[v] - p) <= radius)
                    out.push_back(v);
    return out;
}

// Each layer is one resampled stroke point and holds one state per skeleton pixel in reach. A
// state's cost is the cheapest match of the stroke up to that point that ends on that pixel. The
// best end over all layers is then traced back through fromLayer/fromSlot.
SkeletonPath matchSkeleton(const SkeletonGraph &graph, const Polyline &stroke,
                           MatchStrategy strategy, double halfWidth, int rasterSize) {
    constexpr double kSpacing = 2.0, kPathCost = 1.0;
    const bool byShape = strategy == MatchStrategy::Shape;
    const double nearEnough = 2 * halfWidth;
    const double reach = byShape ? 0.2 * rasterSize : std::max(30.0, 3.5 * halfWidth);
    // Skipping one point always costs more per pixel than the worst match. Example: with halfWidth
    // 5, shape gives nearEnough 10, a worst match of 10 + 10 + 1 = 21 and a skipCost of 1.5 × 21 =
    // 31.5. Nearness gives a reach of 30, a worst match of 31 and a skipCost of 93.
    const double skipCost = byShape ? 1.5 * (2 * nearEnough + kPathCost) : 3 * (reach + kPathCost);
    const double jumpCost = halfWidth;
    constexpr double kNone = std::numeric_limits<double>::infinity();
    const Polyline samples = resample(stroke, kSpacing);
    const std::vector<Point> heading = tangents(samples, 2);
    const int layers = static_cast<int>(samples.size());
    SkeletonPath out;
    // With fewer than two samples or an empty skeleton, found stays false.
    if (layers < 2 || graph.size() == 0)
        return out;
    struct State {
        double cost = kNone;
        int fromLayer = -1; // layer of the predecessor (this one or the one before)
        int fromSlot = -1;
    };
    // slotOf maps a vertex to its slot in the current layer, and prevSlotOf to its slot in the
    // previous layer; both are -1 elsewhere. They are reset per layer rather than cleared in full,
    // so each layer costs only its own candidates.
    std::vector<std::vector<int>> ids(layers);
    std::vector<std::vector<State>> states(layers);
    std::vector<int> slotOf(graph.size(), -1), prevSlotOf(graph.size(), -1);
    using Item = std::pair<double, int>;
    for (int k = 0; k < layers; ++k) {
        ids[k] = graph.near(samples[k], reach);
        // With nothing in reach, the previous candidates are kept, so the path waits on the same
        // pixels. An empty first layer stays empty.
        if (ids[k].empty() && k > 0)
            ids[k] = ids[k - 1];
        std::vector<State> &layer = states[k];
        layer.assign(ids[k].size(), {});
        for (std::size_t s = 0; s < ids[k].size(); ++s)
            slotOf[ids[k][s]] = static_cast<int>(s);
        // By shape, the axis sign is dropped through the absolute cosine. Example: with halfWidth
        // 5 and a pixel 3 px away, an axis across the heading costs 3 + 10 + 1 = 14, and one along
        // it costs 3 + 0 + 1 = 4.
        auto local = [&](int v) {
            const double apart = length(graph.at(v) - samples[k]);
            if (!byShape)
                return apart + kPathCost;
            const Point axis = graph.axis(v);
            const double across = 1 - std::fabs(axis.x * heading[k].x + axis.y * heading[k].y);
            return std::min(apart, nearEnough) + nearEnough * across + kPathCost;
        };
        for (std::size_t s = 0; s < ids[k].size(); ++s) {
            const int u = ids[k][s];
            State &best = layer[s];
            // A start here leaves the stroke's first k points unmatched.
            best.cost = k * kSpacing * skipCost + local(u) * kSpacing;
            if (k == 0)
                continue;
            // Staying on the same pixel while the stroke moves on weighs the match by the sample
            // spacing only.
            if (const int p = prevSlotOf[u]; p >= 0 && states[k - 1][p].cost < kNone)
                best = {states[k - 1][p].cost + local(u) * kSpacing, k - 1, p};
            // Steps are symmetric, so u's steps name the pixels that could step to u from the
            // previous layer. The weight counts the length moved along both lines, and jumps add
            // jumpCost per pixel.
            for (const SkeletonGraph::Step &step : graph.steps(u)) {
                const int p = prevSlotOf[step.to];
                if (p < 0 || states[k - 1][p].cost == kNone)
                    continue;
                const double c = states[k - 1][p].cost + local(u) * (step.length + kSpacing) +
                                 (step.jump ? jumpCost * step.length : 0.0);
                if (c < best.cost)
                    best = {c, k - 1, p};
            }
        }
        // Moves along the skeleton within the layer.
        std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
        for (std::size_t s = 0; s < layer.size(); ++s)
            if (layer[s].cost < kNone)
                queue.push({layer[s].cost, static_cast<int>(s)});
        while (!queue.empty()) {
            const auto [cost, s] = queue.top();
            queue.pop();
            // Stale queue entries, superseded by a cheaper cost, are skipped.
            if (cost > layer[s].cost)
                continue;
            for (const SkeletonGraph::Step &step : graph.steps(ids[k][s])) {
                const int t = slotOf[step.to];
                if (t < 0)
                    continue;
                const double c = cost + local(step.to) * step.length +
                                 (step.jump ? jumpCost * step.length : 0.0);
                if (c < layer[t].cost) {
                    layer[t] = {c, k, s};
                    queue.push({c, t});
                }
            }
        }
        // Afterwards prevSlotOf holds exactly layer k's slots and slotOf is all -1 again, as the
        // next layer expects.
        for (int v : ids[k])
            prevSlotOf[v] = -1;
        if (k > 0)
            for (int v : ids[k - 1])
                prevSlotOf[v] = -1;
        for (std::size_t s = 0; s < ids[k].size(); ++s) {
            prevSlotOf[ids[k][s]] = static_cast<int>(s);
            slotOf[ids[k][s]] = -1;
        }
    }
    // An end in layer k leaves the stroke's last points unmatched.
    int slot = -1, endLayer = -1;
    double bestEnd = kNone;
    for (int k = 0; k < layers; ++k)
        for (std::size_t s = 0; s < states[k].size(); ++s) {
            // Ties keep the earliest layer and slot, since only a strictly lower cost replaces
            // them.
            const double c = states[k][s].cost + (layers - 1 - k) * kSpacing * skipCost;
            if (c < bestEnd) {
                bestEnd = c;
                slot = static_cast<int>(s);
                endLayer = k;
            }
        }
    // No state has a finite cost, which happens when every layer had no candidates.
    if (slot < 0)
        return out;
    // Back through the layers: the skeleton pixels in order, each with the stroke point it met.
    std::vector<int> path;
    double distances = 0;
    int matched = 0, firstLayer = endLayer;
    // Waiting states repeat a pixel, so only changes are added to the path. matched and distances
    // count every state, including those waiting. The start state has fromLayer -1, which ends the
    // walk.
    for (int k = endLayer; slot >= 0;) {
        const int v = ids[k][slot];
        if (path.empty() || path.back() != v)
            path.push_back(v);
        distances += length(graph.at(v) - samples[k]);
        ++matched;
        firstLayer = k;
        const State &state = states[k][slot];
        k = state.fromLayer;
        slot = state.fromSlot;
        if (k < 0)
            break;
    }
    std::reverse(path.begin(), path.end());
    // A path that ends by coming back along its own track ends where it turned: waiting for the
    // stroke's last points, the match may wander back. (Inside the path a return is a hook.)
    auto trimReturn = [&](std::vector<int> &line) {
        std::vector<int> count(graph.size(), 0);
        for (int v : line)
            ++count[v];
        while (line.size() > 1 && count[line.back()] > 1) {
            --count[line.back()];
            line.pop_back();
        }
    };
    trimReturn(path);
    std::reverse(path.begin(), path.end());
    trimReturn(path);
    std::reverse(path.begin(), path.end());
    out.found = true;
    out.meanDistance = distances / matched;
    // Example: with 50 layers, a start in layer 5 and an end in layer 44 give 40 / 50 = 0.8.
    out.matchedShare = static_cast<double>(endLayer - firstLayer + 1) / layers;
    out.points.push_back(graph.at(path.front()));
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Point a = graph.at(path[i - 1]), b = graph.at(path[i]);
        const double d = length(b - a);
        // Only jumps are longer than 1.5. Example: a gap of 4.2 becomes 5 pieces with 4 inner
        // points about a pixel apart.
        if (d > 1.5) {
            out.jumped += d;
            const int pieces = static_cast<int>(std::ceil(d));
            for (int p = 1; p < pieces; ++p)
                out.points.push_back(a + (b - a) * (double(p) / pieces));
        }
        out.points.push_back(b);
    }
    return out;
}

Polyline followSkeleton(const InkMask &skeleton, const Polyline &line, const Field &others,
                        double keepOff, double crossing, double jumpReach, double limit) {
    Polyline out;
    if (line.size() < 2)
        return out;
    const int n = static_cast<int>(line.size());
    // The heading comes from at most the last 7 segments of the line.
    Point dir = unit(line[n - 1] - line[std::max(0, n - 8)]);
    int x = static_cast<int>(std::floor(line.back().x));
    int y = static_cast<int>(std::floor(line.back().y));
    // Returns nothing when the line's end is off the skeleton.
    if (!skeleton.at(x, y))
        return out;
    // The line's own pixels: those near its end lie behind the walk and are never entered;
    // farther ones may be crossed.
    std::vector<std::uint8_t> own(skeleton.ink.size(), 0), walkedOn(skeleton.ink.size(), 0);
    const std::vector<double> along = arcLengths(line);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const int px = static_cast<int>(std::floor(line[i].x));
        const int py = static_cast<int>(std::floor(line[i].y));
        if (skeleton.inside(px, py))
            (along.back() - along[i] < crossing ? walkedOn : own)[skeleton.index(px, py)] = 1;
    }
    walkedOn[skeleton.index(x, y)] = 1;
    // Where a walk of a few pixels from (sx, sy), never back, ends.
    auto lookAhead = [&](int sx, int sy) {
        std::vector<std::size_t> walk{skeleton.index(x, y), skeleton.index(sx, sy)};
        int cx = sx, cy = sy;
        for (int step = 0; step < 6; ++step) {
            int nx = -1, ny = -1;
            for (int dy = -1; dy <= 1 && nx < 0; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int qx = cx + dx, qy = cy + dy;
                    if ((dx == 0 && dy == 0) || !skeleton.at(qx, qy) ||
                        walkedOn[skeleton.index(qx, qy)] ||
                        std::find(walk.begin(), walk.end(), skeleton.index(qx, qy)) != walk.end())
                        continue;
                    nx = qx, ny = qy;
                    break;
                }
            if (nx < 0)
                break;
            walk.push_back(skeleton.index(nx, ny));
            cx = nx, cy = ny;
        }
        return Point{double(cx - x), double(cy - y)};
    };
    auto onAStroke = [&](int px, int py) {
        return own[skeleton.index(px, py)] || others.sample(px + 0.5, py + 0.5) < keepOff;
    };
    // zoneFrom and inZone track the run of pixels walked on strokes, so the walk can be cut back
    // to where that run began.
    std::size_t zoneFrom = 0; // out's size when the walk entered a stroke
    double inZone = 0;
    for (double walked = 0; walked < limit;) {
        struct Option {
            int x, y;
            Point ahead;
            double dot;
        };
        std::vector<Option> options, onOwnLine;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int qx = x + dx, qy = y + dy;
                if ((dx == 0 && dy == 0) || !skeleton.at(qx, qy) ||
                    walkedOn[skeleton.index(qx, qy)])
                    continue;
                const Point ahead = lookAhead(qx, qy);
                // This is the cosine between the heading and where the neighbour leads. The max(1,
                // …) guards the division.
                const double dot =
                    (ahead.x * dir.x + ahead.y * dir.y) / std::max(1.0, length(ahead));
                (own[skeleton.index(qx, qy)] ? onOwnLine : options).push_back({qx, qy, ahead, dot});
            }
        bool fork = false;
        for (const Option &o : options)
            fork = fork || length(o.ahead - options.front().ahead) > 2.5;
        int bx = -1, by = -1;
        // Own-line options must beat both the best free option and cos 45° (0.707).
        double bestDot = fork ? 0.5 : -0.5; // cos 60°; without a fork anything but back
        for (const Option &o : options)
            if (o.dot > bestDot)
                bestDot = o.dot, bx = o.x, by = o.y;
        for (const Option &o : onOwnLine)
            if (o.dot > std::max(bestDot, 0.707))
                bestDot = o.dot, bx = o.x, by = o.y;
        if (bx < 0) {
            // A free end: the nearest skeleton pixel ahead across the gap. A fork where no
            // branch goes on (where the line meets another stroke the skeleton turns along it):
            // the nearest skeleton pixel ahead beyond that stroke, straight across it.
            const bool freeEnd = options.empty() && onOwnLine.empty();
            // A dead-end fork searches just beyond the other stroke's band of 2 × keepOff.
            // Candidates must lie at least 2 px away and within 30° (cos 0.866). Each find shrinks
            // nearest, so the closest wins.
            double nearest = freeEnd ? jumpReach : 2 * keepOff + 2;
            const int r = static_cast<int>(std::ceil(nearest));
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const double d = std::sqrt(double(dx * dx + dy * dy));
                    if (d < 2 || d >= nearest || !skeleton.at(x + dx, y + dy) ||
                        walkedOn[skeleton.index(x + dx, y + dy)] ||
                        own[skeleton.index(x + dx, y + dy)] ||
                        (dx * dir.x + dy * dir.y) / d < 0.866 ||
                        (!freeEnd && onAStroke(x + dx, y + dy)))
                        continue;
                    nearest = d;
                    bx = x + dx, by = y + dy;
                }
            if (bx >= 0) {
                const Point from{x + 0.5, y + 0.5}, to{bx + 0.5, by + 0.5};
                // Points are filled in across the gap about a pixel apart. The landing pixel
                // itself is added after the zone update below.
                const int pieces = static_cast<int>(std::ceil(nearest));
                for (int p = 1; p < pieces; ++p)
                    out.push_back(from + (to - from) * (double(p) / pieces));
            }
        }
        if (bx < 0)
            break;
        const double step = std::sqrt(double((bx - x) * (bx - x) + (by - y) * (by - y)));
        walked += step;
        x = bx, y = by;
        walkedOn[skeleton.index(x, y)] = 1;
        // zoneFrom records out's size when the run on strokes begins, and leaving the strokes
        // resets the run.
        if (onAStroke(x, y)) {
            if (inZone == 0)
                zoneFrom = out.size();
            inZone += step;
        } else {
            inZone = 0;
        }
        out.push_back({x + 0.5, y + 0.5});
        if (inZone > crossing)
            break;
        // The heading over the last few pixels walked.
        const std::size_t m = out.size();
        // The heading is taken over the last 6 steps, or from the line's end early in the walk. It
        // is updated only past 2 px, so a step or two cannot swing it.
        const Point back = m > 6 ? out[m - 7] : line.back();
        if (length(out.back() - back) > 2)
            dir = unit(out.back() - back);
    }
    // A walk still on a stroke when it stopped is cut back to where it entered, as is one that ran
    // too far there.
    if (inZone > 0)
        out.resize(zoneFrom);
    return out;
}

} // namespace fudemaru::databuild
