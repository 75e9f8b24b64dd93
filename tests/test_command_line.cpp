// SPDX-License-Identifier: MIT
// Every installed program answers --help and --version on standard output with status 0, without
// a display and without doing its work, and keeps its usage error on standard error.
#include "command_run.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using fudemaru::test::TempDir;

namespace {

struct ProgramRun {
    std::string out;
    std::string err;
    int status = -1;
};

// Runs in an empty folder with neither a display nor a Qt platform, so a program that started its
// window instead of answering fails.
ProgramRun run(const fs::path &folder, const std::string &program, const std::string &args) {
    const fs::path errFile = folder / ".stderr";
    const fudemaru::test::CommandRun ran = fudemaru::test::runCommand(
        "cd '" + folder.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
        program + "' " + args + " </dev/null 2>'" + errFile.string() + "'");
    ProgramRun result{ran.output, "", ran.status};
    std::ifstream in(errFile, std::ios::binary);
    result.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fs::remove(errFile);
    return result;
}

struct Program {
    const char *name;
    const char *path;
};

const Program kPrograms[] = {
    {"fudemaru", FUDEMARU_PROGRAM},
    {"fudemaru-trace", FUDEMARU_TRACE_TOOL},
    {"fudemaru-sheet", FUDEMARU_SHEET_TOOL},
    {"fudemaru-judge", FUDEMARU_JUDGE_TOOL},
};

} // namespace

TEST(CommandLine, HelpAndVersionGoToStandardOutputWithStatusZero) {
    TempDir dir("command-line");
    struct Case {
        const char *args;
        bool help;
    };
    const Case cases[] = {
        {"--help", true},           {"-h", true}, {"--version", false}, {"kanji1 --help", true},
        {"--version --help", true},
    };
    for (const Program &program : kPrograms)
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(program.name) + " " + c.args);
            const ProgramRun result = run(dir.path(), program.path, c.args);
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_EQ(result.err, "");
            if (c.help)
                EXPECT_EQ(result.out.rfind(std::string("usage: ") + program.name + " ", 0), 0u)
                    << result.out;
            else
                EXPECT_EQ(result.out, std::string(program.name) + " " FUDEMARU_VERSION "\n");
            EXPECT_TRUE(fs::is_empty(dir.path())) << "answering wrote into its folder";
        }
}

TEST(CommandLine, UsageErrorsStayOnStandardErrorWithStatusTwo) {
    TempDir dir("command-line");
    for (const Program &program : kPrograms) {
        if (std::string(program.name) == "fudemaru")
            continue; // the window takes any arguments
        SCOPED_TRACE(program.name);
        const ProgramRun result = run(dir.path(), program.path, "no-such-screen");
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        // Qt may say something about the session first.
        EXPECT_NE(("\n" + result.err).find(std::string("\nusage: ") + program.name + " "),
                  std::string::npos)
            << result.err;
    }
}
