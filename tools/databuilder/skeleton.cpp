// SPDX-License-Identifier: MIT
#include "tools/databuilder/skeleton.h"

#include <algorithm>
#include <array>
#include <vector>

namespace fudemaru::databuild {
namespace {

// Neighbours clockwise from north: P2 (N), P3 (NE), P4 (E) … P9 (NW).
constexpr std::array<int, 8> kDx{0, 1, 1, 1, 0, -1, -1, -1};
// y grows downward, so north is dy -1. Index (i + 1) % 8 is the next neighbour clockwise, which
// the rise counts rely on.
constexpr std::array<int, 8> kDy{-1, -1, 0, 1, 1, 1, 0, -1};

} // namespace

// Counts the set neighbours, from 0 to 8.
int inkNeighbours(const InkMask &mask, int x, int y) {
    int count = 0;
    for (int i = 0; i < 8; ++i)
        count += mask.at(x + kDx[i], y + kDy[i]);
    return count;
}

InkMask thinInk(const InkMask &ink) {
    InkMask mask = ink;
    // Only ink pixels can go; the list shrinks as they do.
    std::vector<std::pair<int, int>> alive;
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            if (mask.at(x, y))
                alive.push_back({x, y});
    std::vector<std::size_t> doomed;
    // Zhang–Suen thinning: its two sub-steps repeat until a full pass removes nothing.
    for (bool changed = true; changed;) {
        changed = false;
        for (int step = 0; step < 2; ++step) {
            // Removals are gathered and applied after the scan, so every test in a sub-step sees
            // the mask as it stood at its start.
            doomed.clear();
            for (const auto &[x, y] : alive) {
                std::array<bool, 8> p{};
                int count = 0;
                for (int i = 0; i < 8; ++i) {
                    p[i] = mask.at(x + kDx[i], y + kDy[i]);
                    count += p[i];
                }
                // Under two neighbours keeps line ends and lone pixels. Over six keeps pixels with
                // nearly every neighbour set.
                if (count < 2 || count > 6)
                    continue;
                int rises = 0;
                for (int i = 0; i < 8; ++i)
                    rises += !p[i] && p[(i + 1) % 8];
                // Exactly one paper-to-ink rise around the ring is required. Example: the middle
                // of a one-pixel horizontal line has ink east and west, two rises, so it stays and
                // the line is not broken.
                if (rises != 1)
                    continue;
                // p[0] = N, p[2] = E, p[4] = S, p[6] = W.
                const bool keep = step == 0 ? (p[0] && p[2] && p[4]) || (p[2] && p[4] && p[6])
                                            : (p[0] && p[2] && p[6]) || (p[0] && p[4] && p[6]);
                // Step 0 removes only when neither N, E, S nor E, S, W is all ink. Step 1 is the
                // mirror, so ink thins evenly from both sides.
                if (!keep)
                    doomed.push_back(mask.index(x, y));
            }
            for (std::size_t i : doomed)
                mask.ink[i] = 0;
            changed = changed || !doomed.empty();
            // Removed pixels leave the list, so later passes test only surviving ink.
            std::erase_if(alive, [&](const auto &xy) { return !mask.at(xy.first, xy.second); });
        }
    }
    return mask;
}

// Counts separate ink runs around a pixel: 1 at a line's end, 2 along it, 3 or more at a fork, 0
// with no neighbours or all eight.
int inkRuns(const InkMask &mask, int x, int y) {
    int rises = 0;
    for (int i = 0; i < 8; ++i)
        rises +=
            !mask.at(x + kDx[i], y + kDy[i]) && mask.at(x + kDx[(i + 1) % 8], y + kDy[(i + 1) % 8]);
    return rises;
}

InkMask pruneSpurs(const InkMask &skeleton, double minLength) {
    InkMask mask = skeleton;
    std::vector<std::pair<int, int>> branch;
    // The second pass over the raster looks again at ends left or made by the first pass's
    // removals.
    for (int round = 0; round < 2; ++round)
        for (int y0 = 0; y0 < mask.height; ++y0)
            for (int x0 = 0; x0 < mask.width; ++x0) {
                if (!mask.at(x0, y0) || inkRuns(mask, x0, y0) != 1)
                    continue;
                // Walk from the free end until the next pixel would be a fork.
                branch.assign(1, {x0, y0});
                auto onBranch = [&](int x, int y) {
                    return std::find(branch.begin(), branch.end(), std::pair{x, y}) != branch.end();
                };
                bool fork = false;
                double walked = 0;
                while (walked < minLength) {
                    const auto [x, y] = branch.back();
                    int nx = -1, ny = -1;
                    // A side neighbour replaces a diagonal choice but not an earlier side one, so
                    // the walk turns corners without skipping a pixel.
                    for (int i = 0; i < 8; ++i) {
                        const int qx = x + kDx[i], qy = y + kDy[i];
                        if (!mask.at(qx, qy) || onBranch(qx, qy))
                            continue;
                        // A fork beside the branch ends the walk before stepping onto it, so the
                        // fork pixel itself stays.
                        if (inkRuns(mask, qx, qy) >= 3)
                            fork = true;
                        // Side neighbours first: a diagonal one beside them is a corner.
                        if (nx < 0 || (kDx[i] == 0 || kDy[i] == 0))
                            if (nx < 0 || (nx != x && ny != y))
                                nx = qx, ny = qy;
                    }
                    if (fork || nx < 0)
                        break; // at a fork, or the other end of a line without one
                    // Side steps add 1, diagonal steps √2.
                    walked += (nx != x && ny != y) ? 1.41421356 : 1.0;
                    branch.push_back({nx, ny});
                }
                // Only branches reaching a fork within minLength go; a short line with no fork
                // stays whole. Example: with minLength 5, a fork after 3 side steps removes 4
                // pixels.
                if (fork && walked < minLength)
                    for (const auto &[bx, by] : branch)
                        mask.set(bx, by, false);
            }
    return mask;
}

} // namespace fudemaru::databuild
