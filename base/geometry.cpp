// SPDX-License-Identifier: MIT
#include "base/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fudemaru {

double length(Point a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}

double distance(Point a, Point b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

Point unit(Point a) {
    const double n = length(a);
    // Scaling by the reciprocal needs a nonzero length; the zero vector takes the fixed fallback
    // instead of dividing by zero.
    return n > 0 ? a * (1 / n) : Point{1, 0};
}

double nearestOnSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    // Projects p onto the line a–b: the dot product of p−a with b−a over the squared length,
    // clamped to the segment. With a=(0,0), b=(4,0): p=(2,3) gives 8/16 = 0.5, and p=(6,1) gives
    // 1.5, clamped to 1.
    return lengthSquared > 0
               ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0)
               : 0.0;
}

double distanceToSegment(Point p, Point a, Point b) {
    const double t = nearestOnSegment(p, a, b);
    return distance(p, {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
}

double distanceToPolyline(Point p, const Polyline &line) {
    if (line.empty())
        return std::numeric_limits<double>::max();
    // Starting from the first point gives a one-point line its distance; with more points that
    // point also lies on the first segment, so it changes nothing.
    double best = distance(p, line.front());
    for (std::size_t i = 1; i < line.size(); ++i)
        best = std::min(best, distanceToSegment(p, line[i - 1], line[i]));
    return best;
}

std::vector<double> arcLengths(const Polyline &line) {
    // Running sums from 0: for (0,0), (3,4), (3,10) this gives 0, 5, 11.
    std::vector<double> s(line.size(), 0.0);
    for (std::size_t i = 1; i < line.size(); ++i)
        s[i] = s[i - 1] + distance(line[i - 1], line[i]);
    return s;
}

double polylineLength(const Polyline &line) {
    double total = 0;
    for (std::size_t i = 1; i < line.size(); ++i)
        total += distance(line[i - 1], line[i]);
    return total;
}

Point pointAtLength(const Polyline &line, double at) {
    if (line.empty())
        return {};
    double walked = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const double span = distance(line[i - 1], line[i]);
        // Stops at the first segment whose end reaches `at`. For the line above, at = 8 passes 5,
        // then t = 3/6 gives (3,7); `at` at or below 0 clamps to the first point, and one past the
        // end falls through to the last.
        if (walked + span >= at) {
            const double t = span > 0 ? std::clamp((at - walked) / span, 0.0, 1.0) : 0.0;
            return line[i - 1] + (line[i] - line[i - 1]) * t;
        }
        walked += span;
    }
    return line.back();
}

double positionAlong(Point p, const Polyline &line) {
    double best = std::numeric_limits<double>::max(), at = 0, walked = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const Point a = line[i - 1], b = line[i];
        const double t = nearestOnSegment(p, a, b);
        const double d = distance(a + (b - a) * t, p);
        const double span = distance(a, b);
        if (d < best) {
            best = d;
            at = walked + t * span;
        }
        walked += span;
    }
    return at;
}

Polyline densify(const Polyline &line, double spacing) {
    if (line.size() < 2)
        return line;
    Polyline out{line.front()};
    for (std::size_t i = 1; i < line.size(); ++i) {
        const Point a = line[i - 1], b = line[i];
        // Each segment is cut into ceil(length / spacing) equal pieces, at least one so a
        // zero-length segment still adds its end; length 10 at spacing 3 gives 4 pieces of 2.5.
        const int n = std::max(1, static_cast<int>(std::ceil(distance(a, b) / spacing)));
        for (int k = 1; k <= n; ++k)
            out.push_back({a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n});
    }
    return out;
}

Polyline resample(const Polyline &line, double spacing) {
    if (line.size() < 2)
        return line;
    const std::vector<double> s = arcLengths(line);
    const double total = s.back();
    // Rounding makes the spacing approximate: total 10 at spacing 3 gives 3 pieces, so 4 points
    // 3.33 apart. A line of zero length still yields two copies of its start.
    const int pieces = std::max(1, static_cast<int>(std::round(total / spacing)));
    Polyline out;
    std::size_t seg = 1;
    for (int p = 0; p <= pieces; ++p) {
        const double at = total * p / pieces;
        while (seg + 1 < line.size() && s[seg] < at)
            ++seg;
        const double span = s[seg] - s[seg - 1];
        const double t = span > 0 ? std::clamp((at - s[seg - 1]) / span, 0.0, 1.0) : 0.0;
        out.push_back(line[seg - 1] + (line[seg] - line[seg - 1]) * t);
    }
    return out;
}

Polyline resampleEvenly(const Polyline &line, int count) {
    Polyline out;
    out.reserve(static_cast<std::size_t>(std::max(count, 0)));
    if (line.empty())
        return Polyline(static_cast<std::size_t>(std::max(count, 0)));
    const double total = polylineLength(line);
    if (total <= 0 || count < 2)
        return Polyline(static_cast<std::size_t>(std::max(count, 0)), line.front());
    const double step = total / (count - 1);
    std::size_t segment = 1;
    double walked = 0; // length up to line[segment - 1]
    for (int i = 0; i < count; ++i) {
        // The last target is the total itself, so rounding in i * step cannot leave it short of
        // the end; total 11 with count 3 gives targets 0, 5.5 and 11.
        const double target = i == count - 1 ? total : i * step;
        while (segment + 1 < line.size() &&
               walked + distance(line[segment - 1], line[segment]) < target) {
            walked += distance(line[segment - 1], line[segment]);
            ++segment;
        }
        const Point a = line[segment - 1];
        const Point b = line[segment];
        const double piece = distance(a, b);
        const double t = piece > 0 ? std::clamp((target - walked) / piece, 0.0, 1.0) : 0.0;
        out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
    return out;
}

double meanDistance(const Polyline &from, const Polyline &to, double spacing) {
    const Polyline points = densify(from, spacing);
    if (points.empty())
        return 0;
    double sum = 0;
    for (Point p : points)
        sum += distanceToPolyline(p, to);
    return sum / static_cast<double>(points.size());
}

std::vector<Point> tangents(const Polyline &line, int reach) {
    std::vector<Point> out(line.size());
    const int n = static_cast<int>(line.size());
    for (int i = 0; i < n; ++i) {
        // The window is clipped at the ends, so the first tangent follows the chord from line[0]
        // to line[reach] or the last point; a reach of 0 gives every point (1, 0).
        const int a = std::max(0, i - reach), b = std::min(n - 1, i + reach);
        out[i] = a == b ? Point{1, 0} : unit(line[b] - line[a]);
    }
    return out;
}

Polyline smooth(const Polyline &line, int reach) {
    const int n = static_cast<int>(line.size());
    Polyline out(line);
    for (int i = 1; i + 1 < n; ++i) {
        // The radius shrinks to the distance from the nearest end so the window stays symmetric:
        // with 5 points and reach 3, point 1 averages points 0 to 2. Sums read `line`, not `out`,
        // so smoothed points never feed later ones.
        const int r = std::min({reach, i, n - 1 - i});
        Point sum{0, 0};
        for (int j = i - r; j <= i + r; ++j)
            sum = sum + line[j];
        out[i] = sum * (1.0 / (2 * r + 1));
    }
    return out;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // Sorts its own copy; {3, 1, 4, 2} becomes 1, 2, 3, 4 and gives (2 + 3) / 2 = 2.5.
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace fudemaru
