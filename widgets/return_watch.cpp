// SPDX-License-Identifier: MIT
#include "widgets/return_watch.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace fudemaru::ui {

ReturnWatch::ReturnWatch(QWidget *window) : QObject(window), window_(window) {
    // A program the user switches to has no window here, so focus goes to none of ours (null) and
    // counts for nothing; any window of the program that is not the watched one or its own does.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *now) {
        if (now && !ownsWindow(now))
            returned_ = true;
    });
}

bool ReturnWatch::takeReturn() {
    const bool returned = returned_;
    returned_ = false;
    return returned;
}

bool ReturnWatch::ownsWindow(const QWindow *window) const {
    for (const QWidget *top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() != window)
            continue;
        for (const QWidget *w = top; w; w = w->parentWidget())
            if (w == window_)
                return true;
        return false;
    }
    return false;
}

} // namespace fudemaru::ui
