// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cmath>

namespace fudemaru {

// Converts a coordinate to an index inside lo..hi without overflowing on huge values.
inline int clampIndex(double value, int lo, int hi) {
    if (!(value > lo))
        return lo;
    if (!(value < hi))
        return hi;
    return static_cast<int>(value);
}

// The pixels of a circle outline one pixel wide on a width × height raster, as runs: calls
// run(row, first, last) for every run of pixels (columns first..last, inclusive) in one row.
// Centre and radius in pixels, fractions allowed. A pixel belongs to the outline when its centre
// lies within half a pixel of the circle. Radius 0 gives the one pixel under the centre, a
// negative or non-finite value gives nothing, and a circle wholly outside gives nothing at once.
template <typename Run>
void circleOutlineRuns(double cx, double cy, double r, int width, int height, Run &&run) {
    if (!std::isfinite(cx) || !std::isfinite(cy) || !(r >= 0))
        return;
    if (r == 0) {
        const int x = clampIndex(std::floor(cx), -1, width);
        const int y = clampIndex(std::floor(cy), -1, height);
        if (x >= 0 && y >= 0 && x < width && y < height)
            run(y, x, x);
        return;
    }
    const double outer = r + 0.5;
    if (cx + outer <= 0 || cy + outer <= 0 || cx - outer >= width || cy - outer >= height)
        return;
    const double inner = r - 0.5;
    const double outer2 = outer * outer;
    const double inner2 = inner > 0 ? inner * inner : 0;
    const int firstRow = clampIndex(std::floor(cy - outer), 0, height - 1);
    const int lastRow = clampIndex(std::ceil(cy + outer), 0, height - 1);
    const auto addRun = [&](int row, double from, double to) {
        const int left = clampIndex(from, 0, width);
        const int right = clampIndex(to, -1, width - 1);
        if (left <= right)
            run(row, left, right);
    };
    for (int j = firstRow; j <= lastRow; ++j) {
        const double dy = j + 0.5 - cy;
        const double dy2 = dy * dy;
        if (dy2 >= outer2)
            continue;
        const double halfOuter = std::sqrt(outer2 - dy2);
        const double left = std::floor(cx - halfOuter - 0.5) + 1;
        const double right = std::ceil(cx + halfOuter - 0.5) - 1;
        if (inner > 0 && dy2 < inner2) {
            const double halfInner = std::sqrt(inner2 - dy2);
            const double holeLeft = std::floor(cx - halfInner - 0.5) + 1;
            const double holeRight = std::ceil(cx + halfInner - 0.5) - 1;
            addRun(j, left, std::min(right, holeLeft - 1));
            addRun(j, std::max(left, holeRight + 1), right);
        } else {
            addRun(j, left, right);
        }
    }
}

} // namespace fudemaru
