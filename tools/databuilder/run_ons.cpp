// SPDX-License-Identifier: MIT
#include "tools/databuilder/run_ons.h"

#include <algorithm>
#include <limits>

namespace fudemaru::databuild {
namespace {

// p, or else the KanjiVG stroke nearest to p.
std::size_t inkOwner(Point p, std::size_t own, const std::vector<Polyline> &lines,
                     const std::vector<std::vector<double>> &radii,
                     const std::vector<Polyline> &registered) {
    for (std::size_t j = 0; j < lines.size(); ++j)
        if (j != own && insideDiscs(p, lines[j], radii[j]))
            return j;
    std::size_t best = own;
    double nearest = std::numeric_limits<double>::max();
    for (std::size_t j = 0; j < registered.size(); ++j)
        if (registered[j].size() >= 2)
            if (const double d = distanceToPolyline(p, registered[j]); d < nearest)
                nearest = d, best = j;
    return best;
}

// The longest runs of points of `line`, from index `from` on, where `holds` is true: [first, end).
template <typename Predicate>
std::vector<std::pair<std::size_t, std::size_t>> runsWhere(const Polyline &line, std::size_t from,
                                                           Predicate holds) {
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t a = from; a < line.size();) {
        if (!holds(line[a])) {
            ++a;
            continue;
        }
        std::size_t b = a;
        while (b < line.size() && holds(line[b]))
            ++b;
        runs.emplace_back(a, b);
        a = b;
    }
    return runs;
}

} // namespace

bool insideDiscs(Point p, const Polyline &line, const std::vector<double> &radius) {
    for (std::size_t k = 0; k < line.size(); ++k)
        if (length(p - line[k]) <= radius[k])
            return true;
    return false;
}

double shareOnOthers(const std::vector<Polyline> &lines,
                     const std::vector<std::vector<double>> &radii, std::size_t i) {
    std::size_t on = 0;
    for (Point p : lines[i])
        for (std::size_t j = 0; j < lines.size(); ++j)
            if (j != i && insideDiscs(p, lines[j], radii[j])) {
                ++on;
                break;
            }
    return lines[i].empty() ? 0.0 : static_cast<double>(on) / static_cast<double>(lines[i].size());
}

void handOverRunOns(std::vector<Polyline> &lines, std::vector<std::vector<double>> &radii,
                    std::vector<BrushStroke> &strokes, const std::vector<Polyline> &fitted) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (strokes[i].traced || !strokes[i - 1].traced || strokes[i].note != kInkElsewhere)
            continue;
        const Polyline &prev = lines[i - 1];
        // k walks back over the tail of stroke i - 1 while each point lies nearer fitted[i] than
        // fitted[i - 1], and stops at the first point of that tail.
        std::size_t k = prev.size();
        while (k > 0 && distanceToPolyline(prev[k - 1], fitted[i]) <
                            distanceToPolyline(prev[k - 1], fitted[i - 1]))
            --k;
        // Nothing is handed over when the whole stroke lies nearer stroke i (k == 0) or the tail
        // has fewer than two points (prev.size() - k < 2).
        if (k == 0 || k + 2 > prev.size())
            continue;
        // Both parts keep point k, so head and run still meet where the stroke is cut.
        const Polyline head(prev.begin(), prev.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        const Polyline run(prev.begin() + static_cast<std::ptrdiff_t>(k), prev.end());
        // Example: with fitted[i] 40 px and fitted[i - 1] 60 px long, the run needs at least 12 px
        // and the head at least 30 px, or the split is dropped.
        if (polylineLength(run) < 0.3 * polylineLength(fitted[i]) ||
            polylineLength(head) < 0.5 * polylineLength(fitted[i - 1]))
            continue;
        // A copy, because radii[i - 1] is reassigned from its own entries below. radii[i] takes
        // entries k to the end and radii[i - 1] entries 0 to k, matching the lines point for
        // point.
        const std::vector<double> r = radii[i - 1];
        radii[i].assign(r.begin() + static_cast<std::ptrdiff_t>(k), r.end());
        radii[i - 1].assign(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        lines[i] = run;
        lines[i - 1] = head;
        // Strokes go in order, so stroke i, now traced, can itself give up a run to stroke i + 1
        // on the next turn of the loop.
        strokes[i].traced = true;
        strokes[i].note.clear();
    }
}

