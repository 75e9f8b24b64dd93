// SPDX-License-Identifier: MIT
#include "tools/databuilder/ink_map.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fudemaru::databuild {
namespace {

// Squared distance standing for "no feature in reach"; big enough for any raster, small enough
// to keep the parabola arithmetic finite.
constexpr double kFar = 1e20;
// Stands for unbounded breakpoints of the envelope: the first parabola reaches left without end
// and the last reaches right.
constexpr double kEndless = std::numeric_limits<double>::infinity();

// One-dimensional squared distance transform of f (lower envelope of parabolas): d[q] =
// min over p of (q - p)² + f[p]. v, z are work arrays of n and n + 1 entries.
void transform1d(const double *f, double *d, int n, int *v, double *z) {
    // v lists the parabolas' vertices kept in the envelope and z their breakpoints; cut(q, p) is
    // where the parabolas from q and p cross. Trace f = [0, kFar, 0]: q = 2 cuts below the
    // breakpoint of vertex 1, so vertex 1 is popped. Vertex 2 then cuts vertex 0 at 1, which gives
    // d = [0, 1, 0].
    int k = 0;
    v[0] = 0;
    z[0] = -kEndless;
    z[1] = kEndless;
    auto cut = [&](int q, int p) {
        return ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * (q - p));
    };
    // A parabola whose cut with the newest lies at or left of its own breakpoint is hidden
    // everywhere and is popped. kFar being finite keeps cut from computing infinity minus infinity
    // when a whole column is featureless.
    for (int q = 1; q < n; ++q) {
        double s = cut(q, v[k]);
        while (s <= z[k]) {
            --k;
            s = cut(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = kEndless;
    }
    // k only moves right as q grows; z[k + 1] = infinity stops it at the last parabola.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q)
            ++k;
        const double dq = q - v[k];
        d[q] = dq * dq + f[v[k]];
    }
}

// Euclidean distance from every pixel centre to the nearest feature pixel centre; `feature`
// says which pixels are features, `borderIsFeature` whether the ring of pixels just outside
// the raster is.
Field distanceToFeatures(const InkMask &mask, bool featureValue, bool borderIsFeature) {
    // With the border as a feature, a ring of padding pixels makes the raster's edge count as
    // feature, so ink touching the edge gets distance 1 there.
    const int pad = borderIsFeature ? 1 : 0;
    const int w = mask.width + 2 * pad, h = mask.height + 2 * pad;
    std::vector<double> grid(static_cast<std::size_t>(w) * h, kFar);
    bool any = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int mx = x - pad, my = y - pad;
            const bool feature =
                mask.inside(mx, my) ? (mask.at(mx, my) == featureValue) : borderIsFeature;
            if (feature) {
                grid[static_cast<std::size_t>(y) * w + x] = 0;
                any = true;
            }
        }
    // With no feature anywhere, every pixel gets width + height, more than any distance within the
    // raster.
    Field out{mask.width, mask.height, std::vector<float>(mask.ink.size(), 0.0f)};
    if (!any) {
        std::fill(out.values.begin(), out.values.end(), float(mask.width + mask.height));
        return out;
    }
    const int longest = std::max(w, h);
    // Work buffers sized for the longer side serve both the column and the row passes.
    std::vector<double> f(longest), d(longest), z(longest + 1);
    std::vector<int> v(longest);
    // Squared distance separates: one transform down each column, then one along each row of those
    // results.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y)
            f[y] = grid[static_cast<std::size_t>(y) * w + x];
        transform1d(f.data(), d.data(), h, v.data(), z.data());
        for (int y = 0; y < h; ++y)
            grid[static_cast<std::size_t>(y) * w + x] = d[y];
    }
    for (int y = 0; y < h; ++y) {
        double *row = grid.data() + static_cast<std::size_t>(y) * w;
        std::copy(row, row + w, f.begin());
        // Writing into the row is allowed because transform1d reads only f, which holds a copy of
        // the row.
        transform1d(f.data(), row, w, v.data(), z.data());
    }
    // Drops the padding ring and turns squared distances into distances between pixel centres.
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            out.values[mask.index(x, y)] = static_cast<float>(
                std::sqrt(grid[static_cast<std::size_t>(y + pad) * w + x + pad]));
    return out;
}

