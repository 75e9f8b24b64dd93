#include "tools/databuilder/glyph_trace.h"

#include "tools/databuilder/skeleton.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <queue>

namespace fudemaru::databuild {
namespace {

// A piece of ink smaller than this share of the glyph's size squared is a speck, not a dot.
constexpr double kBarePieceShare = 0.0016;
// A traced line has a point about every this many pixels.
constexpr double kSampleSpacing = 1.0;
// Depth (pixels) a point needs to count as inside the ink: the centre of a pixel next to paper
// has depth 1, so this keeps a tip off the outermost pixels.
constexpr double kInInk = 0.75;

Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
Point operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
Point operator*(Point a, double k) {
    return {a.x * k, a.y * k};
}
double length(Point a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}
Point unit(Point a) {
    const double n = length(a);
    return n > 0 ? a * (1 / n) : Point{1, 0};
}

// Unit tangents, each over a window of ±`reach` points, so pixel noise does not swing them.
std::vector<Point> tangents(const Polyline &line, int reach) {
    std::vector<Point> out(line.size());
    const int n = static_cast<int>(line.size());
    for (int i = 0; i < n; ++i) {
        const int a = std::max(0, i - reach), b = std::min(n - 1, i + reach);
        out[i] = a == b ? Point{1, 0} : unit(line[b] - line[a]);
    }
    return out;
}

// Moving average over ±`reach` points; the ends stay where they are and the window shrinks
// towards them, so the line keeps its length.
Polyline smooth(const Polyline &line, int reach) {
    const int n = static_cast<int>(line.size());
    Polyline out(line);
    for (int i = 1; i + 1 < n; ++i) {
        const int r = std::min({reach, i, n - 1 - i});
        Point sum{0, 0};
        for (int j = i - r; j <= i + r; ++j)
            sum = sum + line[j];
        out[i] = sum * (1.0 / (2 * r + 1));
    }
    return out;
}

// The longer side of the box of the ink (where the distance to paper is above 0), pixels.
double inkSide(const Field &toPaper) {
    int left = toPaper.width, right = -1, top = toPaper.height, bottom = -1;
    for (int y = 0; y < toPaper.height; ++y)
        for (int x = 0; x < toPaper.width; ++x)
            if (toPaper.at(x, y) > 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    return right < 0 ? 0 : std::max(right - left + 1, bottom - top + 1);
}

// Moves every point of a line (about a pixel apart) along its normal onto the ridge of the ink,
// within `range` pixels: one dynamic-programming pass maximises the summed distance to paper
// less a little for each pixel of offset and more for each pixel the offset changes between
// neighbours (at most half a pixel per point). Thinning and smoothing leave a line slightly off
// the ridge, and a disc off the ridge leaves one edge of the stroke bare.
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
            const double gain = toPaper.sample(q.x, q.y) - kOffsetCost * std::fabs(offset);
            if (i == 0) {
                row[j] = gain;
                continue;
            }
            double top = kNone;
            int pick = 0;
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
    int j = static_cast<int>(std::max_element(last, last + width) - last);
    Polyline out(n);
    for (int i = n - 1; i >= 0; --i) {
        const Point normal{-along[i].y, along[i].x};
        out[i] = line[i] + normal * ((j - k) * kStep);
        j += from[static_cast<std::size_t>(i) * width + j];
    }
    return out;
}

// Walks on from a stroke's end along the ridge until the ink ends: each step of one pixel goes
// towards the deepest point three pixels ahead within about 35° of the current heading. Stops
// at the edge, when the ink grows deeper again (another stroke), or after `limit` pixels.
// Returns the new points.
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
        if (d < kInInk || d > shallowest + 1.5 || falling > 0.85)
            break;
        shallowest = std::min(shallowest, d);
        at = next;
        dir = unit(dir * 0.5 + bestDir * 0.5);
        out.push_back(at);
    }
    return out;
}

// Drops points from both ends of a line while their disc lies inside the disc of a point a
// little further in: a round end is drawn whole by the disc of the last point a half-width short
// of it, and the points beyond (where the ridge fans out) would only wander.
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

// The pen's radius along a line from the distance to paper at its points (pixels): the distance
// runs between pixel centres, so the ink's edge lies half a pixel nearer; and the radius never
// changes faster than the pen moves, or the rings it paints would leave gaps.
std::vector<double> brushRadii(const Polyline &line, std::vector<double> distance) {
    for (double &v : distance)
        v = std::max(0.0, v - 0.5);
    return limitSlope(arcLengths(line), distance, 0.9);
}