void handBackLeadIns(std::vector<Polyline> &lines, std::vector<std::vector<double>> &radii,
                     const std::vector<Polyline> &fitted, double mostOnOthers) {
    const auto at = [](std::size_t k) { return static_cast<std::ptrdiff_t>(k); };
    // The last stroke has no next stroke to take a lead-in from.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const Polyline &next = lines[i + 1];
        if (lines[i].empty() || next.size() < 3 || shareOnOthers(lines, radii, i) <= mostOnOthers)
            continue;
        // The lead-in: the start of the next stroke while it lies nearer stroke i's line.
        std::size_t leadIn = 0;
        while (leadIn < next.size() && distanceToPolyline(next[leadIn], fitted[i]) <
                                           distanceToPolyline(next[leadIn], fitted[i + 1]))
            ++leadIn;
        // Where it turns back: the chord from the next stroke's start to a point against the chord
        // from there on as far again. Chords, because the brush rounds the turn over its width.
        const std::vector<double> s = arcLengths(next);
        // Turns nearer the start than 30 % of stroke i's planned length are skipped, so a run
        // handed back is at least that long.
        const double shortestRun = 0.3 * polylineLength(fitted[i]);
        std::size_t turn = 0;
        double sharpest = 0; // cosine of the turn, below 0 past a right angle
        // Only lead-in points are candidates, and the last point never is. Since sharpest starts
        // at 0, only turns past a right angle qualify, and the most negative cosine wins. Example:
        // out along (1, 0) and back along (-1, 0) gives -1.
        for (std::size_t k = 1; k < leadIn && k + 1 < next.size(); ++k) {
            if (s[k] < shortestRun)
                continue;
            const Point before = unit(next[k] - next.front());
            // The chord after reaches twice k's arc length, clamped to the stroke's end.
            const Point after = unit(pointAtLength(next, std::min(s.back(), 2 * s[k])) - next[k]);
            const double cosine = before.x * after.x + before.y * after.y;
            if (cosine < sharpest)
                sharpest = cosine, turn = k;
        }
        if (turn == 0)
            continue;
        // run and rest both keep the turn point. runRadii is copied before radii[i + 1] is cut
        // below.
        Polyline run(next.begin(), next.begin() + at(turn) + 1);
        std::vector<double> runRadii(radii[i + 1].begin(), radii[i + 1].begin() + at(turn) + 1);
        Polyline rest(next.begin() + at(turn), next.end());
        // Half of fitted[i + 1]'s length must remain for stroke i + 1, or nothing changes.
        if (polylineLength(rest) < 0.5 * polylineLength(fitted[i + 1]))
            continue;
        // Drawn the way KanjiVG's stroke runs.
        if (distance(run.back(), fitted[i].front()) < distance(run.front(), fitted[i].front())) {
            std::reverse(run.begin(), run.end());
            std::reverse(runRadii.begin(), runRadii.end());
        }
        // Dropping the first `turn` radii leaves radii[i + 1] starting at the turn, as rest does.
        radii[i + 1].erase(radii[i + 1].begin(), radii[i + 1].begin() + at(turn));
        lines[i + 1] = rest;
        // Stroke i's old line is replaced whole by the run, not joined to it. The next turn of the
        // loop sees stroke i + 1 as rest.
        lines[i] = run;
        radii[i] = runRadii;
    }
}

