#include "practice/practice_placement.h"

#include <algorithm>
#include <cmath>

namespace fudemaru {

int WindowBox::overlap(const WindowBox &other) const {
    const int w = std::min(right(), other.right()) - std::max(x, other.x);
    const int h = std::min(bottom(), other.bottom()) - std::max(y, other.y);
    return w > 0 && h > 0 ? w * h : 0;
}

namespace {

int clampTop(int wanted, int height, const WindowBox &room) {
    return std::max(room.y, std::min(wanted, room.bottom() - height));
}

} // namespace

PracticePlacement placePractice(const WindowBox &chart,
                                const std::function<FrameSize(double)> &frameAt,
                                const WindowBox &room, double largest, double smallest) {
    // Twentieths: fine enough that the square loses little more than it must.
    constexpr double kStep = 0.05;
    const int steps = static_cast<int>(std::floor((largest - smallest) / kStep + 1e-9));
    for (int step = 0; step <= steps; ++step) {
        const double scale = largest - step * kStep;
        const FrameSize size = frameAt(scale);
        if (size.height > room.height || chart.width + kPracticeApart + size.width > room.width)
            continue;
        PracticePlacement placed{scale, chart, {}, true};
        WindowBox &c = placed.chart;
        int x = c.right() + kPracticeApart;
        if (x + size.width > room.right()) {
            const int left = c.x - kPracticeApart - size.width;
            if (left >= room.x) {
                x = left;
            } else {
                // Neither side has room as the chart stands: it moves just far enough.
                if (c.right() + kPracticeApart + size.width > room.right())
                    c.x = room.right() - size.width - kPracticeApart - c.width;
                c.x = std::max(c.x, room.x);
                x = c.right() + kPracticeApart;
            }
        }
        placed.practice = {x, clampTop(c.y, size.height, room), size.width, size.height};
        return placed;
    }

    // The screen is too small for both: the square at the chart canvas's own size, the two
    // windows at opposite edges, the practice window on the side the chart leaves more room.
    const FrameSize size = frameAt(smallest);
    PracticePlacement placed{smallest, chart, {}, false};
    WindowBox &c = placed.chart;
    const bool practiceRight = room.right() - c.right() >= c.x - room.x;
    if (c.width <= room.width)
        c.x = practiceRight ? room.x : room.right() - c.width;
    const int x = practiceRight ? room.right() - size.width : room.x;
    placed.practice = {std::max(room.x, x), clampTop(c.y, size.height, room), size.width,
                       size.height};
    return placed;
}

} // namespace fudemaru
