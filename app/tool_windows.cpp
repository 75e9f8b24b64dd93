// SPDX-License-Identifier: MIT
#include "app/navigator.h"

#include "app/info_windows.h"
#include "settings/settings_screen.h"

namespace fudemaru::ui {

// Each case returns a new top-level window, not yet shown; the settings screen gets the work
// folder as a QString. The return after the switch covers a value outside the enum.
QWidget *createToolWindow(ToolWindow tool, const std::filesystem::path &workDir) {
    switch (tool) {
    case ToolWindow::Settings:
        return new SettingsScreen(QString::fromStdString(workDir.string()));
    case ToolWindow::Help:
        return createHelpWindow();
    case ToolWindow::About:
        return createAboutWindow();
    case ToolWindow::NewSoft:
        return createNewSoftWindow();
    }
    return nullptr;
}

} // namespace fudemaru::ui