// Takes in the ink's centre lines that no stroke's discs reach yet: the corners a brush presses
// out at a turn, a tail or a serif off the line, a stroke's run-on that the brush joined to the
// next. Each such branch hanging off a stroke is drawn by that stroke: on from its end when it
// leaves the stroke within `shortBranch` pixels of an end (going back over that last part first),
// or else, if it is at most `longestVisit` pixels long, as a visit out along it and back.
// Branches not touching any stroke, and longer ones in the middle of a stroke, stay as they are.
void takeInBranches(std::vector<Polyline> &lines, std::vector<std::vector<double>> &radii,
                    const InkMask &skeleton, const Field &toPaper, double shortBranch,
                    double longestVisit) {
    const int width = skeleton.width, height = skeleton.height;
    for (int round = 0; round < 2; ++round) {
        // Which pixels the discs of the strokes reach.
        InkMask reached(width, height);
        for (std::size_t s = 0; s < lines.size(); ++s)
            for (std::size_t i = 0; i < lines[s].size(); ++i) {
                const Point c = lines[s][i];
                const double r = radii[s][i];
                for (int y = static_cast<int>(c.y - r); y <= static_cast<int>(c.y + r) + 1; ++y)
                    for (int x = static_cast<int>(c.x - r); x <= static_cast<int>(c.x + r) + 1; ++x)
                        if (reached.inside(x, y) && length(Point{x + 0.5, y + 0.5} - c) <= r)
                            reached.set(x, y, true);
            }
        std::vector<std::uint8_t> done(skeleton.ink.size(), 0);
        bool changed = false;
        for (int y0 = 0; y0 < height; ++y0)
            for (int x0 = 0; x0 < width; ++x0) {
                if (!skeleton.at(x0, y0) || reached.at(x0, y0) || done[skeleton.index(x0, y0)])
                    continue;
                // The branch: the unreached skeleton pixels connected to this one, and where it
                // touches reached ones.
                std::vector<std::pair<int, int>> branch{{x0, y0}}, stack{{x0, y0}};
                done[skeleton.index(x0, y0)] = 1;
                int ax = -1, ay = -1;
                while (!stack.empty()) {
                    const auto [x, y] = stack.back();
                    stack.pop_back();
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = x + dx, ny = y + dy;
                            if (!skeleton.at(nx, ny) || done[skeleton.index(nx, ny)])
                                continue;
                            if (reached.at(nx, ny)) {
                                if (ax < 0)
                                    ax = x, ay = y;
                                continue;
                            }
                            done[skeleton.index(nx, ny)] = 1;
                            branch.push_back({nx, ny});
                            stack.push_back({nx, ny});
                        }
                }
                if (ax < 0 || branch.size() < 4)
                    continue;
                // The branch in order from where it touches to its far end (breadth first).
                std::map<std::pair<int, int>, std::pair<int, int>> from;
                std::vector<std::pair<int, int>> queue{{ax, ay}};
                from[{ax, ay}] = {ax, ay};
                for (std::size_t q = 0; q < queue.size(); ++q)
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const std::pair<int, int> next{queue[q].first + dx,
                                                           queue[q].second + dy};
                            if (!from.contains(next) &&
                                std::find(branch.begin(), branch.end(), next) != branch.end()) {
                                from[next] = queue[q];
                                queue.push_back(next);
                            }
                        }
                Polyline out;
                for (std::pair<int, int> at = queue.back();; at = from[at]) {
                    out.push_back({at.first + 0.5, at.second + 0.5});
                    if (at == std::pair{ax, ay})
                        break;
                }
                std::reverse(out.begin(), out.end());
                // The stroke point nearest to where it touches.
                std::size_t stroke = 0, at = 0;
                double nearest = 1e300;
                for (std::size_t s = 0; s < lines.size(); ++s)
                    for (std::size_t i = 0; i < lines[s].size(); ++i)
                        if (const double d = length(lines[s][i] - out.front()); d < nearest)
                            nearest = d, stroke = s, at = i;
                if (nearest > 2 * shortBranch)
                    continue;
                Polyline &line = lines[stroke];
                std::vector<double> &r = radii[stroke];
                // Radii of the added points by themselves, so a fine tail does not thin the
                // stroke it hangs off.
                auto radiusOf = [&](const Polyline &points) {
                    std::vector<double> distance;
                    for (Point p : points)
                        distance.push_back(std::max(0.0, toPaper.sample(p.x, p.y)));
                    return brushRadii(points, distance);
                };
                const std::vector<double> s = arcLengths(line);
                const double reach = std::max(3.0, radii[stroke][at]);
                // A branch a little way in from an end is still drawn on from that end: the brush
                // goes back over the last part of the stroke to where the branch leaves it.
                const double endReach = std::max(reach, shortBranch);
                const double toTail = s.back() - s[at], toHead = s[at];
                if (toTail <= endReach && toTail <= toHead) {
                    Polyline back;
                    if (toTail > reach)
                        back.assign(line.rbegin() + 1,
                                    line.rend() - static_cast<std::ptrdiff_t>(at));
                    std::vector<double> backR(
                        r.rbegin() + 1, r.rbegin() + 1 + static_cast<std::ptrdiff_t>(back.size()));
                    line.insert(line.end(), back.begin(), back.end());
                    r.insert(r.end(), backR.begin(), backR.end());
                    line.insert(line.end(), out.begin(), out.end());
                    const std::vector<double> add = radiusOf(out);
                    r.insert(r.end(), add.begin(), add.end());
                } else if (toHead <= endReach) {
                    Polyline back;
                    if (toHead > reach)
                        back.assign(line.begin() + 1,
                                    line.begin() + static_cast<std::ptrdiff_t>(at) + 1);
                    std::vector<double> backR(
                        r.begin() + 1, r.begin() + 1 + static_cast<std::ptrdiff_t>(back.size()));
                    std::reverse(back.begin(), back.end());
                    std::reverse(backR.begin(), backR.end());
                    // Drawn from the branch's far end: out reversed, then back down to the start.
                    Polyline reversed(out.rbegin(), out.rend());
                    std::vector<double> add = radiusOf(reversed);
                    reversed.insert(reversed.end(), back.begin(), back.end());
                    add.insert(add.end(), backR.begin(), backR.end());
                    line.insert(line.begin(), reversed.begin(), reversed.end());
                    r.insert(r.begin(), add.begin(), add.end());
                } else if (polylineLength(out) <= longestVisit) {
                    Polyline visit = out;
                    visit.insert(visit.end(), out.rbegin() + 1, out.rend());
                    visit.push_back(line[at]);
                    const std::vector<double> add = radiusOf(visit);
                    line.insert(line.begin() + static_cast<std::ptrdiff_t>(at) + 1, visit.begin(),
                                visit.end());
                    r.insert(r.begin() + static_cast<std::ptrdiff_t>(at) + 1, add.begin(),
                             add.end());
                } else {
                    continue;
                }
                changed = true;
            }
        if (!changed)
            break;
    }
}

