// SPDX-License-Identifier: MIT
#pragma once

#include "sheets/sheet_layout.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fudemaru {

// What stands in the way of writing a sheet's PDF at `path`, in the user's words (empty when
// nothing is seen before trying): a folder given where a file name belongs ("out/", an existing
// folder), a name longer than the file system takes, a folder on the way that is missing or is
// a file.
std::string sheetOutputProblem(const std::filesystem::path &path);

// A reason from the atomic writer as the user reads it: the system's own (English) words go in
// parentheses after the program's own.
std::string sheetWriteReason(const std::string &reason);

// The one-line message for a PDF that could not be written at `path` for `reason` (the user's
// words, as from sheetOutputProblem or sheetWriteReason).
std::string sheetWriteFailure(const std::filesystem::path &path, const std::string &reason);

// What makes the PDF of sheets, the part of printing that takes Qt (ui::sheetPdfMaker()), handed
// to the Qt-free code that decides what is printed and where.
struct SheetPdfMaker {
    // Gives the characters what only the Qt side reads (the model face's glyphs, from DATA/ in
    // `dataDir`); returns what to tell the user once, or an empty string. May be left empty.
    std::function<std::string(std::vector<SheetCharacter> &characters,
                              const std::filesystem::path &dataDir)>
        prepare;
    // The PDF of `pages` as bytes; empty when it could not be made.
    std::function<std::string(const std::vector<SheetPage> &pages)> bytes;
    // The PDF of `pages` written atomically to `path`: empty when written, otherwise the reason
    // in the user's words.
    std::function<std::string(const std::filesystem::path &path,
                              const std::vector<SheetPage> &pages)>
        write;
};

} // namespace fudemaru
