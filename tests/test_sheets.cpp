// SPDX-License-Identifier: MIT
// The sheets' computing side: strokes as the animators draw them, readings, which characters a
// sheet prints, and where everything lies on the page.
#include "base/utf8.h"
#include "screens/charts.h"
#include "screens/chosen_chars.h"
#include "screens/screen_profile.h"
#include "sheets/school_readings.h"
#include "sheets/sheet_layout.h"
#include "sheets/sheet_output.h"
#include "sheets/sheet_source.h"
#include "sheets/word_readings.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

namespace fs = std::filesystem;
using namespace fudemaru;
using fudemaru::test::tableOf;
using fudemaru::test::TempDir;

namespace {

InkPiece piece(double x1, double y1, double x2, double y2, double r1, double r2) {
    return {x1, y1, x2, y2, r1, r2};
}

// A character of `strokes` straight strokes, side by side down a 5535-twip canvas.
SheetCharacter barsCharacter(const std::string &name, int strokes) {
    SheetCharacter character;
    character.character = name;
    character.centreX = character.centreY = character.span = 5535;
    character.centreX /= 2;
    character.centreY /= 2;
    for (int i = 0; i < strokes; ++i) {
        const double x = 1000 + 3500.0 * i / std::max(1, strokes - 1);
        character.strokes.push_back({{piece(x, 1200, x, 4300, 150, 150)}});
    }
    return character;
}

bool inside(const PageRect &inner, const PageRect &outer) {
    return inner.left >= outer.left - 1e-9 && inner.top >= outer.top - 1e-9 &&
           inner.right() <= outer.right() + 1e-9 && inner.bottom() <= outer.bottom() + 1e-9;
}

bool overlap(const PageRect &a, const PageRect &b) {
    return a.left < b.right() - 1e-9 && b.left < a.right() - 1e-9 && a.top < b.bottom() - 1e-9 &&
           b.top < a.bottom() - 1e-9;
}

} // namespace

