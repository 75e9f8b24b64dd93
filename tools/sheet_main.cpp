// SPDX-License-Identifier: MIT
// fudemaru-sheet: writes stroke-order practice sheets as a PDF, from the same stroke files the
// screens animate.
//
//   fudemaru-sheet SCREEN [CHARS...] -o FILE.pdf
//   fudemaru-sheet kanji36 --grade N [CHARS...] -o FILE.pdf
//
// "-o -" writes the PDF to standard output, for a pipe.
//
// SCREEN is hiragana, kanji1, kanji2, kanji36, gyosho-hiragana, gyosho-katakana (the characters
// given, one to an argument or several in one, or the whole chart; kanji36 is all 786 kanji of
// grades 3 to 6, grade by grade, or with --grade the kanji of one grade) or two (the two chosen
// characters). The strokes and readings come from the DATA/ folder of the current folder, or else
// from the user's folder or the data installed with the program; the chosen characters from the
// current folder when it holds DATA/, otherwise from the user's folder, where the program keeps
// them. The printed ink does not depend on "設定.dat". The big model and the tracing characters of
// block print are drawn in the model face (DATA/KleeOne-Regular.woff); without it, or for a
// character it lacks, with our strokes, and standard error says so once.
#include "base/atomic_file.h"
#include "base/command_line.h"
#include "base/utf8.h"
#include "screens/charts.h"
#include "screens/data_folders.h"
#include "screens/screen_profile.h"
#include "sheets/model_face.h"
#include "sheets/sheet_layout.h"
#include "sheets/sheet_output.h"
#include "sheets/sheet_painter.h"
#include "sheets/sheet_source.h"
#include "widgets/ui_common.h"

#include <QGuiApplication>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

using namespace fudemaru;

namespace {

const char kUsage[] = "usage: fudemaru-sheet "
                      "hiragana|kanji1|kanji2|kanji36|gyosho-hiragana|gyosho-katakana "
                      "[CHAR...] "
                      "-o FILE.pdf\n"
                      "       fudemaru-sheet kanji36 --grade 3|4|5|6 [CHAR...] -o FILE.pdf\n"
                      "       fudemaru-sheet two -o FILE.pdf\n";

const char kAbout[] =
    "\n"
    "Writes stroke-order practice sheets of 筆丸 as a PDF: the characters given, the whole chart\n"
    "without any (kanji36: the 786 kanji of grades 3 to 6, or one grade with --grade), or the two\n"
    "chosen characters. Reads DATA/ in the current folder, or the user's or the installed data.\n";

int usage(const std::string &why) {
    std::fprintf(stderr, "fudemaru-sheet: %s\n", why.c_str());
    std::fputs(kUsage, stderr);
    return 2;
}

int refuse(const std::string &message) {
    std::fprintf(stderr, "fudemaru-sheet: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    if (answerStandardOption(std::vector<std::string>(argv + 1, argv + argc), "fudemaru-sheet",
                             std::string(kUsage) + kAbout))
        return 0;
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
    if (output != "-")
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
    // Without the model face the sheets are still right, drawn with our strokes: said once.
    if (const std::string notice = ui::giveModelGlyphs(characters, dataDir); !notice.empty())
        std::fprintf(stderr, "fudemaru-sheet: %s\n", notice.c_str());

    const auto pages = layOutSheets(characters, sheetHeading(screen->id, selection.characters));
    if (output == "-") {
        const QByteArray pdf = ui::sheetsPdf(pages);
        if (pdf.isEmpty())
            return refuse("PDFを作れませんでした。");
        if (std::fwrite(pdf.constData(), 1, std::size_t(pdf.size()), stdout) !=
                std::size_t(pdf.size()) ||
            std::fflush(stdout) != 0)
            return refuse("PDFを書き出せませんでした: " + systemReason(errno));
        return 0;
    }
    const ui::SheetWriteResult written = ui::writeSheetsPdf(utf8Path(output), pages);
    if (written.outcome != ui::SheetOutcome::Done)
        return refuse(sheetWriteFailure(utf8Path(output), written.message.toStdString()));
    return 0;
}
