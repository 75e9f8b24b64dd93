// SPDX-License-Identifier: MIT
// Runs fudemaru-sheet as a user would, in a folder with stroke files.
#include "command_run.h"
#include "screens/charts.h"
#include "screens/chosen_chars.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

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
        // Strokes the chart refuses to draw as too big are not printed either.
        {"hiragana あ お -o out.pdf", "大きすぎて"},
    };
    std::ofstream(dir.path() / "DATA" / "お.mem", std::ios::binary)
        << "\"お\"\r\n0,-2000000000,-2000000000,2000000000,2000000000,1,0,0,0,0,0\r\n0,99999\r\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        const ToolRun run = runSheet(dir.path(), c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(dir.path() / "out.pdf"));
    }
}

// "-o -" sends the PDF down a pipe; anything else that is not a regular file is left alone.
TEST_F(SheetTool, WritesToStandardOutputAndRefusesWhatIsNoFile) {
    const ToolRun piped = runSheet(dir.path(), "kanji1 山 -o - | head -c 5; echo");
    EXPECT_EQ(piped.output, "%PDF-\n");
    EXPECT_FALSE(fs::exists(dir.path() / "-"));

    ASSERT_EQ(mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
    fs::create_directory(dir.path() / "folder.pdf");
    const struct {
        const char *args;
        const char *reason;
    } cases[] = {
        {"kanji1 山 -o pipe", "ふつうのファイルではありません"},
        {"kanji1 山 -o folder.pdf", "はフォルダーです"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args);
        const std::size_t before = filesIn(dir.path());
        const ToolRun run = runSheet(dir.path(), c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
        EXPECT_EQ(filesIn(dir.path()), before);
    }
    EXPECT_EQ(fs::status(dir.path() / "pipe").type(), fs::file_type::fifo);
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

TEST_F(SheetTool, AFolderOrAMissingFolderAsTheOutputIsNamedAsSuch) {
    fs::create_directories(dir.path() / "out");
    struct Case {
        const char *args;
        const char *says;
    };
    const Case cases[] = {
        {"kanji1 山 -o out/", "フォルダーです"},
        {"kanji1 山 -o out", "フォルダーです"},
        {"kanji1 山 -o gone/", "フォルダーです"},
        {"kanji1 山 -o gone/a.pdf", "フォルダーがありません"},
        {"kanji1 山 -o "
         "漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字"
         "漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字"
         ".pdf",
         "長すぎます"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        const std::size_t before = filesIn(dir.path());
        const ToolRun run = runSheet(dir.path(), c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        // In the program's words only: no English reason of the system's.
        EXPECT_EQ(run.output.find("directory"), std::string::npos) << run.output;
        EXPECT_EQ(filesIn(dir.path()), before);
        EXPECT_TRUE(fs::is_empty(dir.path() / "out"));
    }
}

TEST_F(SheetTool, ClassSetsByGradeAndCharactersInOneArgument) {
    for (const std::string &kanji : fudemaru::gradeKanji(3))
        fs::copy_file(dir.path() / "DATA/山.mem", dir.path() / "DATA" / (kanji + ".mem"));
    struct Case {
        const char *args;
        int status;
        const char *expect; // in the PDF when it is written, else in the output
    };
    const Case cases[] = {
        {"kanji36 --grade 3 -o out.pdf", 0, "/Count 67"}, // 200 kanji, three a page
        {"kanji1 山山 山 -o out.pdf", 0, "/Count 1"},
        {"kanji36 悪安暗医 -o out.pdf", 0, "/Count 2"},
        {"kanji36 --grade 3 悪安 -o out.pdf", 0, "/Count 1"},
        {"kanji36 --grade 3 悪愛 -o out.pdf", 1, "「愛」"}, // a grade-4 kanji
        {"kanji36 --grade 7 -o out.pdf", 2, "--grade"},
        {"kanji1 --grade 3 -o out.pdf", 2, "kanji36"},
        {"kanji36 --grade -o out.pdf", 2, "--grade"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        fs::remove(dir.path() / "out.pdf");
        const ToolRun run = runSheet(dir.path(), c.args);
        EXPECT_EQ(run.status, c.status) << run.output;
        if (c.status == 0) {
            std::ifstream in(dir.path() / "out.pdf", std::ios::binary);
            const std::string pdf{std::istreambuf_iterator<char>(in), {}};
            EXPECT_NE(pdf.find(c.expect), std::string::npos);
        } else {
            EXPECT_NE(run.output.find(c.expect), std::string::npos) << run.output;
            EXPECT_FALSE(fs::exists(dir.path() / "out.pdf"));
        }
    }
}

// The PDF without the moment it was made.
std::string pdfWithoutDates(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::string pdf{std::istreambuf_iterator<char>(in), {}};
    for (std::size_t at = pdf.find("/CreationDate"); at != std::string::npos;
         at = pdf.find("/CreationDate", at + 1))
        pdf.erase(at, pdf.find('\n', at) - at);
    return pdf;
}

TEST_F(SheetTool, TheSameSheetWhateverTheSettingsFileSays) {
    std::vector<std::string> pdfs;
    for (const char *thickness : {" 0 ", " 150 ", " 300 "}) {
        SCOPED_TRACE(thickness);
        std::ofstream(dir.path() / "設定.dat", std::ios::binary)
            << " 5 \r\n 0 \r\n 0 \r\n 0 \r\n"
            << thickness << "\r\n 0 \r\n 0 \r\n 0 \r\n";
        const ToolRun run = runSheet(dir.path(), "kanji1 山 -o out.pdf");
        ASSERT_EQ(run.status, 0) << run.output;
        pdfs.push_back(pdfWithoutDates(dir.path() / "out.pdf"));
    }
    EXPECT_GT(pdfs[0].size(), 1000u);
    EXPECT_EQ(pdfs[1], pdfs[0]);
    EXPECT_EQ(pdfs[2], pdfs[0]);
}

TEST_F(SheetTool, TwoReadsTheChosenCharactersFromTheUsersFolderOutsideADataFolder) {
    // The user's folder as the program keeps it: DATA/ and the two chosen characters.
    TempDir home{"sheet-tool-home"};
    const fs::path user = home.path() / "share" / "fudemaru";
    fs::create_directories(user);
    fs::copy(dir.path() / "DATA", user / "DATA", fs::copy_options::recursive);
    ASSERT_TRUE(fudemaru::storeChosenChar(user / fudemaru::kFirstChosenFile, "山").ok);
    ASSERT_TRUE(fudemaru::storeChosenChar(user / fudemaru::kSecondChosenFile, "山").ok);
    TempDir elsewhere{"sheet-tool-elsewhere"};
    const std::string env = "XDG_DATA_HOME='" + (home.path() / "share").string() + "' ";
    const ToolRun run = runSheet(elsewhere.path(), "two -o two.pdf", env);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(elsewhere.path() / "two.pdf"));
    // In a data folder the chosen characters are that folder's own: none there yet.
    const ToolRun inData = runSheet(dir.path(), "two -o two.pdf", env);
    EXPECT_EQ(inData.status, 1);
    EXPECT_NE(inData.output.find("登録"), std::string::npos) << inData.output;
}

// The model face in DATA/ draws the model and tracing; missing or broken, the sheet is still
// made with our strokes and standard error says why, once, in Japanese.
TEST_F(SheetTool, TheModelFaceIsUsedWhenThereAndItsLackIsToldOnce) {
    const fs::path face = dir.path() / "DATA" / "KleeOne-Regular.woff";
    struct Case {
        const char *face; // "real", "missing" or "broken"
        const char *told; // in the output; "" for nothing of the tool's own
    };
    const Case cases[] = {
        {"real", ""},
        {"missing", "お手本の字の形のファイルがありません"},
        {"broken", "お手本の字の形のファイルがこわれています"},
    };
    std::vector<std::size_t> sizes;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.face);
        fs::remove(face);
        if (std::string(c.face) == "real")
            fs::copy_file(FUDEMARU_MODEL_FACE_INPUT, face);
        else if (std::string(c.face) == "broken")
            std::ofstream(face, std::ios::binary) << "wOFF, but nothing after it";
        fs::remove(dir.path() / "out.pdf");
        const ToolRun run = runSheet(dir.path(), "kanji1 山 山 山 山 -o out.pdf");
        EXPECT_EQ(run.status, 0) << run.output;
        if (*c.told == '\0') {
            EXPECT_EQ(run.output.find("fudemaru-sheet:"), std::string::npos) << run.output;
        } else {
            EXPECT_EQ(run.output.find(c.told), run.output.rfind(c.told)) << run.output;
            EXPECT_NE(run.output.find(c.told), std::string::npos) << run.output;
            EXPECT_NE(run.output.find("かきじゅんの線で かきます"), std::string::npos);
            EXPECT_EQ(run.output.find("usage"), std::string::npos);
        }
        std::ifstream in(dir.path() / "out.pdf", std::ios::binary);
        const std::string pdf{std::istreambuf_iterator<char>(in), {}};
        EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
        sizes.push_back(pdf.size());
    }
    // The face's outlines are not our strokes: the PDFs differ, the two fallbacks do not.
    EXPECT_NE(sizes[0], sizes[1]);
    EXPECT_EQ(sizes[1], sizes[2]);
}
