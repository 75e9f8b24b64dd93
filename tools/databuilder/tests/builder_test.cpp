// SPDX-License-Identifier: MIT
#include "base/atomic_file.h"
#include "base/utf8.h"
#include "practice/praise.h"
#include "settings/settings_record.h"
#include "sheets/sheet_source.h"
#include "strokes/stroke_file.h"
#include "tests/test_support.h"
#include "tools/databuilder/brush_font.h"
#include "tools/databuilder/builder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace fudemaru::databuild {
namespace {

namespace fs = std::filesystem;

// The success flag of readWholeFile is dropped. A test that needs a file to exist checks that on
// its own, or sees a mismatch in the returned text.
std::string contents(const fs::path &file) {
    std::string text;
    readWholeFile(file, text);
    return text;
}

// Binary mode keeps the bytes as given, including the \r\n of the settings test. The temporary
// stream closes at the end of the statement, so the file is complete before the next line reads it
// or runs it.
void writeText(const fs::path &file, const std::string &text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A stand-in for Open JTalk: writes a RIFF/WAVE header, padding, and the text it was given, so a
// test can see what would have been said.
// A stand-in for Open JTalk: writes a RIFF/WAVE header, padding, and the text it was given, so a
// test can see what would have been said, and a trace of the phonemes of the texts it knows.
constexpr char kFakeSynthesiser[] = R"sh(#!/bin/sh
out=""
trace=""
while [ $# -gt 1 ]; do
    case "$1" in
    -ow) out="$2"; shift 2 ;;
    -ot) trace="$2"; shift 2 ;;
    *) shift ;;
    esac
done
printf 'RIFF\000\000\000\000WAVE' > "$out"
head -c 2000 /dev/zero >> "$out"
cat "$1" >> "$out"
case "$(cat "$1")" in
ア) said="a" ;;
ヒトツ、イチ) said="h i t o ts u pau i ch I" ;;
イチ) said="i ch I" ;;
フタ、ニ) said="f u t a pau n i" ;;
*) said="?" ;;
esac
{
    echo "[Output label]"
    for p in sil $said sil; do echo "0 1 xx^xx-$p+xx=xx/A:xx+xx"; done
    echo
} > "$trace"
)sh";

// Says every text as "a": sound, but not what it was asked to say.
constexpr char kMumblingSynthesiser[] = R"sh(#!/bin/sh
while [ $# -gt 1 ]; do
    case "$1" in
    -ow) printf 'RIFF\000\000\000\000WAVE' > "$2"; head -c 2000 /dev/zero >> "$2"; shift 2 ;;
    -ot) printf '[Output label]\n0 1 xx^xx-a+xx=xx/A:xx\n\n' > "$2"; shift 2 ;;
    *) shift ;;
    esac
done
)sh";

// Writes to stderr and exits with status 3 without writing any wave.
// AFailedBuildLeavesTheOldDataWhole expects that stderr text to reach the build's failure message.
constexpr char kBrokenSynthesiser[] = "#!/bin/sh\necho 'voice data is broken' >&2\nexit 3\n";

// Each test runs against its own directory under the gtest temporary folder. The directory holds
// placeholder dictionary and voice files, a copy of the kanjidic2 fixture, and the script given as
// the synthesiser. Tests change inputs_ and options_ before calling build(), and compare
// snapshot() of DATA/ between runs.
class BuilderTest : public testing::Test {
protected:
    // The test name and the process id make the folder name, so two tests, or two checkouts
    // running at once, never share a directory.
    void SetUp() override {
        // The process id keeps apart the runs of several checkouts on one machine.
        root_ = fs::path(testing::TempDir()) /
                ("databuild-" +
                 std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                 std::to_string(::getpid()));
        // Clearing first keeps any leftover of an earlier crashed run with the same name out of
        // this one.
        fs::remove_all(root_);
        fs::create_directories(root_ / "dic");
        // The dictionary and voice only have to exist; the script never reads them.
        writeText(root_ / "dic" / "sys.dic", "dictionary");
        writeText(root_ / "mei.htsvoice", "voice");
        // Copied rather than used in place, because RebuildsWhenAnInputChangesOrAFileIsMissing
        // appends to it. The KanjiVG fixtures below are only read.
        fs::copy_file(FUDEMARU_DATABUILD_FIXTURES "/kanjidic2.xml", root_ / "kanjidic2.xml");
        inputs_.kanjiVg = FUDEMARU_DATABUILD_FIXTURES "/kanjivg";
        inputs_.kanjidic = root_ / "kanjidic2.xml";
        inputs_.speech = {synthesiser("synth.sh", kFakeSynthesiser), root_ / "dic",
                          root_ / "mei.htsvoice"};
        inputs_.brushFont = kBrushFontFile; // from Debian, as set-up installs it
        inputs_.modelFace = FUDEMARU_MODEL_FACE_INPUT; // from npm, as set-up fetches it
        // DATA/ and the settings file are both made under dataDir; data() points at dataDir/DATA.
        options_.dataDir = root_ / "home";
        // The plan holds 2 block-print items, 1 semi-cursive hiragana, 1 semi-cursive katakana, 2
        // spoken kana and 1 spoken kanji. That is 7 items in all, which is why a full build
        // reports "7 / 7".
        options_.plan.blockPrint = {"あ", "一"};
        options_.plan.semiCursiveHiragana = {"あ"};
        options_.plan.semiCursiveKatakana = {"ア"};
        options_.plan.spokenKana = {"あ", "ア"};
        options_.plan.spokenKanji = {"一"};
    }
    void TearDown() override { fs::remove_all(root_); }

