#include "tools/databuilder/run_ons.h"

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
        std::size_t k = prev.size();
        while (k > 0 && distanceToPolyline(prev[k - 1], fitted[i]) <
                            distanceToPolyline(prev[k - 1], fitted[i - 1]))
            --k;
        if (k == 0 || k + 2 > prev.size())
            continue;
        const Polyline head(prev.begin(), prev.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        const Polyline run(prev.begin() + static_cast<std::ptrdiff_t>(k), prev.end());
        if (polylineLength(run) < 0.3 * polylineLength(fitted[i]) ||
            polylineLength(head) < 0.5 * polylineLength(fitted[i - 1]))
            continue;
        const std::vector<double> r = radii[i - 1];
        radii[i].assign(r.begin() + static_cast<std::ptrdiff_t>(k), r.end());
        radii[i - 1].assign(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        lines[i] = run;
        lines[i - 1] = head;
        strokes[i].traced = true;
        strokes[i].note.clear();
    }
}

void cutConnectors(std::vector<Polyline> &lines, std::vector<std::vector<double>> &radii,
                   const Field &toPaper, const Field &toRawInk,
                   const std::vector<Polyline> &registered, double shortest) {
    // Paper where the font left it: over a pixel and a half from its ink as drawn, or off the
    // cleaned ink when that is all there is.
    auto onPaper = [&](Point p) {
        return toRawInk.values.empty() ? toPaper.sample(p.x, p.y) < 0.25
                                       : toRawInk.sample(p.x, p.y) > 1.5;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (int round = 0; round < 20; ++round) {
            Polyline &line = lines[i];
            std::vector<double> &r = radii[i];
            const std::size_t n = line.size();
            if (n < 3)
                break;
            const std::vector<double> s = arcLengths(line);
            bool cut = false;
            for (std::size_t a = 1; a + 1 < n && !cut;) {
                if (!onPaper(line[a])) {
                    ++a;
                    continue;
                }
                std::size_t b = a;
                while (b < n && onPaper(line[b]))
                    ++b;
                if (b == n || s[b] - s[a - 1] < shortest ||
                    (inkOwner(line[a - 1], i, lines, radii, registered) == i &&
                     inkOwner(line[b], i, lines, radii, registered) == i)) {
                    a = b;
                    continue;
                }
                // Out over the gap and back again: drop the visit.
                std::size_t back = n;
                for (std::size_t k = b + 1; k < n && s[k] - s[a - 1] <= 0.5 * s.back(); ++k)
                    if (length(line[k] - line[a - 1]) <= 2) {
                        back = k;
                        break;
                    }
                const auto at = [](std::size_t k) { return static_cast<std::ptrdiff_t>(k); };
                if (back < n) {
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
            }
            if (!cut)
                break;
        }
    }
}

void trimRunsOntoLaterStrokes(std::vector<Polyline> &lines, std::vector<std::vector<double>> &radii,
                              double shortest) {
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
        std::size_t first = 0, last = line.size() - 1;
        while (first < last && underLater(i, line[first], r[first]))
            ++first;
        while (last > first && underLater(i, line[last], r[last]))
            --last;
        const bool trimHead = s[first] >= shortest && s[first] <= 0.5 * s.back();
        const bool trimTail =
            s.back() - s[last] >= shortest && s.back() - s[last] <= 0.5 * s.back();
        const auto at = [](std::size_t k) { return static_cast<std::ptrdiff_t>(k); };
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
