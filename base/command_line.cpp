// SPDX-License-Identifier: MIT
#include "base/command_line.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#ifndef FUDEMARU_VERSION
#error "FUDEMARU_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace fudemaru {

// Matches whole arguments only, anywhere in the list, so "--helpful" or "--version=1" count as
// neither.
StandardOption standardOption(const std::vector<std::string> &args) {
    const auto given = [&args](const char *option) {
        return std::find(args.begin(), args.end(), option) != args.end();
    };
    // Checked before "--version", so "--version --help" gives Help; "--version" has no short form
    // here.
    if (given("--help") || given("-h"))
        return StandardOption::Help;
    if (given("--version"))
        return StandardOption::Version;
    return StandardOption::None;
}

std::string versionLine(const std::string &programName) {
    // Adjacent string literals join at compile time, so FUDEMARU_VERSION must expand to a string
    // literal.
    return programName + " " FUDEMARU_VERSION;
}

bool answerStandardOption(const std::vector<std::string> &args, const std::string &programName,
                          const std::string &help) {
    switch (standardOption(args)) {
    case StandardOption::Help:
        // fputs adds no newline, so `help` must end with its own; puts below adds one after the
        // version line.
        std::fputs(help.c_str(), stdout);
        return true;
    case StandardOption::Version:
        std::puts(versionLine(programName).c_str());
        return true;
    case StandardOption::None:
        break;
    }
    return false;
}

bool answerStandardOption(const std::vector<std::string> &args, const std::string &programName,
                          const std::string &help, std::ostream &out) {
    switch (standardOption(args)) {
    case StandardOption::Help:
        // Same as the other overload, with the version line's newline written out.
        out << help;
        return true;
    case StandardOption::Version:
        out << versionLine(programName) << '\n';
        return true;
    case StandardOption::None:
        break;
    }
    return false;
}

} // namespace fudemaru
