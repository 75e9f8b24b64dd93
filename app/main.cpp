// SPDX-License-Identifier: MIT
#include "animation/reading_player.h"
#include "app/navigator.h"
#include "base/command_line.h"
#include "screens/data_folders.h"
#include "widgets/ui_common.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

const char kHelp[] =
    "usage: fudemaru [--user-data]\n"
    "\n"
    "筆丸 shows young schoolchildren how Japanese characters are written: hiragana, the 1,026\n"
    "kanji of school grades 1 to 6, and hiragana and katakana in semi-cursive brush writing,\n"
    "stroke by stroke with a spoken reading; a writing-practice window with a 花丸; printed\n"
    "stroke-order sheets.\n"
    "\n"
    "  --user-data  work in $XDG_DATA_HOME/fudemaru (~/.local/share/fudemaru), as the menu\n"
    "               entry does; an installed fudemaru started in a folder without DATA/ works\n"
    "               there too\n"
    "  --help       show this text\n"
    "  --version    show the version\n";

// The program's windows, from the first to the last; the application object is gone on return.
int runProgram(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fudemaru"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.example.niji_works.fudemaru"));
    fudemaru::ui::registerFontSubstitutions();

    // The settings files lie in the directory the program is started in, or, with --user-data
    // (the menu entry) or when an installed program starts where there is no DATA/, in the
    // user's data folder. "DATA/" is read from there when it is there, otherwise from the data
    // installed with the program.
    std::error_code error;
    std::filesystem::path currentDir = std::filesystem::current_path(error);
    if (error)
        currentDir = ".";
    const std::filesystem::path installedDir =
        fudemaru::installedDataFolder(fudemaru::runningExecutable());
    const bool inUserFolder = fudemaru::worksInUserFolder(
        QApplication::arguments().contains(QStringLiteral("--user-data")), currentDir,
        installedDir);
    const fudemaru::StartFolders folders =
        fudemaru::startFolders(inUserFolder, currentDir, fudemaru::userDataFolder(), installedDir);
    if (!folders.message.empty())
        fudemaru::ui::showMessage(nullptr, QStringLiteral("筆丸"),
                                  QString::fromStdString(folders.message));
    fudemaru::ui::Navigator navigator(folders.work, folders.data);
    navigator.openMenu();
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[]) {
    // Answered before the application exists, so neither needs a display.
    if (fudemaru::answerStandardOption(std::vector<std::string>(argv + 1, argv + argc), "fudemaru",
                                       kHelp))
        return 0;
    fudemaru::ui::exitWithoutAudioTeardown(runProgram(argc, argv));
}
