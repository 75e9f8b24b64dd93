// SPDX-License-Identifier: MIT
// The chart of grades 3 to 6 against KANJIDIC2 as Debian ships it: each grade's table holds
// exactly the kanji KANJIDIC2 gives that grade.
#include "screens/charts.h"
#include "tools/databuilder/builder.h"
#include "tools/databuilder/readings.h"

#include <gtest/gtest.h>

#include <set>

namespace fudemaru::databuild {
namespace {

// How many entries of KANJIDIC2 carry this grade (the 2020 allocation: 200, 202, 193, 191).
std::size_t entriesOfGrade(const std::string &xml, int grade) {
    const std::string tag = "<grade>" + std::to_string(grade) + "</grade>";
    std::size_t count = 0;
    for (std::size_t at = xml.find(tag); at != std::string::npos; at = xml.find(tag, at + 1))
        ++count;
    return count;
}

TEST(GradeTable, EachGradeHoldsExactlyItsKanjiOnceAndNoOtherChartsKanji) {
    std::string xml, error;
    ASSERT_TRUE(readMaybeGzipped(defaultInputs("").kanjidic, xml, error)) << error;
    std::set<std::string> wanted;
    for (int grade = kFirstUpperGrade; grade <= kLastUpperGrade; ++grade)
        wanted.insert(gradeKanji(grade).begin(), gradeKanji(grade).end());
    const KanjidicResult dic = parseKanjidic(xml, wanted);
    ASSERT_TRUE(dic.ok) << dic.error;

    std::set<std::string> lowerGrades;
    for (ChartId chart : {ChartId::Kanji1, ChartId::Kanji2})
        for (const CharButton &b : chartButtons(chart))
            lowerGrades.insert(b.caption);

    const struct {
        int grade;
        std::size_t count;
    } grades[] = {{3, 200}, {4, 202}, {5, 193}, {6, 191}};
    std::set<std::string> seen;
    for (const auto &g : grades) {
        SCOPED_TRACE("grade " + std::to_string(g.grade));
        const std::vector<std::string> &kanji = gradeKanji(g.grade);
        EXPECT_EQ(kanji.size(), g.count);
        EXPECT_EQ(entriesOfGrade(xml, g.grade), g.count);
        for (const std::string &c : kanji) {
            EXPECT_TRUE(seen.insert(c).second) << c << " twice";
            EXPECT_FALSE(lowerGrades.contains(c)) << c;
            ASSERT_TRUE(dic.kanji.contains(c)) << c << " is not in KANJIDIC2";
            EXPECT_EQ(dic.kanji.at(c).grade, g.grade) << c;
        }
    }
    EXPECT_EQ(seen.size(), 786u);
    // With the two lower charts, every school kanji: 1,026.
    EXPECT_EQ(seen.size() + lowerGrades.size(), 1026u);
}

} // namespace
} // namespace fudemaru::databuild