double distanceToPolyline(Point p, const Polyline &line) {
    double best = std::numeric_limits<double>::max();
    for (std::size_t i = 1; i < line.size(); ++i)
        best = std::min(best, distanceToSegment(p, line[i - 1], line[i]));
    return best;
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// Marks the points of each stroke that lie where another stroke's ink (or a far part of its own)
// meets it: there the distance to paper measures the union of both, not the stroke. Then bridges
// the radius across every marked run, linearly between the unmarked neighbours (or level with the
// one neighbour at a stroke's end).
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

// Whether p lies inside a disc of a line (centres `line`, radii `radius`), pixels.
bool insideDiscs(Point p, const Polyline &line, const std::vector<double> &radius) {
    for (std::size_t k = 0; k < line.size(); ++k)
        if (length(p - line[k]) <= radius[k])
            return true;
    return false;
}

// The stroke whose ink p lies on, seen from stroke `own`: another traced stroke whose discs hold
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

// Share of line i's points that lie inside the discs of other lines.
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

// Cuts the lines where they cross paper (a dry gap the brush jumped) to ink that belongs to
// another stroke: the font lifted the brush there, so the hairline would join two strokes the
// child writes apart. A visit out over the gap and back is dropped whole; otherwise the longer
// side is kept. Gaps shorter than `shortest` pixels are the ragged edge of the ink.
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

// Trims the run-ons of each stroke that go on along a later stroke's ink: where the font joins
// the two without a fork, the run-on follows the later stroke's line, and that stroke would then
// add nothing when it is drawn. A point goes when its disc lies inside a disc of the later
// stroke (within a pixel); a run shorter than `shortest` pixels is the end of a stroke
// meeting another and stays.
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

// Gives a piece of ink that no stroke covers (a dot the font writes apart from the rest) to the
// stroke KanjiVG places nearest to it, when that stroke was traced onto other strokes' ink (it
// found no line of its own) or not at all: the stroke is drawn along the piece's long axis, the
// way KanjiVG's stroke runs. Pieces under `smallest` pixels are specks.
void takeBarePieces(std::vector<Polyline> &lines, std::vector<std::vector<double>> &radii,
                    std::vector<BrushStroke> &strokes, const std::vector<Polyline> &registered,
                    const Field &toPaper, double smallest) {
    InkMask ink(toPaper.width, toPaper.height);
    for (std::size_t p = 0; p < ink.ink.size(); ++p)
        ink.ink[p] = toPaper.values[p] > 0;
    for (const auto &piece : inkPieces(ink)) {
        if (static_cast<double>(piece.size()) < smallest)
            continue;
        Point centre{0, 0};
        std::size_t covered = 0;
        for (const auto &[x, y] : piece) {
            const Point c{x + 0.5, y + 0.5};
            centre = centre + c;
            for (std::size_t j = 0; j < lines.size(); ++j)
                if (insideDiscs(c, lines[j], radii[j])) {
                    ++covered;
                    break;
                }
        }
        const double count = static_cast<double>(piece.size());
        if (static_cast<double>(covered) >= 0.5 * count)
            continue;
        centre = centre * (1 / count);
        std::size_t stroke = registered.size();
        double nearest = std::numeric_limits<double>::max();
        for (std::size_t j = 0; j < registered.size(); ++j)
            if (registered[j].size() >= 2)
                if (const double d = distanceToPolyline(centre, registered[j]); d < nearest)
                    nearest = d, stroke = j;
        if (stroke == registered.size())
            continue;
        if (!lines[stroke].empty() && shareOnOthers(lines, radii, stroke) < 0.4)
            continue;
        // The long axis of the piece, oriented as KanjiVG's stroke runs.
        double sxx = 0, sxy = 0, syy = 0;
        for (const auto &[x, y] : piece) {
            const Point d = Point{x + 0.5, y + 0.5} - centre;
            sxx += d.x * d.x, sxy += d.x * d.y, syy += d.y * d.y;
        }
        const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
        Point axis{std::cos(angle), std::sin(angle)};
        const Point way = registered[stroke].back() - registered[stroke].front();
        if (axis.x * way.x + axis.y * way.y < 0)
            axis = axis * -1.0;
        double from = 0, to = 0;
        for (const auto &[x, y] : piece) {
            const Point d = Point{x + 0.5, y + 0.5} - centre;
            const double t = d.x * axis.x + d.y * axis.y;
            from = std::min(from, t), to = std::max(to, t);
        }
        Polyline line{centre + axis * from, centre + axis * to};
        line = centreOnRidge(toPaper, resample(line, kSampleSpacing), 4.0);
        std::vector<double> distance;
        for (Point p : line)
            distance.push_back(std::max(0.0, toPaper.sample(p.x, p.y)));
        lines[stroke] = line;
        radii[stroke] = brushRadii(line, distance);
        strokes[stroke].traced = true;
        strokes[stroke].note.clear();
    }
}

} // namespace

