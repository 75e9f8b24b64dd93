// SPDX-License-Identifier: MIT
// The one seam of the atomic writer, for tests only: they make its last step fail to see what a
// failing rename leaves behind, which no real condition brings about on demand (the superuser
// may rename over anything a check before the rename lets through).
#pragma once

namespace fudemaru::detail {

// The call that puts the finished temporary file in place: ::rename unless a test swapped it.
using RenameCall = int (*)(const char *from, const char *to);
extern RenameCall renameForReplace;

} // namespace fudemaru::detail