    // owner_all replaces the file's permissions with read, write and execute for the owner, so the
    // build can run the script through its #!/bin/sh line.
    fs::path synthesiser(const char *name, const char *script) {
        writeText(root_ / name, script);
        fs::permissions(root_ / name, fs::perms::owner_all);
        return root_ / name;
    }

    // Clearing the captured progress lets each call be checked on its own.
    // ASecondRunWithNothingChangedWritesNothing relies on this to expect no progress at all.
    BuildOutcome build() {
        progress_.str("");
        return buildData(inputs_, options_, progress_);
    }

    fs::path data() const { return options_.dataDir / "DATA"; }

    // Every file under DATA/ with its bytes.
    std::map<std::string, std::string> snapshot() const {
        // Keys are paths relative to DATA/, so two snapshots are equal only when the same files
        // hold the same bytes. Write times are not part of the comparison.
        std::map<std::string, std::string> files;
        for (const auto &entry : fs::recursive_directory_iterator(data()))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), data()).string()] = contents(entry.path());
        return files;
    }

    // Removed again in TearDown, together with everything the build wrote under it.
    fs::path root_;
    BuildInputs inputs_;
    BuildOptions options_;
    std::ostringstream progress_;
};

// A UTF-8 character is at most 4 bytes. A folder name longer than that therefore cannot clash with
// a file named after one character.
TEST_F(BuilderTest, PraiseVoicesLieInAFolderNoCharacterFileCanBeIn) {
    ASSERT_EQ(build().status, BuildStatus::Built);
    EXPECT_GT(std::string(kPraiseFolder).size(), 4u) << "longer than any one character";
    for (const PraiseVoice &praise : kPraiseVoices) {
        SCOPED_TRACE(praise.fileName);
        const fs::path file = data() / utf8Path(kPraiseFolder) / utf8Path(praise.fileName);
        // The synthesiser script copies the text it was given after the wave header, so the praise
        // text followed by a newline shows up in the file.
        EXPECT_NE(contents(file).find(std::string(praise.text) + "\n"), std::string::npos);
    }
    // Counted among the files of a complete DATA/: one gone, and the next run makes it again.
    fs::remove(data() / utf8Path(kPraiseFolder) / utf8Path(kPraiseNoMistake.fileName));
    ASSERT_EQ(build().status, BuildStatus::Built);
    EXPECT_TRUE(fs::exists(data() / utf8Path(kPraiseFolder) / utf8Path(kPraiseNoMistake.fileName)));
}

