// SPDX-License-Identifier: MIT
#include "base/atomic_file.h"
#include "screens/chart_session.h"
#include "screens/charts.h"
#include "screens/chosen_chars.h"
#include "screens/data_folders.h"
#include "screens/two_character_session.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

using namespace fudemaru;
namespace fs = std::filesystem;

namespace {

// A working folder with the fixture DATA/ copied in, removed afterwards.
class WorkDir : public fudemaru::test::TempDir {
public:
    // Each WorkDir gets its own temporary folder with a fresh copy of the test DATA tree, so
    // writes in one test never reach another.
    WorkDir() : TempDir("screens") {
        fs::copy(FUDEMARU_TEST_DATA "/DATA", path() / "DATA", fs::copy_options::recursive);
    }
    // The file is opened in binary mode, so CR LF and encoded bytes reach the disk unchanged.
    void write(const std::string &name, const std::string &bytes) const {
        std::ofstream(path() / name, std::ios::binary) << bytes;
    }
    // A failed read marks the running test as failed, and whatever bytes were read are still
    // returned.
    std::string read(const std::string &name) const {
        std::string bytes;
        EXPECT_TRUE(readWholeFile(path() / name, bytes));
        return bytes;
    }
};

// The list is reduced to erase, show and sound steps, tagged "1" for Picture1 and "2" for any
// other canvas. Circles and all other kinds are dropped, so tests can compare the order of steps
// without geometry.
std::vector<std::string> kindsOf(const DrawingList &list) {
    std::vector<std::string> out;
    for (const DrawCall &call : list.calls()) {
        const std::string canvas = call.canvas == CanvasId::Picture1 ? "1" : "2";
        switch (call.kind) {
        case CallKind::Erase:
            out.push_back("erase" + canvas);
            break;
        case CallKind::LabelShow:
            out.push_back("show" + canvas);
            break;
        case CallKind::Sound:
            out.push_back("sound " + list.text(call));
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace

// For each chart the test checks the button count, the first and last captions, and that no
// caption repeats.
TEST(Charts, EveryChartHasItsCharacters) {
    struct Case {
        ChartId chart;
        std::size_t buttons;
        const char *first;
        const char *last;
    };
    const Case cases[] = {{ChartId::Hiragana, 46, "あ", "ん"},
                          {ChartId::Kanji1, 80, "一", "林"},
                          {ChartId::Kanji2, 160, "場", "少"},
                          {ChartId::GyoshoHiragana, 46, "あ", "ん"},
                          {ChartId::GyoshoKatakana, 46, "ア", "ン"}};
    for (const Case &c : cases) {
        const auto &buttons = chartButtons(c.chart);
        EXPECT_EQ(buttons.size(), c.buttons);
        EXPECT_EQ(buttons.front().caption, c.first);
        EXPECT_EQ(buttons.back().caption, c.last);
        std::set<std::string> distinct;
        for (const auto &button : buttons)
            distinct.insert(button.caption);
        EXPECT_EQ(distinct.size(), c.buttons) << "no character twice";
    }
}

// The upper-grades chart has 786 buttons. None of them is on the grade-1 or grade-2 charts, each
// is at least 495 twips, and each lies wholly left or right of the canvas (x 6360 to 11895) or
// below it (y from 6615).
TEST(Charts, UpperGradesChartHoldsEachGradeOnOneGridBesideTheCanvas) {
    const auto &buttons = chartButtons(ChartId::Kanji36);
    EXPECT_EQ(buttons.size(), 786u);
    std::map<int, std::vector<std::string>> byGrade;
    std::set<std::string> earlier;
    for (ChartId chart : {ChartId::Kanji1, ChartId::Kanji2})
        for (const auto &b : chartButtons(chart))
            earlier.insert(b.caption);
    // The canvas of the chart, 5535 twips square at (6360, 1080).
    const int canvasLeft = 6360, canvasTop = 1080, canvasSize = 5535;
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.caption);
        byGrade[b.grade].push_back(b.caption);
        EXPECT_EQ(b.name, b.caption);
        EXPECT_GE(b.size, 495); // no smaller than Form6's
        EXPECT_FALSE(earlier.contains(b.caption)) << "already on a grade-1 or grade-2 chart";
        EXPECT_TRUE(isChartKanji(b.caption));
        const bool besideCanvas =
            b.left + b.size <= canvasLeft || b.left >= canvasLeft + canvasSize;
        EXPECT_TRUE(besideCanvas || b.top >= canvasTop + canvasSize);
    }
    // Within each grade, the buttons come in gradeKanji's order and no two share a left-top
    // position.
    for (int grade = 3; grade <= 6; ++grade) {
        SCOPED_TRACE(grade);
        EXPECT_EQ(byGrade[grade], gradeKanji(grade)) << "in the table's order";
        // No two buttons of one grade share a place.
        std::set<std::pair<int, int>> places;
        for (const auto &b : buttons) {
            if (b.grade == grade) {
                EXPECT_TRUE(places.insert({b.left, b.top}).second) << b.caption;
            }
        }
    }
    // Only grades 3 to 6 appear, and gradeKanji gives an empty list outside that range, as the
    // checks for grades 2 and 7 show.
    EXPECT_EQ(byGrade.size(), 4u);
    EXPECT_EQ(gradeKanji(3).front(), "悪");
    EXPECT_EQ(gradeKanji(6).back(), "論");
    EXPECT_TRUE(gradeKanji(2).empty());
    EXPECT_TRUE(gradeKanji(7).empty());
}

// The first katakana button carries the hiragana name あ. In the や row, only three buttons sit in
// the right block, 1440 twips apart, leaving gaps where the other columns would be.
TEST(Charts, GapsAndNamesOfTheKanaCharts) {
    const auto &katakana = chartButtons(ChartId::GyoshoKatakana);
    EXPECT_EQ(katakana.front().name, "あ");
    EXPECT_EQ(katakana.front().left, 240);
    EXPECT_EQ(katakana.front().top, 1800);
    // The や row: ヤ, ユ, ヨ in the first, third and fifth columns of the right block.
    std::vector<int> yaRow;
    for (const auto &b : katakana)
        if (b.top == 3960 && b.left >= 10080)
            yaRow.push_back(b.left);
    EXPECT_EQ(yaRow, (std::vector<int>{10080, 11520, 12960}));
    const auto &kanji2 = chartButtons(ChartId::Kanji2);
    EXPECT_EQ(kanji2[8].caption, "引");
    EXPECT_EQ(kanji2[8].left, 9960);
    EXPECT_EQ(kanji2[8].size, 495);
}

// A store writes two encoded bytes followed by CR and LF. A second store replaces the first
// choice.
TEST(ChosenChars, StoresShiftJisWithCrLf) {
    WorkDir dir;
    ASSERT_TRUE(storeChosenChar(dir.path() / kSecondChosenFile, "山").ok);
    EXPECT_EQ(dir.read(kSecondChosenFile), std::string("\x8E\x52\x0D\x0A"));
    ASSERT_TRUE(storeChosenChar(dir.path() / kSecondChosenFile, "川").ok);
    EXPECT_EQ(readChosenChar(dir.path() / kSecondChosenFile).character, "川");
}

// FileSizeLimit(1) holds only inside the braces, so the store of 川 fails while the earlier 山 still
// reads back afterwards. A store into a folder that does not exist also fails.
TEST(ChosenChars, FailedStoreKeepsTheOldChoice) {
    WorkDir dir;
    const fs::path file = dir.path() / kFirstChosenFile;
    ASSERT_TRUE(storeChosenChar(file, "山").ok);
    WriteResult result;
    {
        const fudemaru::test::FileSizeLimit limit(1);
        result = storeChosenChar(file, "川");
    }
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("登録できませんでした"), std::string::npos) << result.message;
    EXPECT_EQ(readChosenChar(file).character, "山");

    const WriteResult noFolder = storeChosenChar(dir.path() / "gone" / kFirstChosenFile, "川");
    EXPECT_FALSE(noFolder.ok);
}

// Only the first line is used. Surrounding blanks and quotes are dropped, and anything after a
// comma is ignored. The result must be exactly one kanji from grades 1 to 6. On any failure the
// character is empty and the message names １文字目登録.
TEST(ChosenChars, AcceptsOnlyOneChartKanji) {
    struct Case {
        const char *name;
        std::string bytes;
        bool ok;
        const char *character;
    };
    const Case cases[] = {
        {"as stored", "\x8E\x52\r\n", true, "山"},
        {"no line end", "\x8E\x52", true, "山"},
        {"quoted, with a comma after", "\"\x8E\x52\",x\r\n", true, "山"},
        {"blanks around", "  \x8E\x52  \r\n", true, "山"},
        {"second line ignored", "\x8E\x52\r\n../../etc\r\n", true, "山"},
        {"first of grade 3", "\x88\xAB\r\n", true, "悪"},
        {"grade 6", "\x91\x9F\r\n", true, "臓"},
        {"last of grade 6", "\x98\x5F\r\n", true, "論"},
        {"a joyo kanji taught after grade 6", "\x88\x9F\r\n", false, ""},
        {"empty", "", false, ""},
        {"two kanji", "\x8E\x52\x90\xEC\r\n", false, ""},
        {"a path", "../\x8E\x52\r\n", false, ""},
        {"ascii", "a\r\n", false, ""},
        {"kana, not on the kanji charts", "\x82\xA0\r\n", false, ""},
        {"undecodable bytes", "\x81\r\n", false, ""},
        {"control character", "\x01\r\n", false, ""},
        {"UTF-8 instead of Shift-JIS", "山\r\n", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ChosenReadResult result = parseChosenChar(c.bytes);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.character, c.character);
        if (!c.ok) {
            EXPECT_NE(result.message.find("１文字目登録"), std::string::npos) << result.message;
        }
    }
}

// With no settings file, loading reports Missing, but a click still works. The click erases canvas
// 1, shows the character and plays DATA/山.wav. The glyph is 3500 twips wide, so centring it gives
// (5535 − 3500) / 2 = 1017.5, which rounds to 1018, an offset of 18.
TEST(ChartSession, ClickPipelineErasesLoadsFitsAnimatesAndSpeaks) {
    WorkDir dir;
    ChartSession session(screenProfile(ScreenId::Kanji1), dir.path());
    EXPECT_EQ(session.loadSettings().status, SettingsStatus::Missing);
    EXPECT_TRUE(session.currentChar().empty());

    const PipelineResult result = session.click("山");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(session.currentChar(), "山");
    const auto kinds = kindsOf(result.calls);
    ASSERT_EQ(kinds.size(), 3u);
    EXPECT_EQ(kinds[0], "erase1");
    EXPECT_EQ(kinds[1], "show1");
    EXPECT_EQ(kinds[2], "sound " + (dir.path() / "DATA/山.wav").generic_string());
    // The fixture spans x 1000..4500 and y 1000..4500: centred in 5535 it moves by 18.
    EXPECT_EQ(session.table()[2].x1, 1018);
    EXPECT_EQ(session.table()[1].y1, 1018);
}

// The second settings value is 1 here, which turns the reading on. Strokes come from DATA/行書体 but
// the sound from DATA. The unchanged x1 of 1500 shows the glyph was not centred.
TEST(ChartSession, SemiCursiveChartsReadTheirOwnFolderButSpeakFromData) {
    WorkDir dir;
    dir.write(kSettingsFileName, "0\n1\n0\n0\n100\n0\n0\n0\n");
    ChartSession session(screenProfile(ScreenId::GyoshoKatakana), dir.path());
    ASSERT_EQ(session.loadSettings().status, SettingsStatus::Ok);
    const PipelineResult result = session.click("ア");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(session.strokeFilePath("ア"), dir.path() / "DATA/行書体/ア.mem");
    EXPECT_EQ(kindsOf(result.calls).back(),
              "sound " + (dir.path() / "DATA/ア.wav").generic_string());
    EXPECT_EQ(session.table()[1].x1, 1500) << "semi-cursive glyphs are not moved";
}

// ぬ has no stroke file in the test data. The pipeline stops after the erase, the error names the
// missing file, and the current character is still set to ぬ.
TEST(ChartSession, MissingStrokeFileStopsAfterTheErase) {
    WorkDir dir;
    ChartSession session(screenProfile(ScreenId::Hiragana), dir.path());
    session.loadSettings();
    const PipelineResult result = session.click("ぬ");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("ぬ.mem"), std::string::npos);
    EXPECT_EQ(kindsOf(result.calls), (std::vector<std::string>{"erase1"}));
    EXPECT_EQ(result.calls.calls().size(), 1u);
    EXPECT_EQ(session.currentChar(), "ぬ");
}

