#include "app/navigator.h"

#include "app/ui_common.h"

#include <QWidget>

#if __has_include("app/info_windows.h")
#include "app/info_windows.h"
#define FUDEMARU_HAS_INFO_WINDOWS 1
#endif
#if __has_include("settings/settings_screen.h")
#include "settings/settings_screen.h"
#define FUDEMARU_HAS_SETTINGS_SCREEN 1
#endif

namespace fudemaru::ui {
namespace {

// A plain window with the tool's caption, for builds that lack the tool's own window.
[[maybe_unused]] QWidget *captionOnlyWindow(const QString &caption, int widthTwips,
                                            int heightTwips) {
    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(caption);
    fixClientSizeAndCentre(window, widthTwips, heightTwips);
    return window;
}

} // namespace

QWidget *createToolWindow(ToolWindow tool, const std::filesystem::path &workDir) {
    switch (tool) {
    case ToolWindow::Settings:
#ifdef FUDEMARU_HAS_SETTINGS_SCREEN
        return new SettingsScreen(QString::fromStdString(workDir.string()));
#else
        static_cast<void>(workDir);
        return captionOnlyWindow(QStringLiteral("設定"), 6105, 6885);
#endif
#ifdef FUDEMARU_HAS_INFO_WINDOWS
    case ToolWindow::Help:
        return createHelpWindow();
    case ToolWindow::About:
        return createAboutWindow();
    case ToolWindow::NewSoft:
        return createNewSoftWindow();
#else
    case ToolWindow::Help:
        return captionOnlyWindow(QStringLiteral("使用説明"), 10080, 2280);
    case ToolWindow::About:
        return captionOnlyWindow(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"), 5730, 2745);
    case ToolWindow::NewSoft:
        return captionOnlyWindow(QStringLiteral("NewSoft"), 12810, 10935);
#endif
    }
    return nullptr;
}

} // namespace fudemaru::ui
