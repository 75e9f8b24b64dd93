// SPDX-License-Identifier: MIT
#pragma once

#include "strokes/stroke_table.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace fudemaru {

// Outcome of reading a stroke file. On failure `message` is one short Japanese sentence for a
// parent followed by the technical detail, and the table holds an empty character.
struct StrokeLoadResult {
    bool ok = true;
    int segments = 0;
    std::string message;
};

// Reads the flat field sequence of a stroke file into `table` (entries 1..n and the end mark in
// n + 1). Nothing is written to the table unless the whole text up to the end mark is valid; on
// error only entry 1's x1 becomes the end mark. `fileLabel` names the file in messages.
StrokeLoadResult parseStrokeText(std::string_view text, StrokeTable &table,
                                 std::string_view fileLabel);

// Opens and reads `path` (UTF-8 file name) into `table`; see parseStrokeText.
StrokeLoadResult loadStrokeFile(const std::filesystem::path &path, StrokeTable &table);

} // namespace fudemaru