// Blanks and CR LF around each value still parse. A second value of 0 leaves out the sound step.
TEST(ChartSession, SoundOffMeansNoReading) {
    WorkDir dir;
    dir.write(kSettingsFileName, " 0 \r\n 0 \r\n 1 \r\n 1 \r\n 50 \r\n 1 \r\n 2 \r\n 3 \r\n");
    ChartSession session(screenProfile(ScreenId::Kanji2), dir.path());
    session.loadSettings();
    EXPECT_EQ(kindsOf(session.click("山").calls), (std::vector<std::string>{"erase1", "show1"}));
}

// The run erases both canvases, then shows and speaks the left character before the right one.
TEST(TwoCharacterSession, DrawsFirstLeftThenSecondRight) {
    WorkDir dir;
    ASSERT_TRUE(storeChosenChar(dir.path() / kFirstChosenFile, "山").ok);
    ASSERT_TRUE(storeChosenChar(dir.path() / kSecondChosenFile, "山").ok);
    TwoCharacterSession session(dir.path());
    session.loadSettings();
    const PipelineResult result = session.run();
    ASSERT_TRUE(result.ok) << result.error;
    const std::string sound = "sound " + (dir.path() / "DATA/山.wav").generic_string();
    EXPECT_EQ(kindsOf(result.calls),
              (std::vector<std::string>{"erase1", "erase2", "show1", sound, "show2", sound}));
    // Two character pauses of 100,000 circles beside the left canvas, on top of the animations.
    std::uint64_t pacing = 0;
    // Circle calls with a of 5635 and c of 10 are summed by their repeat counts. The total must
    // reach at least two pauses of 100,000.
    for (const DrawCall &call : result.calls.calls())
        if (call.kind == CallKind::Circle && call.a == 5635 && call.c == 10)
            pacing += call.repeat;
    EXPECT_GE(pacing, 200000u);
}