// The pixels of a skeleton as a graph: steps to 8-neighbours, and jumps from the free ends of
// lines over paper to other lines (a dry brush breaks a stroke into pieces).
class SkeletonGraph {
public:
    SkeletonGraph(const InkMask &skeleton, double jumpReach) {
        id_.assign(skeleton.ink.size(), -1);
        for (int y = 0; y < skeleton.height; ++y)
            for (int x = 0; x < skeleton.width; ++x)
                if (skeleton.at(x, y)) {
                    id_[skeleton.index(x, y)] = static_cast<int>(pos_.size());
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
            if (inkRuns(skeleton, x, y) > 1)
                continue;
            for (int u : near(pos_[v], jumpReach)) {
                const double d = length(pos_[u] - pos_[v]);
                if (d > 1.5)
                    steps_[v].push_back({u, d, true}),
                        steps_[u].push_back({static_cast<int>(v), d, true});
            }
        }
    }

    struct Step {
        int to;
        double length;
        bool jump;
    };

    std::size_t size() const { return pos_.size(); }
    Point at(int v) const { return pos_[v]; }
    // Unit direction of the line through pixel v (the sign carries no meaning).
    Point axis(int v) const { return axis_[v]; }
    const std::vector<Step> &steps(int v) const { return steps_[v]; }

