// SPDX-License-Identifier: MIT
// fudemaru-judge's whole work (see judge_main.cpp) behind a function that takes the arguments, the
// folder and the streams, so tests and a fuzz target drive it as the program runs it.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace fudemaru {

// Runs `fudemaru-judge ARGS...` (the arguments after the program's name) in `folder` (empty: the
// process's current folder, which holds DATA/), reading strokes from `in`; verdicts go to `out`,
// the usage to `err`. Returns the exit status: 0 done, 1 unfinished, 2 bad arguments or input.
int runJudgeTool(const std::vector<std::string> &args, const std::filesystem::path &folder,
                 std::istream &in, std::ostream &out, std::ostream &err);

extern const char kJudgeToolUsage[];
extern const char kJudgeToolAbout[];

} // namespace fudemaru
