// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace fudemaru {

// The reason for a failed file operation with errno `error`, in Japanese words; for the rare
// errors without words of their own, the system's English text follows in parentheses.
std::string systemReason(int error);

// Writes `bytes` to a temporary file beside `path`, flushes it to disk and renames it over
// `path`, so readers see either the old file whole or the new one whole. On failure returns the
// reason in Japanese (empty on success) and removes the temporary file. A symbolic link is
// followed: its target is replaced and the link stays. Something at `path` that is not a
// regular file (a folder, a device, a FIFO) is refused and left alone; an existing file keeps
// its permissions, and one the user may not write is refused as the system would refuse it.
// Temporary files of this writer (".NAME.tmpPID") left beside `path` by a process that no
// longer runs are removed first.
std::string replaceFileAtomically(const std::filesystem::path &path, std::string_view bytes);

// Reads a file, at most `maxBytes` of it (our files are small; a huge one is cut, not loaded
// whole). False when it cannot be opened or read, or is a folder.
bool readWholeFile(const std::filesystem::path &path, std::string &bytes,
                   std::size_t maxBytes = 16u << 20);

} // namespace fudemaru
