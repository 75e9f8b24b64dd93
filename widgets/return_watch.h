// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QWidget;
class QWindow;

namespace fudemaru::ui {

// Tells a window's activations apart: is it coming back from another window of this program (the
// menu, the settings window, …), or only from another program or from one of its own message
// boxes? The first activation after opening counts as a return from elsewhere in the program.
class ReturnWatch : public QObject {
    Q_OBJECT
public:
    explicit ReturnWatch(QWidget *window);

    // True when another window of the program has been active since the last call that returned
    // true (or since opening); the answer is given once. Call it when the window becomes active.
    bool takeReturn();

    // True when `window` is the watched window or one of its own, such as a message box it opened.
    bool ownsWindow(const QWindow *window) const;

private:
    QWidget *window_;
    bool returned_ = true;
};

} // namespace fudemaru::ui
