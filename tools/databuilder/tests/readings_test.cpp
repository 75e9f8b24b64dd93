// SPDX-License-Identifier: MIT
#include "base/atomic_file.h"
#include "base/utf8.h"
#include "tools/databuilder/readings.h"
#include "tools/databuilder/text_util.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <zlib.h>

namespace fudemaru::databuild {
namespace {

// The fixture path is a directory macro joined to the file name; the Gzip test below also reads
// this same file as plain, uncompressed input.
const std::filesystem::path kFixture = FUDEMARU_DATABUILD_FIXTURES "/kanjidic2.xml";

// Reads the fixture whole and parses only the wanted entries; a failed read is recorded as a test
// failure, but parsing still runs on whatever the string holds.
KanjidicResult fixture(const std::set<std::string> &wanted) {
    std::string xml;
    EXPECT_TRUE(readWholeFile(kFixture, xml));
    return parseKanjidic(xml, wanted);
}

TEST(Kanjidic, TakesOnlyTheWantedEntriesWithTheFirstStrokeCount) {
    const KanjidicResult result = fixture({"一", "王", "丶", "山"});
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.edition, "2099-01, 2099-01-01");
    // A wanted literal that the input lacks is left out of the result without making it fail.
    ASSERT_EQ(result.kanji.size(), 3u); // 山 is not in the fixture
    const KanjiInfo &one = result.kanji.at("一");
    EXPECT_EQ(one.strokeCount, 1);
    EXPECT_EQ(one.on, (std::vector<std::string>{"イチ", "イツ"}));
    EXPECT_EQ(one.kun, (std::vector<std::string>{"ひと-", "ひと.つ"}));
    EXPECT_EQ(one.grade, 1);
    EXPECT_EQ(result.kanji.at("丶").grade, 0);       // no <grade>: not a school kanji
    EXPECT_EQ(result.kanji.at("王").strokeCount, 4); // a second, miscounted value is ignored
    EXPECT_TRUE(result.kanji.at("丶").on.empty());
}

TEST(Kanjidic, ReportsBrokenXml) {
    // The XML stops inside open elements, so parsing must fail, and the error must name a line.
    const KanjidicResult result = parseKanjidic("<kanjidic2><character><literal>一", {"一"});
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("line"), std::string::npos);
}

TEST(SpeechText, KanaAreReadAsThemselvesInKatakana) {
    const struct {
        const char *kana;
        const char *expected;
    } kana[] = {{"は", "ハ"}, {"へ", "ヘ"}, {"を", "ヲ"}, {"ん", "ン"}, {"ア", "ア"}, {"ぁ", "ァ"}};
    for (const auto &c : kana) {
        SCOPED_TRACE(c.kana);
        EXPECT_EQ(synthesiserText(c.kana), c.expected);
    }
    // Katakana pins the sound; the one text the phoneme check caught is fed adjusted.
    EXPECT_EQ(synthesiserText("たべる、ショク"), "タベル、ショク");
    // Unlike the line above, the on part here is written in hiragana rather than katakana.
    EXPECT_EQ(synthesiserText("でる、シュツ"), "デル、しゅつ");
}

TEST(Gzip, ReadsCompressedAndPlainFiles) {
    const std::filesystem::path dir = testing::TempDir();
    // The process id in the name keeps runs that share the temporary directory from writing the
    // same file.
    const std::filesystem::path packed =
        dir / ("kanjidic-test-" + std::to_string(::getpid()) + ".xml.gz");
    const std::string text = "<kanjidic2>圧縮</kanjidic2>\n";
    gzFile out = gzopen(packed.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    // gzwrite takes an unsigned byte count, hence the cast; the text holds multibyte UTF-8, so its
    // size counts bytes, not characters.
    gzwrite(out, text.data(), static_cast<unsigned>(text.size()));
    gzclose(out);

    std::string got, error;
    EXPECT_TRUE(readMaybeGzipped(packed, got, error)) << error;
    EXPECT_EQ(got, text);
    // The same call reads the uncompressed fixture, so it accepts both compressed and plain files.
    EXPECT_TRUE(readMaybeGzipped(kFixture, got, error)) << error;
    EXPECT_NE(got.find("<literal>一</literal>"), std::string::npos);
    EXPECT_FALSE(readMaybeGzipped(dir / "no-such-file.gz", got, error));
    EXPECT_NE(error.find("no-such-file.gz"), std::string::npos);
}

TEST(Utf8, SingleCodePointsAndTheirBytes) {
    EXPECT_EQ(singleCodePoint("あ"), U'あ');
    EXPECT_EQ(singleCodePoint("𠀋"), U'𠀋');
    EXPECT_EQ(singleCodePoint("A"), U'A');
    EXPECT_EQ(singleCodePoint("あい"), 0u);
    EXPECT_EQ(singleCodePoint(""), 0u);
    // A three-byte lead byte with only one continuation byte; like empty or two-character text, it
    // yields 0.
    EXPECT_EQ(singleCodePoint("\xE3\x81"), 0u); // cut short
    // The round trip covers the one-, two-, three- and four-byte UTF-8 forms.
    for (const char *text : {"A", "é", "あ", "𠀋"})
        EXPECT_EQ(utf8(singleCodePoint(text)), text);
}

} // namespace
} // namespace fudemaru::databuild