TEST_F(BuilderTest, BuildsEveryFileTheSettingsAndTheCredits) {
    const BuildOutcome outcome = build();
    ASSERT_EQ(outcome.status, BuildStatus::Built) << outcome.message;

    // Block-print files lie at the top of DATA/, semi-cursive ones under 行書体/, and the speech
    // files are named after the character.
    for (const char *file : {"あ.mem", "一.mem", "行書体/あ.mem", "行書体/ア.mem", "あ.wav",
                             "ア.wav", "一.wav", "CREDITS.txt", "KleeOne-OFL.txt"})
        EXPECT_TRUE(fs::is_regular_file(data() / utf8Path(file))) << file;
    // The model face as npm ships it, where the sheets look for it.
    EXPECT_EQ(contents(data().parent_path() / kModelFaceFile),
              contents(inputs_.modelFace.string()));
    EXPECT_NE(contents(data() / "KleeOne-OFL.txt").find("SIL OPEN FONT LICENSE Version 1.1"),
              std::string::npos);
    // .DATA.new is the staging folder. Its absence after a successful build shows it was moved
    // into place or removed.
    EXPECT_FALSE(fs::exists(options_.dataDir / ".DATA.new"));

    // What the synthesiser was given: katakana, the kanji by its kun and on readings.
    EXPECT_NE(contents(data() / utf8Path("一.wav")).find("ヒトツ、イチ\n"), std::string::npos);
    EXPECT_NE(contents(data() / utf8Path("あ.wav")).find("ア\n"), std::string::npos);

    // Table entries start at index 1 and run until x1 is kEndMark. Each kind-1 entry opens a
    // stroke, so counting them gives 3 strokes for あ.
    StrokeTable block(StrokeFamily::BlockPrint);
    ASSERT_TRUE(loadStrokeFile(data() / utf8Path("あ.mem"), block).ok);
    int strokes = 0;
    for (int k = 1; block[k].x1 != kEndMark; ++k)
        strokes += block[k].kind == 1;
    EXPECT_EQ(strokes, 3);
    StrokeTable brush(StrokeFamily::SemiCursive);
    ASSERT_TRUE(loadStrokeFile(data() / utf8Path("行書体/ア.mem"), brush).ok);
    EXPECT_GT(brush.segmentCount(), 10);

    // With no settings file before the build, the default record is written in formatSettings'
    // form.
    EXPECT_EQ(contents(options_.dataDir / utf8Path(kSettingsFileName)),
              formatSettings(SettingsRecord{}));
    const std::string credits = contents(data() / "CREDITS.txt");
    for (const char *needle : {"KanjiVG", "CC BY-SA 3.0", "Mei", "CC BY 3.0", "KANJIDIC2",
                               "2099-01", "Open JTalk", "衡山毛筆フォント行書", "Klee One",
                               "SIL Open Font License", "KleeOne-OFL.txt", "IPA dictionary",
                               "Nara Institute of Science", "NO WARRANTY"})
        EXPECT_NE(credits.find(needle), std::string::npos) << needle;
    // One row per semi-cursive kana, and the summary in the build report.
    const std::string brushReport = contents(data() / "brush-report.txt");
    // Each row begins with the kana, the name of its animator and its stroke count. The leading \n
    // pins each row to the start of a line.
    for (const char *row : {"\nあ\t行ひ\t3\t", "\nア\tか\t2\t"})
        EXPECT_NE(brushReport.find(row), std::string::npos) << brushReport;
    EXPECT_NE(outcome.report.find("semi-cursive against the brush font: 2 kana"), std::string::npos)
        << outcome.report;
    EXPECT_NE(progress_.str().find("7 / 7"), std::string::npos) << progress_.str();
    // Only 一 is planned as a kanji, so the comparison covers exactly 1 kanji.
    EXPECT_NE(outcome.report.find("stroke counts: 1 of 1 kanji agree"), std::string::npos)
        << outcome.report;
}

// ア is planned only as semi-cursive, yet it also gets a block-print file beside the hiragana ones.
// That file has the same stroke count as its brush file.
TEST_F(BuilderTest, WritesTheBlockPrintFormOfASemiCursiveKatakanaWithTheBrushsStrokeCount) {
    const BuildOutcome outcome = build();
    ASSERT_EQ(outcome.status, BuildStatus::Built) << outcome.message;
    // Counts kind-1 entries up to the end mark, one for each stroke, the same way as in
    // BuildsEveryFileTheSettingsAndTheCredits.
    const auto strokes = [](const StrokeTable &table) {
        int count = 0;
        for (int k = 1; table[k].x1 != kEndMark; ++k)
            count += table[k].kind == 1;
        return count;
    };
    StrokeTable block(StrokeFamily::BlockPrint);
    ASSERT_TRUE(loadStrokeFile(data() / utf8Path("ア.mem"), block).ok)
        << "the block-print form lies beside the block-print hiragana";
    StrokeTable brush(StrokeFamily::SemiCursive);
    ASSERT_TRUE(loadStrokeFile(data() / utf8Path("行書体/ア.mem"), brush).ok);
    EXPECT_EQ(strokes(block), 2);
    EXPECT_EQ(strokes(block), strokes(brush));
    EXPECT_NE(outcome.report.find("block-print forms of the semi-cursive katakana: 1\n"),
              std::string::npos)
        << outcome.report;
}

