// SPDX-License-Identifier: MIT
#include "animation/drawing_list.h"

#include <algorithm>
#include <cmath>

namespace fudemaru {

void DrawingList::push(const DrawCall &call) {
    // Every call except Sound adds its repeat count to drawingCalls_.
    if (call.kind != CallKind::Sound)
        drawingCalls_ += call.repeat;
    const bool foldable = call.kind == CallKind::Circle || call.kind == CallKind::Line;
    // A circle or line that matches the last entry by sameAs only raises that entry's repeat
    // count, which keeps long runs of equal calls in one entry.
    if (foldable && !calls_.empty() && calls_.back().sameAs(call)) {
        calls_.back().repeat += call.repeat;
        return;
    }
    calls_.push_back(call);
}

void DrawingList::erase(CanvasId canvas) {
    push({CallKind::Erase, canvas, {}, 1, 0, 0, 0, 0, 0});
}

void DrawingList::circle(CanvasId canvas, float x, float y, float radius, Rgb color,
                         std::uint32_t repeat) {
    // A repeat of 0 adds nothing, so a stroke-start pause at speed 0 leaves the list unchanged.
    if (repeat == 0)
        return;
    push({CallKind::Circle, canvas, color, repeat, x, y, radius, 0, 0});
}

void DrawingList::line(CanvasId canvas, float x1, float y1, float x2, float y2, Rgb color) {
    push({CallKind::Line, canvas, color, 1, x1, y1, x2, y2, 0});
}

void DrawingList::labelHide(CanvasId canvas) {
    push({CallKind::LabelHide, canvas, {}, 1, 0, 0, 0, 0, 0});
}

void DrawingList::labelShow(CanvasId canvas) {
    push({CallKind::LabelShow, canvas, {}, 1, 0, 0, 0, 0, 0});
}

void DrawingList::labelText(CanvasId canvas, std::string text) {
    // The text is stored apart from the call, which carries only its index into texts_.
    texts_.push_back(std::move(text));
    push({CallKind::LabelText,
          canvas,
          {},
          1,
          0,
          0,
          0,
          0,
          static_cast<std::uint32_t>(texts_.size() - 1)});
}

void DrawingList::sound(std::string path) {
    // The path is stored like label text. Sound calls never count as drawing calls.
    texts_.push_back(std::move(path));
    push({CallKind::Sound,
          CanvasId::Picture1,
          {},
          1,
          0,
          0,
          0,
          0,
          static_cast<std::uint32_t>(texts_.size() - 1)});
}

void DrawingList::append(const DrawingList &other) {
    for (DrawCall call : other.calls_) {
        if (call.kind == CallKind::LabelText || call.kind == CallKind::Sound) {
            // Texts are copied into this list and their indices renumbered. Going through push
            // lets a call fold into the last entry already here.
            texts_.push_back(other.text(call));
            call.textIndex = static_cast<std::uint32_t>(texts_.size() - 1);
        }
        push(call);
    }
}

double modelDurationSeconds(const DrawingList &list) {
    // The model time is the drawing-call count, repeats included, times kSecondsPerDrawingCall.
    return static_cast<double>(list.drawingCallCount()) * kSecondsPerDrawingCall;
}

std::uint8_t colourComponent(double value) {
    // Rounds to the nearest integer, then clamps: 127.5 gives 128, -3 gives 0 and 300 gives 255.
    return static_cast<std::uint8_t>(std::clamp(std::nearbyint(value), 0.0, 255.0));
}

} // namespace fudemaru