    // Pixels within `radius` of p.
    std::vector<int> near(Point p, double radius) const {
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

private:
    std::size_t bucket(Point p) const {
        return static_cast<std::size_t>(static_cast<int>(p.y / cell_)) * cols_ +
               static_cast<std::size_t>(p.x / cell_);
    }

    std::vector<int> id_;
    std::vector<Point> pos_;
    std::vector<Point> axis_;
    std::vector<std::vector<Step>> steps_;
    double cell_ = 8;
    int cols_ = 1;
    std::vector<std::vector<int>> buckets_;
};

namespace {

struct SkeletonPath {
    Polyline points;         // pixel centres, jumps filled in with straight runs
    double meanDistance = 0; // between matched points of the path and the stroke, pixels
    double jumped = 0;       // length of the jumps, pixels
    double matchedShare = 0; // share of the stroke's points matched (not left off at its ends)
    bool found = false;
};

// The path through the skeleton that follows the stroke best, in order: a dynamic-programming
// match (time warping) between the stroke's points, every two pixels, and paths of skeleton
// pixels, each match weighted by the length matched along both lines, plus a little per pixel
// of path (so it does not wander) and `jumpCost` per pixel jumped. How a match costs is the
// strategy's: by nearness, the distance between the two points; by shape, that distance counted
// up to twice `halfWidth` only (the brush moves parts of a stroke about; beyond that the order
// and the direction tell) plus up to as much again as the line's direction turns away from the
// stroke's. Skeleton pixels out of the strategy's reach from a stroke point cannot match it;
// where none is in reach, the path waits. Leaving points at either end of the stroke unmatched
// costs more than a poor match.
SkeletonPath matchSkeleton(const SkeletonGraph &graph, const Polyline &stroke,
                           MatchStrategy strategy, double halfWidth, int rasterSize) {
    constexpr double kSpacing = 2.0, kPathCost = 1.0;
    const bool byShape = strategy == MatchStrategy::Shape;
    const double nearEnough = 2 * halfWidth;
    const double reach = byShape ? 0.2 * rasterSize : std::max(30.0, 3.5 * halfWidth);
    const double skipCost = byShape ? 1.5 * (2 * nearEnough + kPathCost) : 3 * (reach + kPathCost);
    const double jumpCost = halfWidth;
    constexpr double kNone = std::numeric_limits<double>::infinity();
    const Polyline samples = resample(stroke, kSpacing);
    const std::vector<Point> heading = tangents(samples, 2);
    const int layers = static_cast<int>(samples.size());
    SkeletonPath out;
    if (layers < 2 || graph.size() == 0)
        return out;
    struct State {
        double cost = kNone;
        int fromLayer = -1; // layer of the predecessor (this one or the one before)
        int fromSlot = -1;
    };
    std::vector<std::vector<int>> ids(layers);
    std::vector<std::vector<State>> states(layers);
    std::vector<int> slotOf(graph.size(), -1), prevSlotOf(graph.size(), -1);
    using Item = std::pair<double, int>;
    for (int k = 0; k < layers; ++k) {
        ids[k] = graph.near(samples[k], reach);
        if (ids[k].empty() && k > 0)
            ids[k] = ids[k - 1];
        std::vector<State> &layer = states[k];
        layer.assign(ids[k].size(), {});
        for (std::size_t s = 0; s < ids[k].size(); ++s)
            slotOf[ids[k][s]] = static_cast<int>(s);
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
            if (const int p = prevSlotOf[u]; p >= 0 && states[k - 1][p].cost < kNone)
                best = {states[k - 1][p].cost + local(u) * kSpacing, k - 1, p};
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
            const double c = states[k][s].cost + (layers - 1 - k) * kSpacing * skipCost;
            if (c < bestEnd) {
                bestEnd = c;
                slot = static_cast<int>(s);
                endLayer = k;
            }
        }
    if (slot < 0)
        return out;
    // Back through the layers: the skeleton pixels in order, each with the stroke point it met.
    std::vector<int> path;
    double distances = 0;
    int matched = 0, firstLayer = endLayer;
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
    out.matchedShare = static_cast<double>(endLayer - firstLayer + 1) / layers;
    out.points.push_back(graph.at(path.front()));
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Point a = graph.at(path[i - 1]), b = graph.at(path[i]);
        const double d = length(b - a);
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

// Follows the skeleton on from a line's last point. Where the line goes on without a fork it is
// followed whatever its turns (connected ink without a fork is one movement of the brush); at a
// fork the branch heading on most nearly the way the line was going, within 60°, is taken; at a
// free end the walk jumps a dry gap of up to `jumpReach` pixels to ink that lies ahead within
// 30°. It may cross another stroke (`others`: distance to them, `keepOff` pixels counting as on
// them) or its own line going straight on (within 45°), but where it runs on for more than
// `crossing` pixels there, or ends there, it is cut back to where it came: the brush went into
// that stroke, not across it. At most `limit` pixels. A one-pixel line steps in eight directions
// only, so each neighbour is judged by where a short walk from it leads. Returns the new points.
Polyline followSkeleton(const InkMask &skeleton, const Polyline &line, const Field &others,
                        double keepOff, double crossing, double jumpReach, double limit) {
    Polyline out;
    if (line.size() < 2)
        return out;
    const int n = static_cast<int>(line.size());
    Point dir = unit(line[n - 1] - line[std::max(0, n - 8)]);
    int x = static_cast<int>(std::floor(line.back().x));
    int y = static_cast<int>(std::floor(line.back().y));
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
                const double dot =
                    (ahead.x * dir.x + ahead.y * dir.y) / std::max(1.0, length(ahead));
                (own[skeleton.index(qx, qy)] ? onOwnLine : options).push_back({qx, qy, ahead, dot});
            }
        bool fork = false;
        for (const Option &o : options)
            fork = fork || length(o.ahead - options.front().ahead) > 2.5;
        int bx = -1, by = -1;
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
        const Point back = m > 6 ? out[m - 7] : line.back();
        if (length(out.back() - back) > 2)
            dir = unit(out.back() - back);
    }
    if (inZone > 0)
        out.resize(zoneFrom);
    return out;
}

// A stroke's own move on top of the glyph's registration: scale and turn about the centre of
// its box, then shift (pixels).
struct StrokeMove {
    double scaleX = 1;
    double scaleY = 1;
    double angle = 0;
    double shiftX = 0;
    double shiftY = 0;
};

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

Point boxCentre(const Polyline &line) {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (Point p : line) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return {(minX + maxX) / 2, (minY + maxY) / 2};
}

// Distance (pixels) from every pixel to the nearest point of the given lines.
Field distanceToLines(const std::vector<const Polyline *> &lines, int width, int height) {
    InkMask marks(width, height);
    for (const Polyline *line : lines)
        for (Point p : resample(*line, 1.0)) {
            const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
            if (marks.inside(x, y))
                marks.set(x, y, true);
        }
    return distanceToInk(marks);
}

// Lets every stroke find its own place in the ink: the brush moves strokes about more than one
// registration for the whole glyph can follow. Each stroke in turn tries shifts (a coarse grid,
// then a finer search that also scales and turns it) for the best mean depth, less a cost for
// the distance moved and for coming closer to the other strokes than before, so a stroke does
// not slide onto its neighbour's ink. Two rounds, so early strokes see where later ones went.
std::vector<Polyline> fitEachStroke(const Field &depth, std::vector<Polyline> lines,
                                    double halfWidth) {
    const double reach = 0.12 * depth.width;
    const double crowdedWithin = 1.5 * halfWidth;
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].size() < 2)
                continue;
            std::vector<const Polyline *> others;
            for (std::size_t j = 0; j < lines.size(); ++j)
                if (j != i)
                    others.push_back(&lines[j]);
            const Field apart = distanceToLines(others, depth.width, depth.height);
            const Polyline samples = resample(lines[i], 2.0);
            const Point centre = boxCentre(samples);
            auto crowding = [&](const Polyline &placed) {
                if (others.empty())
                    return 0.0;
                int near = 0;
                for (Point q : placed)
                    near += apart.sample(q.x, q.y) < crowdedWithin;
                return near / static_cast<double>(placed.size());
            };
            const double crowdedBefore = crowding(samples);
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
                return std::hypot(m.shiftX, m.shiftY) <= reach && std::fabs(m.scaleX - 1) <= 0.3 &&
                       std::fabs(m.scaleY - 1) <= 0.3 && std::fabs(m.angle) <= 0.3;
            };
            // Coarse grid of shifts; the best few go on to the fine search.
            std::vector<std::pair<double, StrokeMove>> starts;
            const double grid = std::max(3.0, halfWidth / 2);
            for (double dy = -reach; dy <= reach; dy += grid)
                for (double dx = -reach; dx <= reach; dx += grid) {
                    const StrokeMove m{1, 1, 0, dx, dy};
                    if (allowed(m))
                        starts.push_back({score(m), m});
                }
            const std::size_t keep = std::min<std::size_t>(4, starts.size());
            std::partial_sort(starts.begin(), starts.begin() + keep, starts.end(),
                              [](const auto &a, const auto &b) { return a.first > b.first; });
            starts.resize(keep);
            starts.push_back({score(StrokeMove{}), StrokeMove{}});
            StrokeMove best;
            double bestScore = -1e300;
            for (auto [value, m] : starts) {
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
            lines[i] = applyMove(lines[i], centre, best);
        }
    return lines;
}

} // namespace

