// SPDX-License-Identifier: MIT
#include "app/navigator.h"
#include "screens/data_folders.h"
#include "widgets/ui_common.h"

#include <QApplication>
#include <QStringList>

#include <filesystem>
#include <system_error>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fudemaru"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.example.niji_works.fudemaru"));
    fudemaru::ui::registerFontSubstitutions();

    // The settings files lie in the directory the program is started in, or, with --user-data
    // (the menu entry), in the user's data folder. "DATA/" is read from there when it is there,
    // otherwise from the data installed with the program.
    std::error_code error;
    std::filesystem::path currentDir = std::filesystem::current_path(error);
    if (error)
        currentDir = ".";
    const bool inUserFolder = QApplication::arguments().contains(QStringLiteral("--user-data"));
    const fudemaru::StartFolders folders =
        fudemaru::startFolders(inUserFolder, currentDir, fudemaru::userDataFolder(),
                               fudemaru::installedDataFolder(fudemaru::runningExecutable()));
    if (!folders.message.empty())
        fudemaru::ui::showMessage(nullptr, QStringLiteral("筆丸"),
                                  QString::fromStdString(folders.message));
    fudemaru::ui::Navigator navigator(folders.work, folders.data);
    navigator.openMenu();
    return QApplication::exec();
}
