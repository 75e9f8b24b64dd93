// SPDX-License-Identifier: MIT
// Runs the trace tool as a user would, in a folder with a settings file and a stroke file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Holds the tool's standard output split into lines, plus the status that pclose returns.
struct Output {
    std::vector<std::string> lines;
    int status = 0;
};

// Runs the tool through the shell after changing into `folder`, so the tool's relative DATA/ and
// settings file resolve there. `args` is appended as it is, which lets callers add shell
// redirections.
Output runTrace(const fs::path &folder, const std::string &args,
                const fs::path &tool = FUDEMARU_TRACE_TOOL) {
    const std::string command = "cd '" + folder.string() + "' && '" + tool.string() + "' " + args;
    Output out;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    std::string current;
    char buffer[4096];
    std::size_t n = 0;
    // Output is read in blocks and split on '\n'. Only text ended by a line break becomes a line.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        for (std::size_t i = 0; i < n; ++i) {
            if (buffer[i] == '\n') {
                out.lines.push_back(current);
                current.clear();
            } else {
                current += buffer[i];
            }
        }
    out.status = pclose(pipe);
    return out;
}

// Each test gets a folder holding a copy of the fixture DATA/ and a settings file, and TearDown
// removes it. The process id in the name keeps test processes running side by side apart.
class TraceTool : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("fudemaru-trace-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        fs::copy(FUDEMARU_TEST_DATA "/DATA", folder_ / "DATA", fs::copy_options::recursive);
        // speed 1, sound on, cross lines on, count on, thickness 2, colour (255, 0, 101)
        std::ofstream(folder_ / "設定.dat")
            << " 1 \r\n 1 \r\n 1 \r\n 1 \r\n 2 \r\n 255 \r\n 0 \r\n 101 \r\n";
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

} // namespace

TEST_F(TraceTool, KanjiClickFollowsTheDrawingRulesCallForCall) {
    const Output out = runTrace(folder_, "kanji1 山");
    ASSERT_EQ(out.status, 0);
    const auto &l = out.lines;
    // The call-for-call checks below index beyond the first 25004 lines, so the size is asserted
    // first, keeping the indexing within range.
    ASSERT_GT(l.size(), 25010u);
    EXPECT_EQ(l[0], "erase Picture1");
    EXPECT_EQ(l[1], "label Picture1 hide");
    EXPECT_EQ(l[2], "line Picture1 0 2768 5535 2768 255 0 0");
    EXPECT_EQ(l[3], "line Picture1 2768 0 2768 5535 255 0 0");
    for (int a = 1; a <= 500; ++a)
        for (int b = 0; b < 50; ++b)
            ASSERT_EQ(l[4 + (a - 1) * 50 + b],
                      "circle Picture1 5635 " + std::to_string(a) + " 10 0 0 0");
    // First stroke: the fixture's (2768, 1000)-(2768, 4500), moved by 18 to the centre; half tone.
    std::size_t i = 25004;
    EXPECT_EQ(l[i++], "label Picture1 text  1画");
    EXPECT_EQ(l[i++], "circle Picture1 2786 1018 1 128 0 50");
    EXPECT_EQ(l[i++], "circle Picture1 2786 1018 2 128 0 50");
    EXPECT_EQ(l[i++], "circle Picture1 2786 1019 2 128 0 50");
    EXPECT_EQ(l[i++], "circle Picture1 2786 1019 1 128 0 50");
    EXPECT_EQ(l[i++], "circle Picture1 2786 1020 2 128 0 50");
    EXPECT_EQ(l[l.size() - 3], "circle Picture1 4518 4518 1 128 0 50") << "third stroke, half tone";
    EXPECT_EQ(l[l.size() - 2], "label Picture1 show");
    EXPECT_EQ(l.back(), "sound DATA/山.wav");
}

TEST_F(TraceTool, SummaryAndErrors) {
    // Two characters give three lines: a summary for each, then an error line for the character
    // without data.
    const Output out = runTrace(folder_, "--summary kanji1 山 ぬ");
    ASSERT_EQ(out.status, 0);
    ASSERT_EQ(out.lines.size(), 3u);
    EXPECT_EQ(out.lines[0].rfind("山 calls ", 0), 0u) << out.lines[0];
    EXPECT_EQ(out.lines[1], "ぬ calls 1 model 0.000 s");
    EXPECT_EQ(out.lines[2].rfind("error この文字のデータが見つかりません。", 0), 0u)
        << out.lines[2];

    // The full trace and the summary agree on the number of calls.
    const Output full = runTrace(folder_, "kanji1 山");
    // Counts every line that is not a sound line. That number must match the call count printed in
    // the summary.
    std::size_t drawing = 0;
    for (const auto &line : full.lines)
        drawing += line.rfind("sound ", 0) != 0;
    EXPECT_EQ(out.lines[0].substr(0, out.lines[0].find(" model")),
              "山 calls " + std::to_string(drawing));
}