// An unchanged second run must report UpToDate, leave every byte and the stamp's write time as
// they were, and print no progress.
TEST_F(BuilderTest, ASecondRunWithNothingChangedWritesNothing) {
    ASSERT_EQ(build().status, BuildStatus::Built);
    const auto before = snapshot();
    const auto stamp = fs::last_write_time(data() / ".build-stamp");

    const BuildOutcome again = build();
    EXPECT_EQ(again.status, BuildStatus::UpToDate) << again.message;
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(fs::last_write_time(data() / ".build-stamp"), stamp);
    EXPECT_EQ(progress_.str(), "");
}

TEST_F(BuilderTest, RebuildsWhenAnInputChangesOrAFileIsMissing) {
    ASSERT_EQ(build().status, BuildStatus::Built);
    // Appending a comment changes the file's bytes without changing its content. That is enough to
    // trigger a rebuild, and the run after it is up to date again.
    writeText(root_ / "kanjidic2.xml", contents(root_ / "kanjidic2.xml") + "<!-- new -->\n");
    EXPECT_EQ(build().status, BuildStatus::Built);
    EXPECT_EQ(build().status, BuildStatus::UpToDate);
    // A missing output file also triggers a rebuild, and the rebuild makes that file again.
    fs::remove(data() / utf8Path("ア.wav"));
    EXPECT_EQ(build().status, BuildStatus::Built);
    EXPECT_TRUE(fs::exists(data() / utf8Path("ア.wav")));
}

TEST_F(BuilderTest, NeverTouchesAnExistingSettingsFile) {
    fs::create_directories(options_.dataDir);
    // The spaces and \r\n would show any rewrite or reformatting. The file has to survive both a
    // Built run and an UpToDate run byte for byte.
    const std::string mine = " 7 \r\n 0 \r\n";
    writeText(options_.dataDir / utf8Path(kSettingsFileName), mine);
    ASSERT_EQ(build().status, BuildStatus::Built);
    EXPECT_EQ(contents(options_.dataDir / utf8Path(kSettingsFileName)), mine);
    ASSERT_EQ(build().status, BuildStatus::UpToDate);
    EXPECT_EQ(contents(options_.dataDir / utf8Path(kSettingsFileName)), mine);
}

TEST_F(BuilderTest, NamesEveryMissingInputAndBuildsNothing) {
    // Every input is broken at once, and the message must name all of them rather than stop at the
    // first one. あ exists in the fixtures, so it must not be named.
    options_.plan.blockPrint.push_back("い"); // not among the fixture's KanjiVG files
    inputs_.speech.program = root_ / "no-open-jtalk";
    inputs_.speech.voice = root_ / "no-voice.htsvoice";
    inputs_.brushFont = root_ / "no-font.ttf";
    // The face's licence is looked up as LICENSE two folders above the face file. A missing face
    // folder therefore names both the face and its licence.
    inputs_.modelFace = root_ / "no-face" / "files" / "face.woff";
    const BuildOutcome outcome = build();
    EXPECT_EQ(outcome.status, BuildStatus::Failed);
    for (const std::string &needle :
         {std::string("「い」"), (root_ / "no-open-jtalk").string(),
          (root_ / "no-voice.htsvoice").string(), (root_ / "no-font.ttf").string(),
          "お手本の字の形 (Klee One) " + inputs_.modelFace.string(),
          "Klee One のライセンス " + (root_ / "no-face" / "LICENSE").string()})
        EXPECT_NE(outcome.message.find(needle), std::string::npos) << outcome.message;
    EXPECT_EQ(outcome.message.find("「あ」"), std::string::npos);
    // A failed first build creates neither DATA/ nor the settings file.
    EXPECT_FALSE(fs::exists(data()));
    EXPECT_FALSE(fs::exists(options_.dataDir / utf8Path(kSettingsFileName)));
}

TEST_F(BuilderTest, AFailedBuildLeavesTheOldDataWhole) {
    ASSERT_EQ(build().status, BuildStatus::Built);
    const auto before = snapshot();

    inputs_.speech.program = synthesiser("broken.sh", kBrokenSynthesiser);
    // Without force, the second run would be UpToDate and the broken script would never run.
    options_.force = true;
    const BuildOutcome outcome = build();
    EXPECT_EQ(outcome.status, BuildStatus::Failed);
    EXPECT_NE(outcome.message.find("voice data is broken"), std::string::npos) << outcome.message;
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(fs::exists(options_.dataDir / ".DATA.new"));
}

