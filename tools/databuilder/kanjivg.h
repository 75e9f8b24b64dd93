// SPDX-License-Identifier: MIT
#pragma once

#include "tools/databuilder/svg_path.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fudemaru::databuild {

// KanjiVG draws every character in a 109 × 109 frame, y downwards.
inline constexpr double kKanjiVgFrame = 109.0;

// The strokes of one KanjiVG character, in drawing order, each as its path pieces.
struct KanjiVgGlyph {
    std::vector<SubPath> strokes;
};

struct KanjiVgResult {
    bool ok = true;
    KanjiVgGlyph glyph;
    std::string error;
};

// File of a character in KanjiVG's folder of main forms: five lower-case hex digits + ".svg".
std::filesystem::path kanjiVgFile(const std::filesystem::path &mainFolder, char32_t codePoint);

// The strokes of an SVG text: every <path> element in document order is one stroke, drawn
// without lifting the brush (a path of several sub-paths is refused).
KanjiVgResult parseKanjiVg(std::string_view svgText);

// Reads and parses one KanjiVG file.
KanjiVgResult loadKanjiVg(const std::filesystem::path &file);

} // namespace fudemaru::databuild
