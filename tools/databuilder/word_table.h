// SPDX-License-Identifier: MIT
#pragma once

#include "sheets/school_readings.h"

#include <string>
#include <string_view>
#include <vector>

namespace fudemaru::databuild {

// One entry of the IPA dictionary as ChaSen's UTF-8 files give it:
//   (品詞 (名詞 一般)) ((見出し語 (学校 2112)) (読み ガッコウ) (発音 ガッコー) )
// `readings` holds each reading of "{ジョウズ/ウワテ}"-style alternatives; a lower cost is a more
// frequent word.
struct DictionaryEntry {
    std::string partOfSpeech; // "名詞 一般"
    std::string word;
    int cost = 0;
    std::vector<std::string> readings; // katakana
};

// The entries of one dictionary file's text; lines of another shape are skipped.
std::vector<DictionaryEntry> parseDictionary(std::string_view text);

// A line of the word table: the word, its reading in hiragana and where the reading comes from.
struct ChosenWord {
    std::string word;
    std::string reading;
    std::string source;
    int cost = 0;
};

// The words whose readings a sheet may print, for every school kanji at its own grade: the joyo
// table's examples of the kanji that the dictionary reads with the kanji in the reading they are
// listed under, and up to `perKanji` common dictionary words (general nouns, lowest cost first)
// made only of kanji of that grade or lower. A word the dictionary reads in two ways is taken
// only where the joyo table's note names one of them, and every reading must split into the joyo
// table's readings (readingConfirmed). Dictionary words of unknown frequency (cost 3999) are
// taken only for kanji that would otherwise show fewer than kMinWords words. Sorted as the sheets
// should prefer them.
std::vector<ChosenWord> chooseWords(const JoyoTable &joyo,
                                    const std::vector<DictionaryEntry> &dictionary,
                                    std::size_t perKanji);

// A kanji with fewer words than this on its sheet may take words of unknown frequency.
inline constexpr std::size_t kMinWords = 2;

// How many words a sheet's word line ("学校（がっこう）　下校（げこう）") holds.
std::size_t printedWords(std::string_view words);

// The IPA dictionary's copyright notice and permission, which every copy of it or of a work made
// from it must carry: the word table's header, DATA/CREDITS.txt and debian/copyright hold it.
std::string_view ipadicNotice();

// The table's text, with a header that says where it comes from and how to make it again.
std::string wordTableText(const std::vector<ChosenWord> &words);

} // namespace fudemaru::databuild
