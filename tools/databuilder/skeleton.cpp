#include "tools/databuilder/skeleton.h"

#include <array>
#include <vector>

namespace fudemaru::databuild {
namespace {

// Neighbours clockwise from north: P2 (N), P3 (NE), P4 (E) … P9 (NW).
constexpr std::array<int, 8> kDx{0, 1, 1, 1, 0, -1, -1, -1};
constexpr std::array<int, 8> kDy{-1, -1, 0, 1, 1, 1, 0, -1};

} // namespace

int inkNeighbours(const InkMask &mask, int x, int y) {
    int count = 0;
    for (int i = 0; i < 8; ++i)
        count += mask.at(x + kDx[i], y + kDy[i]);
    return count;
}

InkMask thinInk(const InkMask &ink) {
    InkMask mask = ink;
    std::vector<std::size_t> doomed;
    for (bool changed = true; changed;) {
        changed = false;
        for (int step = 0; step < 2; ++step) {
            doomed.clear();
            for (int y = 0; y < mask.height; ++y)
                for (int x = 0; x < mask.width; ++x) {
                    if (!mask.at(x, y))
                        continue;
                    std::array<bool, 8> p{};
                    int count = 0;
                    for (int i = 0; i < 8; ++i) {
                        p[i] = mask.at(x + kDx[i], y + kDy[i]);
                        count += p[i];
                    }
                    if (count < 2 || count > 6)
                        continue;
                    int rises = 0;
                    for (int i = 0; i < 8; ++i)
                        rises += !p[i] && p[(i + 1) % 8];
                    if (rises != 1)
                        continue;
                    // p[0] = N, p[2] = E, p[4] = S, p[6] = W.
                    const bool keep = step == 0 ? (p[0] && p[2] && p[4]) || (p[2] && p[4] && p[6])
                                                : (p[0] && p[2] && p[6]) || (p[0] && p[4] && p[6]);
                    if (!keep)
                        doomed.push_back(mask.index(x, y));
                }
            for (std::size_t i : doomed)
                mask.ink[i] = 0;
            changed = changed || !doomed.empty();
        }
    }
    return mask;
}

int inkRuns(const InkMask &mask, int x, int y) {
    int rises = 0;
    for (int i = 0; i < 8; ++i)
        rises +=
            !mask.at(x + kDx[i], y + kDy[i]) && mask.at(x + kDx[(i + 1) % 8], y + kDy[(i + 1) % 8]);
    return rises;
}

InkMask pruneSpurs(const InkMask &skeleton, double minLength) {
    InkMask mask = skeleton;
    for (int round = 0; round < 2; ++round) {
        // Forks split the lines into branches; a branch with a free end that meets a fork and is
        // short is a spur.
        std::vector<std::uint8_t> fork(mask.ink.size(), 0), seen(mask.ink.size(), 0);
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x)
                fork[mask.index(x, y)] = mask.at(x, y) && inkRuns(mask, x, y) >= 3;
        std::vector<std::pair<int, int>> stack, branch;
        for (int y0 = 0; y0 < mask.height; ++y0)
            for (int x0 = 0; x0 < mask.width; ++x0) {
                const std::size_t start = mask.index(x0, y0);
                if (!mask.ink[start] || fork[start] || seen[start])
                    continue;
                branch.clear();
                stack.assign(1, {x0, y0});
                seen[start] = 1;
                bool freeEnd = false, meetsFork = false;
                while (!stack.empty()) {
                    const auto [x, y] = stack.back();
                    stack.pop_back();
                    branch.push_back({x, y});
                    freeEnd = freeEnd || inkRuns(mask, x, y) <= 1;
                    for (int i = 0; i < 8; ++i) {
                        const int nx = x + kDx[i], ny = y + kDy[i];
                        if (!mask.at(nx, ny))
                            continue;
                        const std::size_t at = mask.index(nx, ny);
                        if (fork[at]) {
                            meetsFork = true;
                        } else if (!seen[at]) {
                            seen[at] = 1;
                            stack.push_back({nx, ny});
                        }
                    }
                }
                if (freeEnd && meetsFork && static_cast<double>(branch.size()) < minLength)
                    for (const auto &[bx, by] : branch)
                        mask.set(bx, by, false);
            }
    }
    return mask;
}

} // namespace fudemaru::databuild