void cutConnectors(std::vector<Polyline> &lines, std::vector<std::vector<double>> &radii,
                   const Field &toPaper, const Field &toRawInk,
                   const std::vector<Polyline> &registered, double shortest) {
    // Paper where the font left it: over a pixel and a half from its ink as drawn, or off the
    // cleaned ink when that is all there is.
    auto onPaper = [&](Point p) {
        // With no raw-ink distance, paper is where the cleaned ink lies under a quarter pixel from
        // paper.
        return toRawInk.values.empty() ? toPaper.sample(p.x, p.y) < 0.25
                                       : toRawInk.sample(p.x, p.y) > 1.5;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each round makes at most one cut and then starts again, because indices and arc lengths
        // are stale after an erase. Twenty rounds bound the work per line.
        for (int round = 0; round < 20; ++round) {
            Polyline &line = lines[i];
            std::vector<double> &r = radii[i];
            const std::size_t n = line.size();
            if (n < 3)
                break;
            const std::vector<double> s = arcLengths(line);
            bool cut = false;
            // Runs are sought from index 1, so line[a - 1] always exists.
            for (const auto &[a, b] : runsWhere(line, 1, onPaper)) {
                // Skipped are: a gap reaching the line's end, a gap spanning less than shortest
                // from the point before it to the point after it, and a gap with this stroke's ink
                // on both sides. Owners are judged on the lines as already cut.
                if (b == n || s[b] - s[a - 1] < shortest ||
                    (inkOwner(line[a - 1], i, lines, radii, registered) == i &&
                     inkOwner(line[b], i, lines, radii, registered) == i))
                    continue;
                // Out over the gap and back again: drop the visit.
                std::size_t back = n;
                // A return is the first point past the gap within 2 px of line[a - 1]. It is
                // looked for only up to half the line's length beyond that point.
                for (std::size_t k = b + 1; k < n && s[k] - s[a - 1] <= 0.5 * s.back(); ++k)
                    if (length(line[k] - line[a - 1]) <= 2) {
                        back = k;
                        break;
                    }
                const auto at = [](std::size_t k) { return static_cast<std::ptrdiff_t>(k); };
                if (back < n) {
                    // The loop out is erased, so line[a - 1] joins line[back] directly. Radii are
                    // erased over the same range to stay aligned.
                    line.erase(line.begin() + at(a), line.begin() + at(back));
                    r.erase(r.begin() + at(a), r.begin() + at(back));
                } else if (s[a - 1] >= s.back() - s[b]) {
                    line.erase(line.begin() + at(a), line.end());
                    r.erase(r.begin() + at(a), r.end());
                } else {
                    line.erase(line.begin(), line.begin() + at(b));
                    r.erase(r.begin(), r.begin() + at(b));
                }
                cut = true;
                // Stop after one cut: s and the runs describe the line before the erase.
                break;
            }
            if (!cut)
                break;
        }
    }
}

