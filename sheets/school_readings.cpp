// SPDX-License-Identifier: MIT
#include "sheets/school_readings.h"

#include "sheets/table_text.h"
#include "sheets/word_readings.h"

#include "base/utf8.h"
#include "screens/charts.h"

#include <algorithm>
#include <array>
#include <utility>

namespace fudemaru {
namespace {

bool isHiragana(char32_t c) {
    return c >= U'ぁ' && c <= U'ゖ';
}
bool isKanji(char32_t c) {
    return c >= 0x4E00 && c <= 0x9FFF;
}

// The consonant row of a kana's sound, as far as a join can change it: 'k', 's', 't', 'h' for the
// rows that can turn voiced or doubled, 0 for the rest.
char voicelessRow(char32_t kana) {
    const char32_t c = isKatakana(kana) ? kana - (U'ァ' - U'ぁ') : kana;
    if (c >= U'か' && c <= U'ご')
        return 'k';
    if (c >= U'さ' && c <= U'ぞ')
        return 's';
    if (c >= U'た' && c <= U'ど')
        return 't';
    if (c >= U'は' && c <= U'ぽ')
        return 'h';
    return 0;
}

// Could joining `first` and `second` (readings as the table gives them) change a sound, so that
// their plain concatenation would be the wrong reading?
bool joinMayChangeSound(std::string_view first, std::string_view second) {
    const std::vector<char32_t> a = codePoints(first), b = codePoints(second);
    if (a.empty() || b.empty())
        return true;
    // After another part, a k-, s-, t- or h-sound may turn voiced (東西 is とうざい, 人間
    // にんげん) or the sound before it doubled (学校 がっこう), and nothing in the table says
    // when; the other sounds join as they are.
    return voicelessRow(b.front()) != 0;
}

struct Word {
    std::string text;
    std::string reading; // hiragana
};

// The row's reading ends in okurigana (見る for みる): inside a compound the kanji drops them
// (下見 is したみ), and where they end is not known from the reading alone.
bool endsInOkurigana(const JoyoReading &row, std::string_view kanji) {
    return std::any_of(row.examples.begin(), row.examples.end(), [&](const std::string &example) {
        if (!example.starts_with(kanji) || example.size() == kanji.size())
            return false;
        const std::vector<char32_t> rest =
            codePoints(std::string_view(example).substr(kanji.size()));
        return isHiragana(rest.front());
    });
}

// The reading of `word` when every part of it is certain. `row` is the reading of `kanji` the
// word is listed under, or null when it is listed under another kanji.
bool wordReading(const JoyoTable &table, std::string_view kanji, const JoyoReading *row,
                 std::string_view word, Word &out) {
    const std::vector<char32_t> chars = codePoints(word);
    const char32_t self = singleCodePoint(kanji);
    if (chars.empty() || chars.front() == 0)
        return false;
    // A kanji with its okurigana: the reading is the table's reading, ending in those kana.
    if (row != nullptr && chars.front() == self &&
        std::all_of(chars.begin() + 1, chars.end(), [](char32_t c) { return isHiragana(c); })) {
        const std::string kana(word.substr(kanji.size()));
        if (isKatakana(codePoints(row->reading).front()) || kana.empty() ||
            !row->reading.ends_with(kana))
            return false;
        out = {std::string(word), row->reading};
        return true;
    }
    // A compound of kanji: each part's reading must be certain.
    if (chars.size() < 2 || !std::all_of(chars.begin(), chars.end(), isKanji))
        return false;
    std::vector<std::string> parts;
    for (const char32_t c : chars) {
        const std::string part = utf8(c);
        // A word the table's note reads otherwise (今朝 is けさ) is left out.
        if (c == self && row != nullptr) {
            if (endsInOkurigana(*row, kanji) || row->note.find(word) != std::string::npos)
                return false;
            parts.push_back(row->reading);
            continue;
        }
        const auto entry = table.find(part);
        if (entry == table.end())
            return false;
        const auto listed = std::find_if(
            entry->second.begin(), entry->second.end(), [&](const JoyoReading &reading) {
                return std::find(reading.examples.begin(), reading.examples.end(), word) !=
                       reading.examples.end();
            });
        // A kanji of one reading only reads so in every word; otherwise its own entry must list
        // the word.
        if (listed != entry->second.end() &&
            (endsInOkurigana(*listed, part) || listed->note.find(word) != std::string::npos))
            return false;
        if (listed != entry->second.end())
            parts.push_back(listed->reading);
        else if (entry->second.size() == 1)
            parts.push_back(entry->second.front().reading);
        else
            return false;
    }
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
        if (joinMayChangeSound(parts[i], parts[i + 1]))
            return false;
    std::string reading;
    for (const std::string &part : parts)
        reading += part;
    out = {std::string(word), toHiragana(reading)};
    return true;
}

// Every kanji of `word` is one a child of `grade` has learnt.
bool readableAt(std::string_view word, int grade) {
    for (std::size_t pos = 0; pos < word.size();) {
        const char32_t c = decodeUtf8At(word, pos);
        if (isKanji(c)) {
            const int of = schoolGrade(utf8(c));
            if (of == 0 || of > grade)
                return false;
        } else if (!isHiragana(c)) {
            return false;
        }
    }
    return true;
}

// "かならず" with the example "必ず" is written かなら(ず).
std::string withOkurigana(const JoyoReading &row, std::string_view kanji) {
    for (const std::string &example : row.examples) {
        if (!example.starts_with(kanji) || example.size() == kanji.size())
            continue;
        const std::string_view kana = std::string_view(example).substr(kanji.size());
        const std::vector<char32_t> chars = codePoints(kana);
        if (std::all_of(chars.begin(), chars.end(), isHiragana) && row.reading.ends_with(kana) &&
            row.reading.size() > kana.size())
            return row.reading.substr(0, row.reading.size() - kana.size()) + "(" +
                   std::string(kana) + ")";
    }
    return row.reading;
}

void appendListed(std::string &list, std::size_t &count, const std::string &item) {
    if (count++ >= kMaxReadings)
        return;
    if (!list.empty())
        list += "・";
    list += item;
}

using WordIndex = std::map<std::string, std::vector<const std::string *>, std::less<>>;

// Every example word by each kanji it holds, but listed under another kanji.
WordIndex indexWords(const JoyoTable &table) {
    WordIndex index;
    for (const auto &[listedUnder, readings] : table)
        for (const JoyoReading &row : readings)
            for (const std::string &example : row.examples)
                for (std::size_t pos = 0; pos < example.size();) {
                    const std::size_t start = pos;
                    if (const char32_t c = decodeUtf8At(example, pos); isKanji(c)) {
                        const std::string kanji = example.substr(start, pos - start);
                        if (kanji != listedUnder)
                            index[kanji].push_back(&example);
                    }
                }
    return index;
}

// The words of other kanji's entries that hold `kanji`, in the table's order.
std::vector<const std::string *> wordsHolding(const JoyoTable &table, std::string_view kanji) {
    const auto holding = [&](const WordIndex &index) {
        const auto found = index.find(kanji);
        return found == index.end() ? std::vector<const std::string *>{} : found->second;
    };
    // The built-in table is asked for every kanji of a sheet: its index is made once.
    if (&table == &joyoTable()) {
        static const WordIndex index = indexWords(table);
        return holding(index);
    }
    return holding(indexWords(table));
}

// The dictionary's words by word and by each kanji they hold, in their order of preference.
struct DictionaryIndex {
    std::map<std::string, const WordReading *, std::less<>> byWord;
    std::map<std::string, std::vector<const WordReading *>, std::less<>> byKanji;
};

DictionaryIndex indexDictionary(const WordReadings &words) {
    DictionaryIndex index;
    for (const WordReading &word : words) {
        index.byWord.emplace(word.word, &word);
        std::vector<std::string> seen;
        for (std::size_t pos = 0; pos < word.word.size();) {
            const std::size_t start = pos;
            decodeUtf8At(word.word, pos);
            std::string kanji = word.word.substr(start, pos - start);
            if (std::find(seen.begin(), seen.end(), kanji) == seen.end()) {
                index.byKanji[kanji].push_back(&word);
                seen.push_back(std::move(kanji));
            }
        }
    }
    return index;
}

// The reading the dictionary gives `word`, where it splits into the table's readings with
// `kanji` read as `row` (the reading the word is listed under), or, for a word not listed under
// `kanji` (null `row`), where it is confirmed.
bool dictionaryReading(const JoyoTable &table, const DictionaryIndex &dictionary,
                       std::string_view kanji, const JoyoReading *row, std::string_view word,
                       Word &out) {
    const auto found = dictionary.byWord.find(word);
    if (found == dictionary.byWord.end())
        return false;
    const std::string &reading = found->second->reading;
    if (row != nullptr ? !readingSplits(table, word, reading, kanji, row->reading)
                       : !readingConfirmed(table, word, reading))
        return false;
    out = {std::string(word), reading};
    return true;
}

} // namespace

JoyoTable parseJoyoTable(std::string_view text) {
    JoyoTable table;
    for (const std::vector<std::string_view> &fields : tableRows(text)) {
        if (fields.size() < 2 || fields[0].empty() || fields[1].empty())
            continue;
        JoyoReading reading{
            std::string(fields[1]), {}, fields.size() > 3 ? std::string(fields[3]) : ""};
        if (fields.size() > 2 && !fields[2].empty())
            for (std::string_view example : splitText(fields[2], "、"))
                reading.examples.emplace_back(example);
        table[std::string(fields[0])].push_back(std::move(reading));
    }
    return table;
}

const JoyoTable &joyoTable() {
    static const JoyoTable table = parseJoyoTable(joyoReadingsText());
    return table;
}

int schoolGrade(std::string_view kanji) {
    static const auto grades = [] {
        std::map<std::string, int, std::less<>> byKanji;
        for (const auto &[chart, grade] : {std::pair{ChartId::Kanji1, 1}, {ChartId::Kanji2, 2}})
            for (const CharButton &button : chartButtons(chart))
                byKanji.emplace(button.caption, grade);
        for (int grade = kFirstUpperGrade; grade <= kLastUpperGrade; ++grade)
            for (const std::string &one : gradeKanji(grade))
                byKanji.emplace(one, grade);
        return byKanji;
    }();
    const auto found = grades.find(kanji);
    return found == grades.end() ? 0 : found->second;
}

SchoolReadings schoolReadings(const JoyoTable &table, std::string_view kanji, int grade) {
    return schoolReadings(table, wordReadings(), kanji, grade);
}

SchoolReadings schoolReadings(const JoyoTable &table, const WordReadings &dictionaryWords,
                              std::string_view kanji, int grade) {
    SchoolReadings out;
    // The built-in words are asked for every kanji of a sheet: their index is made once.
    static const DictionaryIndex builtIn = indexDictionary(wordReadings());
    DictionaryIndex other;
    if (&dictionaryWords != &wordReadings())
        other = indexDictionary(dictionaryWords);
    const DictionaryIndex &dictionary = &dictionaryWords == &wordReadings() ? builtIn : other;
    const auto readingOf = [&](const JoyoReading *row, std::string_view word, Word &found) {
        return wordReading(table, kanji, row, word, found) ||
               dictionaryReading(table, dictionary, kanji, row, word, found);
    };
    const auto chosen = [&](const std::vector<Word> &words, std::string_view text) {
        return std::any_of(words.begin(), words.end(),
                           [&](const Word &w) { return w.text == text; });
    };
    const auto entry = table.find(kanji);
    if (entry == table.end() || grade <= 0)
        return out;
    std::size_t ons = 0, kuns = 0;
    std::vector<Word> compounds, kunWords, uncommon;
    // With a dictionary at hand, a compound it leaves out is a rare one.
    const auto common = [&](std::string_view word) {
        const std::vector<char32_t> chars = codePoints(word);
        return dictionary.byWord.empty() || dictionary.byWord.contains(word) ||
               std::any_of(chars.begin(), chars.end(), isHiragana);
    };
    // A reading whose every example needs a kanji beyond the school grades is one for later
    // years; a kanji all of whose readings are like that still shows them all.
    const auto school = [](const JoyoReading &row) {
        return row.examples.empty() ||
               std::any_of(row.examples.begin(), row.examples.end(), [](const std::string &word) {
                   return readableAt(word, kLastUpperGrade);
               });
    };
    const bool anySchool = std::any_of(entry->second.begin(), entry->second.end(), school);
    for (const JoyoReading &row : entry->second) {
        const bool on = isKatakana(codePoints(row.reading).front());
        if (anySchool && !school(row))
            continue;
        if (on)
            appendListed(out.on, ons, row.reading);
        else
            appendListed(out.kun, kuns, withOkurigana(row, kanji));
        // One word for each reading, so the words show the readings apart; a word the dictionary
        // does not count as common (女人, 木石) only where no other fits.
        for (const std::string &example : row.examples) {
            Word word;
            if (example != kanji && readableAt(example, grade) && readingOf(&row, example, word)) {
                if (!common(word.text)) {
                    if (!chosen(uncommon, word.text))
                        uncommon.push_back(std::move(word));
                    continue;
                }
                (on ? compounds : kunWords).push_back(std::move(word));
                break;
            }
        }
    }
    // Compounds first, then a kun word; as many of each as there is room for.
    std::vector<Word> words;
    for (std::size_t i = 0;
         words.size() < kMaxWords && i < std::max(compounds.size(), kunWords.size()); ++i) {
        // A word may be the example of two readings (下見 of した and of み).
        if (i < compounds.size() && !chosen(words, compounds[i].text))
            words.push_back(compounds[i]);
        if (i < kunWords.size() && words.size() < kMaxWords && !chosen(words, kunWords[i].text))
            words.push_back(kunWords[i]);
    }
    // Too few: words of other kanji's entries that hold this one.
    for (const std::string *example : wordsHolding(table, kanji)) {
        Word word;
        if (words.size() >= kMaxWords)
            break;
        if (readableAt(*example, grade) && !chosen(words, *example) &&
            !chosen(uncommon, *example) && readingOf(nullptr, *example, word))
            (common(word.text) ? words : uncommon).push_back(std::move(word));
    }
    // Still too few: the dictionary's common words that hold it, the most common first.
    if (const auto holding = dictionary.byKanji.find(kanji); holding != dictionary.byKanji.end())
        for (const WordReading *candidate : holding->second) {
            if (words.size() >= kMaxWords)
                break;
            Word word;
            if (readableAt(candidate->word, grade) && !chosen(words, candidate->word) &&
                dictionaryReading(table, dictionary, kanji, nullptr, candidate->word, word))
                words.push_back(std::move(word));
        }
    // Rare words rather than none.
    for (Word &word : uncommon)
        if (words.size() < kMaxWords && !chosen(words, word.text))
            words.push_back(std::move(word));
    for (const Word &word : words) {
        if (out.words.find(word.text + "（") != std::string::npos)
            continue;
        if (!out.words.empty())
            out.words += "　";
        out.words += word.text + "（" + word.reading + "）";
    }
    return out;
}

std::string kanaExampleWord(std::string_view kana) {
    // Words a child knows and can picture; for を and ん, whose words do not begin with them, a
    // phrase or a word that holds them.
    static const std::map<std::string, std::string, std::less<>> kWords = {
        {"あ", "あり"},        {"い", "いぬ"},       {"う", "うさぎ"},       {"え", "えき"},
        {"お", "おにぎり"},    {"か", "かさ"},       {"き", "きつね"},       {"く", "くま"},
        {"け", "けいと"},      {"こ", "こま"},       {"さ", "さかな"},       {"し", "しか"},
        {"す", "すいか"},      {"せ", "せみ"},       {"そ", "そら"},         {"た", "たこ"},
        {"ち", "ちず"},        {"つ", "つくえ"},     {"て", "てがみ"},       {"と", "とけい"},
        {"な", "なす"},        {"に", "にわとり"},   {"ぬ", "ぬいぐるみ"},   {"ね", "ねこ"},
        {"の", "のり"},        {"は", "はな"},       {"ひ", "ひよこ"},       {"ふ", "ふね"},
        {"へ", "へび"},        {"ほ", "ほし"},       {"ま", "まど"},         {"み", "みかん"},
        {"む", "むし"},        {"め", "めがね"},     {"も", "もも"},         {"や", "やま"},
        {"ゆ", "ゆき"},        {"よ", "よる"},       {"ら", "らっぱ"},       {"り", "りんご"},
        {"る", "るすばん"},    {"れ", "れんこん"},   {"ろ", "ろうそく"},     {"わ", "わに"},
        {"を", "ほんを よむ"}, {"ん", "ぱん"},       {"ア", "アイス"},       {"イ", "イルカ"},
        {"ウ", "ウクレレ"},    {"エ", "エプロン"},   {"オ", "オルガン"},     {"カ", "カメラ"},
        {"キ", "キャベツ"},    {"ク", "クレヨン"},   {"ケ", "ケーキ"},       {"コ", "コップ"},
        {"サ", "サッカー"},    {"シ", "シーソー"},   {"ス", "スープ"},       {"セ", "セーター"},
        {"ソ", "ソース"},      {"タ", "タオル"},     {"チ", "チーズ"},       {"ツ", "ツリー"},
        {"テ", "テレビ"},      {"ト", "トマト"},     {"ナ", "ナイフ"},       {"ニ", "ニュース"},
        {"ヌ", "ヌードル"},    {"ネ", "ネクタイ"},   {"ノ", "ノート"},       {"ハ", "ハンカチ"},
        {"ヒ", "ヒーター"},    {"フ", "フォーク"},   {"ヘ", "ヘリコプター"}, {"ホ", "ホテル"},
        {"マ", "マスク"},      {"ミ", "ミルク"},     {"ム", "ムササビ"},     {"メ", "メロン"},
        {"モ", "モノレール"},  {"ヤ", "ヤギ"},       {"ユ", "ユニホーム"},   {"ヨ", "ヨット"},
        {"ラ", "ラジオ"},      {"リ", "リボン"},     {"ル", "ルビー"},       {"レ", "レモン"},
        {"ロ", "ロケット"},    {"ワ", "ワイシャツ"}, {"ン", "パン"},
    };
    const auto found = kWords.find(kana);
    return found == kWords.end() ? "" : found->second;
}

} // namespace fudemaru