TEST(SheetInk, StrokesAreWalkedAsTheAnimatorsDrawThem) {
    struct Case {
        const char *what;
        StrokeFamily family;
        const AnimatorProfile *profile;
        std::initializer_list<StrokeRecord> records;
        std::vector<std::vector<InkPiece>> strokes;
    };
    const Case cases[] = {
        {"kind 2 continues from the last end, kind 3 and zero lengths draw nothing, kind 0 joins "
         "the stroke before",
         StrokeFamily::BlockPrint,
         &kKanji1Animator,
         {{100, 100, 200, 100, 1, 0},
          {9, 9, 200, 300, 2, 0},
          {50, 50, 60, 60, 3, 0},
          {500, 500, 500, 500, 1, 0},
          {600, 600, 700, 600, 0, 0}},
         {{piece(100, 100, 200, 100, 150, 150), piece(200, 100, 200, 300, 150, 150)},
          {piece(600, 600, 700, 600, 150, 150)}}},
        {"a loose segment before the first stroke belongs to it",
         StrokeFamily::BlockPrint,
         &kHiraganaAnimator,
         {{10, 10, 20, 10, -1, 0}, {30, 30, 40, 30, 1, 0}},
         {{piece(10, 10, 20, 10, 150, 150), piece(30, 30, 40, 30, 150, 150)}}},
        {"semi-cursive tapers from the entry before, even a skipped one; kind 0 is skipped and a "
         "thickness 0 draws as 1",
         StrokeFamily::SemiCursive,
         &kGyoshoHiraganaAnimator,
         {{100, 100, 100, 100, 1, 30},
          {0, 0, 100, 200, 2, 80},
          {7, 7, 8, 8, 0, 200},
          {0, 0, 100, 300, 2, 0},
          {400, 100, 400, 300, 1, 60}},
         {{piece(100, 100, 100, 200, 30, 80), piece(100, 200, 100, 300, 200, 1)},
          {piece(400, 100, 400, 300, 0, 60)}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<InkStroke> strokes =
            inkStrokes(tableOf(c.family, c.records), *c.profile, 150);
        ASSERT_EQ(strokes.size(), c.strokes.size());
        for (std::size_t i = 0; i < strokes.size(); ++i)
            EXPECT_EQ(strokes[i].pieces, c.strokes[i]) << "stroke " << i + 1;
    }
}

TEST(SheetReadings, OneLinePerCharacterFromASmallFile) {
    const ReadingTable table = readReadingTable(FUDEMARU_TEST_DATA "/sheets/readings.tsv");
    EXPECT_EQ(table, (ReadingTable{
                         {"山", "やま、サン"}, {"川", "かわ、セン"}, {"あ", "あ"}, {"ア", "あ"}}));
    EXPECT_TRUE(readReadingTable(FUDEMARU_TEST_DATA "/sheets/none.tsv").empty());
}

// A readings file may hold anything: a reading fits one line and stays below the page's heading.
TEST(SheetReadings, LongReadingsEndInAnEllipsisAndMarksDoNotPileUp) {
    std::string tenThousand;
    for (int i = 0; i < 10000; ++i)
        tenThousand += "あ";
    std::string forty;
    for (int i = 0; i < 40; ++i)
        forty += "か";
    const std::string acute = "\xCC\x81"; // U+0301
    std::string piled = "a";
    for (int i = 0; i < 500; ++i)
        piled += acute;
    const struct {
        const char *what;
        std::string reading;
        std::string printed;
    } cases[] = {
        {"an ordinary reading", "やま、サン", "やま、サン"},
        {"forty characters, the most that fit", forty, forty},
        {"ten thousand characters", tenThousand, tenThousand.substr(0, 40 * 3) + "…"},
        {"one more than fits", forty + "か", forty + "…"},
        {"500 combining marks", piled + "b", "a" + acute + acute + "b"},
        {"voiced sound marks as combining marks", "か\xE3\x82\x99き", "か\xE3\x82\x99き"},
        {"empty", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(boundedReading(c.reading), c.printed);
    }
}

TEST(SheetReadings, TheSheetPrintsTheReadingWhenTheFileHasOne) {
    TempDir dir;
    fs::copy(FUDEMARU_TEST_DATA "/ui/DATA", dir.path() / "DATA", fs::copy_options::recursive);
    struct Case {
        ScreenId screen;
        const char *character;
        bool withFile;
        const char *reading;
    };
    const Case cases[] = {
        {ScreenId::Kanji1, "山", true, "やま、サン"},
        {ScreenId::Kanji1, "山", false, ""},
        {ScreenId::Hiragana, "あ", true, ""}, // a kana reading itself adds nothing
        {ScreenId::GyoshoKatakana, "ア", true, "あ"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.character);
        fs::remove(dir.path() / kReadingsFile);
        if (c.withFile)
            fs::copy_file(FUDEMARU_TEST_DATA "/sheets/readings.tsv", dir.path() / kReadingsFile);
        const SheetCharacterResult loaded =
            loadSheetCharacter(screenProfile(c.screen), dir.path(), c.character,
                               readReadingTable(dir.path() / kReadingsFile));
        ASSERT_TRUE(loaded.ok) << loaded.message;
        EXPECT_EQ(loaded.character.reading, c.reading);
    }
}

TEST(SheetSource, TheCharacterIsFittedAndDrawnWithThePaperPen) {
    const SheetCharacterResult loaded =
        loadSheetCharacter(screenProfile(ScreenId::Kanji1), FUDEMARU_TEST_DATA "/ui", "山", {});
    ASSERT_TRUE(loaded.ok) << loaded.message;
    const SheetCharacter &yama = loaded.character;
    ASSERT_EQ(yama.strokes.size(), 3u);
    // 山's file spans x 1000..4500 and y 1000..4500; fitting centres it in the 5535 canvas.
    const InkPiece &first = yama.strokes[0].pieces.at(0);
    EXPECT_EQ(first, piece(2786, 1018, 2786, 4518, kPaperPenRadius, kPaperPenRadius));
    EXPECT_EQ(yama.strokes[1].pieces.size(), 2u);
    EXPECT_FALSE(yama.semiCursive);
    EXPECT_EQ(yama.centreX, 5535 / 2.0);

    const SheetCharacterResult missing =
        loadSheetCharacter(screenProfile(ScreenId::Hiragana), FUDEMARU_TEST_DATA "/ui", "い", {});
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.message.find("「い」"), std::string::npos) << missing.message;
}

TEST(SheetSource, AWholeChartIsReadLeftBlockThenRightBlock) {
    struct Case {
        ScreenId screen;
        std::size_t count;
        std::vector<std::pair<std::size_t, const char *>> at;
    };
    const Case cases[] = {
        {ScreenId::Hiragana, 46, {{0, "あ"}, {5, "か"}, {24, "の"}, {25, "は"}, {45, "ん"}}},
        {ScreenId::GyoshoKatakana, 46, {{0, "ア"}, {25, "ハ"}, {45, "ン"}}},
        {ScreenId::Kanji1, 80, {{0, "一"}, {9, "十"}, {39, "女"}, {40, "小"}, {79, "林"}}},
        {ScreenId::Kanji2, 160, {{0, "場"}, {8, "西"}, {80, "引"}, {159, "少"}}},
        // Grade by grade: 悪 opens grade 3, 愛 grade 4 (after 200), 圧 grade 5, 胃 grade 6.
        {ScreenId::Kanji36,
         786,
         {{0, "悪"}, {199, "和"}, {200, "愛"}, {402, "圧"}, {595, "胃"}, {785, "論"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(sheetTitle(c.screen));
        const SheetSelection selection = selectSheetCharacters(screenProfile(c.screen), {}, "");
        ASSERT_TRUE(selection.ok);
        ASSERT_EQ(selection.characters.size(), c.count);
        for (const auto &[index, character] : c.at)
            EXPECT_EQ(selection.characters[index], character) << index;
    }
}

TEST(SheetSource, CharactersOffTheChartAreRefusedByName) {
    struct Case {
        ScreenId screen;
        std::vector<std::string> asked;
        const char *named; // empty: accepted
    };
    const Case cases[] = {
        {ScreenId::Kanji1, {"山", "川", "山"}, ""},
        {ScreenId::Kanji1, {"山", "あ"}, "「あ」"},
        {ScreenId::Kanji2, {"山"}, "「山」"},
        {ScreenId::Kanji36, {"臓", "悪"}, ""},
        {ScreenId::Kanji36, {"臓", "山"}, "「山」"},
        {ScreenId::Hiragana, {"ア"}, "「ア」"},
        {ScreenId::GyoshoKatakana, {"ア", "あ"}, "「あ」"},
        {ScreenId::Kanji1, {"山川"}, "「山川」"},
        {ScreenId::Kanji1, {"../山"}, "「../山」"},
        {ScreenId::Two, {"山"}, "「山」"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(sheetTitle(c.screen)) + " " + c.asked.back());
        const SheetSelection selection =
            selectSheetCharacters(screenProfile(c.screen), c.asked, "");
        if (*c.named == '\0') {
            EXPECT_TRUE(selection.ok);
            EXPECT_EQ(selection.characters, c.asked);
        } else {
            EXPECT_FALSE(selection.ok);
            EXPECT_TRUE(selection.characters.empty());
            EXPECT_NE(selection.message.find(c.named), std::string::npos) << selection.message;
        }
    }
}

TEST(SheetSource, TheTwoCharacterSheetPrintsTheChosenCharacters) {
    TempDir dir;
    const ScreenProfile &two = screenProfile(ScreenId::Two);
    const SheetSelection none = selectSheetCharacters(two, {}, dir.path());
    EXPECT_FALSE(none.ok);
    EXPECT_FALSE(none.message.empty());

    ASSERT_TRUE(storeChosenChar(dir.path() / kFirstChosenFile, "山").ok);
    ASSERT_TRUE(storeChosenChar(dir.path() / kSecondChosenFile, "場").ok);
    const SheetSelection chosen = selectSheetCharacters(two, {}, dir.path());
    ASSERT_TRUE(chosen.ok) << chosen.message;
    EXPECT_EQ(chosen.characters, (std::vector<std::string>{"山", "場"}));
}

TEST(SheetLayout, ThreeCharactersToAPageNumberedInOrder) {
    for (const int count : {1, 3, 4, 80}) {
        SCOPED_TRACE(count);
        std::vector<SheetCharacter> characters;
        for (int i = 0; i < count; ++i)
            characters.push_back(barsCharacter(std::to_string(i), 1 + i % 18));
        const std::vector<SheetPage> pages = layOutSheets(characters, "漢字１");
        const std::size_t expected = (std::size_t(count) + 2) / 3;
        ASSERT_EQ(pages.size(), expected);
        int next = 0;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            for (const SheetBand &band : pages[p].bands)
                EXPECT_EQ(band.character, std::to_string(next++));
            const std::string number = std::to_string(p + 1) + " / " + std::to_string(expected);
            EXPECT_TRUE(std::any_of(pages[p].texts.begin(), pages[p].texts.end(),
                                    [&](const SheetText &t) { return t.text == number; }));
        }
        EXPECT_EQ(next, count);
    }
}

TEST(SheetLayout, BoxKShowsStrokesOneToKWithTheLastRedAndDotted) {
    const SheetCharacter character = barsCharacter("川", 3);
    const SheetPage page = layOutSheets({character}, "漢字１").front();
    ASSERT_EQ(page.bands.size(), 1u);
    const SheetBand &band = page.bands.front();
    ASSERT_EQ(band.sequence.size(), 3u);
    EXPECT_EQ(band.trace.size(), std::size_t(kTraceBoxes));
    // Model, then 1 + 2 + 3 strokes in the sequence, then the tracing: two outlined characters
    // (ink, then paper inside) and a dotted one.
    ASSERT_EQ(page.ink.size(), 3u + 6u + 2 * 6u + 3u);
    std::size_t next = 3;
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k + 1);
        const std::vector<InkStroke> placed = strokesInBox(character, band.sequence[k]);
        for (std::size_t j = 0; j <= k; ++j) {
            const SheetInk &ink = page.ink[next++];
            EXPECT_EQ(ink.colour, j == k ? kCurrentInk : kEarlierInk);
            EXPECT_EQ(ink.style, j == k ? InkStyle::Solid : InkStyle::Dotted);
            ASSERT_EQ(ink.runs.size(), 1u);
            EXPECT_EQ(ink.runs.front().points.front().x, placed[j].pieces.front().x1);
        }
        const SheetDot &dot = page.dots.at(k);
        EXPECT_EQ(dot.x, placed[k].pieces.front().x1);
        EXPECT_EQ(dot.y, placed[k].pieces.front().y1);
        EXPECT_GT(dot.radius, placed[k].pieces.front().r1);
        EXPECT_EQ(dot.colour, kCurrentInk);
    }
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(page.ink[i].colour, kModelInk);
    // Tracing fades along the row: outlined darker, outlined lighter, then dotted.
    struct Trace {
        Rgb colour;
        InkStyle style;
        double radiusBelowOutline; // mm below the outlined pen; negative: the dotted pen
    };
    const Trace traces[] = {
        {kTraceInks[0], InkStyle::Solid, 0},   {kPaperColour, InkStyle::Solid, kOutlineWidth},
        {kTraceInks[1], InkStyle::Solid, 0},   {kPaperColour, InkStyle::Solid, kOutlineWidth},
        {kTraceInks[2], InkStyle::Dotted, -1},
    };
    for (std::size_t t = 0; t < std::size(traces); ++t) {
        SCOPED_TRACE("tracing ink " + std::to_string(t));
        const double pen = strokesInBox(character, band.trace.front()).front().pieces.front().r1;
        for (std::size_t stroke = 0; stroke < 3; ++stroke) {
            const SheetInk &ink = page.ink[next++];
            EXPECT_EQ(ink.colour, traces[t].colour);
            EXPECT_EQ(ink.style, traces[t].style);
            const double radius = ink.runs.front().radius;
            if (traces[t].radiusBelowOutline >= 0)
                EXPECT_NEAR(radius, pen * kOutlinedPenScale - traces[t].radiusBelowOutline, 1e-9);
            else
                EXPECT_EQ(radius, std::min(pen, kDottedLineRadius));
        }
    }
    // Darker than a copier's 50 % threshold, and each lighter than the one before.
    for (int i = 0; i < kTraceBoxes; ++i) {
        EXPECT_LT(kTraceInks[i].red, 115) << i;
        if (i > 0) {
            EXPECT_GT(kTraceInks[i].red, kTraceInks[i - 1].red) << i;
        }
    }
}

TEST(SheetLayout, EveryBoxStaysOnThePageAndOffTheOthers) {
    // Up to 18 strokes on the charts; more must still fit, in smaller boxes.
    for (const int strokes : {1, 2, 6, 10, 18, 30}) {
        SCOPED_TRACE(strokes);
        std::vector<SheetCharacter> characters(3, barsCharacter("字", strokes));
        const SheetPage page = layOutSheets(characters, "漢字２").front();
        // Everything keeps 8 mm from the paper's edge, where printers cannot reach.
        const PageRect paper{8, 8, kPageWidthMm - 16, kPageHeightMm - 16};
        std::vector<PageRect> all;
        for (const SheetBand &band : page.bands) {
            all.push_back(band.model);
            for (const auto *boxes : {&band.sequence, &band.trace, &band.blank})
                all.insert(all.end(), boxes->begin(), boxes->end());
        }
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_TRUE(inside(all[i], paper)) << i;
            for (std::size_t j = i + 1; j < all.size(); ++j)
                EXPECT_FALSE(overlap(all[i], all[j])) << i << " " << j;
        }
        for (const SheetText &text : page.texts)
            EXPECT_TRUE(inside(text.rect, paper)) << text.text;
        EXPECT_GE(page.bands.front().sequence.front().width, 4.0);
    }
}

TEST(SheetLayout, ACharacterTooLargeForItsSquareIsMadeSmallerToFit) {
    SheetCharacter wide = barsCharacter("一", 1);
    wide.strokes.front().pieces = {piece(-2000, 2767, 7535, 2767, 150, 150)};
    const PageRect box{0, 0, 40, 40};
    const InkPiece placed = strokesInBox(wide, box).front().pieces.front();
    EXPECT_NEAR(placed.x1 - placed.r1, 2, 1e-9); // 90 % of the box, centred
    EXPECT_NEAR(placed.x2 + placed.r2, 38, 1e-9);
    const InkPiece normal = strokesInBox(barsCharacter("一", 1), box).front().pieces.front();
    EXPECT_NEAR(normal.r1, 150 * 40 / 5535.0, 1e-9);
}

TEST(SheetLayout, RunsFollowTheBrushWithinTheirTolerance) {
    // A constant pen: one run per connected stretch, points on a straight line dropped.
    InkStroke pen{{piece(0, 0, 5, 0, 0.5, 0.5), piece(5, 0, 10, 0, 0.5, 0.5),
                   piece(10, 0, 10, 10, 0.5, 0.5), piece(20, 20, 30, 20, 0.5, 0.5)}};
    const std::vector<InkRun> runs = inkRuns(pen);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].points, (std::vector<PagePoint>{{0, 0}, {10, 0}, {10, 10}}));
    EXPECT_EQ(runs[0].radius, 0.5);
    EXPECT_EQ(runs[1].points, (std::vector<PagePoint>{{20, 20}, {30, 20}}));

    // A brush swelling from 0.1 to 2 mm over one piece and back over two.
    InkStroke brush{
        {piece(0, 0, 10, 0, 0.1, 2), piece(10, 0, 15, 5, 2, 1), piece(15, 5, 20, 5, 1, 0.3)}};
    const auto radiusAt = [&](PagePoint p) {
        for (const InkPiece &q : brush.pieces) {
            const double dx = q.x2 - q.x1, dy = q.y2 - q.y1;
            const double t = ((p.x - q.x1) * dx + (p.y - q.y1) * dy) / (dx * dx + dy * dy);
            if (t >= -1e-9 && t <= 1 + 1e-9 &&
                std::abs((p.x - q.x1) * dy - (p.y - q.y1) * dx) < 1e-6)
                return q.r1 + t * (q.r2 - q.r1);
        }
        return -1.0;
    };
    const std::vector<InkRun> tapered = inkRuns(brush);
    ASSERT_GT(tapered.size(), 20u);
    EXPECT_EQ(tapered.front().points.front(), (PagePoint{0, 0}));
    EXPECT_EQ(tapered.back().points.back(), (PagePoint{20, 5}));
    for (std::size_t i = 0; i < tapered.size(); ++i) {
        if (i > 0) {
            EXPECT_EQ(tapered[i].points.front(), tapered[i - 1].points.back());
        }
        for (const PagePoint &p : tapered[i].points) {
            const double truth = radiusAt(p);
            ASSERT_GE(truth, 0);
            EXPECT_LE(std::abs(truth - tapered[i].radius),
                      std::max(kMinRadiusStep, kRadiusStepShare * truth) + 1e-9);
        }
    }
}

