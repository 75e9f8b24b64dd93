// SPDX-License-Identifier: MIT
#include "tools/databuilder/registration.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace fudemaru::databuild {
namespace {

// A stroke's own move on top of the glyph's registration: scale and turn about the centre of
// its box, then shift (pixels).
struct StrokeMove {
    double scaleX = 1;
    double scaleY = 1;
    // Radians, as passed to std::cos and std::sin.
    double angle = 0;
    double shiftX = 0;
    double shiftY = 0;
};

// Each point is taken relative to centre, scaled per axis, turned, then moved back and shifted:
// with centre (10,10), scale 2, angle 0 and shift (1,0), the point (12,10) becomes (15,10).
Polyline applyMove(const Polyline &line, Point centre, const StrokeMove &m) {
    const double c = std::cos(m.angle), s = std::sin(m.angle);
    Polyline out;
    out.reserve(line.size());
    for (Point p : line) {
        const double x = (p.x - centre.x) * m.scaleX, y = (p.y - centre.y) * m.scaleY;
        out.push_back({centre.x + c * x - s * y + m.shiftX, centre.y + s * x + c * y + m.shiftY});
    }
    return out;
}

// Centre of the bounding box, not the mean of the points, so samples bunched at one end do not
// pull it.
Point boxCentre(const Polyline &line) {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (Point p : line) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return {(minX + maxX) / 2, (minY + maxY) / 2};
}

} // namespace

// Twice the mean of the field's values over ink pixels, and 0 with no ink; values and ink must
// index the same pixels. Example: values 1, 2 and 3 under ink give 2 × 2 = 4.
double typicalHalfWidth(const Field &distance, const InkMask &mask) {
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < mask.ink.size(); ++i)
        if (mask.ink[i]) {
            sum += distance.values[i];
            ++count;
        }
    return count > 0 ? 2 * sum / static_cast<double>(count) : 0;
}

// n counts only skeleton pixels, because the && short-circuits, so skeleton pixels 0, 3, 6, ... in
// row order are kept, each at its pixel centre.
std::vector<Point> ridgePoints(const InkMask &skeleton) {
    std::vector<Point> out;
    int n = 0;
    for (int y = 0; y < skeleton.height; ++y)
        for (int x = 0; x < skeleton.width; ++x)
            if (skeleton.at(x, y) && n++ % 3 == 0)
                out.push_back({x + 0.5, y + 0.5});
    return out;
}

// Higher is better: the mean of depth along the placed strokes, sampled about every unit, minus
// the mean distance from each ridge point to the nearest placed segment, capped at 2 × cap.
double registrationScore(const Field &depth, const std::vector<Point> &ridge,
                         const std::vector<Polyline> &strokes, const Registration &fit,
                         double cap) {
    std::vector<Polyline> placed;
    double sum = 0;
    std::size_t count = 0;
    for (const Polyline &stroke : strokes) {
        placed.emplace_back();
        for (Point p : resample(stroke, 1.0)) {
            const Point q = fit.apply(p);
            // Clamping bounds each sample's weight; negative values may reach twice as far as
            // positive ones.
            sum += std::clamp(depth.sample(q.x, q.y), -2 * cap, cap);
            placed.back().push_back(q);
            ++count;
        }
    }
    // With no stroke points the score is 0 and the ridge term is never computed.
    if (count == 0)
        return 0;
    // Segments filed by the cells of a grid as wide as the farthest distance counted, so each
    // ridge point looks at its own cell and the eight round it.
    const double cell = 2 * cap;
    std::map<std::pair<int, int>, std::vector<std::pair<Point, Point>>> cells;
    auto cellOf = [&](Point p) {
        return std::pair{static_cast<int>(std::floor(p.x / cell)),
                         static_cast<int>(std::floor(p.y / cell))};
    };
    for (const Polyline &line : placed)
        for (std::size_t i = 1; i < line.size(); ++i) {
            const auto [ax, ay] = cellOf(line[i - 1]);
            const auto [bx, by] = cellOf(line[i]);
            // A segment is filed in every cell of the rectangle its end cells span, so any part of
            // it within one cell width of a ridge point lies in that point's 3×3 block.
            for (int cy = std::min(ay, by); cy <= std::max(ay, by); ++cy)
                for (int cx = std::min(ax, bx); cx <= std::max(ax, bx); ++cx)
                    cells[{cx, cy}].push_back({line[i - 1], line[i]});
        }
    double apart = 0;
    for (Point r : ridge) {
        // A ridge point with no segment within 2 × cap adds exactly 2 × cap.
        double nearest = 2 * cap;
        const auto [rx, ry] = cellOf(r);
        for (int cy = ry - 1; cy <= ry + 1; ++cy)
            for (int cx = rx - 1; cx <= rx + 1; ++cx)
                if (const auto found = cells.find({cx, cy}); found != cells.end())
                    for (const auto &[a, b] : found->second)
                        nearest = std::min(nearest, distanceToSegment(r, a, b));
        apart += nearest;
    }
    // With no ridge points the score is the depth term alone.
    const double meanApart = ridge.empty() ? 0 : apart / static_cast<double>(ridge.size());
    return sum / static_cast<double>(count) - meanApart;
}