Polyline resample(const Polyline &line, double spacing) {
    if (line.size() < 2)
        return line;
    const std::vector<double> s = arcLengths(line);
    const double total = s.back();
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

std::vector<double> limitSlope(const std::vector<double> &s, std::vector<double> radius,
                               double slope) {
    for (std::size_t i = 1; i < radius.size(); ++i)
        radius[i] = std::min(radius[i], radius[i - 1] + slope * (s[i] - s[i - 1]));
    for (std::size_t i = radius.size(); i-- > 1;)
        radius[i - 1] = std::min(radius[i - 1], radius[i] + slope * (s[i] - s[i - 1]));
    return radius;
}

std::vector<Point> ridgePoints(const InkMask &skeleton) {
    std::vector<Point> out;
    int n = 0;
    for (int y = 0; y < skeleton.height; ++y)
        for (int x = 0; x < skeleton.width; ++x)
            if (skeleton.at(x, y) && n++ % 3 == 0)
                out.push_back({x + 0.5, y + 0.5});
    return out;
}

InkMask cleanGlyphInk(const InkMask &raw) {
    const double area = double(raw.width) * raw.height;
    return dropSpecks(fillDryStreaks(raw), static_cast<int>(0.0002 * area));
}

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
            sum += std::clamp(depth.sample(q.x, q.y), -2 * cap, cap);
            placed.back().push_back(q);
            ++count;
        }
    }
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
            for (int cy = std::min(ay, by); cy <= std::max(ay, by); ++cy)
                for (int cx = std::min(ax, bx); cx <= std::max(ax, bx); ++cx)
                    cells[{cx, cy}].push_back({line[i - 1], line[i]});
        }
    double apart = 0;
    for (Point r : ridge) {
        double nearest = 2 * cap;
        const auto [rx, ry] = cellOf(r);
        for (int cy = ry - 1; cy <= ry + 1; ++cy)
            for (int cx = rx - 1; cx <= rx + 1; ++cx)
                if (const auto found = cells.find({cx, cy}); found != cells.end())
                    for (const auto &[a, b] : found->second)
                        nearest = std::min(nearest, distanceToSegment(r, a, b));
        apart += nearest;
    }
    const double meanApart = ridge.empty() ? 0 : apart / static_cast<double>(ridge.size());
    return sum / static_cast<double>(count) - meanApart;
}

