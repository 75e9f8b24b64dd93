// SPDX-License-Identifier: MIT
#pragma once

#include "sheets/school_readings.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fudemaru {

// A word of kanji and its reading in hiragana, as a dictionary gives it ("学校", "がっこう").
struct WordReading {
    std::string word;
    std::string reading;
};
// In order of preference: the words a sheet should rather show come first.
using WordReadings = std::vector<WordReading>;

// Reads the table's text: lines of word, tab, reading (then where it comes from); lines starting
// with '#' and lines of fewer fields are skipped.
WordReadings parseWordReadings(std::string_view text);

// The table built into the program (tools/databuilder/data/word-readings.tsv), read once.
const WordReadings &wordReadings();
std::string_view wordReadingsText();

// The special readings the joyo table's notes give for whole words ("今日（きょう）",
// "海女・海士（あま）"), by word; only words of two or more kanji.
std::map<std::string, std::string, std::less<>> noteReadings(const JoyoTable &table);

// Does `reading` (hiragana) split into readings the joyo table gives for each kanji of `word`,
// joined by the regular sound changes only? After the first part a k-, s-, t- or h-sound may turn
// voiced (手紙 てがみ), a part ending in つ, ち, く or き may end in っ before a k-, s-, t- or
// h-sound (学校 がっこう), and an h-sound after っ or ん may turn into a p-sound (一本 いっぽん,
// 散歩 さんぽ). A kun reading counts without the okurigana its examples show (見る: み), and
// with them unless a verb or adjective ends the word (勝手 かって, never 下見 したみる). When
// `kanji` and `kanjiReading` are given, every `kanji` of the word must take `kanjiReading`.
bool readingSplits(const JoyoTable &table, std::string_view word, std::string_view reading,
                   std::string_view kanji = {}, std::string_view kanjiReading = {});

// A prefecture's name as a school map writes it: its own name ("茨城"), read as the prefecture
// reads it ("いばらき"), and the word for its kind ("県", none for 北海道). Most of the kanji that
// only place names use (茨 埼 栃 阜 媛) are taught with these names, and no reading of the joyo
// table spells them.
struct PrefectureName {
    std::string_view name;
    std::string_view reading;
    std::string_view kind;
    std::string word() const;        // "茨城県"
    std::string wordReading() const; // "いばらきけん"
};
const std::vector<PrefectureName> &prefectureNames();

// A reading a sheet may print for `word`: it splits as above, it is the special reading the joyo
// table's note gives for the word, or the word is a prefecture's name read as it is.
bool readingConfirmed(const JoyoTable &table, std::string_view word, std::string_view reading);

} // namespace fudemaru
