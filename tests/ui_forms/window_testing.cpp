/*
 * Helpers the window tests call between steps, working only on the widgets passed in and keeping
 * no state of their own. activate and deleteClosedWindows drive the event loop until an activation
 * has been delivered or until windows closed with delete-on-close are gone. clippedLabels and
 * standsAt are layout checks that report by object name and by rectangle, so that a failure in a
 * table-driven test says which control is off.
 */
#include "window_testing.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

namespace fudemaru::ui::testing {

bool activate(QWidget *window) {
    window->activateWindow();
    // Stops as soon as the window is active, and after at most ten rounds when it never becomes
    // active. The extra round after the loop lets events that follow the activation arrive before
    // the caller checks anything.
    for (int round = 0; round < 10 && !window->isActiveWindow(); ++round)
        QApplication::processEvents();
    QApplication::processEvents();
    return window->isActiveWindow();
}

void deleteClosedWindows() {
    QApplication::processEvents();
    // processEvents does not run deferred deletions posted from the current loop level, so they
    // are sent explicitly. A window closed with WA_DeleteOnClose is actually deleted here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList clippedLabels(const QWidget *window) {
    QStringList clipped;
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue;
        const QRect room = label->contentsRect();
        const int flags = static_cast<int>(label->alignment()) |
                          (label->wordWrap() ? static_cast<int>(Qt::TextWordWrap) : 0);
        // The rectangle the text needs is measured inside the label's contents rectangle, with the
        // label's own alignment and wrapping. An overflow on any side counts as clipped.
        const QRect needed = QFontMetrics(label->font()).boundingRect(room, flags, label->text());
        if (!room.contains(needed))
            clipped << label->objectName() + QStringLiteral(": ") + label->text();
    }
    return clipped;
}

::testing::AssertionResult standsAt(const QWidget *control, const QRect &place) {
    const QRect at = control->geometry();
    // A label passes if it keeps the expected top-left corner and is at least as wide and as tall
    // as expected. Any other control must match exactly.
    const bool grownLabel = qobject_cast<const QLabel *>(control) &&
                            at.topLeft() == place.topLeft() && at.width() >= place.width() &&
                            at.height() >= place.height();
    if (at == place || grownLabel)
        return ::testing::AssertionSuccess();
    const auto show = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    return ::testing::AssertionFailure()
           << "at " << show(at).toStdString() << ", not " << show(place).toStdString();
}

} // namespace fudemaru::ui::testing