// Fits one scale per axis and one shift that lay the strokes' box onto the ink box, then refines
// those four numbers by a pattern search on registrationScore.
Registration registerStrokes(const InkMask &ink, const Field &depth,
                             const std::vector<Point> &ridge, const std::vector<Polyline> &strokes,
                             double halfWidth) {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const Polyline &line : strokes)
        for (Point p : line) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    // The ink box is half-open: right and bottom lie one past the last ink pixel.
    int inkLeft = ink.width, inkTop = ink.height, inkRight = -1, inkBottom = -1;
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x)
            if (ink.at(x, y)) {
                inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x + 1);
                inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y + 1);
            }
    // No ink, or no stroke points: the default Registration comes back.
    if (inkRight < 0 || minX > maxX)
        return {};
    // The ink box is narrowed by halfWidth on each side before matching, and kept at least 1: ink
    // 100 wide with halfWidth 5 gives 90, and strokes spanning 180 then give sx 0.5.
    const double boxW = std::max(1.0, inkRight - inkLeft - 2 * halfWidth);
    const double boxH = std::max(1.0, inkBottom - inkTop - 2 * halfWidth);
    const double spanX = maxX - minX, spanY = maxY - minY;
    // A line with next to no extent across (ー, a dot) takes the other direction's scale.
    double sx = spanX > 0.15 * spanY ? boxW / spanX : 0;
    double sy = spanY > 0.15 * spanX ? boxH / spanY : 0;
    // Both are zero only when neither span exceeds the other's 0.15, which needs both spans zero,
    // a single point; the scale is then 1.
    if (sx == 0 && sy == 0)
        sx = sy = 1;
    // Spans 200 by 10: 10 is not above 30, so sy was 0 and takes sx.
    if (sx == 0)
        sx = sy;
    if (sy == 0)
        sy = sx;
    const Point centre{(minX + maxX) / 2, (minY + maxY) / 2};
    const Point inkCentre{(inkLeft + inkRight) / 2.0, (inkTop + inkBottom) / 2.0};

    // Scale about the box centres, then shift: p' = inkCentre + (p - centre) × s + t.
    double params[4] = {sx, sy, 0, 0};
    // allowed measures the scales against this starting fit, so the search stays within 25% of it.
    const double start[4] = {sx, sy, 0, 0};
    // Offsets are chosen so the strokes' box centre lands on the ink centre, plus the searched
    // shift in v[2] and v[3].
    auto make = [&](const double *v) {
        return Registration{v[0], v[1], inkCentre.x - centre.x * v[0] + v[2],
                            inkCentre.y - centre.y * v[1] + v[3]};
    };
    auto allowed = [&](const double *v) {
        // Each shift stays within 8% of the image size on its axis.
        return std::fabs(v[0] / start[0] - 1) <= 0.25 && std::fabs(v[1] / start[1] - 1) <= 0.25 &&
               std::fabs(v[2]) <= 0.08 * ink.width && std::fabs(v[3]) <= 0.08 * ink.height;
    };
    double score = registrationScore(depth, ridge, strokes, make(params), halfWidth);
    // Steps start at 8% of each scale and 3% of the image size and halve after each of the six
    // levels.
    double step[4] = {0.08 * sx, 0.08 * sy, 0.03 * ink.width, 0.03 * ink.height};
    // At each level every parameter is tried one step down and up, keeping any gain, until a full
    // pass improves nothing; only gains above 1e-9 count, so equal scores cannot keep a pass
    // going.
    for (int level = 0; level < 6; ++level) {
        for (bool improved = true; improved;) {
            improved = false;
            for (int p = 0; p < 4; ++p)
                for (double sign : {-1.0, 1.0}) {
                    double trial[4];
                    std::copy(params, params + 4, trial);
                    trial[p] += sign * step[p];
                    if (!allowed(trial))
                        continue;
                    const double s =
                        registrationScore(depth, ridge, strokes, make(trial), halfWidth);
                    if (s > score + 1e-9) {
                        score = s;
                        std::copy(trial, trial + 4, params);
                        improved = true;
                    }
                }
        }
        for (double &s : step)
            s /= 2;
    }
    return make(params);
}

