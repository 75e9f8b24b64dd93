// SPDX-License-Identifier: MIT
#include "tools/databuilder/word_table.h"

#include "sheets/word_readings.h"

#include <gtest/gtest.h>

#include <map>

namespace fudemaru::databuild {
namespace {

// A few entries as the dictionary's files write them, each a case of the choice.
constexpr char kDictionary[] =
    "(品詞 (名詞 一般)) ((見出し語 (学校 2112)) (読み ガッコウ) (発音 ガッコー) )\n"
    "(品詞 (名詞 固有名詞 地域 一般)) ((見出し語 (学校 3384)) (読み ガッコウ) (発音 ガッコー) )\n"
    "(品詞 (名詞 一般)) ((見出し語 (上手 3649)) (読み {ジョウズ/ウワテ/カミテ}) (発音 x) )\n"
    "(品詞 (名詞 一般)) ((見出し語 (谷間 3427)) (読み {タニマ/タニアイ}) (発音 x) )\n"
    "(品詞 (名詞 固有名詞 地域 国)) ((見出し語 (日本 525)) (読み {ニッポン/ニホン}) (発音 x) )\n"
    "(品詞 (名詞 一般)) ((見出し語 (上田 3999)) (読み ジョウデン) (発音 x) )\n"
    "(品詞 (名詞 固有名詞 人名 姓)) ((見出し語 (上田 1500)) (読み ウエダ) (発音 x) )\n"
    "(品詞 (名詞 一般)) ((見出し語 (水田 2972)) (読み スイデン) (発音 x) )\n"
    "(品詞 (名詞 固有名詞 人名 姓)) ((見出し語 (水田 2664)) (読み ミズタ) (発音 x) )\n"
    "(品詞 (名詞 一般)) ((見出し語 (森林 3180)) (読み シンチン) (発音 x) )\n"
    "(品詞 (名詞 一般)) ((見出し語 (買春 3000)) (読み バイシュン) (発音 x) )\n"
    "(品詞 (形容詞 自立)) ((見出し語 (狡い 2758)) (読み {ズル/コス}イ) (発音 x) )\n"
    "(品詞 (名詞 固有名詞 地域 一般)) ((見出し語 (茨城 1793)) (読み {イバラキ/バラキ}) (発音 x) )\n"
    "(品詞 (名詞 固有名詞 人名 姓)) ((見出し語 (奈良 3285)) (読み ナラ) (発音 x) )\n"
    "(品詞 (名詞 固有名詞 地域 一般)) ((見出し語 (栃木 1889)) (読み トチノキ) (発音 x) )\n"
    "a line of another shape\n";

TEST(WordTable, TheDictionaryIsReadWithItsAlternativeReadings) {
    const std::vector<DictionaryEntry> entries = parseDictionary(kDictionary);
    ASSERT_EQ(entries.size(), 15u);
    EXPECT_EQ(entries[0].partOfSpeech, "名詞 一般");
    EXPECT_EQ(entries[0].word, "学校");
    EXPECT_EQ(entries[0].cost, 2112);
    EXPECT_EQ(entries[2].readings, (std::vector<std::string>{"ジョウズ", "ウワテ", "カミテ"}));
    EXPECT_EQ(entries[11].readings, (std::vector<std::string>{"ズルイ", "コスイ"}));
}

TEST(WordTable, OnlyWordsWithOneCertainReadingAreChosen) {
    std::map<std::string, std::string> chosen;
    for (const ChosenWord &word : chooseWords(joyoTable(), parseDictionary(kDictionary), 4))
        chosen[word.word] = word.reading;
    const std::map<std::string, std::string> expected = {
        {"学校", "がっこう"}, // a place of that name does not make it a name
        {"上手", "じょうず"}, // three readings, and the joyo table's note names one
        {"水田", "すいでん"}, // a name too, but not a much more frequent one
        {"茨城県", "いばらきけん"}, // the prefecture, where the dictionary reads the place so
    };
    // Left out: 谷間 (two readings, no note), 日本 (a proper noun only), 上田 (mostly a name),
    // 森林 (しんちん does not split into 森 and 林's readings), 買春 (no word for a child), 奈良県
    // (the dictionary knows 奈良 only as a family name), 栃木県 (the place read otherwise).
    EXPECT_EQ(chosen, expected);

    const std::string text =
        wordTableText(chooseWords(joyoTable(), parseDictionary(kDictionary), 4));
    EXPECT_NE(text.find("学校\tがっこう\tIPA辞書 名詞 一般 2112\n"), std::string::npos) << text;
    EXPECT_NE(text.find("上手\tじょうず\tIPA辞書 名詞 一般 3649 常用漢字表付表\n"),
              std::string::npos);
    EXPECT_NE(text.find("# Copyright 2000, 2001, 2002, 2003 Nara Institute of Science"),
              std::string::npos);
    // The program reads back what the tool writes.
    EXPECT_EQ(parseWordReadings(text).size(), 4u);
}

} // namespace
} // namespace fudemaru::databuild
