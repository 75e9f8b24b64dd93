// SPDX-License-Identifier: MIT
#include "tools/databuilder/word_table.h"

#include "base/utf8.h"
#include "screens/charts.h"
#include "sheets/table_text.h"
#include "sheets/word_readings.h"

#include <algorithm>
#include <map>
#include <set>

namespace fudemaru::databuild {
namespace {

// The text between `open` and the next `close` after it, from `from` on.
std::string_view between(std::string_view text, std::string_view open, std::string_view close) {
    const std::size_t start = text.find(open);
    if (start == std::string_view::npos)
        return {};
    const std::size_t end = text.find(close, start + open.size());
    if (end == std::string_view::npos)
        return {};
    return text.substr(start + open.size(), end - start - open.size());
}

// "{ジョウズ/ウワテ}" is two readings, "{ズル/コス}イ" too.
std::vector<std::string> expandAlternatives(std::string_view reading) {
    std::vector<std::string> readings{""};
    while (!reading.empty()) {
        const std::size_t open = reading.find('{');
        if (open != 0) {
            const std::string_view plain = reading.substr(0, open);
            for (std::string &r : readings)
                r += plain;
            reading.remove_prefix(plain.size());
            continue;
        }
        const std::size_t close = reading.find('}');
        if (close == std::string_view::npos)
            return {};
        std::vector<std::string> expanded;
        std::string_view choices = reading.substr(1, close - 1);
        while (true) {
            const std::size_t slash = choices.find('/');
            for (const std::string &r : readings)
                expanded.push_back(r + std::string(choices.substr(0, slash)));
            if (slash == std::string_view::npos)
                break;
            choices.remove_prefix(slash + 1);
        }
        readings = std::move(expanded);
        reading.remove_prefix(close + 1);
    }
    return readings;
}

// Nouns a child meets in books and at school; names of people, places and companies are left to
// the dictionary.
bool isCommonNoun(std::string_view partOfSpeech) {
    return partOfSpeech == "名詞 一般" || partOfSpeech == "名詞 サ変接続" ||
           partOfSpeech == "名詞 形容動詞語幹" || partOfSpeech == "名詞 副詞可能";
}

bool isProperNoun(std::string_view partOfSpeech) {
    return partOfSpeech.starts_with("名詞 固有名詞");
}

// The dictionary gives its words of unknown frequency this cost; among short kanji words they are
// mostly rare or technical ones (森森, 八口, 女竹).
constexpr int kUnknownFrequencyCost = 3999;
// How much more frequent as a name than as a noun a word may be and still be taken as the noun
// (水田 すいでん, 2972, and the name みずた, 2664).
constexpr int kNameMargin = 500;

// Every character is a kanji of school grade `grade` or lower.
bool schoolWordOf(std::string_view word, int grade) {
    for (const char32_t c : codePoints(word)) {
        const int of = schoolGrade(utf8(c));
        if (of == 0 || of > grade)
            return false;
    }
    return true;
}

// Words the dictionary lists as common nouns that have no place on a child's sheet: crimes and
// the like, and rare or odd words found by reading the words chosen for grades 1 and 2.
bool unfitForChildren(std::string_view word) {
    static const std::set<std::string, std::less<>> kUnfit = {
        "死体", "死人", "死者", "殺人", "自殺", "毒死", "病死", "売春", "買春", "自首",
        "肉体", "白人", "米人", "牛女", "思春", "田虫", "四竹", "川竹", "森森", "生音",
        "雨下", "上木", "五黄", "大黄", "肉太", "池心", "馬番", "目茶", "岡三", "川崎病",
        "一夕", "入村", "入校", "上白", "口早", "百出", "耳目", "土中", "先入",
    };
    return kUnfit.contains(word);
}

// A rank for the order of preference: the dictionary's cost, a word of three kanji after those of
// two.
int rankOf(const ChosenWord &word) {
    return word.cost + (codePoints(word.word).size() > 2 ? 1000 : 0);
}

} // namespace

std::size_t printedWords(std::string_view words) {
    std::size_t count = 0;
    for (std::size_t pos = words.find("（"); pos != std::string_view::npos;
         pos = words.find("（", pos + 1))
        ++count;
    return count;
}

std::vector<DictionaryEntry> parseDictionary(std::string_view text) {
    std::vector<DictionaryEntry> entries;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const std::string_view partOfSpeech = between(line, "(品詞 (", ")");
        const std::string_view headword = between(line, "(見出し語 (", ")");
        const std::string_view reading = between(line, "(読み ", ")");
        const std::size_t space = headword.rfind(' ');
        if (partOfSpeech.empty() || reading.empty() || space == std::string_view::npos)
            continue;
        DictionaryEntry entry{std::string(partOfSpeech), std::string(headword.substr(0, space)), 0,
                              expandAlternatives(reading)};
        const std::string_view cost = headword.substr(space + 1);
        if (cost.empty() ||
            !std::all_of(cost.begin(), cost.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        entry.cost = std::stoi(std::string(cost));
        if (!entry.readings.empty())
            entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<ChosenWord> chooseWords(const JoyoTable &joyo,
                                    const std::vector<DictionaryEntry> &dictionary,
                                    std::size_t perKanji) {
    // Every reading the dictionary gives a word outside names, and the cost and kind of its most
    // frequent entry as a common noun.
    std::map<std::string, std::set<std::string>, std::less<>> readingsOf;
    std::map<std::string, const DictionaryEntry *, std::less<>> commonEntry;
    // The cost of each word as a person's name: 上田 and 金子 are far more often names than
    // the nouns じょうでん and きんす, and a child would read the name.
    std::map<std::string, int, std::less<>> nameCost;
    for (const DictionaryEntry &entry : dictionary) {
        if (entry.partOfSpeech.starts_with("名詞 固有名詞 人名")) {
            const auto [known, added] = nameCost.emplace(entry.word, entry.cost);
            known->second = std::min(known->second, entry.cost);
        }
        if (isProperNoun(entry.partOfSpeech) || !schoolWordOf(entry.word, kLastUpperGrade))
            continue;
        for (const std::string &reading : entry.readings)
            readingsOf[entry.word].insert(toHiragana(reading));
        const auto [known, added] = commonEntry.emplace(entry.word, &entry);
        if (isCommonNoun(entry.partOfSpeech) &&
            (added || !isCommonNoun(known->second->partOfSpeech) ||
             entry.cost < known->second->cost))
            known->second = &entry;
    }
    const auto notes = noteReadings(joyo);

    // The one reading of `word` a sheet may print, or empty.
    const auto readingOf = [&](std::string_view word) -> std::string {
        const auto found = readingsOf.find(word);
        if (found == readingsOf.end())
            return {};
        std::string reading;
        if (found->second.size() == 1) {
            reading = *found->second.begin();
        } else {
            // 上手 is じょうず, うわて or かみて: the note says which one the table means.
            const auto note = notes.find(word);
            if (note == notes.end() || !found->second.contains(note->second))
                return {};
            reading = note->second;
        }
        return readingConfirmed(joyo, word, reading) ? reading : std::string{};
    };
    const auto sourceOf = [&](std::string_view word, std::string_view reading) {
        const DictionaryEntry &entry = *commonEntry.at(std::string(word));
        std::string source = "IPA辞書 " + entry.partOfSpeech + " " + std::to_string(entry.cost);
        if (!readingSplits(joyo, word, reading))
            source += " 常用漢字表付表";
        return source;
    };

    std::map<std::string, ChosenWord, std::less<>> chosen;
    const auto choose = [&](const std::string &word, const std::string &reading) {
        if (chosen.contains(word))
            return;
        chosen.emplace(
            word, ChosenWord{word, reading, sourceOf(word, reading), commonEntry.at(word)->cost});
    };
    const auto mostlyAName = [&](const std::string &word) {
        const auto name = nameCost.find(word);
        return name != nameCost.end() && name->second + kNameMargin < commonEntry.at(word)->cost;
    };
    std::map<std::string, std::vector<ChosenWord>, std::less<>> rareOf;
    for (const auto &[kanji, rows] : joyo) {
        const int grade = schoolGrade(kanji);
        if (grade == 0)
            continue;
        // The table's own examples with the kanji read as the table lists them, and common nouns
        // of two or three kanji that hold it; those of unknown frequency only where too few others
        // are found.
        std::vector<ChosenWord> frequent, rare;
        const auto consider = [&](const std::string &word, const std::string &reading) {
            const DictionaryEntry &entry = *commonEntry.at(word);
            if (std::any_of(frequent.begin(), frequent.end(),
                            [&](const ChosenWord &w) { return w.word == word; }) ||
                std::any_of(rare.begin(), rare.end(),
                            [&](const ChosenWord &w) { return w.word == word; }))
                return;
            (entry.cost < kUnknownFrequencyCost ? frequent : rare)
                .push_back({word, reading, "", entry.cost});
        };
        for (const JoyoReading &row : rows)
            for (const std::string &example : row.examples) {
                if (codePoints(example).size() < 2 || !schoolWordOf(example, grade) ||
                    !commonEntry.contains(example) || unfitForChildren(example) ||
                    mostlyAName(example))
                    continue;
                const std::string reading = readingOf(example);
                if (!reading.empty() && readingSplits(joyo, example, reading, kanji, row.reading))
                    consider(example, reading);
            }
        const std::size_t examples = frequent.size();
        for (const auto &[word, entry] : commonEntry) {
            const std::size_t length = codePoints(word).size();
            if (length < 2 || length > 3 || !isCommonNoun(entry->partOfSpeech) ||
                word.find(kanji) == std::string::npos || !schoolWordOf(word, grade) ||
                unfitForChildren(word) || mostlyAName(word))
                continue;
            if (const std::string reading = readingOf(word); !reading.empty())
                consider(word, reading);
        }
        const auto byRank = [](const ChosenWord &a, const ChosenWord &b) {
            return rankOf(a) < rankOf(b);
        };
        std::stable_sort(frequent.begin() + std::ptrdiff_t(examples), frequent.end(), byRank);
        std::stable_sort(rare.begin(), rare.end(), byRank);
        for (std::size_t i = 0; i < frequent.size() && i < examples + perKanji; ++i)
            choose(frequent[i].word, frequent[i].reading);
        rareOf[kanji] = std::move(rare);
    }
    // The prefectures' names, where the dictionary knows the place by the name's reading: the
    // kanji of place names are taught with them (埼玉県, 岐阜県), and the readings of such names
    // are the places' own, not the joyo table's.
    for (const PrefectureName &prefecture : prefectureNames()) {
        const auto place = std::find_if(dictionary.begin(), dictionary.end(), [&](const auto &e) {
            return e.word == prefecture.name && e.partOfSpeech.starts_with("名詞 固有名詞 地域") &&
                   std::any_of(e.readings.begin(), e.readings.end(), [&](const std::string &r) {
                       return toHiragana(r) == prefecture.reading;
                   });
        });
        if (place == dictionary.end() || !schoolWordOf(prefecture.word(), kLastUpperGrade))
            continue;
        chosen.emplace(prefecture.word(),
                       ChosenWord{prefecture.word(), prefecture.wordReading(),
                                  "都道府県名 IPA辞書 " + place->partOfSpeech + " " +
                                      std::to_string(place->cost),
                                  place->cost});
    }
    // A word of unknown frequency only for a kanji that would get fewer than two words without.
    const auto sorted = [&] {
        std::vector<ChosenWord> words;
        for (const auto &[word, one] : chosen)
            words.push_back(one);
        std::stable_sort(words.begin(), words.end(), [](const ChosenWord &a, const ChosenWord &b) {
            return rankOf(a) < rankOf(b);
        });
        return words;
    };
    WordReadings frequentWords;
    for (const ChosenWord &word : sorted())
        frequentWords.push_back({word.word, word.reading});
    for (const auto &[kanji, rare] : rareOf) {
        std::size_t count =
            printedWords(schoolReadings(joyo, frequentWords, kanji, schoolGrade(kanji)).words);
        for (std::size_t i = 0; i < rare.size() && count < kMinWords; ++i, ++count)
            choose(rare[i].word, rare[i].reading);
    }
    return sorted();
}

std::string_view ipadicNotice() {
    static constexpr char kNotice[] =
        R"notice(Copyright 2000, 2001, 2002, 2003 Nara Institute of Science
and Technology.  All Rights Reserved.

Use, reproduction, and distribution of this software is permitted.
Any copy of this software, whether in its original form or modified,
must include both the above copyright notice and the following
paragraphs.

Nara Institute of Science and Technology (NAIST),
the copyright holders, disclaims all warranties with regard to this
software, including all implied warranties of merchantability and
fitness, in no event shall NAIST be liable for
any special, indirect or consequential damages or any damages
whatsoever resulting from loss of use, data or profits, whether in an
action of contract, negligence or other tortuous action, arising out
of or in connection with the use or performance of this software.

A large portion of the dictionary entries
originate from ICOT Free Software.  The following conditions for ICOT
Free Software applies to the current dictionary as well.

Each User may also freely distribute the Program, whether in its
original form or modified, to any third party or parties, PROVIDED
that the provisions of Section 3 ("NO WARRANTY") will ALWAYS appear
on, or be attached to, the Program, which is distributed substantially
in the same form as set out herein and that such intended
distribution, if actually made, will neither violate or otherwise
contravene any of the laws and regulations of the countries having
jurisdiction over the User or the intended distribution itself.

NO WARRANTY

The program was produced on an experimental basis in the course of the
research and development conducted during the project and is provided
to users as so produced on an experimental basis.  Accordingly, the
program is provided without any warranty whatsoever, whether express,
implied, statutory or otherwise.  The term "warranty" used herein
includes, but is not limited to, any warranty of the quality,
performance, merchantability and fitness for a particular purpose of
the program and the nonexistence of any infringement or violation of
any right of any third party.

Each user of the program will agree and understand, and be deemed to
have agreed and understood, that there is no warranty whatsoever for
the program and, accordingly, the entire risk arising from or
otherwise connected with the program is assumed by the user.

Therefore, neither ICOT, the copyright holder, or any other
organization that participated in or was otherwise related to the
development of the program and their respective officials, directors,
officers and other employees shall be held liable for any and all
damages, including, without limitation, general, special, incidental
and consequential damages, arising out of or otherwise in connection
with the use or inability to use the program or any product, material
or result produced or otherwise obtained by using the program,
regardless of whether they have been advised of, or otherwise had
knowledge of, the possibility of such damages at any time during the
project or thereafter.  Each user will be deemed to have agreed to the
foregoing by his or her commencement of use of the program.  The term
"use" as used herein includes, but is not limited to, the use,
modification, copying and distribution of the program and the
production of secondary products from the program.

In the case where the program, whether in its original form or
modified, was distributed or delivered to or received by a user from
any person, organization or entity other than ICOT, unless it makes or
grants independently of ICOT any specific warranty to the user in
writing, such person, organization or entity, will also be exempted
from and not be held liable to the user for any such damages as noted
above as far as the program is concerned.
)notice";
    return kNotice;
}

std::string wordTableText(const std::vector<ChosenWord> &words) {
    std::string text =
        "# Example words of the school kanji with their readings, most common first.\n"
        "# Columns: word, reading in hiragana, source: the IPA dictionary (ipadic 2.7.0, the "
        "UTF-8\n"
        "# files of Debian's ipadic-common) with the entry's part of speech and cost (lower is "
        "more\n"
        "# frequent); \"常用漢字表付表\" where the reading is a special one the joyo table's note "
        "gives.\n"
        "# Every reading splits into the joyo table's readings of its kanji or is such a note's.\n"
        "# Made by scripts/make-word-readings.sh (fudemaru-wordtable); edit that, not this file.\n"
        "#\n"
        "# The readings come from the IPA dictionary, which carries this notice:\n"
        "#\n";
    std::string_view notice = ipadicNotice();
    while (!notice.empty()) {
        const std::size_t end = notice.find('\n');
        const std::string_view line = notice.substr(0, end);
        text += line.empty() ? "#\n" : "# " + std::string(line) + "\n";
        notice.remove_prefix(end == std::string_view::npos ? notice.size() : end + 1);
    }
    for (const ChosenWord &word : words)
        text += word.word + "\t" + word.reading + "\t" + word.source + "\n";
    return text;
}

} // namespace fudemaru::databuild
