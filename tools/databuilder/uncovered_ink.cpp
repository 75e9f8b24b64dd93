// SPDX-License-Identifier: MIT
#include "tools/databuilder/uncovered_ink.h"

#include "tools/databuilder/centre_line.h"
#include "tools/databuilder/run_ons.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace fudemaru::databuild {
namespace {

// A piece of ink smaller than this share of the glyph's size squared is a speck, not a dot.
constexpr double kBarePieceShare = 0.0016;

// The longer side of the box of the ink (where the distance to paper is above 0), pixels.
double inkSide(const Field &toPaper) {
    // Starts with an empty box, left past the right edge and right at -1, so the first inked pixel
    // sets every side; right stays -1 only when no pixel has ink.
    int left = toPaper.width, right = -1, top = toPaper.height, bottom = -1;
    for (int y = 0; y < toPaper.height; ++y)
        for (int x = 0; x < toPaper.width; ++x)
            if (toPaper.at(x, y) > 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    // Counts pixels inclusively: ink spanning columns 10 to 59 and rows 20 to 49 gives max(50, 30)
    // = 50. A field with no ink gives 0, which makes takeBarePieces' speck threshold 0.
    return right < 0 ? 0 : std::max(right - left + 1, bottom - top + 1);
}

} // namespace

// At most two rounds. A branch taken in the first round widens its stroke's discs, so the second
// round works out afresh which skeleton pixels are still unreached, including branches off the
// branch just added. A round that takes in nothing ends the loop early. lines and radii are
// indexed alike, one radius per point.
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
                // Scans the disc's bounding box with a one-pixel margin and marks a pixel when its
                // centre lies within r of the stroke point.
                for (int y = static_cast<int>(c.y - r); y <= static_cast<int>(c.y + r) + 1; ++y)
                    for (int x = static_cast<int>(c.x - r); x <= static_cast<int>(c.x + r) + 1; ++x)
                        if (reached.inside(x, y) && length(Point{x + 0.5, y + 0.5} - c) <= r)
                            reached.set(x, y, true);
            }
        // Marks skeleton pixels already gathered into some branch, so in each round every
        // unreached pixel is seeded or walked only once.
        std::vector<std::uint8_t> done(skeleton.ink.size(), 0);
        bool changed = false;
        for (int y0 = 0; y0 < height; ++y0)
            for (int x0 = 0; x0 < width; ++x0) {
                // A branch is seeded only at a skeleton pixel that no disc reaches and that no
                // earlier branch has gathered.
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
                    // Grows over 8-connected neighbours. Reached neighbours are not gathered, but
                    // the first branch pixel found beside one becomes the touching point (ax, ay).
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
                // A branch that touches no stroke stays as it is, and one of under four pixels is
                // too short to draw.
                if (ax < 0 || branch.size() < 4)
                    continue;
                // The branch in order from where it touches to its far end (breadth first).
                std::map<std::pair<int, int>, std::pair<int, int>> from;
                // Breadth-first search from the touching point over branch pixels only. The last
                // pixel queued is one farthest in steps, and from records each pixel's predecessor
                // so the path back can be read.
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
                // Walks predecessors from that far pixel to the touching point, using pixel
                // centres at +0.5; the reverse then makes out run from the touching point outward.
                for (std::pair<int, int> at = queue.back();; at = from[at]) {
                    out.push_back({at.first + 0.5, at.second + 0.5});
                    if (at == std::pair{ax, ay})
                        break;
                }
                std::reverse(out.begin(), out.end());
                // The stroke point nearest to where it touches.
                std::size_t stroke = 0, at = 0;
                // Finds the stroke point nearest the touching point across all strokes. That
                // stroke draws the branch, and `at` is the point's index.
                double nearest = 1e300;
                for (std::size_t s = 0; s < lines.size(); ++s)
                    for (std::size_t i = 0; i < lines[s].size(); ++i)
                        if (const double d = length(lines[s][i] - out.front()); d < nearest)
                            nearest = d, stroke = s, at = i;
                // A branch whose touching point lies more than twice shortBranch from every stroke
                // point is left alone.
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
                // Within max(3, the local radius) of an end, the branch counts as leaving right at
                // the end. Example: radius 2, shortBranch 8, toTail 5 gives reach 3 and endReach
                // 8, so the tail case applies with a walk back over the last 5 pixels.
                const double reach = std::max(3.0, radii[stroke][at]);
                // A branch a little way in from an end is still drawn on from that end: the brush
                // goes back over the last part of the stroke to where the branch leaves it.
                const double endReach = std::max(reach, shortBranch);
                const double toTail = s.back() - s[at], toHead = s[at];
                // Tail case. It wins when the branch is at least as near the tail as the head.
                if (toTail <= endReach && toTail <= toHead) {
                    Polyline back;
                    // back runs from the second-to-last point down to index at; the last point is
                    // skipped because the line already ends there. Radii for those points are
                    // copied from the stroke rather than measured again.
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
                    // back holds points 1 to at (point 0 stays first in the old part). Reversed,
                    // they lead from at back down to point 1.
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
                    // rbegin() + 1 skips the far end so that point is not doubled at the turn.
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
                // Set only when a branch was drawn; skipped branches do not cause a second round.
                changed = true;
            }
        if (!changed)
            break;
    }
}

