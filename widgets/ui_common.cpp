// SPDX-License-Identifier: MIT
#include "widgets/ui_common.h"

#include "widgets/dialog_loop.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace fudemaru::ui {
namespace {
// Built on first use and empty until setMessageSink gives it a function; while empty, showMessage
// opens a real box.
MessageSink &messageSink() {
    static MessageSink sink;
    return sink;
}

// How many DialogLoopScope objects are alive, that is, how deeply modal loops are nested; waiting
// actions run only when this is back at zero.
int dialogLoops = 0;

// The QPointer turns null if `context` is destroyed while the action waits, and runWaiting then
// drops the action without running it.
struct Waiting {
    QPointer<QObject> context;
    std::function<void()> action;
};
std::vector<Waiting> &waitingForDialogs() {
    static std::vector<Waiting> waiting;
    return waiting;
}

// Runs what waited, unless a dialog loop has started again meanwhile; an action may itself open
// a dialog, and whatever comes after it then waits again.
void runWaiting() {
    std::vector<Waiting> &waiting = waitingForDialogs();
    while (dialogLoops == 0 && !waiting.empty()) {
        // Taken off the queue before it runs, so an action that calls afterDialogLoops can append
        // to the vector without disturbing `next`.
        Waiting next = std::move(waiting.front());
        waiting.erase(waiting.begin());
        if (next.context)
            next.action();
    }
}

void scheduleWaiting() {
    // From the outer loop, once the dialog's caller has returned.
    QTimer::singleShot(0, [] { runWaiting(); });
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
    // For example, 6000 × 4500 twips becomes 400 × 300 pixels at 15 twips a pixel.
    const QSize size(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    window->setFixedSize(size);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        window->move(available.center() - QPoint(size.width() / 2, size.height() / 2));
    }
}

// Example: beside spans x 100–299, size is 300 wide, room spans x 0–599. Right gives 308, and 308
// + 300 > 600; left gives −208 < 0. The right has 300 free against 100 on the left, so x = 600 −
// 300 = 300.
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
    // Keeps the window on the screen; a window wider than `room` ends up at room.left().
    x = std::max(room.left(), std::min(x, room.right() + 1 - size.width()));
    // Level with beside's top, but raised as far as needed for the bottom edge to fit.
    const int y = std::max(room.top(), std::min(beside.top(), room.bottom() + 1 - size.height()));
    return {x, y};
}

void showMessage(QWidget *parent, const QString &title, const QString &text) {
    if (messageSink()) {
        messageSink()(title, text);
        return;
    }
    // On the heap: should the parent go while the box waits, it takes the box along instead of
    // freeing an object on this stack.
    const QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    {
        const DialogLoopScope loop;
        box->exec();
    }
    // The QPointer is null if the parent took the box with it, and deleting null does nothing.
    delete box.data();
}

void setMessageSink(MessageSink sink) {
    messageSink() = std::move(sink);
}

DialogLoopScope::DialogLoopScope() {
    ++dialogLoops;
}

DialogLoopScope::~DialogLoopScope() {
    // Only the outermost scope schedules; runWaiting checks the count again, since a new loop may
    // start before the timer fires.
    if (--dialogLoops == 0 && !waitingForDialogs().empty())
        scheduleWaiting();
}

bool insideDialogLoop() {
    return dialogLoops > 0;
}

void afterDialogLoops(QObject *context, std::function<void()> action) {
    waitingForDialogs().push_back({context, std::move(action)});
    // Inside a loop, the last DialogLoopScope to end schedules the run instead.
    if (dialogLoops == 0)
        scheduleWaiting();
}

} // namespace fudemaru::ui