TEST_F(BuilderTest, WritesThatFailLeaveTheOldDataWholeAndSaySo) {
    ASSERT_EQ(build().status, BuildStatus::Built);
    const auto before = snapshot();
    options_.force = true;
    // Declared outside the block so the result outlives the size limit. The limit then applies
    // only to this build, not to the snapshot read afterwards.
    BuildOutcome outcome;
    {
        // Every file the build writes may only grow to 100 bytes, as on a full disk.
        const fudemaru::test::FileSizeLimit limit(100);
        outcome = build();
    }
    EXPECT_EQ(outcome.status, BuildStatus::Failed);
    EXPECT_FALSE(outcome.message.empty());
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(fs::exists(options_.dataDir / ".DATA.new"));

    // A data folder that cannot be made: under a regular file.
    std::ofstream(root_ / "plain-file") << "x";
    // The data folder cannot be created under a regular file, so the build fails, and the message
    // must name the path.
    options_.dataDir = root_ / "plain-file" / "home";
    const BuildOutcome blocked = build();
    EXPECT_EQ(blocked.status, BuildStatus::Failed);
    EXPECT_NE(blocked.message.find("plain-file"), std::string::npos) << blocked.message;
}

TEST_F(BuilderTest, RefusesAFontFileThatHoldsNoFontAndKeepsTheOldData) {
    ASSERT_EQ(build().status, BuildStatus::Built);
    const auto before = snapshot();
    writeText(root_ / "broken.ttf", "not a font\n");
    inputs_.brushFont = root_ / "broken.ttf";
    // No force is needed: changing the font path alone makes this run a build, which then fails
    // while reading the font.
    const BuildOutcome outcome = build();
    EXPECT_EQ(outcome.status, BuildStatus::Failed);
    EXPECT_NE(outcome.message.find("フォントを読めません: " + (root_ / "broken.ttf").string()),
              std::string::npos)
        << outcome.message;
    EXPECT_EQ(snapshot(), before);
}

TEST_F(BuilderTest, RefusesAModelFaceThatIsNoFontAndKeepsTheOldData) {
    ASSERT_EQ(build().status, BuildStatus::Built);
    const auto before = snapshot();
    fs::create_directories(root_ / "face" / "files");
    // The real licence is copied in, so only the face itself is broken, and the message can be
    // matched exactly.
    fs::copy_file(fs::path(FUDEMARU_MODEL_FACE_INPUT).parent_path().parent_path() / "LICENSE",
                  root_ / "face" / "LICENSE");
    inputs_.modelFace = root_ / "face" / "files" / "face.woff";
    writeText(inputs_.modelFace, "not a font\n");
    const BuildOutcome outcome = build();
    EXPECT_EQ(outcome.status, BuildStatus::Failed);
    EXPECT_NE(outcome.message.find("お手本の字の形がこわれています: " + inputs_.modelFace.string()),
              std::string::npos)
        << outcome.message;
    EXPECT_EQ(snapshot(), before);
}

TEST_F(BuilderTest, RefusesAKanjiWithoutAReading) {
    // 丶 is expected to have no usable reading in the fixture dictionary. The failure names it, and
    // as this is the first build, no DATA/ is left behind.
    options_.plan.spokenKanji = {"一", "丶"};
    const BuildOutcome outcome = build();
    EXPECT_EQ(outcome.status, BuildStatus::Failed);
    EXPECT_NE(outcome.message.find("丶"), std::string::npos) << outcome.message;
    EXPECT_FALSE(fs::exists(data()));
}

TEST_F(BuilderTest, ReplacesALeftoverOfAnInterruptedBuild) {
    // A staging folder left by an interrupted run is replaced, not reused, so its junk never
    // reaches DATA/.
    fs::create_directories(options_.dataDir / ".DATA.new" / "junk");
    ASSERT_EQ(build().status, BuildStatus::Built);
    EXPECT_FALSE(fs::exists(options_.dataDir / ".DATA.new"));
    EXPECT_FALSE(fs::exists(data() / "junk"));
}

