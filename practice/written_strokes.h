// SPDX-License-Identifier: MIT
#pragma once

#include "practice/judge.h"

#include <string>
#include <string_view>
#include <vector>

namespace fudemaru {

// Most points one written stroke may have, and most bytes of one line of them.
inline constexpr std::size_t kMaxWrittenPoints = 20000;
inline constexpr std::size_t kMaxWrittenLineBytes = 1 << 20;
// Largest coordinate magnitude accepted, in twips (far outside any canvas).
inline constexpr double kMaxWrittenCoordinate = 1e7;

struct WrittenLineResult {
    bool ok = true;
    bool blank = false; // nothing but blanks: no stroke
    PenStroke stroke;
    std::string error; // when not ok: what is wrong, in English for the tool's user
};

// One stroke from one line "x y x y ...": at least two points of finite decimal numbers.
WrittenLineResult parseWrittenLine(std::string_view line);

struct WrittenReadResult {
    bool ok = true;
    std::vector<PenStroke> strokes;
    int errorLine = 0; // 1-based line of the first fault
    std::string error;
};

// Every stroke of a text, one a line; blank lines are skipped. Stops at the first bad line.
WrittenReadResult readWrittenStrokes(std::string_view text);

} // namespace fudemaru