// The second settings value is 0, so no sound step appears. Nothing chosen, or a first character
// with no stroke file, stops the run after the erases. A bad second choice stops it after the
// first character is shown. Each error mentions 登録.
TEST(TwoCharacterSession, MissingOrBadChoicesStopWithAdvice) {
    struct Case {
        const char *name;
        std::string first; // bytes of １文字目.dat, empty: no file
        std::string second;
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        {"nothing chosen yet", "", "", {"erase1", "erase2"}},
        {"first has no stroke file", "\x90\xEC\r\n", "\x8E\x52\r\n", {"erase1", "erase2"}},
        {"second is not a kanji", "\x8E\x52\r\n", "..\r\n", {"erase1", "erase2", "show1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WorkDir dir;
        dir.write(kSettingsFileName, "0\n0\n0\n1\n10\n0\n0\n0\n");
        if (!c.first.empty())
            dir.write(kFirstChosenFile, c.first);
        if (!c.second.empty())
            dir.write(kSecondChosenFile, c.second);
        TwoCharacterSession session(dir.path());
        session.loadSettings();
        const PipelineResult result = session.run();
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find("登録"), std::string::npos) << result.error;
        EXPECT_EQ(kindsOf(result.calls), c.drawn);
    }
}

TEST(DataFolders, TheWorkFoldersDataWinsOverTheInstalledData) {
    struct Case {
        const char *name;
        const char *workData; // "dir", "empty", "file" or nullptr: what DATA is in the work folder
        const char *installedData; // the same for the installed folder; "none": no such folder
        bool expectInstalled;
    };
    const Case cases[] = {
        {"both hold DATA/: the user's own wins", "dir", "dir", false},
        {"an empty DATA/ of the user's still wins", "empty", "dir", false},
        {"only the installed folder holds DATA/", nullptr, "dir", true},
        {"a file called DATA is no data folder", "file", "dir", true},
        {"neither: missing files are named in the work folder", nullptr, nullptr, false},
        {"installed DATA is a file", nullptr, "file", false},
        {"no installed folder at all", nullptr, "none", false},
    };
    // findDataFolder picks the work folder whenever it holds a DATA directory, even an empty one.
    // Otherwise it picks the installed folder if that holds a DATA directory, and in all other
    // cases it falls back to the work folder. A file named DATA never counts as a data folder.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir root("folders");
        const fs::path work = root.path() / "work";
        const fs::path installed = root.path() / "share" / "fudemaru";
        fs::create_directories(work);
        const std::string installedData = c.installedData ? c.installedData : "";
        if (installedData != "none")
            fs::create_directories(installed);
        for (const auto &[folder, what] :
             {std::pair{work, std::string(c.workData ? c.workData : "")},
              std::pair{installed, installedData}}) {
            if (what == "dir")
                fs::copy(FUDEMARU_TEST_DATA "/DATA", folder / "DATA", fs::copy_options::recursive);
            else if (what == "empty")
                fs::create_directories(folder / "DATA");
            else if (what == "file")
                std::ofstream(folder / "DATA") << "not a folder";
        }
        const fs::path found = findDataFolder(work, installed);
        EXPECT_EQ(found, c.expectInstalled ? installed : work);
        // An empty installed path always gives the work folder.
        EXPECT_EQ(findDataFolder(work, fs::path()), work) << "an unknown installed folder";
    }
}