TEST_F(BuilderTest, ListsWhatIsSaidAndReadsAKanjiOurTableLeavesOutByTheJoyoRule) {
    // Joyo rows hold a kanji, a reading (kun in hiragana, on in katakana), an example and an empty
    // field. The school table covers only 一. For 二, the first kun ふた, not ふたつ, is taken with the
    // first on ニ, giving ふた、ニ, which is spoken as フタ、ニ.
    writeText(root_ / "joyo.tsv", "# joyo\n一\tイチ\t一番\t\n一\tひとつ\t一つ\t\n二\tニ\t二月\t\n"
                                  "二\tふた\t二重\t\n二\tふたつ\t二つ\t\n");
    writeText(root_ / "school.tsv", "# ours\n一\tひとつ\tイチ\n");
    inputs_.joyoReadings = root_ / "joyo.tsv";
    inputs_.schoolReadings = root_ / "school.tsv";
    options_.plan.spokenKanji = {"一", "二"};
    const BuildOutcome outcome = build();
    ASSERT_EQ(outcome.status, BuildStatus::Built) << outcome.message;
    // Kana as themselves, 二 by the rule: the first kun and the first on of the joyo table.
    EXPECT_EQ(contents(data() / "readings.tsv"),
              "あ\tあ\nア\tア\n一\tひとつ、イチ\n二\tふた、ニ\n");
    EXPECT_NE(contents(data() / utf8Path("二.wav")).find("フタ、ニ\n"), std::string::npos);
    EXPECT_NE(outcome.report.find("not in school-readings.tsv: 二\n"), std::string::npos)
        << outcome.report;
}

// The first stroke's start point of each stroke of a block-print file.
std::vector<std::pair<int, int>> strokeStarts(const fs::path &file) {
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    StrokeTable table(StrokeFamily::BlockPrint);
    EXPECT_TRUE(loadStrokeFile(file, table).ok);
    std::vector<std::pair<int, int>> starts;
    for (int k = 1; table[k].x1 != kEndMark; ++k)
        if (table[k].kind == 1)
            starts.push_back({table[k].x1, table[k].y1});
    return starts;
}

TEST_F(BuilderTest, AppliesTheStrokeCorrectionsAndCountsThemAndTheReadingChanges) {
    // A table holding only a comment line is valid and counts as 0 corrections.
    writeText(root_ / "none.tsv", "# no corrections\n");
    inputs_.strokeCorrections = root_ / "none.tsv";
    const BuildOutcome first = build();
    ASSERT_EQ(first.status, BuildStatus::Built) << first.message;
    EXPECT_NE(first.report.find("stroke source corrections (stroke-corrections.tsv): 0\n"),
              std::string::npos)
        << first.report;
    EXPECT_NE(first.report.find("readings changed since the last build: 0\n"), std::string::npos)
        << first.report;
    // These starts of the uncorrected あ are the reference for checking the reordering below.
    const auto written = strokeStarts(data() / utf8Path("あ.mem"));
    ASSERT_EQ(written.size(), 3u);

    // あ written 2, 1, 3 and 一 said by its on reading alone: both show in the files and the
    // report.
    writeText(root_ / "fix.tsv", "あ\torder 2 1 3\ta test\tthis test\n");
    inputs_.strokeCorrections = root_ / "fix.tsv";
    // An empty kun field leaves 一 with its on reading alone. The report shows the reading before
    // the change and after it.
    writeText(root_ / "school.tsv", "一\t\tイチ\n");
    inputs_.schoolReadings = root_ / "school.tsv";
    const BuildOutcome second = build();
    ASSERT_EQ(second.status, BuildStatus::Built) << second.message;
    EXPECT_EQ(strokeStarts(data() / utf8Path("あ.mem")),
              (std::vector<std::pair<int, int>>{written[1], written[0], written[2]}));
    EXPECT_NE(second.report.find("stroke source corrections (stroke-corrections.tsv): 1 (あ "
                                 "order)\n"),
              std::string::npos)
        << second.report;
    EXPECT_NE(second.report.find("readings changed since the last build: 1 (一 ひとつ、イチ → "
                                 "イチ)\n"),
              std::string::npos)
        << second.report;

    // A row that does not fit the source stops the build and keeps the data.
    const auto before = snapshot();
    // This row orders only 2 strokes of the 3-stroke source, so it is refused as not fitting.
    writeText(root_ / "fix.tsv", "あ\torder 2 1\ta test\tthis test\n");
    const BuildOutcome unfit = build();
    EXPECT_EQ(unfit.status, BuildStatus::Failed);
    EXPECT_NE(unfit.message.find("fix.tsv: the correction of 「あ」 orders 2 strokes"),
              std::string::npos)
        << unfit.message;
    // This row lacks the two trailing fields, so the whole table counts as broken.
    writeText(root_ / "fix.tsv", "あ\torder 2 1 3\n");
    const BuildOutcome malformed = build();
    EXPECT_EQ(malformed.status, BuildStatus::Failed);
    EXPECT_NE(malformed.message.find("筆順の直しの表が壊れています"), std::string::npos)
        << malformed.message;
    inputs_.strokeCorrections = root_ / "missing.tsv";
    const BuildOutcome missing = build();
    EXPECT_EQ(missing.status, BuildStatus::Failed);
    EXPECT_NE(missing.message.find("筆順の直しの表を読めません"), std::string::npos)
        << missing.message;
    // Each of the three failed runs must have left DATA/ exactly as the second build wrote it.
    EXPECT_EQ(snapshot(), before);
}

