#include "app/navigator.h"
#include "widgets/ui_common.h"

#include <QApplication>

#include <filesystem>
#include <system_error>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fudemaru"));
    fudemaru::ui::registerFontSubstitutions();

    // "DATA/" and the settings files lie in the directory the program is started in.
    std::error_code error;
    std::filesystem::path workDir = std::filesystem::current_path(error);
    if (error)
        workDir = ".";
    fudemaru::ui::Navigator navigator(workDir);
    navigator.openMenu();
    return QApplication::exec();
}
