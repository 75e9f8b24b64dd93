// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace fudemaru {

// The reason for a failed file operation with errno `error`: the common ones in the user's
// words, the system's own text for the rest.
std::string systemReason(int error);

// Writes `bytes` to a temporary file beside `path`, flushes it to disk and renames it over
// `path`, so readers see either the old file whole or the new one whole. On failure returns the
// system's reason (empty on success) and removes the temporary file.
std::string replaceFileAtomically(const std::filesystem::path &path, std::string_view bytes);

// Reads a file, at most `maxBytes` of it (our files are small; a huge one is cut, not loaded
// whole). False when it cannot be opened or read, or is a folder.
bool readWholeFile(const std::filesystem::path &path, std::string &bytes,
                   std::size_t maxBytes = 16u << 20);

} // namespace fudemaru