// Each set of arguments must end with a non-zero status; stderr is discarded by the appended
// redirection.
TEST_F(TraceTool, RefusesArgumentsThatAreNotOneCharacter) {
    for (const char *args :
         {"kanji1 ../山", "kanji1 山川", "nosuchscreen 山", "two 山", "kanji1"}) {
        SCOPED_TRACE(args);
        EXPECT_NE(runTrace(folder_, std::string(args) + " 2>/dev/null").status, 0);
    }
}

TEST_F(TraceTool, UpperGradesChartDrawsCallForCallAsTheGradeTwoChart) {
    // 臓 (grade 6) from the strokes of 山; two clicks, so the carried-over state counts too.
    fs::copy_file(folder_ / "DATA/山.mem", folder_ / "DATA/臓.mem");
    fs::copy_file(folder_ / "DATA/山.mem", folder_ / "DATA/丸.mem");
    const Output upper = runTrace(folder_, "kanji36 臓 臓");
    const Output form6 = runTrace(folder_, "kanji2 丸 丸");
    ASSERT_EQ(upper.status, 0);
    ASSERT_EQ(form6.status, 0);
    ASSERT_EQ(upper.lines.size(), form6.lines.size());
    for (std::size_t i = 0; i < upper.lines.size(); ++i) {
        // Sound lines differ only by the character's name, so they are checked apart from the
        // drawing lines.
        if (upper.lines[i].rfind("sound ", 0) == 0)
            EXPECT_EQ(upper.lines[i], "sound DATA/臓.wav");
        else
            ASSERT_EQ(upper.lines[i], form6.lines[i]) << "line " << i;
    }
}

// The tool copied into an installed tree, <prefix>/bin, with or without
// <prefix>/share/fudemaru/DATA, run in a folder with or without a DATA/ of its own.
TEST(InstalledTrace, ReadsTheInstalledDataOnlyWhenTheFolderHasNone) {
    struct Case {
        const char *name;
        bool installedData;
        const char *ownData;  // nullptr: none; "fixture": a copy of the fixture; "empty": a folder
        std::string lastLine; // "@" stands for the prefix
    };
    const Case cases[] = {
        {"an empty folder reads the installed data", true, nullptr,
         "sound @/share/fudemaru/DATA/山.wav"},
        {"the folder's own DATA/ wins", true, "fixture", "sound DATA/山.wav"},
        {"an empty DATA/ of its own wins too", true, "empty",
         "error この文字のデータが見つかりません。（DATA/山.mem を開けません）"},
        {"nothing installed: the folder's file is missing", false, nullptr,
         "error この文字のデータが見つかりません。（DATA/山.mem を開けません）"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh tree for each case, removed straight after the run so the next case starts
        // empty.
        const fs::path root =
            fs::temp_directory_path() / ("fudemaru-installed-" + std::to_string(::getpid()));
        const fs::path prefix = root / "prefix";
        const fs::path work = root / "work";
        fs::create_directories(prefix / "bin");
        fs::create_directories(work);
        // The tool runs from its copy in prefix/bin, so the installed DATA it may fall back to is
        // the one under this prefix.
        fs::copy_file(FUDEMARU_TRACE_TOOL, prefix / "bin" / "fudemaru-trace");
        if (c.installedData) {
            fs::create_directories(prefix / "share" / "fudemaru");
            fs::copy(FUDEMARU_TEST_DATA "/DATA", prefix / "share" / "fudemaru" / "DATA",
                     fs::copy_options::recursive);
        }
        if (c.ownData && std::string(c.ownData) == "fixture")
            fs::copy(FUDEMARU_TEST_DATA "/DATA", work / "DATA", fs::copy_options::recursive);
        else if (c.ownData)
            fs::create_directories(work / "DATA");

        const Output out = runTrace(work, "kanji1 山", prefix / "bin" / "fudemaru-trace");
        // The tree is removed before any assertion, because a failing ASSERT would return early
        // and leave it behind.
        fs::remove_all(root);
        EXPECT_EQ(out.status, 0);
        ASSERT_FALSE(out.lines.empty());
        std::string expected = c.lastLine;
        // "@" in the expected line is replaced by the actual prefix path.
        if (const auto at = expected.find('@'); at != std::string::npos)
            expected.replace(at, 1, prefix.string());
        EXPECT_EQ(out.lines.back(), expected);
        const bool drawn = expected.rfind("sound ", 0) == 0;
        // A drawn character gives more than 25000 lines, the 25004 opening calls alone; an error
        // case gives far fewer.
        EXPECT_EQ(out.lines.size() > 25000, drawn) << out.lines.size() << " lines";
    }
}
