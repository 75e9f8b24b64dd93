#include "tools/databuilder/brush_fidelity.h"

#include "animation/drawing_list.h"
#include "animation/outline_raster.h"
#include "settings/settings_record.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fudemaru::databuild {
namespace {

// Points along a line at most `spacing` apart, the vertices included.
Polyline densify(const Polyline &line, double spacing) {
    if (line.size() < 2)
        return line;
    Polyline out{line.front()};
    for (std::size_t i = 1; i < line.size(); ++i) {
        const Point a = line[i - 1], b = line[i];
        const int n =
            std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / spacing)));
        for (int k = 1; k <= n; ++k)
            out.push_back({a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n});
    }
    return out;
}

double distanceTo(Point p, const Polyline &line) {
    double best = std::hypot(p.x - line.front().x, p.y - line.front().y);
    for (std::size_t i = 1; i < line.size(); ++i)
        best = std::min(best, distanceToSegment(p, line[i - 1], line[i]));
    return best;
}

double meanDistance(const Polyline &from, const Polyline &to) {
    const Polyline points = densify(from, 20);
    double sum = 0;
    for (Point p : points)
        sum += distanceTo(p, to);
    return sum / static_cast<double>(points.size());
}

double gap(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Arc length along `line` of its point nearest to p.
double positionAlong(Point p, const Polyline &line) {
    double best = std::numeric_limits<double>::max(), at = 0, walked = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const Point a = line[i - 1], b = line[i];
        const double dx = b.x - a.x, dy = b.y - a.y, span2 = dx * dx + dy * dy;
        const double t =
            span2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / span2, 0.0, 1.0) : 0.0;
        const double d = std::hypot(a.x + dx * t - p.x, a.y + dy * t - p.y);
        if (d < best) {
            best = d;
            at = walked + t * std::sqrt(span2);
        }
        walked += std::sqrt(span2);
    }
    return at;
}

} // namespace

InkMask animationInk(const std::vector<StrokeRecord> &records, const AnimatorProfile &animator,
                     const RasterFrame &frame) {
    InkMask ink(frame.size, frame.size);
    StrokeTable table(StrokeFamily::SemiCursive);
    if (static_cast<int>(records.size()) >= table.lastIndex())
        return ink;
    int k = 1;
    for (const StrokeRecord &r : records)
        table[k++] = r;
    table[k].x1 = kEndMark;
    SettingsRecord settings;
    settings.crossLinesOn = 0;
    AnimatorState state;
    DrawingList calls;
    if (!animate(table, settings, animator, state, calls).ok)
        return ink;
    const double scale = frame.pixelsPerTwip();
    for (const DrawCall &call : calls.calls()) {
        if (call.kind != CallKind::Circle || call.canvas != animator.canvas ||
            !(call.color == Rgb{0, 0, 0}))
            continue;
        circleOutlineRuns(
            (call.a - frame.left) * scale, (call.b - frame.top) * scale, call.c * scale, ink.width,
            ink.height, [&](int row, int left, int right) {
                std::fill(ink.ink.begin() + static_cast<std::ptrdiff_t>(ink.index(left, row)),
                          ink.ink.begin() + static_cast<std::ptrdiff_t>(ink.index(right, row) + 1),
                          std::uint8_t{1});
            });
    }
    return ink;
}

Fidelity compareInk(const InkMask &animation, const InkMask &glyph) {
    std::size_t both = 0, onlyAnimation = 0, onlyGlyph = 0;
    const std::size_t n = std::min(animation.ink.size(), glyph.ink.size());
    for (std::size_t i = 0; i < n; ++i) {
        const bool a = animation.ink[i] != 0, g = glyph.ink[i] != 0;
        both += a && g;
        onlyAnimation += a && !g;
        onlyGlyph += g && !a;
    }
    auto share = [](std::size_t part, std::size_t whole) {
        return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
    };
    return {share(both, both + onlyAnimation + onlyGlyph), share(both, both + onlyAnimation),
            share(both, both + onlyGlyph)};
}

bool meetsGoals(const Fidelity &figures) {
    return figures.overlap >= kMinOverlap && figures.inside >= kMinInside &&
           figures.covered >= kMinCovered;
}

std::vector<Polyline> recordStrokes(const std::vector<StrokeRecord> &records) {
    std::vector<Polyline> strokes;
    for (const StrokeRecord &r : records) {
        if (r.kind == 1)
            strokes.push_back({{double(r.x1), double(r.y1)}});
        if ((r.kind == 1 || r.kind == 2) && !strokes.empty())
            strokes.back().push_back({double(r.x2), double(r.y2)});
    }
    return strokes;
}

StrokeOrder checkStrokeOrder(const std::vector<StrokeRecord> &records,
                             const std::vector<Polyline> &expected) {
    const std::vector<Polyline> strokes = recordStrokes(records);
    const std::size_t n = strokes.size();
    if (n != expected.size())
        return {false,
                std::to_string(n) + " strokes instead of " + std::to_string(expected.size())};
    if (n > kMostStrokesToOrder)
        return {false, std::to_string(n) + " strokes are too many to check"};
    // How far each stroke lies from each expected one (mean distance both ways); the strokes
    // are in order when no other pairing of strokes to expected strokes lies closer than the
    // one by number. (A brush moves a stroke about, so the nearest expected stroke alone may
    // be a neighbour; a pairing must use every expected stroke once.)
    std::vector<std::vector<double>> apart(n, std::vector<double>(n, 0.0));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            apart[i][j] =
                expected[j].empty() || strokes[i].empty()
                    ? std::numeric_limits<double>::max() / 16
                    : meanDistance(strokes[i], expected[j]) + meanDistance(expected[j], strokes[i]);
    std::vector<std::size_t> pairing(n), best;
    for (std::size_t i = 0; i < n; ++i)
        pairing[i] = i;
    double bestTotal = std::numeric_limits<double>::max();
    do {
        double total = 0;
        for (std::size_t i = 0; i < n; ++i)
            total += apart[i][pairing[i]];
        if (total < bestTotal - 1e-9) {
            bestTotal = total;
            best = pairing;
        }
    } while (std::next_permutation(pairing.begin(), pairing.end()));
    for (std::size_t i = 0; i < n; ++i)
        if (best[i] != i)
            return {false, "stroke " + std::to_string(i + 1) + " lies on stroke " +
                               std::to_string(best[i] + 1)};
    for (std::size_t i = 0; i < n; ++i) {
        // Backwards when its start lies nearer the expected end and its end nearer the expected
        // start, and where along the expected stroke its points lie says so too: the points of
        // its first half, on average, lie after those of its second half.
        const Point start = strokes[i].front(), end = strokes[i].back();
        const Point from = expected[i].front(), to = expected[i].back();
        const bool endsSwapped = gap(start, from) + gap(end, to) > gap(start, to) + gap(end, from);
        const Polyline points = densify(strokes[i], 20);
        const std::size_t half = points.size() / 2;
        double early = 0, late = 0;
        for (std::size_t p = 0; p < points.size(); ++p)
            (p < half ? early : late) += positionAlong(points[p], expected[i]);
        const bool pointsReversed =
            half > 0 &&
            early / static_cast<double>(half) > late / static_cast<double>(points.size() - half);
        if (endsSwapped && pointsReversed)
            return {false, "stroke " + std::to_string(i + 1) + " runs backwards"};
    }
    return {};
}

} // namespace fudemaru::databuild
