// SPDX-License-Identifier: MIT
#include "tools/databuilder/brush_fidelity.h"

#include "animation/drawing_list.h"
#include "animation/outline_raster.h"
#include "settings/settings_record.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace fudemaru::databuild {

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
            apart[i][j] = expected[j].empty() || strokes[i].empty()
                              ? std::numeric_limits<double>::max() / 16
                              : meanDistance(strokes[i], expected[j], 20) +
                                    meanDistance(expected[j], strokes[i], 20);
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
        const bool endsSwapped =
            distance(start, from) + distance(end, to) > distance(start, to) + distance(end, from);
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

namespace {

// One stroke of records as the animator draws it: its points and the ring radius at each.
struct DrawnStroke {
    Polyline centre;
    std::vector<double> radius;
};

std::vector<DrawnStroke> drawnStrokes(const std::vector<StrokeRecord> &records) {
    std::vector<DrawnStroke> strokes;
    for (const StrokeRecord &r : records) {
        if (r.kind == 1)
            strokes.push_back({{{double(r.x1), double(r.y1)}}, {double(r.thickness)}});
        if ((r.kind == 1 || r.kind == 2) && !strokes.empty()) {
            strokes.back().centre.push_back({double(r.x2), double(r.y2)});
            strokes.back().radius.push_back(r.thickness);
        }
    }
    return strokes;
}

// The point half way along a line.
Point middleOf(const Polyline &line) {
    return pointAtLength(line, polylineLength(line) / 2);
}

std::string twips(double value) {
    return std::to_string(static_cast<long>(std::lround(value))) + " twips";
}

// The number of the expected stroke nearest to p, counting from 0.
std::size_t nearestStroke(Point p, const std::vector<Polyline> &expected) {
    std::size_t best = 0;
    double nearest = std::numeric_limits<double>::max();
    for (std::size_t j = 0; j < expected.size(); ++j)
        if (!expected[j].empty())
            if (const double d = distanceToPolyline(p, expected[j]); d < nearest)
                nearest = d, best = j;
    return best;
}

// Whether p lies inside the rings a stroke paints (radii linear along each segment).
bool insideRings(Point p, const DrawnStroke &stroke) {
    for (std::size_t k = 1; k < stroke.centre.size(); ++k) {
        const Point a = stroke.centre[k - 1], b = stroke.centre[k];
        const double t = nearestOnSegment(p, a, b);
        const double r = stroke.radius[k - 1] + (stroke.radius[k] - stroke.radius[k - 1]) * t;
        if (distance(a + (b - a) * t, p) <= r)
            return true;
    }
    return false;
}

// The first stroke other than `own` whose rings hold p, or `own` when none does.
std::size_t otherStrokeAt(Point p, const std::vector<DrawnStroke> &drawn, std::size_t own) {
    for (std::size_t j = 0; j < drawn.size(); ++j)
        if (j != own && insideRings(p, drawn[j]))
            return j;
    return own;
}

// The stroke other than `own` whose centre line runs furthest through `body`, or `own` when no
// other stroke's runs through it for a few points.
std::size_t strokeThroughBody(int body, const InkBodies &bodies,
                              const std::vector<DrawnStroke> &drawn, std::size_t own,
                              const RasterFrame &frame) {
    std::size_t best = own, most = 2;
    for (std::size_t j = 0; j < drawn.size(); ++j) {
        if (j == own)
            continue;
        std::size_t through = 0;
        for (Point p : densify(drawn[j].centre, 10))
            through += bodies.near(frame.toPixels(p), 0.75) == body;
        if (through > most)
            most = through, best = j;
    }
    return best;
}

// Share of stroke i's centre line (every 10 twips) that lies inside another stroke's rings.
double shareOnOthers(const std::vector<DrawnStroke> &drawn, std::size_t i) {
    const Polyline points = densify(drawn[i].centre, 10);
    std::size_t inside = 0;
    for (Point p : points)
        inside += otherStrokeAt(p, drawn, i) != i;
    return points.empty() ? 0 : static_cast<double>(inside) / static_cast<double>(points.size());
}

// Where a stroke crosses paper or the font's hairlines: its ring radius over paper, and whether
// the ink on either side lies nearer another of KanjiVG's strokes than its own.
void checkPaperRuns(const std::vector<DrawnStroke> &drawn, std::size_t number,
                    const std::vector<Polyline> &expected, const InkMask &glyph,
                    const InkMask &filled, const Field &inkHalfWidth, const InkBodies &bodies,
                    const RasterFrame &frame, StrokePlacement &placement,
                    std::vector<std::string> &problems) {
    const DrawnStroke &stroke = drawn[number];
    constexpr double kStep = 5; // twips
    Polyline points;
    std::vector<double> radius;
    for (std::size_t i = 1; i < stroke.centre.size(); ++i) {
        const Point a = stroke.centre[i - 1], b = stroke.centre[i];
        const int n = std::max(1, static_cast<int>(std::ceil(distance(a, b) / kStep)));
        for (int k = i == 1 ? 0 : 1; k <= n; ++k) {
            const double t = double(k) / n;
            points.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            radius.push_back(stroke.radius[i - 1] + (stroke.radius[i] - stroke.radius[i - 1]) * t);
        }
    }
    // Paper: no glyph ink within a pixel, so a line along the ink's edge is still on it; a
    // streak the dry brush left inside a stroke counts as ink (`filled`).
    const double hairlinePixels = kHairlineInk * frame.pixelsPerTwip();
    auto onHairline = [&](Point p) {
        const Point q = frame.toPixels(p);
        return inkHalfWidth.sample(q.x, q.y) <= hairlinePixels;
    };
    auto onPaper = [&](Point p) {
        const Point q = frame.toPixels(p);
        const int x = static_cast<int>(std::floor(q.x)), y = static_cast<int>(std::floor(q.y));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (filled.at(x + dx, y + dy))
                    return false;
        return true;
    };
    // Share of the glyph's ink among the pixels of a disc (twips).
    auto inkUnder = [&](Point centre, double r) {
        const Point c = frame.toPixels(centre);
        const double rp = r * frame.pixelsPerTwip();
        int all = 0, ink = 0;
        for (int y = static_cast<int>(std::floor(c.y - rp)); y <= static_cast<int>(c.y + rp); ++y)
            for (int x = static_cast<int>(std::floor(c.x - rp)); x <= static_cast<int>(c.x + rp);
                 ++x)
                if (std::hypot(x + 0.5 - c.x, y + 0.5 - c.y) <= rp) {
                    ++all;
                    ink += glyph.at(x, y);
                }
        return all > 0 ? static_cast<double>(ink) / all : 0.0;
    };
    const std::vector<double> s = arcLengths(points);
    bool toldWidth = false, toldConnector = false;
    // Runs over paper: no wider than a hairline, and only between ink of the stroke's own.
    // Runs over paper or hairlines: only between ink of the stroke's own.
    for (const bool hairlinesToo : {false, true}) {
        auto dry = [&](Point p) { return onPaper(p) || (hairlinesToo && onHairline(p)); };
        for (std::size_t i = 0; i < points.size();) {
            if (!dry(points[i])) {
                ++i;
                continue;
            }
            std::size_t j = i;
            // The widest ring of the run that paints mostly paper: a ring over a streak the dry
            // brush left inside a stroke paints mostly the ink around it, as the font shows.
            double widest = 0;
            for (; j < points.size() && dry(points[j]); ++j)
                if (radius[j] > widest && radius[j] > kHairline &&
                    inkUnder(points[j], radius[j]) < 0.5)
                    widest = radius[j];
                else if (radius[j] <= kHairline)
                    widest = std::max(widest, radius[j]);
            const double across = s[j - 1] - s[i] + kStep;
            const bool between = i > 0 && j < points.size();
            if (across >= kShortestGap && !hairlinesToo) {
                placement.widestOverPaper = std::max(placement.widestOverPaper, widest);
                if (widest > kHairline && !toldWidth) {
                    problems.push_back("stroke " + std::to_string(number + 1) + ": " +
                                       twips(widest) + " wide over paper for " + twips(across));
                    toldWidth = true;
                }
            }
            if (across < kShortestGap || toldConnector) {
                i = j;
                continue;
            }
            std::size_t owner = number;
            // Over paper between two pieces of ink: the ink on either side is the stroke's own.
            if (!hairlinesToo && between)
                for (Point landing : {points[i - 1], points[j]}) {
                    owner = otherStrokeAt(landing, drawn, number);
                    if (owner == number)
                        owner = nearestStroke(landing, expected);
                    if (owner != number)
                        break;
                }
            // At a stroke's start or end, after a part of its own: the run leads into the body of
            // another stroke, one that its own part before the run does not reach through thick
            // ink. A tip that tapers away in the air is the stroke's own ending.
            const bool nearEnd = i > 0 && s.back() - s[j - 1] < across;
            const bool nearStart = j < points.size() && s[i] < across;
            if (owner == number && (nearEnd || nearStart)) {
                const Point own = nearEnd ? points[i - 1] : points[j];
                const Point landing = nearEnd ? (j < points.size() ? points[j] : points.back())
                                              : (i > 0 ? points[i - 1] : points.front());
                const bool tip = nearEnd ? j == points.size() : i == 0;
                const int body = bodies.near(frame.toPixels(landing), tip ? 3.0 : 1.5);
                if (body >= 0 && body != bodies.near(frame.toPixels(own), 1.5))
                    owner = strokeThroughBody(body, bodies, drawn, number, frame);
                // A hairline tip at another stroke's start or end joins the two all the same.
                for (std::size_t k = 0; tip && owner == number && k < drawn.size(); ++k)
                    if (k != number && !drawn[k].centre.empty() &&
                        std::min(distance(landing, drawn[k].centre.front()),
                                 distance(landing, drawn[k].centre.back())) <= kShortestGap)
                        owner = k;
            }
            if (owner != number) {
                problems.push_back("stroke " + std::to_string(number + 1) + ": crosses " +
                                   (hairlinesToo ? "a hairline" : "paper") + " for " +
                                   twips(across) + " to the ink of stroke " +
                                   std::to_string(owner + 1));
                toldConnector = true;
            }
            i = j;
        }
    }
}

} // namespace

