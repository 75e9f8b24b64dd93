// SPDX-License-Identifier: MIT
// Runs the judge tool as a user would: written strokes on standard input, verdicts out.
#include "practice/judge.h"
#include "screens/chart_session.h"
#include "screens/screen_profile.h"
#include "strokes/stroke_file.h"
#include "stroke_fixtures.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;
using fudemaru::test::TempDir;

namespace {

// One entry per newline-ended line the tool printed, the newline left out; text after the last
// newline is not kept. The status stays -1 when the pipe could not be opened or the tool did not
// exit normally.
struct Output {
    std::vector<std::string> lines;
    int status = -1;
};

// Runs the tool in `folder` on `input`, or on the file `from` (a device) when one is given; an
// input that would keep the tool reading for good ends it after 60 s (status 124).
Output runJudge(const fs::path &folder, const std::string &args, const std::string &input,
                const std::string &from = "input.txt") {
    // input.txt is written on every call, even when `from` names another file; the command changes
    // into `folder` first, so a relative `from` is looked up there.
    std::ofstream(folder / "input.txt", std::ios::binary) << input;
    // `args` is not quoted, so the shell splits "kanji1 山" into two arguments. Standard error goes
    // to /dev/null, so only verdict lines reach the pipe.
    const std::string command = "cd '" + folder.string() +
                                "' && timeout 60 '" FUDEMARU_JUDGE_TOOL "' " + args + " < '" +
                                from + "' 2>/dev/null";
    Output out;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    std::string current;
    int c = 0;
    // Splits standard output on '\n' one character at a time, so an empty line shows up as an
    // empty string.
    while ((c = std::fgetc(pipe)) != EOF) {
        if (c == '\n') {
            out.lines.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(c);
        }
    }
    // pclose returns a wait status. timeout's 124 is a normal exit and comes through WEXITSTATUS
    // like the tool's own 0, 1 or 2.
    const int status = pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// Strokes as the tool reads them: each resampled to 24 points, in whole twips, a line each.
std::string judgeInput(const std::vector<fudemaru::PenStroke> &strokes) {
    // Each point is cut to whole twips by the int cast, so (2786.7, 1018.2) becomes "2786 1018 ".
    // Every line holds 24 pairs, 48 numbers.
    std::string input;
    for (const fudemaru::PenStroke &s : strokes) {
        for (const fudemaru::PenPoint &p : fudemaru::resampleEvenly(s, 24))
            input += std::to_string(static_cast<int>(p.x)) + " " +
                     std::to_string(static_cast<int>(p.y)) + " ";
        // Turns the last pair's trailing space into the line's newline.
        input.back() = '\n';
    }
    return input;
}

class JudgeTool : public ::testing::Test {
protected:
    // Each test gets a fresh copy of the data folder, so files one test removes or adds never
    // reach another test.
    void SetUp() override {
        fs::copy(FUDEMARU_TEST_DATA "/DATA", dir_.path() / "DATA", fs::copy_options::recursive);
    }
    TempDir dir_{"judge"};
};

// 山 of the fixture after fitting on Form5: the middle vertical, the left corner, the right one.
const std::string kMiddle = "2786 1018 2786 2000 2786 3000 2786 4518\n";
// An L-shaped stroke: down the left side, then right along the bottom.
const std::string kLeft = "1018 2018 1018 3500 1018 4518 2500 4518 4518 4518\n";
const std::string kRight = "4518 2018 4518 3000 4518 4518\n";

} // namespace

// Traced: kLeft first is "order 1 2"; the middle drawn upward is "reversed 1"; the blank line
// gives no verdict; the zigzag is "miss 3"; kRight ends it with "done 3", counting the three
// mistakes. The last kMiddle is never read.
TEST_F(JudgeTool, PrintsOneVerdictPerStrokeAndDoneWithTheMistakes) {
    const Output out = runJudge(dir_.path(), "kanji1 山",
                                kLeft + "2786 4518 2786 1018\n" + "\n" + kMiddle + kLeft +
                                    "100 100 200 5000 300 100\n" + kRight + kMiddle);
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.lines, (std::vector<std::string>{"order 1 2", "reversed 1", "ok 1", "ok 2",
                                                   "miss 3", "ok 3", "done 3"}))
        << "the stroke after done is not read";
}

