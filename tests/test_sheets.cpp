// SPDX-License-Identifier: MIT
// The sheets' computing side: strokes as the animators draw them, readings, which characters a
// sheet prints, and where everything lies on the page.
#include "screens/chosen_chars.h"
#include "screens/screen_profile.h"
#include "sheets/sheet_layout.h"
#include "sheets/sheet_source.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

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
            loadSheetCharacter(screenProfile(c.screen), dir.path(), c.character, SettingsRecord{},
                               readReadingTable(dir.path() / kReadingsFile));
        ASSERT_TRUE(loaded.ok) << loaded.message;
        EXPECT_EQ(loaded.character.reading, c.reading);
    }
}

TEST(SheetSource, TheCharacterIsFittedAndDrawnWithTheSettingsPen) {
    SettingsRecord settings;
    settings.thickness = 90;
    const SheetCharacterResult loaded = loadSheetCharacter(
        screenProfile(ScreenId::Kanji1), FUDEMARU_TEST_DATA "/ui", "山", settings, {});
    ASSERT_TRUE(loaded.ok) << loaded.message;
    const SheetCharacter &yama = loaded.character;
    ASSERT_EQ(yama.strokes.size(), 3u);
    // 山's file spans x 1000..4500 and y 1000..4500; fitting centres it in the 5535 canvas.
    const InkPiece &first = yama.strokes[0].pieces.at(0);
    EXPECT_EQ(first, piece(2786, 1018, 2786, 4518, 90, 90));
    EXPECT_EQ(yama.strokes[1].pieces.size(), 2u);
    EXPECT_FALSE(yama.semiCursive);
    EXPECT_EQ(yama.centreX, 5535 / 2.0);

    const SheetCharacterResult missing = loadSheetCharacter(
        screenProfile(ScreenId::Hiragana), FUDEMARU_TEST_DATA "/ui", "い", settings, {});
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
    EXPECT_EQ(band.blank.size(), std::size_t(2 * kPracticeColumns - kTraceBoxes));
    // Model, then 1 + 2 + 3 strokes in the sequence, then three traces of three strokes.
    ASSERT_EQ(page.ink.size(), 3u + 6u + 9u);
    std::size_t next = 3;
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k + 1);
        const std::vector<InkStroke> placed = strokesInBox(character, band.sequence[k]);
        for (std::size_t j = 0; j <= k; ++j) {
            const SheetInk &ink = page.ink[next++];
            EXPECT_EQ(ink.colour, j == k ? kCurrentInk : kEarlierInk);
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
    for (std::size_t i = next; i < page.ink.size(); ++i)
        EXPECT_EQ(page.ink[i].colour, kTraceInk);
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