Registration registerStrokes(const InkMask &ink, const Field &depth,
                             const std::vector<Point> &ridge, const std::vector<Polyline> &strokes,
                             double halfWidth) {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const Polyline &line : strokes)
        for (Point p : line) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    int inkLeft = ink.width, inkTop = ink.height, inkRight = -1, inkBottom = -1;
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x)
            if (ink.at(x, y)) {
                inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x + 1);
                inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y + 1);
            }
    if (inkRight < 0 || minX > maxX)
        return {};
    const double boxW = std::max(1.0, inkRight - inkLeft - 2 * halfWidth);
    const double boxH = std::max(1.0, inkBottom - inkTop - 2 * halfWidth);
    const double spanX = maxX - minX, spanY = maxY - minY;
    // A line with next to no extent across (ー, a dot) takes the other direction's scale.
    double sx = spanX > 0.15 * spanY ? boxW / spanX : 0;
    double sy = spanY > 0.15 * spanX ? boxH / spanY : 0;
    if (sx == 0 && sy == 0)
        sx = sy = 1;
    if (sx == 0)
        sx = sy;
    if (sy == 0)
        sy = sx;
    const Point centre{(minX + maxX) / 2, (minY + maxY) / 2};
    const Point inkCentre{(inkLeft + inkRight) / 2.0, (inkTop + inkBottom) / 2.0};

    // Scale about the box centres, then shift: p' = inkCentre + (p - centre) × s + t.
    double params[4] = {sx, sy, 0, 0};
    const double start[4] = {sx, sy, 0, 0};
    auto make = [&](const double *v) {
        return Registration{v[0], v[1], inkCentre.x - centre.x * v[0] + v[2],
                            inkCentre.y - centre.y * v[1] + v[3]};
    };
    auto allowed = [&](const double *v) {
        return std::fabs(v[0] / start[0] - 1) <= 0.25 && std::fabs(v[1] / start[1] - 1) <= 0.25 &&
               std::fabs(v[2]) <= 0.08 * ink.width && std::fabs(v[3]) <= 0.08 * ink.height;
    };
    double score = registrationScore(depth, ridge, strokes, make(params), halfWidth);
    double step[4] = {0.08 * sx, 0.08 * sy, 0.03 * ink.width, 0.03 * ink.height};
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

TraceSetup layOntoInk(const InkMask &ink, const RasterFrame &frame,
                      const std::vector<Polyline> &kanjiVgStrokes) {
    TraceSetup setup;
    setup.frame = frame;
    setup.size = ink.width;
    setup.toPaper = distanceToPaper(ink);
    setup.depth = signedDepth(ink);
    setup.halfWidth = std::max(2.0, typicalHalfWidth(setup.toPaper, ink));
    setup.skeleton = pruneSpurs(thinInk(ink), 1.5 * setup.halfWidth);
    setup.fit = registerStrokes(ink, setup.depth, ridgePoints(setup.skeleton), kanjiVgStrokes,
                                setup.halfWidth);
    for (const Polyline &stroke : kanjiVgStrokes) {
        Polyline placed;
        for (Point p : stroke)
            placed.push_back(setup.fit.apply(p));
        setup.registered.push_back(placed);
    }
    return setup;
}

TraceSetup setUpTrace(const InkMask &ink, const RasterFrame &frame,
                      const std::vector<Polyline> &kanjiVgStrokes) {
    TraceSetup setup = layOntoInk(ink, frame, kanjiVgStrokes);
    setup.fitted = fitEachStroke(setup.depth, setup.registered, setup.halfWidth);
    setup.graph = std::make_shared<const SkeletonGraph>(setup.skeleton, 0.2 * ink.width);
    return setup;
}

GlyphTrace traceGlyph(const InkMask &ink, const RasterFrame &frame,
                      const std::vector<Polyline> &kanjiVgStrokes, MatchStrategy strategy) {
    return traceGlyph(setUpTrace(ink, frame, kanjiVgStrokes), strategy);
}

