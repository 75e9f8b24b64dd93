// SPDX-License-Identifier: MIT
// How a program that played a sound ends: the probe plays a tenth of a second through the reading
// player and ends as the program, the random-input run and the window tests end.
#include "command_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kProbe = FUDEMARU_EXIT_PROBE;

} // namespace

TEST(Exit, EndsWithTheStatusGivenAndEverythingWritten) {
    struct Case {
        const char *arguments;
        int status;
    };
    for (const Case &c : {Case{"0", 0}, Case{"7", 7}, Case{"3", 3}}) {
        SCOPED_TRACE(c.arguments);
        const fudemaru::test::CommandRun run =
            fudemaru::test::runCommand(kProbe + " " + c.arguments + " 2>/dev/null");
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.output, "probe: played\nprobe: ending");
    }
}

// Ending without the libraries' teardown must not end the leak check with it.
TEST(Exit, ALeakIsStillFoundInASanitizerBuild) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "no leak check in this build";
#else
    const fudemaru::test::CommandRun run =
        fudemaru::test::runCommand(kProbe + " 0 --leak 2>/dev/null");
    EXPECT_NE(run.status, 0) << "the lost memory went unnoticed";
#endif
}
