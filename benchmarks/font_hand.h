// SPDX-License-Identifier: MIT
#pragma once

// A typeface as a hand: its glyphs traced into centre lines by the data builder's tracing (the
// KanjiVG strokes of each character followed along the glyph's ink), so the strokes keep the
// model's order while their form is the typeface's.
#include "practice/judge.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fudemaru::bench {

struct FontHandStrokes {
    // Per character, its strokes in writing order (canvas twips of the font's own placing);
    // characters with a stroke the tracing could not follow are left out.
    std::vector<std::pair<std::string, std::vector<PenStroke>>> characters;
    int untraced = 0;
    std::string error;
};

// Traces `characters` in `fontFile`, or reads them from `cacheFile` when an earlier run traced
// the same font (tracing every chart character takes a few minutes). Needs a QGuiApplication.
FontHandStrokes fontHandStrokes(const std::filesystem::path &fontFile,
                                const std::vector<std::string> &characters,
                                const std::filesystem::path &kanjiVgFolder,
                                const std::filesystem::path &cacheFile);

} // namespace fudemaru::bench
