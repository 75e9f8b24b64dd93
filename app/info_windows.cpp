// SPDX-License-Identifier: MIT
#include "app/info_windows.h"

#include "widgets/form_widgets.h"
#include "widgets/ui_common.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

namespace fudemaru::ui {
namespace {

// This is the name shown in a label of the help window.
const QString kMakerName = QStringLiteral("NIJI_Works");

void closeOnClick(QPushButton *button, QWidget *window) {
    // The window is the receiver, so the connection ends when the window is destroyed.
    QObject::connect(button, &QPushButton::clicked, window, &QWidget::close);
}

} // namespace

// Returns a top-level window with no parent, so the caller decides its lifetime. Every control is
// placed through the shared helpers in the same units as the window size, so changing one size
// means checking the others against it.
QWidget *createHelpWindow() {
    auto *window = new QWidget(nullptr, kFixedSizeWindowFlags);
    setUpToolWindow(window, QStringLiteral("Form7"), QStringLiteral("使用説明"), 10080, 2280);
    placeLabel(window, QStringLiteral("Label1"),
               QStringLiteral("使用説明はディスクトップ上の筆丸Readme.pdfを参照下さい。"), 360, 600,
               9375, 615, screenFont(kGothicFont, 15.75));
    placeLabel(window, QStringLiteral("Label1"), kMakerName, 8760, 120, 1095, 255,
               defaultControlFont());
    closeOnClick(placeButton(window, QStringLiteral("Command1"), QStringLiteral("戻　る"), 4080,
                             1440, 1815, 615, screenFont(kGothicFont, 14.25)),
                 window);
    return window;
}

QWidget *createAboutWindow() {
    // A dialog frame without resize, minimise or maximise; owned by the window it was opened
    // from, so it stays with that window and gets no task-bar entry of its own.
    auto *window = new QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                            Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                            Qt::WindowCloseButtonHint);
    setUpToolWindow(window, QStringLiteral("frmAbout"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"), 5730, 2745);
    // This is done only when some window is active and has a native handle. Otherwise the dialog
    // opens on its own.
    if (QWidget *opener = QApplication::activeWindow(); opener && opener->windowHandle()) {
        // winId() creates the native window, so windowHandle() is non-null on the next line.
        window->winId();
        window->windowHandle()->setTransientParent(opener->windowHandle());
    }

    auto *icon = new QLabel(window);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setPixmap(programIcon().pixmap(QSize(256, 256)));
    // The 256-pixel pixmap is stretched to the label's geometry rather than drawn at its own size.
    icon->setScaledContents(true);
    icon->setGeometry(twipsRect(360, 240, 540, 540));

    placeLabel(window, QStringLiteral("Label3"), QStringLiteral("筆丸"), 1440, 120, 2775, 735,
               screenFont(kGyoshoPFont, 36, true));
    placeLabel(window, QStringLiteral("Label4"), QStringLiteral("Version3.6"), 4200, 480, 1335, 375,
               screenFont(kGothicFont, 14.25));
    placeLabel(window, QStringLiteral("Label1"), QStringLiteral("作者  NIJI_Works"), 3240, 960,
               2415, 375, screenFont(kGothicFont, 12));
    placeLabel(window, QStringLiteral("lblDescription"),
               QStringLiteral("　 小学校低学年で習う漢字を画数表示や画ごとに色を変えて手書き風に"
                              "アニメーション描画します。"),
               240, 1560, 5205, 570, screenFont(kGothicFont, 12));
    QPushButton *ok = placeButton(window, QStringLiteral("cmdOK"), QStringLiteral("OK"), 2160, 2160,
                                  1380, 465, defaultControlFont());
    // Enter presses OK.
    ok->setDefault(true);
    closeOnClick(ok, window);
    return window;
}

// A picture across the upper part, a bold label built from a prefix and kMakerPageUrl, a second
// bold label, and a button that closes the window.
QWidget *createNewSoftWindow() {
    auto *window = new QWidget(nullptr, kFixedSizeWindowFlags);
    setUpToolWindow(window, QStringLiteral("Form10"), QStringLiteral("NewSoft"), 12810, 10935);

    auto *picture = new QLabel(window);
    picture->setObjectName(QStringLiteral("Image1"));
    // A file that fails to load gives a null pixmap and an empty label, not an error.
    picture->setPixmap(QPixmap(artworkPath("rakugaki_momo.png")));
    picture->setScaledContents(true);
    picture->setGeometry(twipsRect(0, 0, 12855, 8895));

    placeLabel(window, QStringLiteral("Label2"), QStringLiteral("URL:") + kMakerPageUrl, 600, 9000,
               6735, 375, screenFont(kGothicFont, 14.25, true));
    placeLabel(window, QStringLiteral("Label1"),
               QStringLiteral("最新版はダウンロードサイトで入手してお試しください。"), 840, 9600,
               7335, 375, screenFont(kGothicFont, 15.75, true));
    closeOnClick(placeButton(window, QStringLiteral("Command5"), QStringLiteral("戻　る"), 5760,
                             10200, 1335, 495, screenFont(kGothicFont, 12)),
                 window);
    return window;
}

} // namespace fudemaru::ui
