#pragma once

#include <filesystem>
#include <string>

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

} // namespace fudemaru
