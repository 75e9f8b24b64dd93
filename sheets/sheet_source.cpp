/*
 * Turns a screen and a list of characters into the data a printed sheet needs. It checks which
 * characters may be printed, reads each one's strokes from its `.mem` file, and fits and inks them
 * at paper size. It adds readings from a tab-separated table, and school readings and examples by
 * grade. It also derives the sheet's title, its heading and the suggested file name.
 * `selectSheetCharacters` decides the list and the order, and `loadSheetCharacter` is then called
 * once per character with one reading table read by `readReadingTable`.
 */
#include "sheets/sheet_source.h"

#include "base/atomic_file.h"
#include "base/utf8.h"
#include "screens/charts.h"
#include "screens/chosen_chars.h"
#include "sheets/school_readings.h"
#include "strokes/glyph_fit.h"
#include "strokes/stroke_file.h"

#include <algorithm>
#include <map>

namespace fudemaru {
namespace {

// The block-print data is placed so that a typical kanji fills 80 % of the kanji charts' 5535-twip
// canvas; a box shows that much, so kanji and kana keep the size the screens give them.
constexpr double kBlockPrintSpan = 5535;
// The semi-cursive glyphs are placed at 5100 twips to the em with their ink centred.
constexpr double kSemiCursiveSpan = 5100;

// An empty directory leaves the path relative; otherwise it is joined and written with forward
// slashes.
std::string underWorkDir(const std::filesystem::path &workDir, const std::string &relative) {
    return workDir.empty() ? relative : (workDir / relative).generic_string();
}

// The buttons of the left block come before those of the right block, each top to bottom.
std::vector<std::string> chartReadingOrder(ChartId chart) {
    // Grade by grade, each in its table's order (which its blocks show).
    if (chart == ChartId::Kanji36) {
        // The upper-grade chart's order is every grade's list, one after the other, from the first
        // grade to the last.
        std::vector<std::string> order;
        for (int grade = kFirstUpperGrade; grade <= kLastUpperGrade; ++grade)
            order.insert(order.end(), gradeKanji(grade).begin(), gradeKanji(grade).end());
        return order;
    }
    const std::vector<CharButton> &buttons = chartButtons(chart);
    // The smallest and largest `left` are found to place the split halfway between them. This
    // needs at least one button, since both results are dereferenced.
    const auto [low, high] = std::minmax_element(
        buttons.begin(), buttons.end(),
        [](const CharButton &a, const CharButton &b) { return a.left < b.left; });
    // Example: `left` values of 10 and 410 give 210, so buttons at 10 go in the left block and
    // those at 410 in the right.
    const int middle = (low->left + high->left) / 2;
    std::vector<std::string> order;
    // Two passes over the same list, so within each block the buttons keep their table order.
    for (const bool leftBlock : {true, false})
        for (const CharButton &button : buttons)
            if ((button.left < middle) == leftBlock)
                order.push_back(button.caption);
    return order;
}

} // namespace

// A file that cannot be read gives an empty table. Each line is split at its first tab, so further
// tabs stay in the value. Lines without a tab, or starting with one, are skipped. `emplace` keeps
// the first line of a repeated key.
ReadingTable readReadingTable(const std::filesystem::path &path) {
    ReadingTable table;
    std::string text;
    if (!readWholeFile(path, text))
        return table;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        // After the last line without a newline, `end` equals the size, so `start` passes it and
        // the loop ends.
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0)
            continue;
        table.emplace(std::string(line.substr(0, tab)), std::string(line.substr(tab + 1)));
    }
    return table;
}

// The stroke file is "<strokeFolder><character>.mem" under `dataDir`. A load failure returns `ok`
// false, with the character named before the loader's own message.
SheetCharacterResult loadSheetCharacter(const ScreenProfile &screen,
                                        const std::filesystem::path &dataDir,
                                        std::string_view character, const ReadingTable &readings) {
    SheetCharacterResult result;
    StrokeTable table(screen.family);
    const std::string path =
        underWorkDir(dataDir, screen.strokeFolder + std::string(character) + ".mem");
    const StrokeLoadResult load = loadStrokeFile(path, table);
    if (!load.ok) {
        result.ok = false;
        result.message =
            "「" + std::string(character) + "」のプリントは作れません。" + load.message;
        return result;
    }
    const AnimatorProfile &animator = *screen.animator;
    if (screen.fit)
        fitGlyph(table, animator.width, animator.height, *screen.fit);

    SheetCharacter &sheet = result.character;
    sheet.character = std::string(character);
    sheet.semiCursive = screen.family == StrokeFamily::SemiCursive;
    // The strokes are inked with the paper pen radius, after the optional fit to the animator's
    // box.
    sheet.strokes = inkStrokes(table, animator, kPaperPenRadius);
    sheet.centreX = animator.width / 2.0;
    sheet.centreY = animator.height / 2.0;
    sheet.span = sheet.semiCursive ? kSemiCursiveSpan : kBlockPrintSpan;
    // A reading equal to the character itself is treated as no reading.
    if (const auto found = readings.find(sheet.character);
        found != readings.end() && found->second != sheet.character)
        sheet.reading = found->second;
    // A kanji with a school grade gets its on and kun readings and example words for that grade.
    // Any other character gets the kana example word.
    if (const int grade = schoolGrade(sheet.character); grade != 0) {
        SchoolReadings school = schoolReadings(joyoTable(), sheet.character, grade);
        sheet.onReadings = std::move(school.on);
        sheet.kunReadings = std::move(school.kun);
        sheet.examples = std::move(school.words);
    } else {
        sheet.examples = kanaExampleWord(sheet.character);
    }
    return result;
}

