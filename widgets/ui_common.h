// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include <functional>

class QWidget;

namespace fudemaru::ui {

// Canvas and layout units: twips, 15 to a logical pixel at 96 dpi.
inline constexpr double kTwipsPerPixel = 15.0;

inline int twipsToPixels(double twips) {
    return qRound(twips / kTwipsPerPixel);
}

// A rectangle given as left, top, width, height in twips, in logical pixels.
inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

// A control's place in twips from its window's client area (or a canvas's drawing area).
struct Place {
    int left;
    int top;
    int width;
    int height;
};

inline QRect twipsRect(const Place &place) {
    return twipsRect(place.left, place.top, place.width, place.height);
}

// Font names the screens ask for; registerFontSubstitutions() maps them onto Debian's fonts.
inline const QString kGothicFont = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kGyoshoFont = QStringLiteral("HG行書体");
inline const QString kGyoshoPFont = QStringLiteral("HGP行書体");

// Maps the screens' font names to IPA P Gothic and the Kouzan brush font. Call once at start-up.
void registerFontSubstitutions();

// A font by the screens' name, in points, optionally bold.
QFont screenFont(const QString &family, double points, bool bold = false);

// Gives a top-level window a fixed client size (twips) and centres it on its screen.
void fixClientSizeAndCentre(QWidget *window, int widthTwips, int heightTwips);

// Where a window of `size` goes beside the window framed by `beside`, on a screen whose free
// area is `room`: to its right, else to its left, 8 pixels apart, top edges level; when neither
// side has room, at the side of the screen with more of it, covering as little of `beside` as
// the screen allows. It stays on the screen, top and bottom too.
QPoint placeBeside(const QRect &beside, const QSize &size, const QRect &room);

// A message box with one OK button and no icon; waits until it is dismissed. Tests replace the
// box with a sink that records the message and returns at once.
void showMessage(QWidget *parent, const QString &title, const QString &text);
using MessageSink = std::function<void(const QString &title, const QString &text)>;
void setMessageSink(MessageSink sink);

} // namespace fudemaru::ui