void cutHairlineConnectors(std::vector<Polyline> &lines, std::vector<std::vector<double>> &radii,
                           const Field &toPaper, const InkBodies &bodies, double hairline,
                           double shortest) {
    const auto at = [](std::size_t k) { return static_cast<std::ptrdiff_t>(k); };
    auto thin = [&](Point p) { return toPaper.sample(p.x, p.y) <= hairline; };
    // A body counts as another stroke's when some other line has more than two points within 0.75
    // px of it.
    auto anotherRunsThrough = [&](int body, std::size_t own) {
        for (std::size_t j = 0; j < lines.size(); ++j) {
            if (j == own)
                continue;
            std::size_t through = 0;
            for (Point p : lines[j])
                through += bodies.near(p, 0.75) == body;
            if (through > 2)
                return true;
        }
        return false;
    };
    // Whether the ink at `landing` is another stroke's body that `own` does not reach, or the
    // stroke's hairline tip ends at another stroke's start or end.
    auto intoAnother = [&](Point landing, bool tip, Point own, std::size_t i) {
        // A tip, meaning a run reaching the line's very end or start, looks for a body within 3
        // px; an inner run looks within 1.5 px. The body must differ from the one beside the
        // stroke's own point.
        const int body = bodies.near(landing, tip ? 3.0 : 1.5);
        if (body >= 0 && body != bodies.near(own, 1.5) && anotherRunsThrough(body, i))
            return true;
        // Only tips also count landing within shortest of another line's start or end.
        for (std::size_t j = 0; tip && j < lines.size(); ++j)
            if (j != i && !lines[j].empty() &&
                std::min(distance(landing, lines[j].front()), distance(landing, lines[j].back())) <=
                    shortest)
                return true;
        return false;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The end is cut first, then the start. line, r, n and s are taken afresh for the start,
        // so it sees the end's cut; a line left under three points is not cut again.
        for (const bool atEnd : {true, false}) {
            Polyline &line = lines[i];
            std::vector<double> &r = radii[i];
            const std::size_t n = line.size();
            if (n < 3)
                break;
            const std::vector<double> s = arcLengths(line);
            for (const auto &[a, b] : runsWhere(line, 0, thin)) {
                // across is the run's own arc length, from its first to its last thin point.
                const double across = s[b - 1] - s[a];
                if (across < shortest)
                    continue;
                // For an end cut, the run must not begin the line, and less line must follow it
                // than it spans. Example: a 50 px line thin from 30 to 45 px has across 15 and 5
                // px after it, so it qualifies. The landing is the point after the run, or the
                // last point when the run is a tip.
                if (atEnd && a > 0 && s.back() - s[b - 1] < across &&
                    intoAnother(b < n ? line[b] : line.back(), b == n, line[a - 1], i)) {
                    line.erase(line.begin() + at(a), line.end());
                    r.erase(r.begin() + at(a), r.end());
                    // One cut per end: the runs were found on the uncut line.
                    break;
                }
                // The start cut mirrors the end cut: the run must end before the line does and
                // begin within its own span of the start. Everything before line[b] goes.
                if (!atEnd && b < n && s[a] < across &&
                    intoAnother(a > 0 ? line[a - 1] : line.front(), a == 0, line[b], i)) {
                    line.erase(line.begin(), line.begin() + at(b));
                    r.erase(r.begin(), r.begin() + at(b));
                    break;
                }
            }
        }
    }
}

void trimRunsOntoLaterStrokes(std::vector<Polyline> &lines, std::vector<std::vector<double>> &radii,
                              double shortest) {
    // A point counts as under a later stroke when its disc, with a pixel of slack, fits in one of
    // that stroke's discs. Only later strokes are checked, so the last stroke is never trimmed.
    auto underLater = [&](std::size_t i, Point p, double r) {
        for (std::size_t j = i + 1; j < lines.size(); ++j)
            for (std::size_t k = 0; k < lines[j].size(); ++k)
                if (length(p - lines[j][k]) + r <= radii[j][k] + 1.0)
                    return true;
        return false;
    };
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        Polyline &line = lines[i];
        std::vector<double> &r = radii[i];
        if (line.size() < 3)
            continue;
        const std::vector<double> s = arcLengths(line);
        // first and last walk in from both ends and stop on meeting. A line wholly under later
        // strokes ends with first on its last point, a head span of the full length, so its head
        // is not trimmed.
        std::size_t first = 0, last = line.size() - 1;
        while (first < last && underLater(i, line[first], r[first]))
            ++first;
        while (last > first && underLater(i, line[last], r[last]))
            --last;
        // A trim must span at least shortest and at most half the line. Example: a 40 px line with
        // shortest 5 loses a covered 8 px head but keeps a 25 px one.
        const bool trimHead = s[first] >= shortest && s[first] <= 0.5 * s.back();
        const bool trimTail =
            s.back() - s[last] >= shortest && s.back() - s[last] <= 0.5 * s.back();
        const auto at = [](std::size_t k) { return static_cast<std::ptrdiff_t>(k); };
        // The tail goes first, so `first` still indexes the same point when the head is erased.
        if (trimTail) {
            line.erase(line.begin() + at(last) + 1, line.end());
            r.erase(r.begin() + at(last) + 1, r.end());
        }
        if (trimHead) {
            line.erase(line.begin(), line.begin() + at(first));
            r.erase(r.begin(), r.begin() + at(first));
        }
    }
}

} // namespace fudemaru::databuild