// Screens without a chart take no asked characters and read the two chosen characters from
// `workDir`. With a chart, an empty list gives the whole chart in reading order. Otherwise each
// asked character must be on the chart and keeps the asked order, repeats included. Any failure
// clears the list.
SheetSelection selectSheetCharacters(const ScreenProfile &screen,
                                     const std::vector<std::string> &asked,
                                     const std::filesystem::path &workDir) {
    SheetSelection selection;
    if (!screen.chart) {
        if (!asked.empty()) {
            selection.ok = false;
            selection.message = "「" + asked.front() +
                                "」は えらべません。２文字のプリントは登録した２文字で作ります。";
            return selection;
        }
        for (const char *file : {kFirstChosenFile, kSecondChosenFile}) {
            const ChosenReadResult chosen = readChosenChar(workDir / file);
            if (!chosen.ok) {
                selection.ok = false;
                selection.message = chosen.message;
                selection.characters.clear();
                return selection;
            }
            selection.characters.push_back(chosen.character);
        }
        return selection;
    }
    const std::vector<std::string> chart = chartReadingOrder(*screen.chart);
    if (asked.empty()) {
        selection.characters = chart;
        return selection;
    }
    for (const std::string &character : asked) {
        if (std::find(chart.begin(), chart.end(), character) == chart.end()) {
            selection.ok = false;
            selection.message =
                "「" + character + "」は「" + sheetTitle(screen.id) + "」の表にありません。";
            selection.characters.clear();
            return selection;
        }
        selection.characters.push_back(character);
    }
    return selection;
}

const char *sheetTitle(ScreenId screen) {
    switch (screen) {
    case ScreenId::Hiragana:
        return "ひらがな";
    case ScreenId::Kanji1:
        return "漢字１";
    case ScreenId::Kanji2:
        return "漢字２";
    case ScreenId::GyoshoHiragana:
        return "ひらがな（行書体）";
    case ScreenId::GyoshoKatakana:
        return "カタカナ（行書体）";
    case ScreenId::Two:
        return "２文字";
    case ScreenId::Kanji36:
        return "漢字３〜６";
    }
    // Reached only for a value outside the enum.
    return "";
}

// The character-to-grade map is built once, on the first call. The result is 0 when the list is
// empty, when a character is in no upper grade, or when two grades mix. Example: two grade-4 kanji
// give 4; adding a grade-5 kanji gives 0.
int sheetGrade(const std::vector<std::string> &characters) {
    static const auto grades = [] {
        std::map<std::string, int, std::less<>> byCharacter;
        for (int grade = kFirstUpperGrade; grade <= kLastUpperGrade; ++grade)
            for (const std::string &kanji : gradeKanji(grade))
                byCharacter.emplace(kanji, grade);
        return byCharacter;
    }();
    int grade = 0;
    for (const std::string &character : characters) {
        const auto found = grades.find(character);
        if (found == grades.end() || (grade != 0 && found->second != grade))
            return 0;
        grade = found->second;
    }
    return grade;
}

std::string sheetHeading(ScreenId screen, const std::vector<std::string> &characters) {
    const int grade = screen == ScreenId::Kanji36 ? sheetGrade(characters) : 0;
    if (grade == 0)
        return sheetTitle(screen);
    // Adds the grade to the full-width zero, so 3 gives "３年".
    return utf8(U'０' + char32_t(grade)) + "年";
}

std::string suggestedSheetName(ScreenId screen, const std::vector<std::string> &characters,
                               bool wholeChart) {
    // Up to this many characters are named in full; more are named by that many and a count.
    constexpr std::size_t kNamed = 5;
    const int grade = screen == ScreenId::Kanji36 ? sheetGrade(characters) : 0;
    // Only a list equal to the grade's list, in the same order, gets the grade name, such as
    // "漢字4年".
    if (grade != 0 && characters == gradeKanji(grade))
        return "漢字" + std::to_string(grade) + "年";
    std::string name = std::string("かきじゅん_") + sheetTitle(screen);
    if (wholeChart || characters.empty())
        return name;
    name += '_';
    for (std::size_t i = 0; i < std::min(kNamed, characters.size()); ++i)
        name += characters[i];
    // Example: seven characters give the title, the first five characters and "など7字".
    if (characters.size() > kNamed)
        name += "など" + std::to_string(characters.size()) + "字";
    return name;
}

} // namespace fudemaru