// A guide table the kana do not fit, a broken one or none at all stops the build with the table
// named, and the data built before stays.
TEST_F(BuilderTest, AGuideTableThatDoesNotFitStopsTheBuildAndKeepsTheData) {
    ASSERT_EQ(build().status, BuildStatus::Built);
    const auto before = snapshot();
    // Three cases: a guide for stroke 4 of the 3-stroke あ, a row without a reason, and no table at
    // all.
    for (const auto &[text, expected] : std::vector<std::pair<std::string, std::string>>{
             {"あ\t4\tM20,20L80,20\ta fourth stroke\n",
              "guides.tsv: the guide of 「あ」 lays stroke 4, the source has 3"},
             {"あ\t1\tM20,20L80,20\n", "行書体の筆の道の表が壊れています"},
             {"", "行書体の筆の道の表を読めません"},
         }) {
        SCOPED_TRACE(expected);
        // The empty case points at a file that is never written, so the table cannot be read.
        inputs_.brushGuides = root_ / (text.empty() ? "missing.tsv" : "guides.tsv");
        if (!text.empty())
            writeText(root_ / "guides.tsv", text);
        const BuildOutcome outcome = build();
        EXPECT_EQ(outcome.status, BuildStatus::Failed);
        EXPECT_NE(outcome.message.find(expected), std::string::npos) << outcome.message;
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(BuilderTest, RefusesAReadingTheJoyoTableDoesNotGive) {
    // No joyo table is set here, so the build uses the one inputs_ holds by default. ふたり must not
    // be among its readings of 二.
    writeText(root_ / "school.tsv", "一\tひとつ\tイチ\n二\tふたり\tニ\n");
    inputs_.schoolReadings = root_ / "school.tsv";
    const BuildOutcome outcome = build();
    EXPECT_EQ(outcome.status, BuildStatus::Failed);
    EXPECT_NE(outcome.message.find("常用漢字表にない読みがあります: 二 ふたり"), std::string::npos)
        << outcome.message;
    EXPECT_FALSE(fs::exists(data()));

    writeText(root_ / "school.tsv", "一\tヒトツ\tイチ\n");
    const BuildOutcome malformed = build();
    EXPECT_EQ(malformed.status, BuildStatus::Failed);
    EXPECT_NE(malformed.message.find("school.tsv (line 1"), std::string::npos) << malformed.message;
}

TEST_F(BuilderTest, RefusesSpeechThatDoesNotSayTheTextAndKeepsTheOldData) {
    ASSERT_EQ(build().status, BuildStatus::Built);
    const auto before = snapshot();
    // This script's trace says "a" for every text. ア is expected to sound as "a", so only 一 is
    // reported, with the phonemes it should have had.
    inputs_.speech.program = synthesiser("mumble.sh", kMumblingSynthesiser);
    options_.force = true;
    const BuildOutcome outcome = build();
    EXPECT_EQ(outcome.status, BuildStatus::Failed);
    EXPECT_NE(outcome.message.find("一 (ひとつ、イチ): 「h i t o ts u pau i ch i」のはずが「a」"),
              std::string::npos)
        << outcome.message;
    EXPECT_EQ(outcome.message.find("ア (ア)"), std::string::npos) << outcome.message; // said right
    EXPECT_EQ(snapshot(), before);
}

} // namespace
} // namespace fudemaru::databuild