void takeBarePieces(std::vector<Polyline> &lines, std::vector<std::vector<double>> &radii,
                    std::vector<BrushStroke> &strokes, const std::vector<Polyline> &registered,
                    const Field &toPaper) {
    // Speck threshold example: a side of 200 pixels gives 0.0016 × 40000 = 64 pixels.
    const double side = inkSide(toPaper);
    const double smallest = kBarePieceShare * side * side;
    InkMask ink(toPaper.width, toPaper.height);
    // Ink is where the distance to paper is above 0, as in inkSide.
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
            // Each pixel is counted once, on the first stroke whose discs hold it.
            for (std::size_t j = 0; j < lines.size(); ++j)
                if (insideDiscs(c, lines[j], radii[j])) {
                    ++covered;
                    break;
                }
        }
        const double count = static_cast<double>(piece.size());
        // A piece at least half covered by the strokes' discs is left as it is.
        if (static_cast<double>(covered) >= 0.5 * count)
            continue;
        centre = centre * (1 / count);
        // registered.size() means no stroke was found; strokes with under two registered points
        // are never chosen, and if none qualify the piece stays bare.
        std::size_t stroke = registered.size();
        double nearest = std::numeric_limits<double>::max();
        for (std::size_t j = 0; j < registered.size(); ++j)
            if (registered[j].size() >= 2)
                if (const double d = distanceToPolyline(centre, registered[j]); d < nearest)
                    nearest = d, stroke = j;
        if (stroke == registered.size())
            continue;
        // A stroke with its own line keeps it unless shareOnOthers gives at least 0.4; a stroke
        // with an empty line always takes the piece.
        if (!lines[stroke].empty() && shareOnOthers(lines, radii, stroke) < 0.4)
            continue;
        // The long axis of the piece, oriented as KanjiVG's stroke runs.
        double sxx = 0, sxy = 0, syy = 0;
        for (const auto &[x, y] : piece) {
            const Point d = Point{x + 0.5, y + 0.5} - centre;
            sxx += d.x * d.x, sxy += d.x * d.y, syy += d.y * d.y;
        }
        // Angle of the principal axis of the pixels' spread: for a piece spread along x only, sxy
        // = 0 and sxx > syy, giving 0.
        const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
        Point axis{std::cos(angle), std::sin(angle)};
        const Point way = registered[stroke].back() - registered[stroke].front();
        // Flips the axis when it points against KanjiVG's stroke, measured from its first point to
        // its last, so the new line runs the stroke's way.
        if (axis.x * way.x + axis.y * way.y < 0)
            axis = axis * -1.0;
        // Both ends start at 0, so the span always contains the centre.
        double from = 0, to = 0;
        for (const auto &[x, y] : piece) {
            const Point d = Point{x + 0.5, y + 0.5} - centre;
            const double t = d.x * axis.x + d.y * axis.y;
            from = std::min(from, t), to = std::max(to, t);
        }
        // The piece's extent along the axis, resampled and moved onto the ridge of the distance
        // field.
        Polyline line{centre + axis * from, centre + axis * to};
        line = centreOnRidge(toPaper, resample(line, kSampleSpacing), 4.0);
        std::vector<double> distance;
        for (Point p : line)
            distance.push_back(std::max(0.0, toPaper.sample(p.x, p.y)));
        // Replaces the stroke's line and radii outright. The radii come from the distance to paper
        // at each point, as in takeInBranches.
        lines[stroke] = line;
        radii[stroke] = brushRadii(line, distance);
        // Marks the stroke traced and clears its note.
        strokes[stroke].traced = true;
        strokes[stroke].note.clear();
    }
}

} // namespace fudemaru::databuild
