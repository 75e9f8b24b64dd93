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
#include "base/command_line.h"
#include "sheets/sheet_painter.h"
#include "tools/sheet_tool.h"
#include "widgets/ui_common.h"

#include <QGuiApplication>

#include <iostream>
#include <string>
#include <vector>

using namespace fudemaru;

int main(int argc, char **argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (answerStandardOption(args, "fudemaru-sheet",
                             std::string(kSheetToolUsage) + kSheetToolAbout))
        return 0;
    // A tool without windows: it needs fonts, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ui::registerFontSubstitutions();
    return runSheetTool(args, processToolFolders(), ui::sheetPdfMaker(), std::cout, std::cerr);
}
