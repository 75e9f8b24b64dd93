// SPDX-License-Identifier: MIT
// Opens one of the settings or information windows on the real screen, for a look at it:
//   fudemaru-forms-preview settings|help|about|newsoft [WORK_FOLDER]

#include "app/info_windows.h"
#include "settings/settings_screen.h"
#include "widgets/ui_common.h"

#include <QApplication>
#include <QTextStream>

// Builds the one window named by the first argument and runs the event loop until it closes. The
// optional second argument is the work folder, and only the settings screen uses it.
int main(int argc, char **argv) {
    QApplication app(argc, argv);
    // Substitutions are registered before any window exists, so the fonts the windows ask for
    // resolve here as they do in the program.
    fudemaru::ui::registerFontSubstitutions();
    const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString workDir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(".");
    QWidget *window = nullptr;
    if (which == QStringLiteral("settings"))
        window = new fudemaru::ui::SettingsScreen(workDir);
    else if (which == QStringLiteral("help"))
        window = fudemaru::ui::createHelpWindow();
    else if (which == QStringLiteral("about"))
        window = fudemaru::ui::createAboutWindow();
    else if (which == QStringLiteral("newsoft"))
        window = fudemaru::ui::createNewSoftWindow();
    // A missing or unknown choice leaves window null. Exit code 2 sets this apart from a normal
    // run.
    if (!window) {
        QTextStream(stderr)
            << "usage: fudemaru-forms-preview settings|help|about|newsoft [FOLDER]\n";
        return 2;
    }
    window->show();
    return app.exec();
}
