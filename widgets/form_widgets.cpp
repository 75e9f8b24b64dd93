// SPDX-License-Identifier: MIT
#include "widgets/form_widgets.h"

#include "widgets/ui_common.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

// The pictures are compiled into the static UI library; naming the resource here keeps the
// linker from dropping them.
static void loadArtwork() {
    Q_INIT_RESOURCE(fudemaru_art);
}

namespace fudemaru::ui {

QString artworkPath(const char *file) {
    static const bool loaded = [] {
        loadArtwork();
        return true;
    }();
    Q_UNUSED(loaded)
    return QStringLiteral(":/fudemaru/") + QString::fromUtf8(file);
}

QIcon programIcon() {
    return QIcon(artworkPath("icon.png"));
}

QFont defaultControlFont() {
    return screenFont(kGothicFont, 9);
}

QLabel *placeLabel(QWidget *parent, const QString &name, const QString &text, int left, int top,
                   int width, int height, const QFont &font) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    // A caption whose line is taller, or whose word is wider, than its label would be cut at the
    // label's edge; the label grows right and down instead. Labels have no background, so the
    // only visible change is the whole text.
    const QRect room = twipsRect(left, top, width, height);
    const QSize needed =
        QFontMetrics(font)
            .boundingRect(QRect(QPoint(0, 0), QSize(room.width(), QWIDGETSIZE_MAX)),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text)
            .size();
    label->setGeometry(QRect(room.topLeft(), room.size().expandedTo(needed)));
    return label;
}

QPushButton *placeButton(QWidget *parent, const QString &name, const QString &caption, int left,
                         int top, int width, int height, const QFont &font) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFont(font);
    button->setGeometry(twipsRect(left, top, width, height));
    return button;
}

void setUpToolWindow(QWidget *window, const QString &name, const QString &caption, int width,
                     int height) {
    window->setObjectName(name);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(caption);
    window->setWindowIcon(programIcon());
    fixClientSizeAndCentre(window, width, height);
}

} // namespace fudemaru::ui
