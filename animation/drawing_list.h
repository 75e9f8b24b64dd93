// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fudemaru {

enum class CanvasId : std::uint8_t { Picture1, Picture2 };

enum class CallKind : std::uint8_t {
    Erase,     // clear the canvas back to its background
    Circle,    // outline: a = x, b = y, c = radius
    Line,      // a, b to c, d
    LabelHide, // the stroke label inside the canvas
    LabelShow,
    LabelText, // text = texts[textIndex]
    Sound,     // play texts[textIndex] (a path) and wait for it; costs no drawing time
};

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

// One drawing call, repeated `repeat` times in a row. Coordinates are canvas units (twips), handed
// to the canvas as single-precision values without rounding.
struct DrawCall {
    CallKind kind = CallKind::Circle;
    CanvasId canvas = CanvasId::Picture1;
    Rgb color;
    std::uint32_t repeat = 1;
    float a = 0, b = 0, c = 0, d = 0;
    std::uint32_t textIndex = 0;

    bool sameAs(const DrawCall &other) const {
        return kind == other.kind && canvas == other.canvas && color == other.color &&
               a == other.a && b == other.b && c == other.c && d == other.d &&
               textIndex == other.textIndex;
    }
};

// The ordered calls of a pipeline, identical neighbours folded into one entry with a count.
class DrawingList {
public:
    void erase(CanvasId canvas);
    void circle(CanvasId canvas, float x, float y, float radius, Rgb color,
                std::uint32_t repeat = 1);
    void line(CanvasId canvas, float x1, float y1, float x2, float y2, Rgb color);
    void labelHide(CanvasId canvas);
    void labelShow(CanvasId canvas);
    void labelText(CanvasId canvas, std::string text);
    void sound(std::string path);
    void append(const DrawingList &other);

    const std::vector<DrawCall> &calls() const { return calls_; }
    const std::string &text(const DrawCall &call) const { return texts_.at(call.textIndex); }
    // Calls with repeats counted, Sound excluded.
    std::uint64_t drawingCallCount() const { return drawingCalls_; }
    bool empty() const { return calls_.empty(); }

private:
    void push(const DrawCall &call);

    std::vector<DrawCall> calls_;
    std::vector<std::string> texts_;
    std::uint64_t drawingCalls_ = 0;
};

// The model cost of one drawing call. Pauses in the program are counts of drawing calls, so this
// one number sets the tempo: a grade-1 kanji takes about 2 s at speed 0 and 13 s at speed 10.
inline constexpr double kSecondsPerDrawingCall = 20e-6;

// Model duration of the list in seconds (sound playback not included).
double modelDurationSeconds(const DrawingList &list);

// Pen colour component from a settings value: rounded half to even, above 255 taken as 255,
// below 0 taken as 0.
std::uint8_t colourComponent(double value);

} // namespace fudemaru