// Labels 4- or 8-connected regions of pixels equal to `value`; calls visit(pixels) per region.
template <typename Visit>
void forEachRegion(const InkMask &mask, bool value, bool corners, Visit visit) {
    // A pixel is marked seen when pushed, so each pixel enters one region exactly once; with
    // corners false only the four edge neighbours join.
    std::vector<std::uint8_t> seen(mask.ink.size(), 0);
    std::vector<std::pair<int, int>> stack, region;
    for (int y0 = 0; y0 < mask.height; ++y0)
        for (int x0 = 0; x0 < mask.width; ++x0) {
            if (seen[mask.index(x0, y0)] || mask.at(x0, y0) != value)
                continue;
            region.clear();
            stack.assign(1, {x0, y0});
            seen[mask.index(x0, y0)] = 1;
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                region.push_back({x, y});
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        if ((dx == 0 && dy == 0) || (!corners && dx != 0 && dy != 0))
                            continue;
                        const int nx = x + dx, ny = y + dy;
                        if (!mask.inside(nx, ny) || seen[mask.index(nx, ny)] ||
                            mask.at(nx, ny) != value)
                            continue;
                        seen[mask.index(nx, ny)] = 1;
                        stack.push_back({nx, ny});
                    }
            }
            visit(region);
        }
}

} // namespace

// The largest centred square: 800 × 600 gives offsets 100 and 0 and a side of 600.
RasterFrame centredSquare(int width, int height, int size) {
    const double side = std::min(width, height);
    return {(width - side) / 2, (height - side) / 2, side, size};
}

std::size_t InkMask::count() const {
    return static_cast<std::size_t>(std::count(ink.begin(), ink.end(), std::uint8_t{1}));
}

// Bilinear between pixel centres at half-pixel positions; positions are clamped, so points off the
// raster read the edge values. x0 is capped at width − 2 so that x1 stays inside: sample(width −
// 0.5, y) takes tx = 1 from the last column. With a width of 1, x0 and x1 both fall to 0.
double Field::sample(double x, double y) const {
    const double fx = std::clamp(x - 0.5, 0.0, width - 1.0);
    const double fy = std::clamp(y - 0.5, 0.0, height - 1.0);
    const int x0 = std::min(static_cast<int>(fx), width - 2 < 0 ? 0 : width - 2);
    const int y0 = std::min(static_cast<int>(fy), height - 2 < 0 ? 0 : height - 2);
    const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
    const double tx = fx - x0, ty = fy - y0;
    const double top = at(x0, y0) * (1 - tx) + at(x1, y0) * tx;
    const double bottom = at(x0, y1) * (1 - tx) + at(x1, y1) * tx;
    return top * (1 - ty) + bottom * ty;
}

// Paper is the feature and the border counts as paper, so an ink pixel next to paper or the edge
// reads 1.
Field distanceToPaper(const InkMask &mask) {
    Field out = distanceToFeatures(mask, false, true);
    for (std::size_t i = 0; i < mask.ink.size(); ++i)
        if (!mask.ink[i])
            out.values[i] = 0;
    return out;
}

// The border is not ink; ink pixels read 0 and paper reads the distance to the nearest ink centre.
Field distanceToInk(const InkMask &mask) {
    return distanceToFeatures(mask, true, false);
}

// Each field is 0 where the other is positive, so depth is at least 1 on ink and at most −1 on
// paper.
Field signedDepth(const InkMask &mask) {
    Field depth = distanceToPaper(mask);
    const Field outside = distanceToInk(mask);
    for (std::size_t i = 0; i < depth.values.size(); ++i)
        depth.values[i] -= outside.values[i];
    return depth;
}