TEST(DataFolders, PlacesFollowTheInstalledTreeAndTheBaseDirectoryRules) {
    // The program's own folder, bin, is swapped for share/fudemaru under the same prefix.
    EXPECT_EQ(installedDataFolder("/usr/bin/fudemaru"), fs::path("/usr/share/fudemaru"));
    EXPECT_EQ(installedDataFolder("/opt/x/bin/fudemaru-trace"), fs::path("/opt/x/share/fudemaru"));
    EXPECT_TRUE(fs::equivalent(runningExecutable(), fs::path("/proc/self/exe")));

    struct Case {
        const char *xdgDataHome;
        const char *home;
        const char *expected;
    };
    // An absolute XDG_DATA_HOME gets fudemaru appended. An unset, empty or relative value falls
    // back to the home folder's .local/share, and with no home at all the path becomes relative to
    // ".".
    const Case cases[] = {
        {"/data/kid", "/home/kid", "/data/kid/fudemaru"},
        {nullptr, "/home/kid", "/home/kid/.local/share/fudemaru"},
        {"", "/home/kid", "/home/kid/.local/share/fudemaru"},
        {"data/kid", "/home/kid", "/home/kid/.local/share/fudemaru"}, // relative: ignored
        {nullptr, nullptr, "./.local/share/fudemaru"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(userDataFolder(c.xdgDataHome, c.home), fs::path(c.expected))
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
}

TEST(DataFolders, TheUserFolderIsMadeWhenMissingAndAFailureIsTold) {
    test::TempDir root("start");
    const fs::path current = root.path() / "current";
    const fs::path installed = root.path() / "share" / "fudemaru";
    fs::create_directories(current);
    fs::create_directories(installed);
    fs::copy(FUDEMARU_TEST_DATA "/DATA", installed / "DATA", fs::copy_options::recursive);

    const fs::path user = root.path() / "xdg" / "fudemaru";
    // Without the user-data request, the program works in the current folder, takes data from the
    // installed tree and leaves the user's folder uncreated.
    const StartFolders here = startFolders(false, current, user, installed);
    EXPECT_EQ(here.work, current);
    EXPECT_EQ(here.data, installed);
    EXPECT_FALSE(fs::exists(user)) << "the user's folder is left alone without --user-data";

    // When asked, the user folder is created and becomes the work folder. Data moves to it only
    // once it holds its own DATA.
    const StartFolders made = startFolders(true, current, user, installed);
    EXPECT_TRUE(made.message.empty()) << made.message;
    EXPECT_TRUE(fs::is_directory(user));
    EXPECT_EQ(made.work, user);
    EXPECT_EQ(made.data, installed);
    fs::create_directories(user / "DATA");
    EXPECT_EQ(startFolders(true, current, user, installed).data, user);

    // A file where a folder of the path should be: even root cannot make it.
    std::ofstream(root.path() / "blocked") << "a file";
    const fs::path blocked = root.path() / "blocked" / "fudemaru";
    // A file inside the path blocks creation. The message carries the path, and work stays on the
    // blocked path rather than moving elsewhere.
    const StartFolders failed = startFolders(true, current, blocked, installed);
    EXPECT_NE(failed.message.find("データのフォルダーを作れませんでした"), std::string::npos);
    EXPECT_NE(failed.message.find(blocked.generic_string()), std::string::npos) << failed.message;
    EXPECT_EQ(failed.work, blocked) << "settings are not written anywhere else";
    EXPECT_EQ(failed.data, installed);
}

// Typed in a terminal in ~, the installed program must not write its settings and chosen
// characters there; a development build, with no data installed beside it, stays where it is
// started, and a folder with its own DATA/ (a teacher's) is worked in.
TEST(DataFolders, AnInstalledProgramStartedWithoutDataWorksInTheUserFolder) {
    test::TempDir root("where");
    const fs::path withData = root.path() / "with";
    const fs::path without = root.path() / "without";
    const fs::path installed = root.path() / "share" / "fudemaru";
    const fs::path notInstalled = root.path() / "build" / "share" / "fudemaru";
    fs::create_directories(withData / "DATA");
    fs::create_directories(without);
    fs::create_directories(installed / "DATA");
    fs::create_directories(notInstalled); // a prefix without data

    struct Case {
        const char *what;
        bool asked;
        fs::path current;
        fs::path installed;
        bool expected;
    };
    // The user folder is chosen when it is asked for, or when an installed tree holding DATA runs
    // from a folder without DATA or from one that no longer exists. An unknown or data-less
    // install keeps the current folder.
    const Case cases[] = {
        {"installed, started in a folder without DATA/", false, without, installed, true},
        {"installed, started in a folder with DATA/", false, withData, installed, false},
        {"installed, asked for (the menu entry)", true, withData, installed, true},
        {"development build", false, without, notInstalled, false},
        {"development build, asked for", true, without, notInstalled, true},
        {"own place unknown", false, without, fs::path(), false},
        {"current folder gone", false, root.path() / "gone", installed, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(worksInUserFolder(c.asked, c.current, c.installed), c.expected);
    }
}

// Settings and chosen characters come from the work folder, so blue is 3 rather than DATA's 9.
// Stroke and sound files come from the separate data folder.
TEST(DataFolders, SessionsReadSettingsAndChoicesInTheWorkFolderAndDataElsewhere) {
    test::TempDir work("work");
    WorkDir data;
    // sound and stroke count on, colour (1, 2, 3): the work folder's settings, not DATA/'s
    std::ofstream(work.path() / kSettingsFileName) << "0\n1\n0\n1\n50\n1\n2\n3\n";
    data.write(kSettingsFileName, "0\n0\n0\n0\n50\n9\n9\n9\n");
    ASSERT_TRUE(storeChosenChar(work.path() / kFirstChosenFile, "山").ok);
    ASSERT_TRUE(storeChosenChar(work.path() / kSecondChosenFile, "山").ok);
    const std::string sound = "sound " + (data.path() / "DATA/山.wav").generic_string();

    ChartSession chart(screenProfile(ScreenId::Kanji1), work.path(), data.path());
    ASSERT_EQ(chart.loadSettings().status, SettingsStatus::Ok);
    EXPECT_EQ(chart.settings().blue, 3);
    const PipelineResult click = chart.click("山");
    ASSERT_TRUE(click.ok) << click.error;
    EXPECT_EQ(kindsOf(click.calls).back(), sound);

    // The two-character session also reads its choices from the work folder and speaks from the
    // data folder.
    TwoCharacterSession two(work.path(), data.path());
    ASSERT_EQ(two.loadSettings().status, SettingsStatus::Ok);
    const PipelineResult run = two.run();
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(kindsOf(run.calls),
              (std::vector<std::string>{"erase1", "erase2", "show1", sound, "show2", sound}));
}