double PlacementCheck::worstStray() const {
    double worst = 0;
    for (const StrokePlacement &p : strokes)
        worst = std::max({worst, p.start, p.middle, p.end});
    return glyphSize > 0 ? worst / glyphSize : 0;
}

std::vector<PlacementCheck::EndOverBound> PlacementCheck::endsOverBound() const {
    std::vector<EndOverBound> over;
    if (glyphSize <= 0)
        return over;
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        const StrokePlacement &p = strokes[i];
        if (!p.sameWay)
            continue;
        for (const auto &[isStart, distance] : {std::pair{true, p.start}, std::pair{false, p.end}})
            if (distance > kMostEndStray * glyphSize)
                over.push_back({int(i) + 1, isStart, distance / glyphSize});
    }
    return over;
}

PlacementCheck checkPlacement(const std::vector<StrokeRecord> &records,
                              const std::vector<Polyline> &expected, const InkMask &glyph,
                              const AnimatorProfile &animator, const RasterFrame &frame) {
    PlacementCheck check;
    int left = glyph.width, right = -1, top = glyph.height, bottom = -1;
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            if (glyph.at(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) {
        check.problems.push_back("the glyph has no ink");
        return check;
    }
    const double sidePixels = std::max(right - left + 1, bottom - top + 1);
    check.glyphSize = sidePixels / frame.pixelsPerTwip();
    const double tolerance = kMostStray * check.glyphSize;
    const std::vector<DrawnStroke> drawn = drawnStrokes(records);
    const InkMask filledGlyph = fillDryStreaks(glyph);
    const Field inkHalfWidth = distanceToPaper(filledGlyph);
    const InkBodies bodies(inkHalfWidth, kHairlineInk * frame.pixelsPerTwip());
    if (drawn.size() != expected.size())
        check.problems.push_back(std::to_string(drawn.size()) + " strokes instead of " +
                                 std::to_string(expected.size()));
    for (std::size_t i = 0; i < std::min(drawn.size(), expected.size()); ++i) {
        const Polyline &line = drawn[i].centre;
        const Polyline &kanjiVg = expected[i];
        StrokePlacement placement;
        if (line.size() < 2 || kanjiVg.size() < 2) {
            check.problems.push_back("stroke " + std::to_string(i + 1) + ": nothing to compare");
            check.strokes.push_back(placement);
            continue;
        }
        placement.start = distanceToPolyline(kanjiVg.front(), line);
        placement.end = distanceToPolyline(kanjiVg.back(), line);
        placement.startToStart = distance(kanjiVg.front(), line.front());
        placement.endToEnd = distance(kanjiVg.back(), line.back());
        placement.sameWay =
            placement.startToStart + placement.endToEnd <=
            distance(kanjiVg.front(), line.back()) + distance(kanjiVg.back(), line.front());
        placement.middle = std::max(distanceToPolyline(middleOf(kanjiVg), line),
                                    distanceToPolyline(middleOf(line), kanjiVg));
        for (const auto &[name, value] : {std::pair{"start", placement.start},
                                          {"middle", placement.middle},
                                          {"end", placement.end}})
            if (value > tolerance) {
                check.problems.push_back("stroke " + std::to_string(i + 1) + ": KanjiVG's " + name +
                                         " lies " + twips(value) + " from it (at most " +
                                         twips(tolerance) + ")");
                break;
            }
        checkPaperRuns(drawn, i, expected, glyph, filledGlyph, inkHalfWidth, bodies, frame,
                       placement, check.problems);
        placement.onOthers = shareOnOthers(drawn, i);
        if (placement.onOthers > kMostOnOthers)
            check.problems.push_back("stroke " + std::to_string(i + 1) + ": " +
                                     std::to_string(std::lround(100 * placement.onOthers)) +
                                     " % of it lies on other strokes' ink");
        check.strokes.push_back(placement);
    }
    // Every piece of the glyph's ink larger than a speck is under the animation.
    const InkMask animation = animationInk(records, animator, frame);
    const double speck = kSpeckShare * sidePixels * sidePixels;
    for (const auto &piece : inkPieces(glyph)) {
        if (static_cast<double>(piece.size()) < speck)
            continue;
        std::size_t under = 0;
        Point centre{0, 0};
        for (const auto &[x, y] : piece) {
            under += animation.at(x, y);
            centre.x += x + 0.5, centre.y += y + 0.5;
        }
        const double share = static_cast<double>(under) / static_cast<double>(piece.size());
        check.leastPieceCovered = std::min(check.leastPieceCovered, share);
        if (share < kMinPieceCovered) {
            centre = frame.toTwips({centre.x / static_cast<double>(piece.size()),
                                    centre.y / static_cast<double>(piece.size())});
            check.problems.push_back("ink piece of " + std::to_string(piece.size()) +
                                     " pixels at (" + std::to_string(std::lround(centre.x)) + ", " +
                                     std::to_string(std::lround(centre.y)) + "), nearest stroke " +
                                     std::to_string(nearestStroke(centre, expected) + 1) + ": " +
                                     std::to_string(std::lround(100 * share)) + " % covered");
        }
    }
    return check;
}

} // namespace fudemaru::databuild
