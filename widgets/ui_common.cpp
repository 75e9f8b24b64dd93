// SPDX-License-Identifier: MIT
#include "widgets/ui_common.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace fudemaru::ui {
namespace {
MessageSink &messageSink() {
    static MessageSink sink;
    return sink;
}
} // namespace

void registerFontSubstitutions() {
    QFont::insertSubstitutions(kGothicFont,
                               {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")});
    for (const QString &brush : {kGyoshoFont, kGyoshoPFont})
        QFont::insertSubstitutions(brush, {QStringLiteral("KouzanBrushFontGyousyo"),
                                           QStringLiteral("衡山毛筆フォント行書")});
}

QFont screenFont(const QString &family, double points, bool bold) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void fixClientSizeAndCentre(QWidget *window, int widthTwips, int heightTwips) {
    const QSize size(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    window->setFixedSize(size);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        window->move(available.center() - QPoint(size.width() / 2, size.height() / 2));
    }
}

QPoint placeBeside(const QRect &beside, const QSize &size, const QRect &room) {
    constexpr int kApart = 8;
    const int right = beside.right() + 1 + kApart;
    const int left = beside.left() - kApart - size.width();
    int x = right;
    if (right + size.width() > room.right() + 1) {
        if (left >= room.left())
            x = left;
        else if (room.right() + 1 - beside.right() - 1 >= beside.left() - room.left())
            x = room.right() + 1 - size.width();
        else
            x = room.left();
    }
    x = std::max(room.left(), std::min(x, room.right() + 1 - size.width()));
    const int y = std::max(room.top(), std::min(beside.top(), room.bottom() + 1 - size.height()));
    return {x, y};
}

void showMessage(QWidget *parent, const QString &title, const QString &text) {
    if (messageSink()) {
        messageSink()(title, text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

void setMessageSink(MessageSink sink) {
    messageSink() = std::move(sink);
}

} // namespace fudemaru::ui