GlyphTrace traceGlyph(const TraceSetup &setup, MatchStrategy strategy) {
    GlyphTrace trace;
    const RasterFrame &frame = setup.frame;
    const Field &toPaper = setup.toPaper;
    const Field &depth = setup.depth;
    const InkMask &skeleton = setup.skeleton;
    const SkeletonGraph &graph = *setup.graph;
    const std::vector<Polyline> &fitted = setup.fitted;
    trace.halfWidth = setup.halfWidth;
    trace.fit = setup.fit;
    auto inTwips = [&](const Polyline &pixels) {
        Polyline out;
        for (Point p : pixels)
            out.push_back(frame.toTwips(p));
        return out;
    };
    for (const Polyline &placed : setup.registered)
        trace.registered.push_back(inTwips(placed));

    // First every stroke's match, so that each can keep off the others when it runs on.
    std::vector<Polyline> lines(fitted.size()); // pixels
    std::vector<std::vector<double>> radii(fitted.size());
    trace.strokes.resize(fitted.size());
    for (std::size_t i = 0; i < fitted.size(); ++i) {
        const Polyline &placed = fitted[i];
        trace.fitted.push_back(inTwips(placed));
        BrushStroke &brush = trace.strokes[i];
        const SkeletonPath match =
            matchSkeleton(graph, placed, strategy, trace.halfWidth, setup.size);
        const double matchedLength = polylineLength(match.points);
        if (!match.found || match.points.size() < 2)
            brush.note = "no ink near the stroke";
        else if (match.matchedShare < 0.4)
            brush.note = "less than 40 % of the stroke finds ink";
        else if (match.jumped > 0.4 * matchedLength)
            brush.note = "the stroke runs mostly outside the ink";
        else if (match.meanDistance > 4 * trace.halfWidth)
            brush.note = kInkElsewhere;
        else
            lines[i] = match.points;
    }
    for (std::size_t i = 0; i < fitted.size(); ++i) {
        if (lines[i].empty())
            continue;
        std::vector<const Polyline *> others;
        for (std::size_t j = 0; j < lines.size(); ++j)
            if (j != i && !lines[j].empty())
                others.push_back(&lines[j]);
        const Field apart = distanceToLines(others, setup.size, setup.size);
        // The brush often runs on beyond KanjiVG's ends: on along the skeleton, then along the
        // ridge to the ink's edge (a skeleton stops short of round ends).
        const double planned = polylineLength(fitted[i]);
        const double limit = 0.8 * planned + 3 * trace.halfWidth;
        const double keepOff = 1.5 * trace.halfWidth;
        const double jumpReach = 0.15 * setup.size;
        Polyline line = lines[i];
        Polyline reversed(line.rbegin(), line.rend());
        const double crossing = 5 * trace.halfWidth;
        Polyline head =
            followSkeleton(skeleton, reversed, apart, keepOff, crossing, jumpReach, limit);
        Polyline tail = followSkeleton(skeleton, line, apart, keepOff, crossing, jumpReach, limit);
        Polyline full(head.rbegin(), head.rend());
        full.insert(full.end(), line.begin(), line.end());
        full.insert(full.end(), tail.begin(), tail.end());
        full = smooth(full, 4);
        const std::vector<Point> dir = tangents(full, 4);
        const double tipLimit = 3 * trace.halfWidth + 4;
        head = extendTip(depth, full.front(), dir.front() * -1.0, tipLimit);
        tail = extendTip(depth, full.back(), dir.back(), tipLimit);
        Polyline tipped(head.rbegin(), head.rend());
        tipped.insert(tipped.end(), full.begin(), full.end());
        tipped.insert(tipped.end(), tail.begin(), tail.end());
        full = centreOnRidge(toPaper, resample(smooth(tipped, 2), kSampleSpacing), 4.0);
        std::vector<double> r;
        for (Point p : full)
            r.push_back(std::max(0.0, toPaper.sample(p.x, p.y)));
        lines[i] = full;
        radii[i] = r;
        trace.strokes[i].traced = true;
    }

    bridgeCrossings(lines, radii);
    for (std::size_t i = 0; i < lines.size(); ++i)
        radii[i] = brushRadii(lines[i], radii[i]);
    // A visit out along a long branch and back costs time, not order: between its ends the stroke
    // still runs KanjiVG's way.
    takeInBranches(lines, radii, skeleton, toPaper, 4 * trace.halfWidth, 12 * trace.halfWidth);
    handOverRunOns(lines, radii, trace.strokes, fitted);
    cutConnectors(lines, radii, toPaper, setup.toRawInk, setup.registered, 5.0);
    trimRunsOntoLaterStrokes(lines, radii, 2 * trace.halfWidth);
    const double side = inkSide(toPaper);
    takeBarePieces(lines, radii, trace.strokes, setup.registered, toPaper,
                   kBarePieceShare * side * side);
    const double twipsPerPixel = 1 / frame.pixelsPerTwip();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        BrushStroke &brush = trace.strokes[i];
        if (!brush.traced)
            continue;
        std::vector<double> r = radii[i];
        trimCoveredEnds(lines[i], r);
        for (std::size_t p = 0; p < lines[i].size(); ++p) {
            brush.centre.push_back(frame.toTwips(lines[i][p]));
            brush.radius.push_back(r[p] * twipsPerPixel);
        }
    }
    return trace;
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

} // namespace fudemaru::databuild
