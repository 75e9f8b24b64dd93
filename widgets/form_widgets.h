// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>
#include <Qt>

class QIcon;
class QLabel;
class QPushButton;
class QWidget;

namespace fudemaru::ui {

// A window of fixed size: title, system menu, minimise and close, but nothing to enlarge it with.
inline constexpr Qt::WindowFlags kFixedSizeWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

// The path of a picture compiled into the program (widgets/resources), e.g. "icon.png".
QString artworkPath(const char *file);

// The program's icon (a seal with 筆), for every window of the program.
QIcon programIcon();

// The font of controls that name none: the proportional Gothic at 9 pt, the size the fixed
// layouts were measured for.
QFont defaultControlFont();

// A label placed at left, top, width, height (twips) inside `parent`; text from its top-left
// corner, wrapped at the label's width. Grows where its text would otherwise be cut.
QLabel *placeLabel(QWidget *parent, const QString &name, const QString &text, int left, int top,
                   int width, int height, const QFont &font);

// A push button placed at left, top, width, height (twips) inside `parent`.
QPushButton *placeButton(QWidget *parent, const QString &name, const QString &caption, int left,
                         int top, int width, int height, const QFont &font);

// Makes `window` a top-level window that deletes itself when closed, with caption, program icon
// and a client area fixed at width × height twips, centred on the screen.
void setUpToolWindow(QWidget *window, const QString &name, const QString &caption, int width,
                     int height);

} // namespace fudemaru::ui
