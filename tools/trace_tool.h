// SPDX-License-Identifier: MIT
// fudemaru-trace's whole work (see trace_main.cpp) behind a function that takes the arguments, the
// folders and the output streams, so tests and a fuzz target drive it as the program runs it.
#pragma once

#include "screens/data_folders.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace fudemaru {

// Runs `fudemaru-trace ARGS...` (the arguments after the program's name) in `folders.current`
// (its "設定.dat" and DATA/, else the data in `folders.installed`): the drawing calls go to `out`,
// the usage and messages about the settings to `err`. Returns the exit status: 0, or 2 for a
// usage error.
int runTraceTool(const std::vector<std::string> &args, const ToolFolders &folders,
                 std::ostream &out, std::ostream &err);

extern const char kTraceToolUsage[];
extern const char kTraceToolAbout[];

} // namespace fudemaru
