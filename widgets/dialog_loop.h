// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QObject;

namespace fudemaru::ui {

// Marks a stretch in which a dialog's own event loop runs (a message box waiting for its answer,
// a progress dialog turning the loop). A window deleted under such a loop pulls the dialog and
// its caller's stack out from under them, so work that may close windows waits until every one
// of them has returned.
class DialogLoopScope {
public:
    DialogLoopScope();
    ~DialogLoopScope();
    DialogLoopScope(const DialogLoopScope &) = delete;
    DialogLoopScope &operator=(const DialogLoopScope &) = delete;
};
// True while some DialogLoopScope is open.
bool insideDialogLoop();
// Runs `action` from the event loop once no dialog loop runs any more (at the next turn when none
// does now); never when `context` has been deleted by then.
void afterDialogLoops(QObject *context, std::function<void()> action);

} // namespace fudemaru::ui
