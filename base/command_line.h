// SPDX-License-Identifier: MIT
// The two questions every program of ours answers before it looks at its real arguments:
// "--help" (what it does and how it is called, on standard output, status 0) and "--version".
// Usage errors stay each program's own: a short usage on standard error, status 2.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace fudemaru {

enum class StandardOption { None, Help, Version };

// "--help" wins over "--version" wherever either stands, as people type them after other words.
StandardOption standardOption(const std::vector<std::string> &args);

// "NAME 3.6", the line "--version" prints.
std::string versionLine(const std::string &programName);

// Prints `help` or the version line on standard output when `args` ask for either; true when it
// did, and the program then ends with status 0.
bool answerStandardOption(const std::vector<std::string> &args, const std::string &programName,
                          const std::string &help);
// The same onto `out`.
bool answerStandardOption(const std::vector<std::string> &args, const std::string &programName,
                          const std::string &help, std::ostream &out);

} // namespace fudemaru
