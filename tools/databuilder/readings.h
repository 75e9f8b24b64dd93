// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fudemaru::databuild {

// What the builder takes from a KANJIDIC2 entry.
struct KanjiInfo {
    int strokeCount = 0;          // the first <stroke_count>: the accepted count
    std::vector<std::string> on;  // ja_on readings in dictionary order (katakana)
    std::vector<std::string> kun; // ja_kun readings in dictionary order ("ひと.つ", "-め")
    int grade = 0; // school grade 1-6; 8 other joyo kanji, 9-10 name kanji; 0 when none
};

struct KanjidicResult {
    bool ok = true;
    std::map<std::string, KanjiInfo> kanji; // by literal (UTF-8)
    std::string edition;                    // database version and date, from the header
    std::string error;
};

// Entries of `wanted` literals from KANJIDIC2 XML text.
KanjidicResult parseKanjidic(std::string_view xml, const std::set<std::string> &wanted);

// Reads a gzip-compressed (or plain) file whole.
bool readMaybeGzipped(const std::filesystem::path &file, std::string &out, std::string &error);

// The readings of the 常用漢字表 by kanji, each in the table's order: on readings in katakana, kun
// readings in hiragana with their okurigana ("たべる").
struct JoyoTable {
    bool ok = true;
    std::map<std::string, std::vector<std::string>> readings;
    std::string error; // the first malformed line
};

// The table from its TSV text (kanji, reading, examples, note; "#" starts a comment line).
JoyoTable parseJoyoTable(std::string_view text);

// How a kanji is read aloud: its kun reading with okurigana (or nothing), then its on reading (or
// nothing); at least one of the two.
struct KanjiReading {
    std::string kun; // hiragana
    std::string on;  // katakana
};

struct ReadingTable {
    bool ok = true;
    std::map<std::string, KanjiReading> kanji;
    std::string error; // the first malformed line
};

// Our own table of readings (kanji, kun, on; either may be empty; "#" starts a comment line).
ReadingTable parseReadingTable(std::string_view text);

// Every reading of `table` that the 常用漢字表 does not give for its kanji, as "字 よみ".
std::vector<std::string> readingsNotInJoyo(const ReadingTable &table, const JoyoTable &joyo);

// The reading of a kanji our table leaves out: the 常用漢字表's first kun reading and its first on
// reading (either may be missing).
KanjiReading joyoFallbackReading(const std::vector<std::string> &joyoReadings);

// What is said for a kanji: "kun、on", or the one there is.
std::string spokenText(const KanjiReading &reading);

struct ChosenReading {
    std::string text;       // what is said; empty when neither table knows the kanji
    bool fromTable = false; // false: by the 常用漢字表 rule of joyoFallbackReading
};

// What is said for `kanji`: as our table says, or when it leaves the kanji out, by the rule.
ChosenReading chooseReading(const std::string &kanji, const ReadingTable &table,
                            const JoyoTable &joyo);

// The text the synthesiser is fed to say the listed `spoken` text (kana and "、"): the same in
// katakana, so a kana such as "は" is read "ha" and not taken for a particle, with the few
// adjustments the phoneme check called for.
std::string synthesiserText(std::string_view spoken);

// Where the builder finds the two tables: in the source tree, beside the builder.
inline constexpr char kJoyoReadingsFile[] = FUDEMARU_READINGS_DATA "/joyo-readings.tsv";
inline constexpr char kSchoolReadingsFile[] = FUDEMARU_READINGS_DATA "/school-readings.tsv";

} // namespace fudemaru::databuild