TEST(SheetSource, SuggestedFileNamesStayShort) {
    const std::vector<std::string> eight(gradeKanji(3).begin(), gradeKanji(3).begin() + 8);
    struct Case {
        ScreenId screen;
        std::vector<std::string> characters;
        bool wholeChart;
        const char *name;
    };
    const Case cases[] = {
        {ScreenId::Kanji36, gradeKanji(3), false, "漢字3年"},
        {ScreenId::Kanji36, gradeKanji(6), false, "漢字6年"},
        {ScreenId::Kanji1, {"山", "川"}, false, "かきじゅん_漢字１_山川"},
        {ScreenId::Hiragana, {}, true, "かきじゅん_ひらがな"},
        {ScreenId::Kanji36, eight, false, "かきじゅん_漢字３〜６_悪安暗医委など8字"},
        {ScreenId::Two, {"山", "場"}, false, "かきじゅん_２文字_山場"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(suggestedSheetName(c.screen, c.characters, c.wholeChart), c.name);
    }
    // Whatever is asked for, far below the 255 bytes a file name may have.
    const std::vector<std::string> all =
        selectSheetCharacters(screenProfile(ScreenId::Kanji36), {}, "").characters;
    for (const bool whole : {true, false})
        EXPECT_LT(suggestedSheetName(ScreenId::Kanji36, all, whole).size(), 80u);
}

TEST(SheetSource, TheHeadingNamesTheGradeOfAClassSet) {
    struct Case {
        ScreenId screen;
        std::vector<std::string> characters;
        const char *heading;
    };
    const Case cases[] = {
        {ScreenId::Kanji36, gradeKanji(3), "３年"},      {ScreenId::Kanji36, {"愛", "案"}, "４年"},
        {ScreenId::Kanji36, {"悪", "愛"}, "漢字３〜６"}, // grades 3 and 4
        {ScreenId::Kanji36, {}, "漢字３〜６"},           {ScreenId::Kanji1, {"山"}, "漢字１"},
        {ScreenId::Hiragana, {"あ"}, "ひらがな"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.heading);
        EXPECT_EQ(sheetHeading(c.screen, c.characters), c.heading);
    }
    const SheetPage page = layOutSheets({barsCharacter("悪", 3)}, "３年").front();
    EXPECT_EQ(page.texts.front().text, "３年　かきじゅんの れんしゅう");
}

TEST(SheetOutput, TheRealProblemWithAnOutputPathIsNamed) {
    TempDir dir;
    fs::create_directories(dir.path() / "out");
    std::ofstream(dir.path() / "note.txt") << "a file";
    struct Case {
        fs::path path;
        const char *says; // empty: nothing seen before writing
    };
    const Case cases[] = {
        {dir.path() / "out/", "フォルダーです"},
        {dir.path() / "out", "フォルダーです"},
        {dir.path() / "gone/", "フォルダーです"},
        {dir.path() / "gone/a.pdf", "フォルダーがありません"},
        {dir.path() / "note.txt/a.pdf", "フォルダーではありません"},
        {dir.path() / (std::string(90, 'a') + "漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字"
                                              "漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字"
                                              "漢字漢字漢字漢字漢字.pdf"),
         "長すぎます"},
        {dir.path() / "out/a.pdf", ""},
        {"", "名前がありません"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.string());
        const std::string problem = sheetOutputProblem(c.path);
        if (*c.says == '\0')
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    }
    EXPECT_EQ(sheetWriteReason("File name too long"), "書きこめませんでした（File name too long）");
    EXPECT_EQ(sheetWriteReason("ディスクがいっぱいです"), "ディスクがいっぱいです");
    EXPECT_EQ(sheetWriteFailure("a.pdf", "ディスクがいっぱいです"),
              "「a.pdf」に保存できませんでした。ディスクがいっぱいです。");
}

TEST(SchoolReadings, TheTableIsReadLineByLine) {
    const JoyoTable table = parseJoyoTable("# a comment\tline\n"
                                           "必\tヒツ\t必然、必要\t\r\n"
                                           "必\tかならず\t必ず、必ずしも\n"
                                           "\n"
                                           "茨\tいばら\t\t茨城県\n"
                                           "short\n");
    ASSERT_EQ(table.size(), 2u);
    const std::vector<JoyoReading> &hitsu = table.at("必");
    ASSERT_EQ(hitsu.size(), 2u);
    EXPECT_EQ(hitsu[0].reading, "ヒツ");
    EXPECT_EQ(hitsu[0].examples, (std::vector<std::string>{"必然", "必要"}));
    EXPECT_EQ(hitsu[1].examples, (std::vector<std::string>{"必ず", "必ずしも"}));
    EXPECT_EQ(table.at("茨").front().note, "茨城県");
    EXPECT_TRUE(table.at("茨").front().examples.empty());
    // The whole table is built in: every kanji of the six school grades has readings.
    int missing = 0;
    for (const ChartId chart : {ChartId::Kanji1, ChartId::Kanji2, ChartId::Kanji36})
        for (const CharButton &button : chartButtons(chart))
            missing += joyoTable().count(button.caption) == 0 ? 1 : 0;
    EXPECT_EQ(missing, 0);
}

TEST(SchoolReadings, ReadingsAndWordsAChildOfTheGradeCanRead) {
    struct Case {
        const char *kanji;
        int grade;
        const char *on;
        const char *kun;
        std::vector<const char *> words;    // each must be printed
        std::vector<const char *> notWords; // none of these may be
    };
    const Case cases[] = {
        // 必 (grade 4): okurigana in parentheses; 必死 is ひっし, not ひつし: left out.
        {"必", 4, "ヒツ", "かなら(ず)", {"必ず（かならず）"}, {"必死", "ひつし"}},
        // 百 (grade 1): its words need later kanji, yet its reading is shown.
        {"百", 1, "ヒャク", "", {}, {"百貨店"}},
        // 生 (grade 1): 生活 (活 is grade 2) and 発生 (発 grade 3) are beyond a first-grader.
        {"生", 1, "セイ・ショウ", "い(きる)", {"生きる（いきる）"}, {"生活", "発生"}},
        // A join may change a sound (学校 がっこう, 東西 とうざい): such words are left out.
        {"学", 1, "ガク", "まな(ぶ)", {"学ぶ（まなぶ）"}, {"がくこう"}},
        {"東", 2, "トウ", "ひがし", {}, {"とうさい"}},
        {"右", 1, "ウ・ユウ", "みぎ", {"左右（さゆう）"}, {}},
        // 下見 is listed under みる, but 見 drops its okurigana in it: したみ, no "したみる".
        {"下", 1, "カ・ゲ", "した", {"下見（したみ）"}, {"したみる"}},
        // The note reads 今朝 けさ: never "こんちょう".
        {"今", 2, "コン・キン", "いま", {"今朝（けさ）"}, {"こんちょう"}},
        {"父", 2, "フ", "ちち", {"父親（ちちおや）"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kanji);
        EXPECT_EQ(schoolGrade(c.kanji), c.grade);
        const SchoolReadings readings = schoolReadings(joyoTable(), c.kanji, c.grade);
        EXPECT_EQ(readings.on, c.on);
        if (*c.kun != '\0') {
            EXPECT_EQ(readings.kun.substr(0, std::string(c.kun).size()), c.kun) << readings.kun;
        }
        for (const char *word : c.words)
            EXPECT_NE(readings.words.find(word), std::string::npos) << readings.words;
        for (const char *word : c.notWords)
            EXPECT_EQ(readings.words.find(word), std::string::npos) << readings.words;
    }
    EXPECT_EQ(schoolGrade("あ"), 0);
    EXPECT_EQ(schoolReadings(joyoTable(), "あ", 1).on, "");
}

TEST(SchoolReadings, EveryKanaHasAWordAndEveryKanjiAReading) {
    for (const ScreenId screen : {ScreenId::Hiragana, ScreenId::GyoshoKatakana})
        for (const std::string &kana :
             selectSheetCharacters(screenProfile(screen), {}, "").characters) {
            SCOPED_TRACE(kana);
            const std::string word = kanaExampleWord(kana);
            // No word of today's Japanese holds ヲ.
            if (kana != "ヲ") {
                EXPECT_NE(word.find(kana), std::string::npos) << word;
            }
        }
    int withoutWords = 0;
    for (const ScreenId screen : {ScreenId::Kanji1, ScreenId::Kanji2, ScreenId::Kanji36})
        for (const std::string &kanji :
             selectSheetCharacters(screenProfile(screen), {}, "").characters) {
            SCOPED_TRACE(kanji);
            const SchoolReadings readings = schoolReadings(joyoTable(), kanji, schoolGrade(kanji));
            EXPECT_FALSE(readings.on.empty() && readings.kun.empty());
            withoutWords += readings.words.empty() ? 1 : 0;
        }
    // Words are given only where their reading is certain and its kanji are learnt: 488 of the
    // 1,026 kanji get none.
    EXPECT_LE(withoutWords, 488);
}

TEST(SchoolReadings, DictionaryWordsPrintWithTheReadingTheyHave) {
    struct Case {
        const char *kanji;
        std::vector<const char *> words;    // each must be printed
        std::vector<const char *> notWords; // none of these may be
    };
    const Case cases[] = {
        // く before a k-sound turns into っ; 高 is a grade-2 kanji, 高校 never on a grade-1 sheet.
        {"校", {"学校（がっこう）"}, {"がくこう", "高校"}},
        // A kun reading after another part turns voiced.
        {"紙", {"手紙（てがみ）"}, {"てかみ"}},
        {"火", {"花火（はなび）", "出火（しゅっか）"}, {}},
        // ち turns into っ, then ほ into ぽ.
        {"本", {"生一本（きいっぽん）"}, {"いちほん", "いっほん"}},
        // Read にほん and にっぽん alike: left out, the more so as the dictionary counts it a name.
        {"日", {}, {"日本", "にっぽん"}},
        // The dictionary reads 上手 じょうず, うわて or かみて; the table's note says じょうず.
        {"手", {"上手（じょうず）"}, {"うわて", "かみて"}},
        // A special reading of the note.
        {"今", {"今年（ことし）"}, {"こんねん"}},
        // Two readings and no note to choose (たにま, たにあい): nothing rather than a guess.
        {"谷", {}, {"谷間"}},
        // Kanji of place names are taught with the prefectures' names, read as the places are
        // (いばらき, not the common いばらぎ; 城 and 良 have no such reading in the joyo table).
        {"茨", {"茨城県（いばらきけん）"}, {"いばらぎ"}},
        {"奈", {"奈良県（ならけん）"}, {}},
        {"埼", {"埼玉県（さいたまけん）"}, {"さきたま"}},
        // 静岡県 needs 静, a grade-4 kanji like 岡: on 岡's sheet, never on a grade-3 one.
        {"岡", {"静岡県（しずおかけん）", "福岡県（ふくおかけん）"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kanji);
        const std::string words = schoolReadings(joyoTable(), c.kanji, schoolGrade(c.kanji)).words;
        for (const char *word : c.words)
            EXPECT_NE(words.find(word), std::string::npos) << words;
        for (const char *word : c.notWords)
            EXPECT_EQ(words.find(word), std::string::npos) << words;
    }
}

TEST(SchoolReadings, AReadingIsTakenOnlyWhereItSplitsIntoTheKanjisReadings) {
    const JoyoTable table = parseJoyoTable("学\tガク\t学校、学生\t\n"
                                           "学\tまなぶ\t学ぶ\t\n"
                                           "校\tコウ\t学校\t\n"
                                           "一\tイチ\t一度\t\n"
                                           "本\tホン\t本店\t\n"
                                           "日\tニチ\t日曜\t\n"
                                           "日\tひ\t日\t\n"
                                           "見\tみる\t見る、下見\t\n"
                                           "下\tした\t下\t\n"
                                           "散\tサン\t散歩\t\n"
                                           "歩\tホ\t歩道\t\n"
                                           "人\tひと\t人\t\n"
                                           "手\tシュ\t手芸\t\n"
                                           "手\tて\t手\t上手（じょうず）\n"
                                           "紙\tかみ\t紙\t\n"
                                           "今\tコン\t今後\t今日（きょう）\n"
                                           "海\tうみ\t海\t海女・海士（あま）\n");
    struct Case {
        const char *word;
        const char *reading;
        bool splits;
    };
    const Case cases[] = {
        {"学校", "がっこう", true},  // く → っ before a k-sound
        {"学校", "がくせい", false}, // a wrong reading from a bad dictionary line
        {"学校", "がっごう", false}, // after っ no voiced sound
        {"一本", "いっぽん", true},  // ち → っ, then ほ → ぽ
        {"一本", "いっほん", false},
        {"一本", "いちぽん", false}, // ぽ only after っ or ん
        {"散歩", "さんぽ", true},    // ほ → ぽ after ん
        {"日本", "にっぽん", true},
        {"日本", "にほん", false}, // に is no reading of 日 in the table
        {"手紙", "てがみ", true},  // か → が after the first part
        {"紙手", "がみて", false}, // the first part never turns voiced
        {"下見", "したみ", true},  // 見る without its okurigana
        {"下見", "したみる", false},
        {"人々", "ひとびと", true},  // 々 repeats the kanji before it
        {"学生", "がくせい", false}, // 生 is not in this table
        {"上手", "じょうず", false}, // only the note knows it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.reading);
        EXPECT_EQ(readingSplits(table, c.word, c.reading), c.splits);
    }
    // The kanji a sheet is about must take the reading the word is listed under.
    EXPECT_TRUE(readingSplits(table, "手紙", "てがみ", "手", "て"));
    EXPECT_FALSE(readingSplits(table, "手紙", "てがみ", "手", "シュ"));

    // The note's special readings, "・" between spellings; nothing else of a note is a reading.
    const auto notes = noteReadings(table);
    EXPECT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes.at("今日"), "きょう");
    EXPECT_EQ(notes.at("海士"), "あま");
    EXPECT_TRUE(readingConfirmed(table, "今日", "きょう"));
    EXPECT_TRUE(readingConfirmed(table, "海女", "あま"));
    EXPECT_FALSE(readingConfirmed(table, "今日", "きのう"));

    // A sheet prints a dictionary's word only where the check confirms its reading.
    const WordReadings words = parseWordReadings("# word\treading\tsource\n"
                                                 "学校\tがくせい\ta wrong line\n"
                                                 "散歩\tさんぽ\tIPA\n"
                                                 "歩道\tほどう\n"
                                                 "only a word\n");
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[1].word, "散歩");
    EXPECT_EQ(words[1].reading, "さんぽ");
    EXPECT_EQ(schoolReadings(table, words, "校", 1).words, "");
    EXPECT_EQ(schoolReadings(table, words, "歩", 4).words, "散歩（さんぽ）");
    // 散 is a grade-4 kanji: not on a grade-2 sheet.
    EXPECT_EQ(schoolReadings(table, words, "歩", 2).words, "");
}

TEST(SchoolReadings, EveryKanjiHasTwoWordsTheChildCanReadSaveThosePinnedHere) {
    // 埼 栃 潟 阜 are in one prefecture's name and no other word; 昭和 and 陛下 are proper nouns
    // or need kanji of later grades; 谷間 has two readings (たにま, たにあい); 拾 pairs only with
    // later kanji (拾得); 森 and 田 have one common word of first-grade kanji (森林, 水田).
    const std::set<std::string> fewer = {"森", "田", "谷", "拾", "昭",
                                         "埼", "栃", "潟", "阜", "陛"};
    std::set<std::string> found;
    for (const ScreenId screen : {ScreenId::Kanji1, ScreenId::Kanji2, ScreenId::Kanji36})
        for (const std::string &kanji :
             selectSheetCharacters(screenProfile(screen), {}, "").characters) {
            SCOPED_TRACE(kanji);
            const int grade = schoolGrade(kanji);
            const std::string line = schoolReadings(joyoTable(), kanji, grade).words;
            std::size_t count = 0;
            for (std::size_t start = 0; start < line.size();) {
                const std::size_t open = line.find("（", start);
                const std::size_t close = line.find("）", open);
                ASSERT_NE(close, std::string::npos) << line;
                const std::string word = line.substr(start, open - start);
                const std::string reading =
                    line.substr(open + std::string("（").size(), close - open - 3);
                ++count;
                // Every kanji of the word is one of this grade or lower, and a word of kanji only
                // reads as the joyo table's readings or its note say.
                bool kanjiOnly = true;
                for (std::size_t pos = 0; pos < word.size();) {
                    const std::size_t at = pos;
                    const char32_t c = decodeUtf8At(word, pos);
                    if (c >= 0x4E00 && c <= 0x9FFF) {
                        const int of = schoolGrade(word.substr(at, pos - at));
                        EXPECT_TRUE(of >= 1 && of <= grade) << word;
                    } else {
                        kanjiOnly = false;
                    }
                }
                if (kanjiOnly) {
                    EXPECT_TRUE(readingConfirmed(joyoTable(), word, reading)) << word << reading;
                }
                start = line.find("　", close);
                start = start == std::string::npos ? line.size() : start + std::string("　").size();
            }
            if (count < 2)
                found.insert(kanji);
        }
    EXPECT_EQ(found, fewer);
}

TEST(SheetLayout, MeasurementsOfAPagePinned) {
    SheetCharacter kanji = barsCharacter("必", 5);
    kanji.onReadings = "ヒツ";
    kanji.kunReadings = "かなら(ず)";
    kanji.examples = "必要（ひつよう）";
    struct Case {
        std::size_t characters;
        int practiceRows;
        std::vector<double> bandTops; // mm
    };
    const Case cases[] = {
        {3, 2, {20, 108.5, 197}},
        {2, 4, {20, 151.5}},
        {1, 10, {20}},
    };
    const double practiceBox = (kPageWidthMm - 24) / kPracticeColumns;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.characters);
        const SheetPage page =
            layOutSheets(std::vector<SheetCharacter>(c.characters, kanji), "４年").front();
        ASSERT_EQ(page.bands.size(), c.characters);
        for (std::size_t i = 0; i < c.characters; ++i) {
            const SheetBand &band = page.bands[i];
            const double top = c.bandTops[i];
            EXPECT_EQ(band.practiceRows, c.practiceRows);
            EXPECT_DOUBLE_EQ(band.model.left, 12);
            EXPECT_DOUBLE_EQ(band.model.top, top);
            EXPECT_DOUBLE_EQ(band.model.width, 42);
            EXPECT_DOUBLE_EQ(band.model.height, 42);
            EXPECT_DOUBLE_EQ(band.sequence.front().top, top + 14.4);
            EXPECT_DOUBLE_EQ(band.sequence.front().width, 18);
            EXPECT_EQ(band.trace.size() + band.blank.size(),
                      std::size_t(c.practiceRows * kPracticeColumns));
            EXPECT_DOUBLE_EQ(band.trace.front().top, top + 44.5);
            EXPECT_DOUBLE_EQ(band.trace.front().width, practiceBox);
            // The rows fill the page: the last ends within one box of the page number.
            const double bottom = band.blank.back().bottom();
            if (i + 1 == c.characters) {
                EXPECT_LE(bottom, 283);
                EXPECT_GT(bottom, 283 - practiceBox);
            }
        }
    }
}

