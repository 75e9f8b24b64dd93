#include "widgets/ui_common.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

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
