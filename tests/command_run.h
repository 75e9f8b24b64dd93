// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace fudemaru::test {

struct CommandRun {
    std::string output; // what the command wrote to its standard output
    int status = -1;    // its exit status; -1 when it did not exit
};

// Runs `command` in the shell, as a user would type it.
inline CommandRun runCommand(const std::string &command) {
    CommandRun run;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace fudemaru::test