TEST(SheetLayout, AKanjiBandCarriesReadingsWordsNumbersAndTheHeaderItsBlanks) {
    SheetCharacter kanji = barsCharacter("必", 5);
    kanji.onReadings = "ヒツ";
    kanji.kunReadings = "かなら(ず)";
    kanji.examples = "必要（ひつよう）";
    SheetCharacter kana = barsCharacter("あ", 3);
    kana.examples = "あり";
    const SheetPage page = layOutSheets({kanji, kana}, "４年").front();
    const auto has = [&](const std::string &text) {
        return std::any_of(page.texts.begin(), page.texts.end(),
                           [&](const SheetText &t) { return t.text == text; });
    };
    for (const char *text : {"音　ヒツ", "訓　かなら(ず)", "必要（ひつよう）", "あり", "年", "組",
                             "番", "なまえ", "月", "日", "5画", "3画"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(has(text));
    }
    EXPECT_FALSE(has("音　"));
    // A number at the start of every stroke of the model, near it, inside the box, in red.
    for (std::size_t b = 0; b < 2; ++b) {
        const SheetBand &band = page.bands[b];
        const std::vector<InkStroke> model = strokesInBox(b == 0 ? kanji : kana, band.model);
        ASSERT_EQ(band.numbers.size(), model.size());
        for (std::size_t k = 0; k < model.size(); ++k) {
            SCOPED_TRACE(k + 1);
            const SheetText &number = band.numbers[k];
            EXPECT_EQ(number.text, std::to_string(k + 1));
            EXPECT_EQ(number.colour, kCurrentInk);
            EXPECT_TRUE(inside(number.rect, band.model));
            const InkPiece &start = model[k].pieces.front();
            const double cx = number.rect.left + number.rect.width / 2;
            const double cy = number.rect.top + number.rect.height / 2;
            EXPECT_LT(std::hypot(cx - start.x1, cy - start.y1), start.r1 + 3.5);
            // Clear of its own stroke's start.
            EXPECT_GT(std::hypot(cx - start.x1, cy - start.y1), start.r1);
        }
    }
}

namespace {

// A rectangle as a closed outline, clockwise on the page (y down) when `clockwise`.
std::vector<GlyphPoint> rectangle(double left, double top, double right, double bottom,
                                  bool clockwise = true) {
    std::vector<GlyphPoint> r{{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    if (!clockwise)
        std::reverse(r.begin(), r.end());
    return r;
}

// barsCharacter's strokes as a typeface would draw them: bars narrower than the canvas's, so the
// starts must be moved onto them.
ModelGlyph barsGlyph(int strokes) {
    ModelGlyph glyph;
    for (int i = 0; i < strokes; ++i) {
        const double x = 0.3 + 0.4 * i / std::max(1, strokes - 1);
        glyph.contours.push_back(rectangle(x - 0.02, 0.2, x + 0.02, 0.8));
    }
    return glyph;
}

} // namespace

TEST(SheetLayout, WithAGlyphTheModelAndTracingAreTheGlyphTheSequenceOurStrokes) {
    SheetCharacter plain = barsCharacter("川", 3);
    SheetCharacter faced = plain;
    faced.glyph = barsGlyph(3);
    for (std::size_t count : {1u, 2u, 3u}) {
        SCOPED_TRACE(count);
        const SheetPage without = layOutSheets(std::vector(count, plain), "t").front();
        const SheetPage with = layOutSheets(std::vector(count, faced), "t").front();
        EXPECT_TRUE(without.shapes.empty());
        ASSERT_EQ(with.shapes.size(), count * (1 + kTraceBoxes));
        // Our strokes keep the sequence: each band loses the model's 3 strokes and the two
        // outlined tracing boxes' 2 × 2 × 3 and the dotted box's 3.
        EXPECT_EQ(without.ink.size() - with.ink.size(), count * (3 + 12 + 3));
        for (std::size_t b = 0; b < count; ++b) {
            const SheetBand &band = with.bands[b], &old = without.bands[b];
            EXPECT_TRUE(band.modelFace);
            EXPECT_FALSE(old.modelFace);
            // The same boxes in the same places.
            for (const auto &[a, o] : {std::pair{band.model, old.model},
                                       {band.sequence.back(), old.sequence.back()},
                                       {band.trace.back(), old.trace.back()},
                                       {band.blank.back(), old.blank.back()}}) {
                EXPECT_DOUBLE_EQ(a.left, o.left);
                EXPECT_DOUBLE_EQ(a.top, o.top);
                EXPECT_DOUBLE_EQ(a.width, o.width);
            }
            const SheetShape &model = with.shapes[b * (1 + kTraceBoxes)];
            EXPECT_EQ(model.style, ShapeStyle::Filled);
            EXPECT_EQ(model.colour, kModelInk);
            for (int t = 0; t < kTraceBoxes; ++t) {
                const SheetShape &trace = with.shapes[b * (1 + kTraceBoxes) + 1 + std::size_t(t)];
                EXPECT_EQ(trace.style, t + 1 < kTraceBoxes ? ShapeStyle::Outlined
                                                           : ShapeStyle::Dotted);
                EXPECT_EQ(trace.colour, kTraceInks[t]);
                EXPECT_GT(trace.lineWidth, 0);
                for (const auto &contour : trace.contours)
                    for (const PagePoint &p : contour)
                        EXPECT_TRUE(p.x > band.trace[std::size_t(t)].left &&
                                    p.x < band.trace[std::size_t(t)].right());
            }
        }
    }
}

TEST(SheetLayout, TheGlyphFillsNineTenthsOfTheBoxOrLessWhenItReachesFurther) {
    const PageRect box{10, 20, 40, 40};
    struct Case {
        ModelGlyph glyph;
        double left, top, right, bottom; // of the placed outline, mm
    };
    const Case cases[] = {
        // The em square's corners: 36 mm across, centred.
        {{{rectangle(0, 0, 1, 1)}}, 12, 22, 48, 58},
        // A small mark keeps its place in the square.
        {{{rectangle(0.1, 0.1, 0.2, 0.2)}}, 15.6, 25.6, 19.2, 29.2},
        // Reaching past the square: shrunk until it spans 90 % of the box.
        {{{rectangle(-0.25, 0, 1.25, 1)}}, 12, 28, 48, 52},
    };
    for (const Case &c : cases) {
        const auto placed = glyphInBox(c.glyph, box);
        ASSERT_EQ(placed.size(), 1u);
        const PagePoint first = placed[0][0], third = placed[0][2];
        EXPECT_NEAR(first.x, c.left, 1e-9);
        EXPECT_NEAR(first.y, c.top, 1e-9);
        EXPECT_NEAR(third.x, c.right, 1e-9);
        EXPECT_NEAR(third.y, c.bottom, 1e-9);
    }
}

TEST(SheetLayout, DistanceToAGlyphIsNoughtInsideItsInkAndCountsItsHoles) {
    // 口 as a typeface draws it: an outer square, the inner one wound the other way.
    const ModelGlyph kuchi{{rectangle(0, 0, 1, 1), rectangle(0.2, 0.2, 0.8, 0.8, false)}};
    // Two strokes crossing, both wound alike: the crossing is ink, not a hole.
    const ModelGlyph cross{{rectangle(0, 0.4, 1, 0.6), rectangle(0.4, 0, 0.6, 1)}};
    const PageRect unit{0, 0, 1 / kFaceEmShare, 1 / kFaceEmShare}; // 1 mm to the em
    const auto place = [&](const ModelGlyph &g) { return glyphInBox(g, unit); };
    const double o = (1 / kFaceEmShare - 1) / 2; // the em square's corner in the box
    struct Case {
        const ModelGlyph *glyph;
        double x, y, distance;
    };
    const Case cases[] = {
        {&kuchi, 0.1, 0.5, 0},    // in the left side
        {&kuchi, 0.5, 0.5, 0.3},  // in the hole
        {&kuchi, 1.5, 0.5, 0.5},  // outside
        {&cross, 0.5, 0.5, 0},    // where the strokes cross
        {&cross, 0.1, 0.1, 0.3},  // between the arms
        {&cross, 0.5, -0.25, 0.25}, // above the top
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_NEAR(distanceToGlyph({o + c.x, o + c.y}, place(*c.glyph)), c.distance, 1e-9);
    }
}

TEST(SheetLayout, TheModelsNumbersFollowTheGlyphsStrokesNotTheCanvas) {
    SheetCharacter faced = barsCharacter("川", 3);
    faced.glyph = barsGlyph(3);
    const SheetPage page = layOutSheets({faced}, "t").front();
    const SheetBand &band = page.bands.front();
    const auto glyph = glyphInBox(faced.glyph, band.model);
    const std::vector<InkStroke> canvas = strokesInBox(faced, band.model);
    ASSERT_EQ(band.numbers.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k + 1);
        // The top of the glyph's bar k.
        double left = 1e9, right = -1e9, top = 1e9;
        for (const PagePoint &p : glyph[k]) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
        }
        const double barX = (left + right) / 2;
        const SheetText &number = band.numbers[k];
        const double cx = number.rect.left + number.rect.width / 2;
        const double cy = number.rect.top + number.rect.height / 2;
        EXPECT_LT(std::hypot(cx - barX, cy - top), 4.5);
        EXPECT_GT(distanceToGlyph({cx, cy}, glyph), 0.5); // off the ink
        EXPECT_TRUE(inside(number.rect, band.model));
        // Where the canvas puts the stroke's start is far from it for the outer bars.
        const InkPiece &start = canvas[k].pieces.front();
        if (k != 1) {
            EXPECT_GT(std::abs(start.x1 - barX), 4);
        }
    }
}
