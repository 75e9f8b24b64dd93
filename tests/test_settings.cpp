// SPDX-License-Identifier: MIT
#include "base/atomic_file.h"
#include "settings/settings_record.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace fudemaru;
namespace fs = std::filesystem;

namespace {

using fudemaru::test::TempDir;

// Reads the file with readWholeFile and records a non-fatal failure if that fails, yet still
// returns whatever bytes it gathered so the calling test can go on comparing.
std::string contents(const fs::path &path) {
    std::string bytes;
    EXPECT_TRUE(readWholeFile(path, bytes));
    return bytes;
}

} // namespace

TEST(SettingsFile, WritesEightLinesInPrintForm) {
    // The eight fields in order; each is printed on its own line with a leading space, a trailing
    // space and CRLF.
    const SettingsRecord record{10, 1, 0, 2, 150, 256, 0, 7};
    EXPECT_EQ(formatSettings(record),
              " 10 \r\n 1 \r\n 0 \r\n 2 \r\n 150 \r\n 256 \r\n 0 \r\n 7 \r\n");
    // The byte-exact lines for 150 and 0.
    EXPECT_NE(formatSettings(record).find(std::string("\x20\x31\x35\x30\x20\x0D\x0A")),
              std::string::npos);
    // A negative value gets no leading space because the minus sign takes that place, so -3 begins
    // the text as the five characters "-3 \r\n".
    EXPECT_EQ(formatSettings(SettingsRecord{-3, 0, 0, 0, 0, 0, 0, 0}).substr(0, 5), "-3 \r\n");
}

TEST(SettingsFile, ReaderAcceptsFreeFormNumbers) {
    struct Case {
        const char *name;
        const char *text;
        SettingsRecord expected;
    };
    // Each text must parse as Ok with an empty message, whatever the separators, line endings or
    // extra lines after the eighth.
    const Case cases[] = {
        {"print form",
         " 5 \r\n 0 \r\n 1 \r\n 1 \r\n 200 \r\n 10 \r\n 20 \r\n 30 \r\n",
         {5, 0, 1, 1, 200, 10, 20, 30}},
        {"bare digits and LF", "5\n0\n1\n1\n200\n10\n20\n30\n", {5, 0, 1, 1, 200, 10, 20, 30}},
        {"commas and blanks on one line", "5, 0 ,1,1, 200,10,20,30", {5, 0, 1, 1, 200, 10, 20, 30}},
        {"more than eight lines",
         "5\n0\n1\n1\n200\n10\n20\n30\n99\nrubbish\n",
         {5, 0, 1, 1, 200, 10, 20, 30}},
        {"flag of 2 stays 2 (off)", "5\n2\n2\n2\n200\n10\n20\n30\n", {5, 2, 2, 2, 200, 10, 20, 30}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SettingsReadResult result = parseSettings(c.text);
        EXPECT_EQ(result.status, SettingsStatus::Ok);
        EXPECT_EQ(result.record, c.expected);
        EXPECT_TRUE(result.message.empty());
    }
    // The second field here is 2, and sound() reports false for it, so a flag of 2 counts as off,
    // as the last case's name says.
    EXPECT_FALSE(parseSettings("5\n2\n2\n2\n200\n10\n20\n30\n").record.sound());
}

TEST(SettingsFile, OutOfRangeValuesAreClamped) {
    // Traced: 11 falls to 10, -5 rises to 0, 999 falls to 256, 256 stays, and -1 rises to 0;
    // clamping alone leaves the status Ok.
    const SettingsReadResult result = parseSettings("11\n1\n1\n1\n-5\n999\n256\n-1\n");
    EXPECT_EQ(result.status, SettingsStatus::Ok);
    EXPECT_EQ(result.record, (SettingsRecord{10, 1, 1, 1, 0, 256, 256, 0}));
}

TEST(SettingsFile, MalformedValuesFallBackFieldByField) {
    // A default-constructed record supplies the value that each field which cannot be read keeps.
    const SettingsRecord defaults;
    struct Case {
        const char *name;
        const char *text;
        SettingsRecord expected;
        // A Japanese field name that the returned message must contain.
        const char *named;
    };
    // Fields read before the fault keep their parsed values. In the word case, blue still parses
    // as 3 after green fails, so one bad field does not spoil the ones after it.
    const Case cases[] = {
        {"three values only",
         "7\n0\n0\n",
         {7, 0, 0, defaults.strokeCountOn, defaults.thickness, defaults.red, defaults.green,
          defaults.blue},
         "太さ"},
        {"a word in place of green",
         "7\n0\n0\n0\n100\n1\nmidori\n3\n",
         {7, 0, 0, 0, 100, 1, defaults.green, 3},
         "緑"},
        {"empty file", "", defaults, "描画スピード"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SettingsReadResult result = parseSettings(c.text);
        EXPECT_EQ(result.status, SettingsStatus::Malformed);
        EXPECT_EQ(result.record, c.expected);
        EXPECT_NE(result.message.find(c.named), std::string::npos) << result.message;
    }
}

// With no file the status is Missing, the record holds these defaults and the message stays empty,
// unlike the Malformed cases.
TEST(SettingsFile, MissingFileGivesDefaultsSilently) {
    TempDir dir;
    const SettingsReadResult result = readSettingsFile(dir.path() / kSettingsFileName);
    EXPECT_EQ(result.status, SettingsStatus::Missing);
    EXPECT_EQ(result.record, (SettingsRecord{3, 1, 1, 1, 150, 0, 0, 192}));
    EXPECT_TRUE(result.message.empty());
}

TEST(SettingsFile, RoundTripReplacesTheWholeFile) {
    TempDir dir;
    const fs::path file = dir.path() / kSettingsFileName;
    // Junk longer than any record, so a write that only overwrote the start of the file would
    // leave a tail and fail the byte comparison.
    std::ofstream(file) << "junk that is much longer than the eight short lines of a record\n";
    const SettingsRecord record{0, 0, 1, 0, 300, 255, 128, 0};
    ASSERT_TRUE(writeSettingsFile(file, record).ok);
    EXPECT_EQ(contents(file), formatSettings(record));
    EXPECT_EQ(readSettingsFile(file).record, record);
    EXPECT_EQ(fs::directory_iterator(dir.path())->path(), file) << "no temporary file left";
}

TEST(SettingsFile, FailedWriteKeepsTheOldFileAndSaysWhy) {
    TempDir dir;
    const fs::path file = dir.path() / kSettingsFileName;
    const SettingsRecord old{1, 1, 1, 1, 1, 1, 1, 1};
    ASSERT_TRUE(writeSettingsFile(file, old).ok);

    WriteResult result;
    {
        // The 10-byte limit holds only inside this block; the new record's text is far longer than
        // that, so the write must fail.
        const fudemaru::test::FileSizeLimit limit(10);
        result = writeSettingsFile(file, SettingsRecord{10, 0, 0, 0, 300, 256, 256, 256});
    }

    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("保存できませんでした"), std::string::npos) << result.message;
    // The old record's 40 bytes (eight lines of " 1 \r\n") must be intact, and the folder must
    // hold that one file only.
    EXPECT_EQ(contents(file), formatSettings(old));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(SettingsFile, MissingFolderIsReportedNotCreated) {
    TempDir dir;
    const WriteResult result =
        writeSettingsFile(dir.path() / "gone" / kSettingsFileName, SettingsRecord{});
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(fs::exists(dir.path() / "gone"));
}