// Moves each stroke on its own by scale, turn and shift about its box centre to sit better on
// depth without crowding the others; the second round gives early strokes another turn after the
// rest have moved.
std::vector<Polyline> fitEachStroke(const Field &depth, std::vector<Polyline> lines,
                                    double halfWidth) {
    const double reach = 0.12 * depth.width;
    const double crowdedWithin = 1.5 * halfWidth;
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Lines of fewer than two points are left as they are.
            if (lines[i].size() < 2)
                continue;
            std::vector<const Polyline *> others;
            for (std::size_t j = 0; j < lines.size(); ++j)
                if (j != i)
                    others.push_back(&lines[j]);
            // Distance field from the other strokes as they stand now, including moves made
            // earlier in this round; rebuilt for every stroke.
            const Field apart = distanceToLines(others, depth.width, depth.height);
            const Polyline samples = resample(lines[i], 2.0);
            const Point centre = boxCentre(samples);
            // Fraction of samples within 1.5 × halfWidth of another stroke; 0 when there are no
            // others.
            auto crowding = [&](const Polyline &placed) {
                if (others.empty())
                    return 0.0;
                int near = 0;
                for (Point q : placed)
                    near += apart.sample(q.x, q.y) < crowdedWithin;
                return near / static_cast<double>(placed.size());
            };
            const double crowdedBefore = crowding(samples);
            // Mean clamped depth, minus 0.1 per pixel of shift, minus halfWidth times any rise in
            // crowding over the unmoved stroke: with halfWidth 6, crowding going from 0.1 to 0.4
            // costs 1.8, and a 10-pixel shift costs 1.
            auto score = [&](const StrokeMove &m) {
                const Polyline placed = applyMove(samples, centre, m);
                double sum = 0;
                for (Point q : placed)
                    sum += std::clamp(depth.sample(q.x, q.y), -2 * halfWidth, halfWidth);
                const double moved = std::hypot(m.shiftX, m.shiftY);
                return sum / static_cast<double>(placed.size()) - 0.1 * moved -
                       halfWidth * std::max(0.0, crowding(placed) - crowdedBefore);
            };
            auto allowed = [&](const StrokeMove &m) {
                // Shift within 12% of the image width, each scale within 30% of 1, and the turn
                // within 0.3 radians.
                return std::hypot(m.shiftX, m.shiftY) <= reach && std::fabs(m.scaleX - 1) <= 0.3 &&
                       std::fabs(m.scaleY - 1) <= 0.3 && std::fabs(m.angle) <= 0.3;
            };
            // Coarse grid of shifts; the best few go on to the fine search.
            std::vector<std::pair<double, StrokeMove>> starts;
            // Width 200 gives reach 24, and halfWidth 8 gives grid 4, so 13 × 13 shifts, less the
            // corners beyond reach.
            const double grid = std::max(3.0, halfWidth / 2);
            for (double dy = -reach; dy <= reach; dy += grid)
                for (double dx = -reach; dx <= reach; dx += grid) {
                    const StrokeMove m{1, 1, 0, dx, dy};
                    if (allowed(m))
                        starts.push_back({score(m), m});
                }
            // Only the four best grid shifts are refined, or fewer when fewer were allowed.
            const std::size_t keep = std::min<std::size_t>(4, starts.size());
            std::partial_sort(starts.begin(), starts.begin() + keep, starts.end(),
                              [](const auto &a, const auto &b) { return a.first > b.first; });
            starts.resize(keep);
            // The unmoved stroke is always a start too, so a stroke that already fits is not
            // pushed onto a grid shift.
            starts.push_back({score(StrokeMove{}), StrokeMove{}});
            StrokeMove best;
            // bestScore starts below any real score, so the first refined start is taken, and
            // later ones replace it only when strictly better.
            double bestScore = -1e300;
            for (auto [value, m] : starts) {
                // Each start is refined afresh: steps of 0.08 for scale and angle and half the
                // grid for shifts, halved over five levels.
                double step[5] = {0.08, 0.08, 0.08, grid / 2, grid / 2};
                for (int level = 0; level < 5; ++level) {
                    for (bool improved = true; improved;) {
                        improved = false;
                        for (int p = 0; p < 5; ++p)
                            for (double sign : {-1.0, 1.0}) {
                                StrokeMove t = m;
                                double *field[5] = {&t.scaleX, &t.scaleY, &t.angle, &t.shiftX,
                                                    &t.shiftY};
                                *field[p] += sign * step[p];
                                if (!allowed(t))
                                    continue;
                                const double v = score(t);
                                if (v > value + 1e-9) {
                                    value = v;
                                    m = t;
                                    improved = true;
                                }
                            }
                    }
                    for (double &s : step)
                        s /= 2;
                }
                if (value > bestScore) {
                    bestScore = value;
                    best = m;
                }
            }
            // The move is applied to the original line, not to its samples, turning about the
            // samples' box centre.
            lines[i] = applyMove(lines[i], centre, best);
        }
    return lines;
}

} // namespace fudemaru::databuild
