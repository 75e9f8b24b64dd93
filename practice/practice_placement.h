#pragma once

#include <functional>

namespace fudemaru {

// A window's frame on the screen, in logical pixels.
struct WindowBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; } // one past the last column
    int bottom() const { return y + height; }
    bool contains(const WindowBox &other) const {
        return other.x >= x && other.y >= y && other.right() <= right() &&
               other.bottom() <= bottom();
    }
    int overlap(const WindowBox &other) const; // area in common
    friend bool operator==(const WindowBox &, const WindowBox &) = default;
};

struct FrameSize {
    int width = 0;
    int height = 0;
};

struct PracticePlacement {
    double scale = 1.5;     // the writing area's enlargement of the chart canvas
    WindowBox chart;        // the chart's frame, moved only to make room
    WindowBox practice;     // the practice window's frame
    bool sideBySide = true; // false: the practice window covers part of the chart
};

// Pixels between the chart and its practice window.
inline constexpr int kPracticeApart = 8;

// Where the practice window and its chart go on a screen whose free area is `room`. `frameAt`
// gives the practice window's frame for a writing area `scale` times the chart canvas. The largest
// scale from `largest` down to `smallest` that fits the screen's height and lets both windows
// stand side by side wins: the practice window right of the chart, else left of it, else the
// chart moves over until both fit. When no scale lets them, the smallest is taken and the two go
// to opposite edges of the screen, covering as little of the chart as can be. The practice window
// stays inside `room` unless even the smallest scale is taller than it.
PracticePlacement placePractice(const WindowBox &chart,
                                const std::function<FrameSize(double)> &frameAt,
                                const WindowBox &room, double largest = 1.5, double smallest = 1.0);

} // namespace fudemaru
