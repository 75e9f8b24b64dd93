// SPDX-License-Identifier: MIT
#include "tools/databuilder/brush.h"

#include "animation/drawing_list.h"
#include "settings/settings_record.h"
#include "tools/databuilder/block_print.h"
#include "tools/databuilder/simplify.h"
#include "tools/databuilder/stroke_output.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fudemaru::databuild {
namespace {

// The point at arc length `at`.
Point pointAt(const Polyline &line, const std::vector<double> &s, double at) {
    if (at <= 0)
        return line.front();
    for (std::size_t i = 1; i < line.size(); ++i)
        if (s[i] >= at) {
            const double span = s[i] - s[i - 1];
            const double t = span > 0 ? (at - s[i - 1]) / span : 0;
            return {line[i - 1].x + (line[i].x - line[i - 1].x) * t,
                    line[i - 1].y + (line[i].y - line[i - 1].y) * t};
        }
    return line.back();
}

// Arc length of a point that lies on the line (the first vertex equal to it).
double arcLengthOf(const Polyline &line, const std::vector<double> &s, Point p) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == p)
            return s[i];
    return s.back();
}

// Direction angle (radians) of travel from arc length a to b.
double heading(const Polyline &line, const std::vector<double> &s, double a, double b) {
    const Point p = pointAt(line, s, a), q = pointAt(line, s, b);
    return std::atan2(q.y - p.y, q.x - p.x);
}

double turnBetween(double a, double b) {
    double d = std::fabs(a - b);
    return d > std::numbers::pi ? 2 * std::numbers::pi - d : d;
}

// Piecewise-linear profile through (s, r) knots, s increasing.
double interpolate(const BrushProfile &knots, double s) {
    if (s <= knots.front().first)
        return knots.front().second;
    for (std::size_t i = 1; i < knots.size(); ++i)
        if (s <= knots[i].first) {
            const double span = knots[i].first - knots[i - 1].first;
            const double t = span > 0 ? (s - knots[i - 1].first) / span : 1;
            return knots[i - 1].second + (knots[i].second - knots[i - 1].second) * t;
        }
    return knots.back().second;
}

constexpr double kDegree = std::numbers::pi / 180;

} // namespace

EndingShape classifyEnding(const Polyline &line) {
    const std::vector<double> s = arcLengths(line);
    const double length = s.back();
    EndingShape shape;
    if (length < 4 * kBellyRadius) // a dot: the brush presses and stops
        return shape;

    // A hook: within the last 30 % (and at most 1000 twips) the heading turns by more than 75°
    // across a short window, and some tail follows the turn.
    const double window = std::clamp(0.08 * length, 60.0, 200.0);
    const double searchFrom = std::max(length - std::min(0.3 * length, 1000.0), window);
    double bestTurn = 0, bestAt = 0;
    for (double at = searchFrom; at <= length - 0.5 * window; at += 5) {
        const double before = heading(line, s, at - window, at);
        const double after = heading(line, s, at, std::min(length, at + window));
        const double turn = turnBetween(before, after);
        if (turn > bestTurn) {
            bestTurn = turn;
            bestAt = at;
        }
    }
    if (bestTurn > 75 * kDegree && length - bestAt >= 60) {
        shape.ending = StrokeEnding::Hook;
        shape.hookAt = bestAt;
        return shape;
    }

    // Otherwise the heading over the last stretch decides. A rising end is a sweep when it is
    // steep or when the stroke turned into it (し); a line that rises a little all along (the
    // horizontal of お) stops.
    const double tail = std::min(0.15 * length, 400.0);
    const double end = heading(line, s, length - tail, length);
    const double ux = std::cos(end), uy = std::sin(end);
    const double chord = heading(line, s, 0, length);
    const bool rises = uy < -0.6 || (uy < -0.3 && turnBetween(end, chord) > 35 * kDegree);
    if (rises || ux < -0.3)
        shape.ending = StrokeEnding::Sweep;
    return shape;
}

BrushProfile brushProfile(double length, const EndingShape &shape, double belly) {
    const double touch = 0.55 * belly, press = 1.2 * belly, tip = kTipRadius;
    if (length < 4 * belly) // a dot or short stroke: touch, swell, and rest round
        return {{0, touch}, {0.45 * length, press}, {length, 1.05 * belly}};
    const double pressAt = std::min(1.0 * belly, 0.2 * length);
    const double settleAt = std::min(2.6 * belly, 0.4 * length);
    BrushProfile knots{{0, touch}, {pressAt, press}, {settleAt, belly}};
    switch (shape.ending) {
    case StrokeEnding::Stop: {
        const double gatherAt = std::max(settleAt, length - std::min(1.2 * belly, 0.3 * length));
        knots.push_back({gatherAt, belly});
        knots.push_back({length, 1.08 * belly});
        break;
    }
    case StrokeEnding::Sweep: {
        const double taper = std::min(std::max(0.35 * length, 3 * belly), 0.6 * length);
        knots.push_back({std::max(settleAt, length - taper), belly});
        knots.push_back({length, tip});
        break;
    }
    case StrokeEnding::Hook: {
        const double turn = std::clamp(shape.hookAt, settleAt, length);
        knots.push_back({std::max(settleAt, turn - 0.8 * belly), belly});
        knots.push_back({turn, 1.05 * belly});
        knots.push_back({length, tip});
        break;
    }
    }
    return knots;
}

