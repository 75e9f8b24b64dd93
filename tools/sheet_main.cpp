// SPDX-License-Identifier: MIT
// fudemaru-sheet: writes stroke-order practice sheets as a PDF, from the same stroke files the
// screens animate.
//
//   fudemaru-sheet SCREEN [CHAR...] -o FILE.pdf
//
// SCREEN is hiragana, kanji1, kanji2, kanji36, gyosho-hiragana, gyosho-katakana (the characters
// given, or the whole chart; kanji36 is all 786 kanji of grades 3 to 6, grade by grade) or two (the
// two chosen characters). Run it in a folder that may hold "設定.dat" (the pen's thickness) and
// the chosen-character files; the strokes and readings come from the DATA/ folder there, or
// else from the data installed with it.
#include "base/command_line.h"
#include "screens/data_folders.h"
#include "screens/screen_profile.h"
#include "settings/settings_record.h"
#include "sheets/sheet_layout.h"
#include "sheets/sheet_painter.h"
#include "sheets/sheet_source.h"
#include "widgets/ui_common.h"

#include <QGuiApplication>

#include <cstdio>
#include <string>
#include <vector>

using namespace fudemaru;

namespace {

const char kUsage[] = "usage: fudemaru-sheet "
                      "hiragana|kanji1|kanji2|kanji36|gyosho-hiragana|gyosho-katakana "
                      "[CHAR...] "
                      "-o FILE.pdf\n"
                      "       fudemaru-sheet two -o FILE.pdf\n";

const char kAbout[] =
    "\n"
    "Writes stroke-order practice sheets of 筆丸 as a PDF: the characters given, the whole chart\n"
    "without any (kanji36: the 786 kanji of grades 3 to 6), or the two chosen characters. Reads\n"
    "\"設定.dat\" and DATA/ in the current folder, or the data installed with it.\n";

int usage() {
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
    std::vector<std::string> words;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o") {
            if (i + 1 == args.size() || !output.empty())
                return usage();
            output = args[++i];
        } else {
            words.push_back(args[i]);
        }
    }
    if (output.empty() || words.empty())
        return usage();
    const ScreenProfile *screen = screenProfileByTraceName(words.front());
    if (!screen)
        return usage();
    const std::vector<std::string> asked(words.begin() + 1, words.end());

    const SheetSelection selection = selectSheetCharacters(*screen, asked, "");
    if (!selection.ok)
        return refuse(selection.message);

    const SettingsReadResult settings = readSettingsFile(kSettingsFileName);
    if (!settings.message.empty())
        std::fprintf(stderr, "%s\n", settings.message.c_str());
    const std::filesystem::path dataDir =
        findDataFolder("", installedDataFolder(runningExecutable()));
    const ReadingTable readings = readReadingTable(dataDir / kReadingsFile);
    std::vector<SheetCharacter> characters;
    for (const std::string &character : selection.characters) {
        SheetCharacterResult loaded =
            loadSheetCharacter(*screen, dataDir, character, settings.record, readings);
        if (!loaded.ok)
            return refuse(loaded.message);
        characters.push_back(std::move(loaded.character));
    }

    const auto pages = layOutSheets(characters, sheetTitle(screen->id));
    const ui::SheetWriteResult written = ui::writeSheetsPdf(output, pages);
    if (written.outcome != ui::SheetOutcome::Done)
        return refuse("\"" + output + "\" を書けませんでした: " + written.message.toStdString());
    return 0;
}
