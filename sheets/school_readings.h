// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fudemaru {

// One reading of a kanji in the joyo kanji table (on readings in katakana, kun readings in
// hiragana) and the table's example words for it ("必ず", "必要").
struct JoyoReading {
    std::string reading;
    std::vector<std::string> examples;
    std::string note; // the table's note: special readings of words, other spellings
};
using JoyoTable = std::map<std::string, std::vector<JoyoReading>, std::less<>>;

// Reads the table's text: lines of kanji, tab, reading, tab, examples separated by "、" (then a
// note); lines starting with '#' and lines of fewer fields are skipped.
JoyoTable parseJoyoTable(std::string_view text);

// The table built into the program (tools/databuilder/data/joyo-readings.tsv), read once.
const JoyoTable &joyoTable();
std::string_view joyoReadingsText();

// The school grade (1-6) whose chart holds `kanji`; 0 for any other character.
int schoolGrade(std::string_view kanji);

// What a sheet prints beside a kanji of grade `grade`, each empty when nothing fits:
// `on` and `kun` list the readings that have an example word a child of that grade can read
// (every kanji of it of that grade or lower), "・" between them, a kun reading's okurigana in
// parentheses ("かなら(ず)"), at most kMaxReadings each; `words` holds up to kMaxWords example
// words with their readings ("必要（ひつよう）"), taken only where the reading of every part is
// certain from the table: a kanji with its okurigana, or a compound each of whose kanji lists it
// under one reading (or has only one), none read with okurigana, and whose joins cannot change a
// sound (no part after the first starts with a k-, s-, t- or h-sound).
struct SchoolReadings {
    std::string on;
    std::string kun;
    std::string words;
};
inline constexpr std::size_t kMaxReadings = 6;
inline constexpr std::size_t kMaxWords = 3;
// Where the table alone leaves too few words, words of `words` (a dictionary's readings, the
// preferred first) make up the rest: the table's examples whose dictionary reading splits into
// the table's readings with the kanji read as the example is listed, then any word of `words`
// that holds the kanji, a child of the grade can read and whose reading is confirmed
// (readingConfirmed in sheets/word_readings.h). The three-argument form takes the built-in words.
struct WordReading;
SchoolReadings schoolReadings(const JoyoTable &table, std::string_view kanji, int grade);
SchoolReadings schoolReadings(const JoyoTable &table, const std::vector<WordReading> &words,
                              std::string_view kanji, int grade);

// A word beginning with (or, for "ん", "を" and their katakana, holding) `kana`, for the kana
// sheets; empty for any other character.
std::string kanaExampleWord(std::string_view kana);

} // namespace fudemaru
