// SPDX-License-Identifier: MIT
// Our table of spoken readings against the 常用漢字表, the choice of a reading, and the phoneme
// check that the synthesiser says each text as written.
#include "base/atomic_file.h"
#include "tools/databuilder/builder.h"
#include "tools/databuilder/phonemes.h"
#include "tools/databuilder/readings.h"

#include <gtest/gtest.h>

namespace fudemaru::databuild {
namespace {

struct Tables {
    JoyoTable joyo;
    ReadingTable school;
};

// The two tables as the repository holds them.
const Tables &repositoryTables() {
    static const Tables tables = [] {
        Tables t;
        std::string text;
        EXPECT_TRUE(readWholeFile(kJoyoReadingsFile, text));
        t.joyo = parseJoyoTable(text);
        EXPECT_TRUE(readWholeFile(kSchoolReadingsFile, text));
        t.school = parseReadingTable(text);
        return t;
    }();
    return tables;
}

TEST(SchoolReadings, EveryReadingIsOneTheJoyoTableGives) {
    const Tables &t = repositoryTables();
    ASSERT_TRUE(t.joyo.ok) << t.joyo.error;
    ASSERT_TRUE(t.school.ok) << t.school.error;
    EXPECT_EQ(t.joyo.readings.size(), 2136u);
    EXPECT_EQ(readingsNotInJoyo(t.school, t.joyo), std::vector<std::string>{});
    for (const auto &[kanji, reading] : t.school.kanji) {
        SCOPED_TRACE(kanji);
        EXPECT_TRUE(writtenPhonemes(spokenText(reading)).ok);
    }
}

TEST(SchoolReadings, EveryChartKanjiIsInOurTable) {
    const Tables &t = repositoryTables();
    std::string fellBack;
    for (const std::string &c : chartPlan().spokenKanji)
        if (!chooseReading(c, t.school, t.joyo).fromTable)
            fellBack += c;
    EXPECT_EQ(fellBack, "");
}

TEST(SchoolReadings, ReadAsATeacherWould) {
    const Tables &t = repositoryTables();
    const struct {
        const char *kanji;
        const char *said;
    } cases[] = {
        // An everyday kun over an archaic or rare first entry.
        {"食", "たべる、ショク"}, // not くう
        {"生", "いきる、セイ"},
        {"魚", "さかな、ギョ"}, // not うお
        {"上", "うえ、ジョウ"},
        // Counting forms of the numbers.
        {"一", "ひとつ、イチ"},
        {"二", "ふたつ、ニ"},
        {"三", "みっつ、サン"},
        {"四", "よっつ、シ"},
        {"六", "むっつ、ロク"},
        {"九", "ここのつ、キュウ"},
        {"十", "とお、ジュウ"},
        // The on reading alone where a child knows no kun.
        {"百", "ヒャク"},
        {"番", "バン"},
        {"台", "ダイ"},
        {"肉", "ニク"},
        {"算", "サン"},
        {"万", "マン"},
        {"線", "セン"},
        {"王", "オウ"},
        {"校", "コウ"},
        {"天", "テン"},
        {"毎", "マイ"},
        {"理", "リ"},
        // Okurigana joined on.
        {"明", "あかるい、メイ"},
        {"考", "かんがえる、コウ"},
        {"新", "あたらしい、シン"},
        // A kun alone where there is no on.
        {"貝", "かい"},
        // Grades 3-6: the on of the words a child meets, not a minor one.
        {"由", "ユウ"}, // 自由・理由, not ユ
        {"世", "セ"},   // 世界; よ alone is heard as a particle
        // An everyday kun over an archaic one.
        {"主", "おも、シュ"}, // not ぬし
        // The on alone where the kun is archaic, not said to a child, a bound stem or heard
        // as another word.
        {"己", "コ"},     // not おのれ
        {"犯", "ハン"},   // not おかす
        {"逆", "ギャク"}, // さか sounds like 坂
        {"去", "キョ"},   // さる sounds like 猿
        {"乳", "ニュウ"}, // ちち sounds like 父
        // The kun alone where the only on is found in rare compounds.
        {"坂", "さか"},
        {"机", "つくえ"},
        // A kun that is itself the everyday word stays, though another word sounds the same.
        {"橋", "はし、キョウ"},
        {"皮", "かわ、ヒ"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kanji);
        const ChosenReading chosen = chooseReading(c.kanji, t.school, t.joyo);
        EXPECT_TRUE(chosen.fromTable);
        EXPECT_EQ(chosen.text, c.said);
    }
}

TEST(SchoolReadings, AKanjiOurTableLeavesOutIsReadByTheJoyoRule) {
    const JoyoTable joyo = parseJoyoTable("# joyo\n"
                                          "百\tヒャク\t百円\t\n"
                                          "食\tショク\t食事\t\n食\tジキ\t断食\t\n"
                                          "食\tくう\t食う\t\n食\tたべる\t食べる\t\n"
                                          "貝\tかい\t貝\t\n");
    ASSERT_TRUE(joyo.ok) << joyo.error;
    const ReadingTable ours = parseReadingTable("食\tたべる\tショク\n");
    ASSERT_TRUE(ours.ok) << ours.error;
    const struct {
        const char *kanji;
        const char *said;
        bool fromTable;
    } cases[] = {
        {"食", "たべる、ショク", true},
        {"百", "ヒャク", false}, // only an on reading
        {"貝", "かい", false},   // only a kun reading
        {"丶", "", false},       // in neither table
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kanji);
        const ChosenReading chosen = chooseReading(c.kanji, ours, joyo);
        EXPECT_EQ(chosen.text, c.said);
        EXPECT_EQ(chosen.fromTable, c.fromTable);
    }
    // The rule takes the first kun and the first on in the table's order.
    const KanjiReading rule = joyoFallbackReading(joyo.readings.at("食"));
    EXPECT_EQ(rule.kun, "くう");
    EXPECT_EQ(rule.on, "ショク");
}

TEST(SchoolReadings, MalformedTablesAreRefusedWithTheirLine) {
    const struct {
        const char *text;
        const char *error;
    } schools[] = {
        {"# ok\n食\tたべる\tショク\n食\tくう\tショク\n", "line 3: 食 is there twice"},
        {"食\tタベル\tショク\n", "line 1: not kanji"},   // kun in katakana
        {"食\tたべる\tしょく\n", "line 1: not kanji"},   // on in hiragana
        {"食\t\t\n", "line 1: not kanji"},               // nothing to say
        {"食\tたべる\n", "line 1: not kanji"},           // a field short
        {"食べ\tたべる\tショク\n", "line 1: not kanji"}, // not one character
    };
    for (const auto &s : schools) {
        SCOPED_TRACE(s.text);
        const ReadingTable table = parseReadingTable(s.text);
        EXPECT_FALSE(table.ok);
        EXPECT_NE(table.error.find(s.error), std::string::npos) << table.error;
    }
    EXPECT_FALSE(parseJoyoTable("# only a comment\n").ok);
    const JoyoTable joyo = parseJoyoTable("食\tショク\t食事\t\n食\tた べる\t\t\n");
    EXPECT_FALSE(joyo.ok);
    EXPECT_NE(joyo.error.find("line 2"), std::string::npos) << joyo.error;
}

TEST(Phonemes, WrittenKanaGiveTheirPhonemes) {
    const struct {
        const char *text;
        const char *phonemes;
    } cases[] = {
        {"たべる、ショク", "t a b e r u pau sh o k u"},
        {"いっぽん", "i cl p o N"},
        {"ちゅうがっこう", "ch u u g a cl k o u"},
        {"ジャ、ヂ、ヅ、フ、ヲ", "j a pau j i pau z u pau f u pau o"},
        {"きょう", "ky o u"},
        {"ぁ", "a"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const WrittenPhonemes written = writtenPhonemes(c.text);
        ASSERT_TRUE(written.ok) << written.error;
        EXPECT_EQ(phonemeText(written.phonemes), c.phonemes);
    }
    const WrittenPhonemes kanji = writtenPhonemes("たべ食");
    EXPECT_FALSE(kanji.ok);
    EXPECT_NE(kanji.error.find("食"), std::string::npos);
}

TEST(Phonemes, TheTraceGivesWhatWasSaid) {
    const std::string trace = "[Text analysis result]\n"
                              "コウ,名詞,一般,*,*,*,*,コウ,コウ,コー,1/2,C3,0\n\n"
                              "[Output label]\n"
                              "0 2150000 xx^xx-sil+k=o/A:xx+xx+xx/B:xx-xx_xx\n"
                              "2150000 2800000 xx^sil-k+o=o/A:-3+1+4/B:xx-xx_xx\n"
                              "2800000 3600000 sil^k-o+o=U/A:-3+1+4/B:xx-xx_xx\n"
                              "3600000 4400000 k^o-o+U=sil/A:-2+2+3/B:xx-xx_xx\n"
                              "4400000 4800000 o^o-U+sil=xx/A:-2+2+3/B:xx-xx_xx\n"
                              "4800000 5100000 o^U-sil+xx=xx/A:xx+xx+xx/B:xx-xx_xx\n"
                              "\n[Global parameter]\nSampring frequency -> 48000(Hz)\n";
    EXPECT_EQ(phonemeText(tracePhonemes(trace)), "k o o u");
    EXPECT_TRUE(tracePhonemes("no labels here").empty());
}

TEST(Phonemes, SaidAsWrittenHoldsEveryMoraPauseAndSmallTsu) {
    auto phonemes = [](const char *text) {
        std::vector<std::string> out;
        std::string word;
        for (const char *p = text;; ++p) {
            if (*p == ' ' || *p == '\0') {
                if (!word.empty())
                    out.push_back(word);
                word.clear();
                if (*p == '\0')
                    return out;
            } else {
                word += *p;
            }
        }
    };
    const struct {
        const char *written;
        const char *said;
        bool asWritten;
    } cases[] = {
        {"o u", "o o", true},                        // おう held long
        {"s e i", "s e e", true},                    // せい held long
        {"s e i", "s e i", true},                    // or said as spelt
        {"k o u", "k o", false},                     // the long vowel lost
        {"sh u ts u", "sh u cl", false},             // つ turned into っ
        {"g a cl k o u", "g a k o o", false},        // っ lost
        {"d e r u pau sh u", "d e r u sh u", false}, // the pause lost
        {"i u", "i i", false},                       // only after o or e
        {"a", "a a", false},                         // something added
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.written) + " / " + c.said);
        EXPECT_EQ(saidAsWritten(phonemes(c.written), phonemes(c.said)), c.asWritten);
    }
}

} // namespace
} // namespace fudemaru::databuild
