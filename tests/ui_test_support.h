// SPDX-License-Identifier: MIT
#pragma once

#include "settings/settings_record.h"
#include "widgets/ui_common.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// What every window test shares: waiting on the event loop, finding controls, a working folder
// with the test DATA/, recorded messages, pointer moves and the checks of a window's layout.

// Lets test messages show Qt strings as text.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

namespace fudemaru::test {

// Runs the event loop, deferred deletions included, until `done` holds or `timeoutMs` passes.
inline bool waitFor(const std::function<bool()> &done, int timeoutMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Lets pending events and deletions run without waiting for anything in particular.
inline void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Lets closed windows that delete themselves go.
inline void deleteClosedWindows() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Makes `window` the active window and lets the activation events arrive; false if it did not
// become active within a second.
inline bool activate(QWidget *window) {
    window->activateWindow();
    QElapsedTimer clock;
    clock.start();
    while (!window->isActiveWindow() && clock.elapsed() < 1000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QApplication::processEvents();
    return window->isActiveWindow();
}

// The push button `name` of `window`; a failure of the test when there is none.
inline QPushButton *button(QWidget *window, const char *name) {
    auto *found = window->findChild<QPushButton *>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The label `name` of `window`; a failure of the test when there is none.
inline QLabel *label(QWidget *window, const char *name) {
    auto *found = window->findChild<QLabel *>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// A working directory holding the window tests' DATA/ fixtures, removed afterwards.
class WorkDir {
public:
    WorkDir() {
        path_ = std::filesystem::temp_directory_path() /
                ("fudemaru-ui-" + std::to_string(QCoreApplication::applicationPid()) + "-" +
                 std::to_string(counter_++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        std::filesystem::copy(FUDEMARU_TEST_DATA "/ui/DATA", path_ / "DATA",
                              std::filesystem::copy_options::recursive);
    }
    ~WorkDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    WorkDir(const WorkDir &) = delete;
    WorkDir &operator=(const WorkDir &) = delete;

    const std::filesystem::path &path() const { return path_; }
    void write(const std::string &name, const std::string &bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    // 設定.dat with speed, sound, cross lines, stroke count, thickness, red, green, blue.
    void writeSettings(const std::vector<int> &values) const {
        std::string text;
        for (int value : values)
            text += " " + std::to_string(value) + " \r\n";
        write("設定.dat", text);
    }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

// A settings file a screen may find when it loads, the record it should read from it, and how
// many messages that is worth.
struct SettingsFileCase {
    const char *what;
    std::optional<std::string> file; // nothing: no file
    SettingsRecord expected;
    std::size_t messages;
};

inline std::vector<SettingsFileCase> settingsFileCases() {
    SettingsRecord partly;
    partly.speed = 7;
    partly.soundOn = 0;
    return {
        {"written by the settings screen",
         " 2 \r\n 0 \r\n 1 \r\n 0 \r\n 90 \r\n 256 \r\n 0 \r\n 3 \r\n",
         SettingsRecord{2, 0, 1, 0, 90, 256, 0, 3}, 0},
        {"missing", std::nullopt, SettingsRecord{}, 0},
        {"two values only", " 7 \r\n 0 \r\n", partly, 1},
    };
}

// Collects the program's message boxes instead of showing them.
class MessageRecorder {
public:
    struct Message {
        QString title;
        QString text;
    };
    MessageRecorder() {
        ui::setMessageSink([this](const QString &title, const QString &text) {
            messages.push_back({title, text});
            if (onMessage)
                onMessage();
        });
    }
    ~MessageRecorder() { ui::setMessageSink({}); }
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    std::vector<Message> messages;
    std::function<void()> onMessage;
};

// Moves the pointer (no button held) to `pos` in `window`'s coordinates, as the window system
// would: the event goes to the widget under the pointer and travels up from there.
inline void movePointer(QWidget *window, QPoint pos) {
    QWidget *target = window->childAt(pos);
    if (!target)
        target = window;
    const QPointF local = target->mapFrom(window, QPointF(pos));
    QMouseEvent move(QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

// Labels of `window` whose text does not fit inside the label with its own font, wrapped as the
// label wraps it, as "name: text" lines.
inline QStringList clippedLabels(const QWidget *window) {
    QStringList clipped;
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue;
        const QRect room = label->contentsRect();
        const int flags = static_cast<int>(label->alignment()) |
                          (label->wordWrap() ? static_cast<int>(Qt::TextWordWrap) : 0);
        const QRect needed = QFontMetrics(label->font()).boundingRect(room, flags, label->text());
        if (!room.contains(needed))
            clipped << label->objectName() + QStringLiteral(": ") + label->text();
    }
    return clipped;
}

// True when `control` stands at `place`; a label may have grown right and down to show its text.
inline ::testing::AssertionResult standsAt(const QWidget *control, const QRect &place) {
    const QRect at = control->geometry();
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

} // namespace fudemaru::test