InkMask closeGaps(const InkMask &mask, double radius) {
    // Dilate: every pixel within the radius of ink; erode that: every pixel farther than the
    // radius from the dilation's paper.
    const Field toInk = distanceToInk(mask);
    InkMask grown(mask.width, mask.height);
    for (std::size_t i = 0; i < mask.ink.size(); ++i)
        grown.ink[i] = toInk.values[i] <= radius ? 1 : 0;
    // Erosion does not take the border as paper, so ink reaching the raster's edge is not eaten
    // away.
    const Field toPaper = distanceToFeatures(grown, false, false);
    InkMask closed(mask.width, mask.height);
    for (std::size_t i = 0; i < mask.ink.size(); ++i)
        closed.ink[i] = (grown.ink[i] && toPaper.values[i] > radius) || mask.ink[i] ? 1 : 0;
    return closed;
}

// Paper regions are 4-connected, which fits ink being 8-connected. A region is filled only if it
// has at most maxArea pixels and no pixel on the raster's edge.
InkMask fillSmallHoles(const InkMask &mask, int maxArea) {
    InkMask out = mask;
    forEachRegion(mask, false, false, [&](const std::vector<std::pair<int, int>> &region) {
        if (static_cast<int>(region.size()) > maxArea)
            return;
        for (const auto &[x, y] : region)
            if (x == 0 || y == 0 || x == mask.width - 1 || y == mask.height - 1)
                return;
        for (const auto &[x, y] : region)
            out.set(x, y, true);
    });
    return out;
}

// On a 512-pixel raster, 0.001 of the area allows holes of up to 262 pixels.
InkMask fillDryStreaks(const InkMask &raw) {
    const double area = double(raw.width) * raw.height;
    return fillSmallHoles(closeGaps(raw, 1.5), static_cast<int>(0.001 * area));
}

// Pieces are 8-connected and come out in scan order of their first pixel.
std::vector<std::vector<std::pair<int, int>>> inkPieces(const InkMask &mask) {
    std::vector<std::vector<std::pair<int, int>>> pieces;
    forEachRegion(mask, true, true, [&](const std::vector<std::pair<int, int>> &region) {
        pieces.push_back(region);
    });
    return pieces;
}

// Only pixels whose field value exceeds hairline join a body; each 8-connected piece gets the next
// label, and the rest keep −1.
InkBodies::InkBodies(const Field &halfWidth, double hairline)
    : width_(halfWidth.width), height_(halfWidth.height),
      label_(static_cast<std::size_t>(width_) * height_, -1) {
    InkMask thick(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            thick.set(x, y, halfWidth.at(x, y) > hairline);
    int label = 0;
    for (const auto &piece : inkPieces(thick)) {
        for (const auto &[x, y] : piece)
            label_[static_cast<std::size_t>(y) * width_ + x] = label;
        ++label;
    }
}

// Scans the square around p for labelled pixel centres within reach, inclusive; on equal distance
// the later pixel in the scan wins. Returns −1 when none lies in reach.
int InkBodies::near(Point p, double reach) const {
    int best = -1;
    double nearest = reach;
    for (int y = static_cast<int>(std::floor(p.y - reach)); y <= static_cast<int>(p.y + reach); ++y)
        for (int x = static_cast<int>(std::floor(p.x - reach)); x <= static_cast<int>(p.x + reach);
             ++x)
            if (x >= 0 && y >= 0 && x < width_ && y < height_)
                if (const int l = label_[static_cast<std::size_t>(y) * width_ + x]; l >= 0)
                    if (const double d = std::hypot(x + 0.5 - p.x, y + 0.5 - p.y); d <= nearest)
                        nearest = d, best = l;
    return best;
}

// Removes 8-connected pieces with fewer than minArea pixels; a minArea of 0 or less removes
// nothing.
InkMask dropSpecks(const InkMask &mask, int minArea) {
    InkMask out = mask;
    forEachRegion(mask, true, true, [&](const std::vector<std::pair<int, int>> &region) {
        if (static_cast<int>(region.size()) < minArea)
            for (const auto &[x, y] : region)
                out.set(x, y, false);
    });
    return out;
}

// Marks each pixel a line passes through, sampling every pixel and ignoring points off the raster.
// With no lines, every pixel reads width + height.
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

} // namespace fudemaru::databuild