double brushRadius(double s, double length, const EndingShape &shape, double belly) {
    return interpolate(brushProfile(length, shape, belly), s);
}

PlannedStroke madeUpStroke(const Polyline &centre, double belly) {
    return {centre, brushProfile(arcLengths(centre).back(), classifyEnding(centre), belly)};
}

std::vector<StrokeRecord> semiCursiveRecords(const std::vector<PlannedStroke> &strokes,
                                             double segmentLength, double tolerance) {
    std::vector<StrokeRecord> records;
    auto whole = [](double v) { return static_cast<std::int32_t>(std::lround(v)); };
    for (const PlannedStroke &stroke : strokes) {
        const Polyline &dense = stroke.centre;
        const std::vector<double> s = arcLengths(dense);
        // Points go where the centre line bends (so it stays within the tolerance of the curve)
        // and where the brush profile changes pace (so the linear thickness between entries
        // traces it exactly); the runs between are cut into pieces of at most the segment length.
        const BrushProfile &profile = stroke.profile;
        std::vector<double> marks;
        for (Point p : simplifyToTolerance(dense, tolerance))
            marks.push_back(arcLengthOf(dense, s, p));
        for (const auto &knot : profile)
            marks.push_back(knot.first);
        std::sort(marks.begin(), marks.end());
        std::vector<double> stops{0.0};
        for (double mark : marks) {
            const double from = stops.back();
            if (mark - from < 1.0)
                continue;
            const int pieces = static_cast<int>(std::ceil((mark - from) / segmentLength));
            for (int p = 1; p <= pieces; ++p)
                stops.push_back(from + (mark - from) * p / pieces);
        }
        const Point start = dense.front();
        const std::int32_t sx = whole(start.x), sy = whole(start.y);
        records.push_back({sx, sy, sx, sy, 1, std::max(1, whole(interpolate(profile, 0)))});
        std::int32_t px = sx, py = sy;
        for (std::size_t i = 1; i < stops.size(); ++i) {
            const Point p = pointAt(dense, s, stops[i]);
            const std::int32_t x = whole(p.x), y = whole(p.y);
            const bool last = i + 1 == stops.size();
            if (x == px && y == py && !last)
                continue;
            records.push_back(
                {px, py, x, y, 2, std::max(1, whole(interpolate(profile, stops[i])))});
            px = x;
            py = y;
        }
    }
    return records;
}

std::vector<StrokeRecord> semiCursiveRecords(const std::vector<Polyline> &strokes,
                                             double segmentLength) {
    std::vector<PlannedStroke> planned;
    for (const Polyline &line : strokes)
        planned.push_back(madeUpStroke(line));
    return semiCursiveRecords(planned, segmentLength);
}

double modelSecondsAtSpeed3(const std::vector<StrokeRecord> &records,
                            const AnimatorProfile &animator) {
    StrokeTable table(StrokeFamily::SemiCursive);
    int k = 1;
    for (const StrokeRecord &r : records) {
        if (k >= table.lastIndex())
            break;
        table[k++] = r;
    }
    table[k].x1 = kEndMark;
    SettingsRecord settings;
    settings.speed = 3;
    settings.crossLinesOn = 1;
    return static_cast<double>(countAnimationCalls(table, settings, animator)) *
           kSecondsPerDrawingCall;
}

SemiCursiveGlyph paceSemiCursive(const std::vector<PlannedStroke> &strokes,
                                 const AnimatorProfile &animator, double tolerance) {
    SemiCursiveGlyph out;
    for (const PlannedStroke &stroke : strokes)
        out.endings.push_back(classifyEnding(stroke.centre));
    // Shorter segments mean more start discs and so a slower animation: take the shortest
    // length that keeps to the target, or the longest one when even that is too slow.
    for (double length : kSegmentLengths) {
        out.records = semiCursiveRecords(strokes, length, tolerance);
        out.segmentLength = length;
        out.modelSeconds = modelSecondsAtSpeed3(out.records, animator);
        if (out.modelSeconds <= kTargetKanaSeconds)
            break;
    }
    if (static_cast<int>(out.records.size()) >= maxEntries(StrokeFamily::SemiCursive)) {
        out.ok = false;
        out.error = std::to_string(out.records.size()) + " segments do not fit in the table";
    }
    return out;
}

SemiCursiveGlyph buildSemiCursive(const KanjiVgGlyph &glyph, const AnimatorProfile &animator) {
    std::vector<Polyline> curves;
    for (const SubPath &stroke : glyph.strokes)
        curves.push_back(flatten(stroke, kFlattenTolerance));
    const std::vector<Polyline> placed =
        place(curves, centredPlacement(curves, kSemiCursiveScale, animator.width, animator.height));
    if (smallestCoordinate(placed) < 1) {
        SemiCursiveGlyph out;
        out.ok = false;
        out.error = "the character does not fit in the canvas";
        return out;
    }
    std::vector<PlannedStroke> planned;
    for (const Polyline &line : placed)
        planned.push_back(madeUpStroke(line));
    return paceSemiCursive(planned, animator);
}

} // namespace fudemaru::databuild
