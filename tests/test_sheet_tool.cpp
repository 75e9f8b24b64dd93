// SPDX-License-Identifier: MIT
// Runs fudemaru-sheet as a user would, in a folder with stroke files.
#include "command_run.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using fudemaru::test::TempDir;

namespace {

using ToolRun = fudemaru::test::CommandRun; // standard output and error together

// `prefix` runs in the same shell first (a limit, a trap).
ToolRun runSheet(const fs::path &folder, const std::string &args, const std::string &prefix = "") {
    return fudemaru::test::runCommand("cd '" + folder.string() + "' && " + prefix + "'" +
                                      FUDEMARU_SHEET_TOOL + "' " + args + " 2>&1");
}

std::size_t filesIn(const fs::path &folder) {
    return std::size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class SheetTool : public testing::Test {
protected:
    SheetTool() {
        fs::copy(FUDEMARU_TEST_DATA "/ui/DATA", dir.path() / "DATA", fs::copy_options::recursive);
    }
    TempDir dir{"sheet-tool"};
};

} // namespace

TEST_F(SheetTool, WritesTheAskedCharactersAsAPdf) {
    const ToolRun run = runSheet(dir.path(), "kanji1 山 山 山 山 -o 山.pdf");
    EXPECT_EQ(run.status, 0) << run.output;
    std::ifstream in(dir.path() / "山.pdf", std::ios::binary);
    const std::string pdf{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos); // four characters, three to a page
}

TEST_F(SheetTool, RefusedCharactersAreNamedAndNoFileIsWritten) {
    struct Case {
        const char *args;
        const char *named;
    };
    const Case cases[] = {
        {"kanji1 山 あ -o out.pdf", "「あ」"},   // not on the chart
        {"hiragana あ い -o out.pdf", "「い」"}, // no stroke file
        {"hiragana -o out.pdf", "「い」"},       // the whole chart, い first missing
        {"gyosho-katakana ア カ -o out.pdf", "「カ」"},
        {"two -o out.pdf", "登録"}, // nothing chosen yet
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun run = runSheet(dir.path(), c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(dir.path() / "out.pdf"));
    }
}

TEST_F(SheetTool, AFailedWriteLeavesNothingAndSaysWhy) {
    std::ofstream(dir.path() / "old.pdf") << "old";
    struct Case {
        const char *what;
        const char *args;
        const char *prefix;
        const char *reason;
    };
    const Case cases[] = {
        {"missing folder", "kanji1 山 -o gone/out.pdf", "", "フォルダーがありません"},
        // A file-size limit stands in for a full disk; the signal is ignored so the write fails.
        {"disk full", "kanji1 山 -o old.pdf", "trap '' XFSZ; ulimit -f 4; ", "大きすぎます"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = filesIn(dir.path());
        const ToolRun run = runSheet(dir.path(), c.args, c.prefix);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
        EXPECT_EQ(filesIn(dir.path()), before);
        std::ifstream in(dir.path() / "old.pdf");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    }
}

TEST_F(SheetTool, WrongArgumentsShowTheUsage) {
    for (const char *args : {"kanji1 山", "-o out.pdf", "kanji3 山 -o out.pdf", "kanji1 -o"}) {
        SCOPED_TRACE(args);
        const ToolRun run = runSheet(dir.path(), args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find("usage"), std::string::npos);
        EXPECT_FALSE(fs::exists(dir.path() / "out.pdf"));
    }
}