TEST_F(JudgeTool, BadInputIsAnErrorLineAndStatusTwo) {
    // Four million characters on a single line.
    std::string million;
    for (int i = 0; i < 1'000'000; ++i)
        million += "1 2 ";
    struct Case {
        const char *name;
        std::string args;
        std::string input;
        std::string error; // start of the last line
        std::size_t verdictsBefore;
    };
    const Case cases[] = {
        {"not numbers", "kanji1 山", kMiddle + "a b c d\n", "error line 2: \"a\" is not a number",
         1},
        {"one point", "kanji1 山", "2786 1018\n", "error line 1: a stroke needs at least two", 0},
        {"a million points", "kanji1 山", million + "\n", "error line 1: line too long", 0},
        {"NaN", "kanji1 山", "nan 1 2 3\n", "error line 1: coordinate \"nan\"", 0},
        {"missing stroke file", "kanji1 川", "", "error ", 0},
        {"two characters", "kanji1 山山", "", "error \"山山\" is not one character", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removed before every case, so "missing stroke file" finds no 川 file whatever ran before
        // it.
        fs::remove(dir_.path() / "DATA/川.mem");
        const Output out = runJudge(dir_.path(), c.args, c.input);
        EXPECT_EQ(out.status, 2);
        ASSERT_EQ(out.lines.size(), c.verdictsBefore + 1);
        EXPECT_EQ(out.lines.back().rfind(c.error, 0), 0u) << out.lines.back();
    }
    // A line that never ends is refused once it is too long, without waiting for its newline.
    const Output endless = runJudge(dir_.path(), "kanji1 山", "", "/dev/zero");
    EXPECT_EQ(endless.status, 2);
    ASSERT_EQ(endless.lines.size(), 1u);
    EXPECT_EQ(endless.lines.back().rfind("error line 1: line too long", 0), 0u);
    // No arguments, a single word, an unknown chart name, and a chart without a character: each is
    // a usage error.
    for (const char *args : {"", "two", "kanji3 山", "kanji1"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(runJudge(dir_.path(), args, "").status, 2);
    }
}

TEST_F(JudgeTool, InputEndingEarlyIsUnfinishedAndACharacterOffTheChartIsABadArgument) {
    struct Case {
        const char *name;
        std::string args;
        std::string input;
        std::vector<std::string> lines;
        int status;
    };
    // Input that runs out before the last stroke gives status 1 with "unfinished N". A character
    // not on the chart gives status 2 and a single error line.
    const Case cases[] = {
        {"no strokes at all", "kanji1 山", "", {"unfinished 1"}, 1},
        {"two of three strokes", "kanji1 山", kMiddle + kLeft, {"ok 1", "ok 2", "unfinished 3"}, 1},
        {"a refused last stroke",
         "kanji1 山",
         kMiddle + kLeft + kLeft,
         {"ok 1", "ok 2", "miss 3", "unfinished 3"},
         1},
        {"a kana on the kanji chart",
         "kanji1 あ",
         kMiddle,
         {"error \"あ\" is not on the kanji1 chart"},
         2},
        {"a grade-2 kanji on the grade-1 chart",
         "kanji1 万",
         kMiddle,
         {"error \"万\" is not on the kanji1 chart"},
         2},
        {"a semi-cursive katakana asked on the hiragana chart",
         "hiragana ア",
         "",
         {"error \"ア\" is not on the hiragana chart"},
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Output out = runJudge(dir_.path(), c.args, c.input);
        EXPECT_EQ(out.lines, c.lines);
        EXPECT_EQ(out.status, c.status);
    }
}

TEST_F(JudgeTool, AnotherCharacterOfTheChartIsRefusedAsThePracticeWindowDoes) {
    // し's one stroke written on く fits alone; the tool knows the chart's other characters.
    for (const char *c : {"く.mem", "し.mem"})
        fs::copy_file(fs::u8path(std::string(FUDEMARU_TEST_DATA "/practice/DATA/") + c),
                      dir_.path() / "DATA" / fs::u8path(c));
    // Loads し from the files just copied, so its stroke comes out of the same fitting the tool
    // uses.
    fudemaru::ChartSession session(fudemaru::screenProfile(fudemaru::ScreenId::Hiragana),
                                   dir_.path());
    ASSERT_TRUE(session.click("し").ok);
    const std::vector<fudemaru::PenStroke> shi = fudemaru::modelStrokes(session.table());
    ASSERT_EQ(shi.size(), 1u);
    std::string line;
    // The model's own points in whole twips, without resampling.
    for (const fudemaru::PenPoint &p : shi[0])
        line += std::to_string(static_cast<int>(p.x)) + " " +
                std::to_string(static_cast<int>(p.y)) + " ";
    line.back() = '\n';
    const struct {
        const char *args;
        std::vector<std::string> lines;
        int status;
    } cases[] = {
        {"hiragana く", {"miss 1", "unfinished 1"}, 1},
        {"hiragana し", {"ok 1", "done 0"}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args);
        const Output out = runJudge(dir_.path(), c.args, line);
        EXPECT_EQ(out.lines, c.lines);
        EXPECT_EQ(out.status, c.status);
    }
}

TEST_F(JudgeTool, ASemiCursiveKatakanaMayBeWrittenInBlockPrintWhenItsFormLiesBeside) {
    using namespace fudemaru;
    const fs::path fixtures = FUDEMARU_TEST_DATA "/practice/DATA";
    // Katakana whose neat block-print strokes the brush's model alone refuses.
    for (const char *name : {"カ", "ス", "ム"}) {
        SCOPED_TRACE(name);
        const fs::path data = dir_.path() / "DATA";
        const fs::path blockFile = data / fs::u8path(std::string(name) + ".mem");
        // Without the block-print file, the first run has only the brush model to judge against.
        fs::remove(blockFile);
        fs::copy_file(fixtures / "行書体" / fs::u8path(std::string(name) + ".mem"),
                      data / "行書体" / fs::u8path(std::string(name) + ".mem"),
                      fs::copy_options::overwrite_existing);
        ChartSession brushSession(screenProfile(ScreenId::GyoshoKatakana), dir_.path());
        ASSERT_TRUE(brushSession.click(name).ok);
        const std::vector<PenStroke> brush = modelStrokes(brushSession.table());
        StrokeTable blockTable(screenProfile(ScreenId::Hiragana).family);
        ASSERT_TRUE(
            loadStrokeFile(fixtures / fs::u8path(std::string(name) + ".mem"), blockTable).ok);
        const std::vector<PenStroke> block = modelStrokes(blockTable);
        // allRight below expects one "ok" for each block stroke, so the counts must match the
        // brush model's.
        ASSERT_EQ(block.size(), brush.size());
        // The block-print strokes laid onto the brush model's box, as a child writing neatly on
        // the semi-cursive chart places them.
        const std::string input = judgeInput(fudemaru::test::laidOnto(block, brush));
        std::vector<std::string> allRight;
        for (std::size_t k = 1; k <= block.size(); ++k)
            allRight.push_back("ok " + std::to_string(k));
        // "done 0": finished with no mistakes.
        allRight.push_back("done 0");
        // Without the block-print form beside it the brush's model alone judges, as before.
        Output out = runJudge(dir_.path(), std::string("gyosho-katakana ") + name, input);
        // This only requires some verdict to differ from all-right; the status then shows the
        // character was not finished.
        EXPECT_NE(out.lines, allRight);
        EXPECT_EQ(out.status, 1);
        // With the block-print form beside the brush file, the same input must now pass every
        // stroke.
        fs::copy_file(fixtures / fs::u8path(std::string(name) + ".mem"), blockFile);
        out = runJudge(dir_.path(), std::string("gyosho-katakana ") + name, input);
        EXPECT_EQ(out.lines, allRight);
        EXPECT_EQ(out.status, 0);
    }
}

TEST_F(JudgeTool, AnotherKatakanaWrittenInBlockPrintIsRefusedOnTheSemiCursiveChart) {
    using namespace fudemaru;
    namespace fs = std::filesystem;
    const fs::path fixtures = FUDEMARU_TEST_DATA "/practice/DATA";
    const fs::path data = dir_.path() / "DATA";
    // Pairs of as many strokes whose block print the brush's models alone would take for one
    // another: セ for ヤ, ヒ for セ, ヤ for ナ, ヲ for テ.
    const char *kana[] = {"セ", "ヤ", "ヒ", "ナ", "ヲ", "テ"};
    // Both forms of all six kana are copied in, so every judge run below sees the other chart
    // characters too.
    for (const char *name : kana) {
        const fs::path file = fs::u8path(std::string(name) + ".mem");
        fs::copy_file(fixtures / "行書体" / file, data / "行書体" / file,
                      fs::copy_options::overwrite_existing);
        fs::copy_file(fixtures / file, data / file, fs::copy_options::overwrite_existing);
    }
    // Counts the block-print strokes straight from the fixture. EXPECT_TRUE is used instead of
    // ASSERT because the lambda returns a value.
    const auto strokeCount = [&](const char *name) {
        StrokeTable table(screenProfile(ScreenId::Hiragana).family);
        EXPECT_TRUE(loadStrokeFile(fixtures / fs::u8path(std::string(name) + ".mem"), table).ok);
        return modelStrokes(table).size();
    };
    for (const char *written : kana)
        for (const char *expected : kana) {
            // Only pairs with equal stroke counts are compared. A kana paired with itself also
            // runs, checking that its own block print is taken.
            if (strokeCount(written) != strokeCount(expected))
                continue;
            SCOPED_TRACE(std::string(written) + " written for " + expected);
            // A fresh session per pair, clicked on the expected kana, gives the brush box the
            // written strokes are laid onto.
            ChartSession brushSession(screenProfile(ScreenId::GyoshoKatakana), dir_.path());
            ASSERT_TRUE(brushSession.click(expected).ok);
            const std::vector<PenStroke> brush = modelStrokes(brushSession.table());
            StrokeTable blockTable(screenProfile(ScreenId::Hiragana).family);
            ASSERT_TRUE(
                loadStrokeFile(fixtures / fs::u8path(std::string(written) + ".mem"), blockTable)
                    .ok);
            const std::vector<PenStroke> block = modelStrokes(blockTable);
            // Laid onto the expected kana's box, as a child writing in that square would.
            const std::string input = judgeInput(fudemaru::test::laidOnto(block, brush));
            const Output out =
                runJudge(dir_.path(), std::string("gyosho-katakana ") + expected, input);
            // Own block print: finished with no mistakes. Another kana's: the run ends
            // "unfinished", since at least one stroke was refused and never retried.
            if (std::string(written) == expected) {
                EXPECT_EQ(out.lines.back(), "done 0");
            } else {
                // rfind(prefix, 0) == 0 tests that the line starts with "unfinished".
                EXPECT_EQ(out.lines.back().rfind("unfinished", 0), 0u) << out.lines.back();
            }
        }
}
