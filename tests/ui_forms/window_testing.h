#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

class QWidget;

// Lets test messages show Qt strings as text.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

namespace fudemaru::ui::testing {

// Makes `window` the active window and lets the activation events arrive; false if it did not
// become active.
bool activate(QWidget *window);

// Lets closed windows that delete themselves go.
void deleteClosedWindows();

// Labels of `window` whose text does not fit inside the label with its own font, wrapped as the
// label wraps it, as "name: text" lines.
QStringList clippedLabels(const QWidget *window);

// True when `control` stands at `place`; a label may have grown right and down to show its text.
::testing::AssertionResult standsAt(const QWidget *control, const QRect &place);

} // namespace fudemaru::ui::testing
