// fudemaru-sheet: writes stroke-order practice sheets as a PDF, from the same stroke files the
// screens animate.
//
//   fudemaru-sheet SCREEN [CHARS...] -o FILE.pdf
//   fudemaru-sheet kanji36 --grade N [CHARS...] -o FILE.pdf
//
// SCREEN is hiragana, kanji1, kanji2, kanji36, gyosho-hiragana, gyosho-katakana (the characters
// given, one to an argument or several in one, or the whole chart; kanji36 is all 786 kanji of
// grades 3 to 6, grade by grade, or with --grade the kanji of one grade) or two (the two chosen
// characters). The strokes and readings come from the DATA/ folder of the current folder, or else
// from the user's folder or the data installed with the program; the chosen characters from the
// current folder when it holds DATA/, otherwise from the user's folder, where the program keeps
// them. The printed ink does not depend on "設定.dat".
#include "base/utf8.h"
#include "screens/charts.h"
#include "screens/data_folders.h"
#include "screens/screen_profile.h"
#include "sheets/sheet_layout.h"
#include "sheets/sheet_output.h"
#include "sheets/sheet_painter.h"
#include "sheets/sheet_source.h"
#include "widgets/ui_common.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace fudemaru;

namespace {

int usage(const std::string &why) {
    std::fprintf(stderr, "fudemaru-sheet: %s\n", why.c_str());
    std::fprintf(stderr, "usage: fudemaru-sheet "
                         "hiragana|kanji1|kanji2|kanji36|gyosho-hiragana|gyosho-katakana "
                         "[CHAR...] "
                         "-o FILE.pdf\n"
                         "       fudemaru-sheet kanji36 --grade 3|4|5|6 [CHAR...] -o FILE.pdf\n"
                         "       fudemaru-sheet two -o FILE.pdf\n");
    return 2;
}

int refuse(const std::string &message) {
    std::fprintf(stderr, "fudemaru-sheet: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    // A tool without windows: it needs fonts, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ui::registerFontSubstitutions();

    std::vector<std::string> args(argv + 1, argv + argc);
    std::string output;
    int grade = 0;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o") {
            if (i + 1 == args.size())
                return usage("-o のあとに PDF のファイル名をつけてください。");
            if (!output.empty())
                return usage("-o は一つだけです。");
            output = args[++i];
        } else if (args[i] == "--grade") {
            const std::string value = i + 1 < args.size() ? args[++i] : "";
            if (value.size() != 1 || value[0] < '0' + kFirstUpperGrade ||
                value[0] > '0' + kLastUpperGrade || grade != 0)
                return usage("--grade は 3、4、5、6 のどれか一つです。");
            grade = value[0] - '0';
        } else {
            words.push_back(args[i]);
        }
    }
    if (words.empty())
        return usage("どの表の字をプリントするか書いてください。");
    if (output.empty())
        return usage("-o で PDF のファイル名をつけてください。");
    const ScreenProfile *screen = screenProfileByTraceName(words.front());
    if (!screen)
        return usage("「" + words.front() + "」という表はありません。");
    if (grade != 0 && screen->id != ScreenId::Kanji36)
        return usage("--grade は kanji36（漢字３〜６）の表にだけつけられます。");
    // "右左生" and "右 左 生" ask for the same three characters.
    std::vector<std::string> asked;
    for (auto word = words.begin() + 1; word != words.end(); ++word)
        for (std::string &character : splitUtf8(*word))
            asked.push_back(std::move(character));
    if (grade != 0) {
        const std::vector<std::string> &ofGrade = gradeKanji(grade);
        for (const std::string &character : asked)
            if (std::find(ofGrade.begin(), ofGrade.end(), character) == ofGrade.end())
                return refuse("「" + character + "」は" + std::to_string(grade) +
                              "年の漢字ではありません。");
        if (asked.empty())
            asked = ofGrade;
    }
    if (const std::string problem = sheetOutputProblem(utf8Path(output)); !problem.empty())
        return refuse(sheetWriteFailure(utf8Path(output), problem));

    const std::filesystem::path workDir = toolWorkFolder("", userDataFolder());
    const SheetSelection selection = selectSheetCharacters(*screen, asked, workDir);
    if (!selection.ok)
        return refuse(selection.message);

    const std::filesystem::path dataDir =
        findDataFolder(workDir, installedDataFolder(runningExecutable()));
    const ReadingTable readings = readReadingTable(dataDir / kReadingsFile);
    std::vector<SheetCharacter> characters;
    for (const std::string &character : selection.characters) {
        SheetCharacterResult loaded = loadSheetCharacter(*screen, dataDir, character, readings);
        if (!loaded.ok)
            return refuse(loaded.message);
        characters.push_back(std::move(loaded.character));
    }

    const auto pages = layOutSheets(characters, sheetHeading(screen->id, selection.characters));
    const ui::SheetWriteResult written = ui::writeSheetsPdf(utf8Path(output), pages);
    if (written.outcome != ui::SheetOutcome::Done)
        return refuse(sheetWriteFailure(utf8Path(output), written.message.toStdString()));
    return 0;
}
