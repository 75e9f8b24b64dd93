// SPDX-License-Identifier: MIT
#pragma once

#include "practice/judge.h"

#include <algorithm>
#include <array>
#include <vector>

namespace fudemaru::test {

// Strokes laid onto the box of `model`: the same centre and the same larger side, as a child
// writing another form of a character (or another character) in that square places it.
inline std::vector<PenStroke> laidOnto(const std::vector<PenStroke> &strokes,
                                       const std::vector<PenStroke> &model) {
    const auto box = [](const std::vector<PenStroke> &s) {
        double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
        for (const PenStroke &stroke : s)
            for (const PenPoint &p : stroke)
                minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x),
                maxY = std::max(maxY, p.y);
        return std::array<double, 4>{minX, minY, maxX, maxY};
    };
    const auto from = box(strokes), to = box(model);
    const double scale =
        std::max(to[2] - to[0], to[3] - to[1]) / std::max(from[2] - from[0], from[3] - from[1]);
    std::vector<PenStroke> out;
    for (const PenStroke &stroke : strokes) {
        out.emplace_back();
        for (const PenPoint &p : stroke)
            out.back().push_back({(to[0] + to[2]) / 2 + (p.x - (from[0] + from[2]) / 2) * scale,
                                  (to[1] + to[3]) / 2 + (p.y - (from[1] + from[3]) / 2) * scale});
    }
    return out;
}

} // namespace fudemaru::test
