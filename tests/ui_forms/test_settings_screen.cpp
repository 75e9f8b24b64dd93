// SPDX-License-Identifier: MIT
#include "settings/settings_screen.h"

#include "tests/ui_test_support.h"
#include "widgets/ui_common.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace fudemaru::ui {
namespace {

using test::activate;
using test::button;
using test::deleteClosedWindows;

// Object names of the thickness, red, green and blue bars, of the read-only boxes that echo them,
// and of the sound, cross-line and stroke-count boxes. Each array is in Shown order, so index i of
// kBarNames pairs with index i of kTextNames.
const char *const kBarNames[] = {"HScroll1", "HScroll2", "HScroll3", "HScroll4"};
const char *const kTextNames[] = {"Text1", "Text2", "Text3", "Text4"};
const char *const kCheckNames[] = {"Check1", "Check2", "Check3"};

// What the controls of one settings window show, in file order.
struct Shown {
    // 0 to 10 on its bar, also shown as text in the label sp1p.
    int speed;
    // This and the next two are flags: the box is checked exactly when the value is 1.
    int sound;
    int crossLines;
    int strokeCount;
    // 0 to 300; the preview is twice this many twips high.
    int thickness;
    // This and the next two run from 0 to 256 on their bars.
    int red;
    int green;
    int blue;
};

// Each test gets a fresh temporary folder for 設定.dat and a message sink that records every message
// as "title / text" instead of showing a box.
class SettingsScreenTest : public ::testing::Test {
protected:
    // The sink is installed before any window opens, so a message told while a window loads is
    // recorded. onMessage_ runs after the recording, which lets MessageBoxCycleTest make the sink
    // act like a box.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        setMessageSink([this](const QString &title, const QString &text) {
            messages_.push_back(title + QStringLiteral(" / ") + text);
            if (onMessage_)
                onMessage_();
        });
    }

    // The sink is cleared first so no message told while windows close reaches a fixture that is
    // being torn down. Every top-level window is closed; deleteClosedWindows then deletes those
    // that delete themselves on close.
    void TearDown() override {
        setMessageSink(nullptr);
        for (QWidget *window : QApplication::topLevelWidgets())
            window->close();
        deleteClosedWindows();
    }

    // A window given dir_.path() as its work folder reads and writes this same file, as the tests
    // below rely on.
    QString settingsPath() const { return dir_.filePath(QStringLiteral("設定.dat")); }

    // WriteOnly truncates an existing file. An ASSERT here returns only from this helper, so a
    // failed write is reported but the test goes on.
    void writeSettings(const QByteArray &bytes) {
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(bytes.size(), file.write(bytes));
    }

    // A missing file gives a text no real settings file has, so a comparison fails readably rather
    // than matching an empty file.
    QByteArray readSettings() const {
        QFile file(settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
    }

    // Opens a settings window as the menu does: created, shown, active.
    SettingsScreen *open(const QString &workDir = {}) {
        // An empty workDir means the temporary folder; FailedSaveTest passes a regular file
        // instead. The window has no parent and deletes itself on close.
        auto *window = new SettingsScreen(workDir.isEmpty() ? dir_.path() : workDir);
        window->show();
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning
        // void.
        EXPECT_TRUE(activate(window));
        return window;
    }

    // A missing control is a test failure carrying its name; the pointer returned is then null.
    static QScrollBar *bar(QWidget *window, const char *name) {
        auto *found = window->findChild<QScrollBar *>(QString::fromUtf8(name));
        EXPECT_NE(nullptr, found) << name;
        return found;
    }

    static QCheckBox *check(QWidget *window, const char *name) {
        auto *found = window->findChild<QCheckBox *>(QString::fromUtf8(name));
        EXPECT_NE(nullptr, found) << name;
        return found;
    }

    // No failure is recorded here; callers that need the preview check it for null themselves.
    static QWidget *preview(QWidget *window) {
        return window->findChild<QWidget *>(QStringLiteral("Picture1"));
    }

    // Checks every control against `expected`, including the numbers beside the bars.
    static void expectShown(QWidget *window, const Shown &expected) {
        // The label beside the speed bar must show the same number as the bar.
        EXPECT_EQ(expected.speed, bar(window, "speed1")->value());
        EXPECT_EQ(QString::number(expected.speed),
                  window->findChild<QLabel *>(QStringLiteral("sp1p"))->text());
        const int flags[] = {expected.sound, expected.crossLines, expected.strokeCount};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(flags[i] == 1, check(window, kCheckNames[i])->isChecked()) << kCheckNames[i];
        const int pens[] = {expected.thickness, expected.red, expected.green, expected.blue};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(pens[i], bar(window, kBarNames[i])->value()) << kBarNames[i];
            EXPECT_EQ(QString::number(pens[i]),
                      window->findChild<QLineEdit *>(QString::fromUtf8(kTextNames[i]))->text())
                << kTextNames[i];
        }
        // For example, thickness 150 gives 300 twips, which the preview cases show as 20 pixels.
        EXPECT_EQ(twipsToPixels(2 * expected.thickness), preview(window)->height());
    }

    // Moves every control to `values` the way a user would: bars through their own actions,
    // boxes by clicking.
    static void setControls(QWidget *window, const Shown &values) {
        // triggerAction moves the bar as a click on its arrows does, so the window reacts as it
        // would to a user. Each loop steps until the value equals the target from its side.
        const auto moveTo = [](QScrollBar *target, int value) {
            while (target->value() < value)
                target->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            while (target->value() > value)
                target->triggerAction(QAbstractSlider::SliderSingleStepSub);
        };
        moveTo(bar(window, "speed1"), values.speed);
        const int flags[] = {values.sound, values.crossLines, values.strokeCount};
        // Only boxes whose state differs are clicked, since a click toggles and would flip a box
        // that is already right.
        for (int i = 0; i < 3; ++i)
            if (check(window, kCheckNames[i])->isChecked() != (flags[i] == 1))
                check(window, kCheckNames[i])->click();
        const int pens[] = {values.thickness, values.red, values.green, values.blue};
        for (int i = 0; i < 4; ++i)
            moveTo(bar(window, kBarNames[i]), pens[i]);
    }

    // Removed with the fixture, so every test starts with no settings file until it writes one.
    QTemporaryDir dir_;
    // Filled by the sink in the order the messages were told.
    std::vector<QString> messages_;
    // Run after each recorded message when set; tests leave it empty unless they emulate a box.
    std::function<void()> onMessage_;
};

// A file in the print form a save produces: each value between spaces and ended by CR LF, in Shown
// order. Opening a window on it shows kSavedShown.
const QByteArray kSavedFile(" 5 \r\n 1 \r\n 0 \r\n 1 \r\n 150 \r\n 20 \r\n 40 \r\n 60 \r\n");
constexpr Shown kSavedShown{5, 1, 0, 1, 150, 20, 40, 60};

// told is whether exactly one message, naming the file, is expected while the window opens.
struct FileCase {
    const char *what;
    const char *bytes; // nullptr: no file at all
    Shown shown;
    bool told;
};

TEST_F(SettingsScreenTest, ShowsTheFileOnItsControls) {
    // Values beyond a bar are held at its end: 11 shows as 10, 301 as 300, -5 as 0, 999 as 256.
    // Commas and newlines both separate values. A word takes its slot's default while the later
    // values are still read; for example, "abc" as sound shows 1, and 0, 0, 90, 1, 2, 3 follow.
    // Missing values take the defaults 3, 1, 1, 1, 150, 0, 0, 192.
    const FileCase cases[] = {
        {"print form",
         " 7 \r\n 0 \r\n 1 \r\n 0 \r\n 42 \r\n 256 \r\n 10 \r\n 0 \r\n",
         {7, 0, 1, 0, 42, 256, 10, 0},
         false},
        {"bare numbers and commas",
         "0,1,1,1\n300\n0\n128\n256",
         {0, 1, 1, 1, 300, 0, 128, 256},
         false},
        {"outside the bars' ranges",
         "11\r\n1\r\n1\r\n1\r\n301\r\n-5\r\n999\r\n257\r\n",
         {10, 1, 1, 1, 300, 0, 256, 256},
         false},
        {"flags other than 1 are off",
         "3\r\n2\r\n-1\r\n1\r\n150\r\n0\r\n0\r\n192\r\n",
         {3, 0, 0, 1, 150, 0, 0, 192},
         false},
        {"no file: the defaults", nullptr, {3, 1, 1, 1, 150, 0, 0, 192}, false},
        {"a word among the numbers",
         "4\r\nabc\r\n0\r\n0\r\n90\r\n1\r\n2\r\n3\r\n",
         {4, 1, 0, 0, 90, 1, 2, 3},
         true},
        {"too few values", "9\r\n0\r\n", {9, 0, 1, 1, 150, 0, 0, 192}, true},
        {"empty file", "", {3, 1, 1, 1, 150, 0, 0, 192}, true},
    };
    for (const FileCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts clean, so a file from the previous case cannot stand in for "no file".
        // Removing a file that is not there does nothing.
        QFile::remove(settingsPath());
        if (c.bytes)
            writeSettings(QByteArray(c.bytes));
        // Cleared so the count below belongs to this case alone.
        messages_.clear();
        SettingsScreen *window = open();
        // Lets anything the window does after being shown and activated run before the controls
        // and messages are checked.
        QApplication::processEvents();
        expectShown(window, c.shown);
        // ASSERT so that messages_[0] is read only when exactly one message exists.
        ASSERT_EQ(c.told ? 1u : 0u, messages_.size());
        if (c.told) {
            EXPECT_TRUE(messages_[0].contains(QStringLiteral("設定.dat")))
                << messages_[0].toStdString();
        }
        // Each case closes and deletes its window, so only one settings window is open at a time.
        window->close();
        deleteClosedWindows();
    }
}

TEST_F(SettingsScreenTest, RegisterWritesThePrintFormAndCloses) {
    struct Case {
        const char *what;
        Shown values;
        const char *expected;
    };
    // Values at both ends of every range, and one value shared by all pen bars, so a value written
    // into the wrong line would show.
    const Case cases[] = {
        {"every control moved",
         {10, 0, 1, 0, 300, 256, 0, 77},
         " 10 \r\n 0 \r\n 1 \r\n 0 \r\n 300 \r\n 256 \r\n 0 \r\n 77 \r\n"},
        {"thickness 150 everywhere it can be",
         {10, 1, 1, 1, 150, 150, 150, 150},
         " 10 \r\n 1 \r\n 1 \r\n 1 \r\n 150 \r\n 150 \r\n 150 \r\n 150 \r\n"},
        {"all at the low ends",
         {0, 0, 0, 0, 0, 0, 0, 0},
         " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the same file, so the result cannot come from the previous case's
        // save.
        writeSettings(kSavedFile);
        // The QPointer turns null when the window is deleted, which lets the test see the deletion
        // after the close.
        QPointer<SettingsScreen> window = open();
        setControls(window, c.values);
        // Checked before saving, so a wrong file points to the save rather than to the moves.
        expectShown(window, c.values);
        button(window, "Command1")->click();
        // The window is hidden at once; its deletion waits for deleteClosedWindows.
        EXPECT_FALSE(window->isVisible());
        deleteClosedWindows();
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(QByteArray(c.expected), readSettings());
        // A successful save tells the user nothing.
        EXPECT_TRUE(messages_.empty());
    }
}

TEST_F(SettingsScreenTest, RegisterUnchangedRewritesInPrintFormAndCreatesAMissingFile) {
    struct Case {
        const char *what;
        const char *before; // nullptr: no file
        const char *after;
    };
    // A save writes what the controls show, not the old bytes: bare numbers are rewritten in print
    // form, lines past the eighth are dropped, a flag of 2 is shown unchecked and so saved as 0,
    // and a missing file is created with the defaults.
    const Case cases[] = {
        {"bare numbers", "5\n1\n0\n1\n150\n20\n40\n60", kSavedFile.constData()},
        {"extra lines dropped",
         " 5 \r\n 1 \r\n 0 \r\n 1 \r\n 150 \r\n 20 \r\n 40 \r\n 60 \r\n 99 \r\n",
         kSavedFile.constData()},
        {"flag 2 saved as shown", "5\r\n2\r\n0\r\n1\r\n150\r\n20\r\n40\r\n60\r\n",
         " 5 \r\n 0 \r\n 0 \r\n 1 \r\n 150 \r\n 20 \r\n 40 \r\n 60 \r\n"},
        {"no file: the defaults", nullptr,
         " 3 \r\n 1 \r\n 1 \r\n 1 \r\n 150 \r\n 0 \r\n 0 \r\n 192 \r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(settingsPath());
        if (c.before)
            writeSettings(QByteArray(c.before));
        SettingsScreen *window = open();
        button(window, "Command1")->click();
        deleteClosedWindows();
        EXPECT_EQ(QByteArray(c.after), readSettings());
    }
}

TEST_F(SettingsScreenTest, CancelAndCloseBoxLeaveTheFileAlone) {
    struct Case {
        const char *what;
        std::function<void(QWidget *)> leave;
    };
    const Case cases[] = {
        {"キャンセル", [](QWidget *window) { button(window, "Command2")->click(); }},
        {"close box", [](QWidget *window) { window->close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeSettings(kSavedFile);
        QPointer<SettingsScreen> window = open();
        // Every value differs from kSavedShown, so any of them reaching the file would show in the
        // comparison.
        setControls(window, {0, 0, 1, 0, 3, 200, 201, 202});
        c.leave(window);
        deleteClosedWindows();
        EXPECT_TRUE(window.isNull());
        // Byte for byte, neither way of leaving wrote anything.
        EXPECT_EQ(kSavedFile, readSettings());

        // A new window shows the file again, not the abandoned moves.
        SettingsScreen *again = open();
        expectShown(again, kSavedShown);
        again->close();
        deleteClosedWindows();
    }
}

TEST_F(SettingsScreenTest, ReactivationShowsTheSavedValuesAgain) {
    writeSettings(kSavedFile);
    SettingsScreen *first = open();
    SettingsScreen *second = open();

    // first is moved while second, opened last, is the active window.
    setControls(first, {9, 0, 1, 0, 10, 0, 0, 0});
    ASSERT_TRUE(activate(second));
    expectShown(second, kSavedShown); // each window has its own copy
    // first has lost its unsaved moves: coming back to it from second, another window of the
    // program, rereads the file.
    ASSERT_TRUE(activate(first));
    expectShown(first, kSavedShown);

    // The last window saved wins, and the other shows it when it is next activated.
    ASSERT_TRUE(activate(second));
    // second is active again before it is moved and saved, so its moves are not reread away first.
    setControls(second, {1, 1, 1, 1, 2, 3, 4, 5});
    button(second, "Command1")->click();
    deleteClosedWindows();
    ASSERT_TRUE(activate(first));
    expectShown(first, {1, 1, 1, 1, 2, 3, 4, 5});
}

// Values moved but not saved give way to the file's only when the user comes back from another
// window of the program; a glance at another program or at the window's own box keeps them.
TEST_F(SettingsScreenTest, RereadsOnlyOnAReturnFromAnotherWindowOfTheProgram) {
    struct Case {
        const char *what;
        std::function<void(SettingsScreen *window, QWidget *menu)> awayAndBack;
        bool reread;
    };
    // The second case sends the window system's report of a trip to another program: focus to no
    // window, then deactivation and activation of this window, with no other window of the program
    // active between. The fourth case checks that such a trip does not stop a later return from
    // the menu from rereading.
    const Case cases[] = {
        {"from the menu",
         [](SettingsScreen *window, QWidget *menu) {
             ASSERT_TRUE(activate(menu));
             ASSERT_TRUE(activate(window));
         },
         true},
        {"from another program",
         [](SettingsScreen *window, QWidget *) {
             // What the window system reports when the user goes to another program and back.
             emit qApp->focusWindowChanged(nullptr);
             QEvent deactivate(QEvent::WindowDeactivate);
             QApplication::sendEvent(window, &deactivate);
             QEvent activation(QEvent::WindowActivate);
             QApplication::sendEvent(window, &activation);
         },
         false},
        {"from its own message box",
         [](SettingsScreen *window, QWidget *) {
             // A dialog child of the settings window stands for its own message box; it lives only
             // until the lambda returns.
             QWidget box(window, Qt::Dialog);
             box.show();
             ASSERT_TRUE(activate(&box));
             box.close();
             ASSERT_TRUE(activate(window));
         },
         false},
        {"from another program, then from the menu",
         [](SettingsScreen *window, QWidget *menu) {
             emit qApp->focusWindowChanged(nullptr);
             QEvent activation(QEvent::WindowActivate);
             QApplication::sendEvent(window, &activation);
             ASSERT_TRUE(activate(menu));
             ASSERT_TRUE(activate(window));
         },
         true},
    };
    writeSettings(kSavedFile);
    // A plain top-level widget stands for the menu, another window of the program.
    QWidget menu;
    menu.show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SettingsScreen *window = open();
        // Every value differs from kSavedShown, so a reread shows in each control.
        const Shown mine{9, 0, 1, 0, 10, 1, 2, 3};
        setControls(window, mine);
        c.awayAndBack(window, &menu);
        expectShown(window, c.reread ? kSavedShown : mine);
        EXPECT_EQ(readSettings(), kSavedFile); // nothing was written meanwhile
        window->close();
        deleteClosedWindows();
    }
}

TEST_F(SettingsScreenTest, PreviewTakesThePenColourAndTwiceTheThickness) {
    struct Case {
        int thickness;
        int red, green, blue;
        int heightPixels;
        QColor colour;
    };
    // Colour 256 is drawn as 255. Thickness 7 is 14 twips, one pixel high; thickness 1 is 2 twips,
    // no pixel at all.
    const Case cases[] = {
        {0, 10, 20, 30, 0, QColor(10, 20, 30)},
        {300, 256, 256, 256, 40, QColor(255, 255, 255)},
        {300, 255, 255, 255, 40, QColor(255, 255, 255)},
        {150, 256, 0, 128, 20, QColor(255, 0, 128)},
        {7, 0, 256, 0, 1, QColor(0, 255, 0)},
        {1, 0, 0, 0, 0, QColor(0, 0, 0)},
    };
    writeSettings(kSavedFile);
    SettingsScreen *window = open();
    QWidget *picture = preview(window);
    ASSERT_NE(nullptr, picture);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.thickness);
        setControls(window, {5, 1, 0, 1, c.thickness, c.red, c.green, c.blue});
        EXPECT_EQ(c.heightPixels, picture->height());
        // Position and width do not depend on thickness; only the top-left of this rectangle is
        // compared.
        EXPECT_EQ(twipsRect(480, 2160, 3255, 0).topLeft(), picture->pos());
        EXPECT_EQ(twipsToPixels(3255), picture->width());
        // A zero-height picture has no pixels to read.
        if (c.heightPixels == 0)
            continue;
        // The top-left and bottom-right pixels of the rendered preview must both be the pen
        // colour.
        const QImage image = picture->grab().toImage();
        EXPECT_EQ(c.colour.rgb(), image.pixelColor(0, 0).rgb());
        EXPECT_EQ(c.colour.rgb(), image.pixelColor(image.width() - 1, image.height() - 1).rgb());
    }
}

// Sets or clears the immutable attribute of a folder, which stops writes even by root. False
// where the file system or the process's rights do not allow it.
bool setImmutable(const QString &folder, bool on) {
    // O_DIRECTORY makes the open fail when the path is not a folder.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int attributes = 0;
    // The current attributes are read first, so only the immutable bit changes and the others are
    // written back as they were.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &attributes) == 0;
    if (ok) {
        attributes = on ? (attributes | FS_IMMUTABLE_FL) : (attributes & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &attributes) == 0;
    }
    ::close(fd);
    return ok;
}

// Ways to make the save fail, each of which stops root as well.
enum class WriteFault { FolderIsAFile, FileSizeLimit, ReadOnlyFolder };

// gtest finds this overload to name parameter values in test names and output. The names are
// indexed by enumerator order and must follow the enum.
void PrintTo(WriteFault fault, std::ostream *out) {
    const char *names[] = {"work folder is a file", "file size limit", "read-only folder"};
    *out << names[static_cast<int>(fault)];
}

// Runs the failed-save test once per WriteFault, arming the fault only after the window has opened
// and loaded the file.
class FailedSaveTest : public SettingsScreenTest, public ::testing::WithParamInterface<WriteFault> {
protected:
    // The fault is lifted before the base TearDown, and so before dir_ is removed; a read-only or
    // immutable folder would keep its file from being deleted.
    void TearDown() override {
        liftFault();
        SettingsScreenTest::TearDown();
    }

    // The work folder for the window; the fault itself starts with arm().
    QString prepare() {
        // The old file is written before any fault, so it can be compared afterwards. With
        // FolderIsAFile, that file itself becomes the work folder, so the window's settings path
        // lies under a regular file.
        writeSettings(kSavedFile);
        return GetParam() == WriteFault::FolderIsAFile ? settingsPath() : dir_.path();
    }

    // False when this machine offers no way to make the fault.
    bool arm() {
        switch (GetParam()) {
        case WriteFault::FolderIsAFile:
            return true;
        case WriteFault::FileSizeLimit:
            // The current limit is saved so liftFault can restore it.
            getrlimit(RLIMIT_FSIZE, &savedLimit_);
            // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; ignored,
            // it makes the write fail instead.
            previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
            {
                rlimit tight = savedLimit_;
                // Four bytes is less than any eight-line print form, so the whole save cannot be
                // written.
                tight.rlim_cur = 4;
                setrlimit(RLIMIT_FSIZE, &tight);
            }
            limited_ = true;
            return true;
        case WriteFault::ReadOnlyFolder:
            // Without root, removing write permission from the folder is enough.
            if (geteuid() != 0) {
                QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::ExeOwner);
                readOnly_ = true;
                return true;
            }
            // Permissions do not stop root; the immutable attribute does.
            immutable_ = setImmutable(dir_.path(), true);
            return immutable_;
        }
        // Reached only for a value outside the three enumerators.
        return false;
    }

    // Each flag is cleared once its fault is undone, so the call in the test and the one in
    // TearDown undo each fault only once.
    void liftFault() {
        if (limited_) {
            setrlimit(RLIMIT_FSIZE, &savedLimit_);
            std::signal(SIGXFSZ, previousHandler_);
            limited_ = false;
        }
        if (readOnly_) {
            QFile::setPermissions(dir_.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            readOnly_ = false;
        }
        if (immutable_) {
            setImmutable(dir_.path(), false);
            immutable_ = false;
        }
    }

    // Meaningful only while limited_ is set.
    rlimit savedLimit_{};
    void (*previousHandler_)(int) = SIG_DFL;
    bool limited_ = false;
    bool readOnly_ = false;
    bool immutable_ = false;
};

// A save that fails tells the user once, leaves the window open with the user's values, and keeps
// the old file unchanged.
TEST_P(FailedSaveTest, ToldKeepsTheWindowAndTheOldFile) {
    QPointer<SettingsScreen> window = open(prepare());
    const Shown mine{8, 0, 0, 1, 33, 44, 55, 66};
    setControls(window, mine);

    // A fault this machine cannot make skips the test rather than failing it.
    if (!arm())
        GTEST_SKIP() << "no way to make this folder read-only for root here";
    button(window, "Command1")->click();
    // Lifted before the checks, so the file and folder can be read and the retry below can
    // succeed.
    liftFault();
    deleteClosedWindows();

    // ASSERT because the checks that follow dereference the window.
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(1u, messages_.size());
    // The title is 設定, followed by the failure text.
    EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("設定 / 設定を保存できませんでした。")))
        << messages_[0].toStdString();
    expectShown(window, mine);
    EXPECT_EQ(kSavedFile, readSettings());
    EXPECT_EQ(QStringList{QStringLiteral("設定.dat")},
              QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden))
        << "no temporary file left behind";

    // With FolderIsAFile the work folder is still a file, so a retry would fail again; only the
    // other two faults are retried.
    if (GetParam() != WriteFault::FolderIsAFile) {
        button(window, "Command1")->click(); // the fault is gone: this one saves
        deleteClosedWindows();
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(QByteArray(" 8 \r\n 0 \r\n 0 \r\n 1 \r\n 33 \r\n 44 \r\n 55 \r\n 66 \r\n"),
                  readSettings());
    }
}

// Runs the test once for each fault, named through PrintTo.
INSTANTIATE_TEST_SUITE_P(Faults, FailedSaveTest,
                         ::testing::Values(WriteFault::FolderIsAFile, WriteFault::FileSizeLimit,
                                           WriteFault::ReadOnlyFolder));

// A real message box takes the activation and gives it back when it closes; the window system
// may hand it back before the box's call returns or only afterwards.
enum class Return { BeforeTheCallReturns, AfterTheCallReturns };

void PrintTo(Return when, std::ostream *out) {
    *out << (when == Return::BeforeTheCallReturns ? "before the call returns"
                                                  : "after the call returns");
}

// Emulates a real message box: the sink takes the activation to box_ while the call that told the
// message is still running. The parameter decides whether the activation comes back inside that
// call or only afterwards.
class MessageBoxCycleTest : public SettingsScreenTest,
                            public ::testing::WithParamInterface<Return> {
protected:
    // Makes the message sink behave like a box: it takes the activation away from `window`.
    void emulateMessageBox(QWidget *window) {
        // Runs inside the sink, so box_ is active before the window's telling call has returned.
        onMessage_ = [this, window] {
            box_.show();
            ASSERT_TRUE(activate(&box_));
            if (GetParam() == Return::BeforeTheCallReturns)
                activate(window);
        };
    }

    // After the box: let the window system give the activation back, as it would.
    void finishCycle(QWidget *window) {
        // Cleared so that later messages do not bring box_ up again.
        onMessage_ = nullptr;
        if (GetParam() == Return::AfterTheCallReturns) {
            ASSERT_TRUE(activate(window));
        }
        QApplication::processEvents();
    }

    // A top-level widget of its own, so activating it takes the activation away from the settings
    // window.
    QWidget box_;
};

TEST_P(MessageBoxCycleTest, MalformedFileIsToldOncePerWindow) {
    // The x sits in the cross-lines slot, so that flag and everything after it take the defaults,
    // while 6 and 0 are read.
    writeSettings("6\r\n0\r\nx\r\n");
    // Built directly rather than with open(), so the box emulation is in place before the window
    // is shown and activated.
    SettingsScreen *window = new SettingsScreen(dir_.path());
    emulateMessageBox(window);
    window->show();
    QApplication::processEvents();
    finishCycle(window);
    // Each trip to box_ and back returns from another window of the program, yet the file is not
    // told about again.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(activate(&box_));
        ASSERT_TRUE(activate(window));
    }
    EXPECT_EQ(1u, messages_.size());
    expectShown(window, {6, 0, 1, 1, 150, 0, 0, 192});

    // Another window tells its own user once as well.
    SettingsScreen *other = open();
    QApplication::processEvents();
    EXPECT_EQ(2u, messages_.size());
    other->close();
}

TEST_P(MessageBoxCycleTest, FailedSaveKeepsTheUsersValuesThroughTheBox) {
    writeSettings(kSavedFile);
    SettingsScreen *window = open(settingsPath()); // a file as folder: every save fails
    const Shown mine{2, 0, 0, 0, 250, 1, 2, 3};
    setControls(window, mine);
    // Armed after the controls are moved, so only the failed save's message brings up the box.
    emulateMessageBox(window);
    button(window, "Command1")->click();
    finishCycle(window);
    EXPECT_EQ(1u, messages_.size());
    // Although the activation went to box_ and came back, the unsaved values are still shown and
    // the failure is told once.
    expectShown(window, mine);
}

INSTANTIATE_TEST_SUITE_P(Activation, MessageBoxCycleTest,
                         ::testing::Values(Return::BeforeTheCallReturns,
                                           Return::AfterTheCallReturns));

TEST_F(SettingsScreenTest, LayoutFontsAndRanges) {
    writeSettings(kSavedFile);
    SettingsScreen *window = open();
    EXPECT_EQ(QStringLiteral("設定"), window->windowTitle());
    EXPECT_EQ(QStringLiteral("Form2"), window->objectName());
    EXPECT_EQ(QSize(twipsToPixels(6105), twipsToPixels(6885)), window->size());
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(window->isWindow());
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(window->windowIcon().isNull());

    struct Control {
        const char *name;
        QRect place;      // twips, relative to the frame for the frame's controls
        const char *text; // nullptr: no text to compare
        double points;
        bool bold;
    };
    // Places are given in twips and converted by twipsRect. The frame's controls are measured from
    // the frame, so Label5 through Picture1 are placed relative to Frame1.
    const Control controls[] = {
        {"Label1", twipsRect(1680, 240, 2415, 495), "描画スピード", 18, true},
        {"sp1p", twipsRect(3960, 240, 975, 375), "5", 18, true},
        {"Label2", twipsRect(4920, 120, 1095, 255), "NIJI_Works", 9, false},
        {"Label3", twipsRect(960, 720, 615, 375), "速く", 14.25, false},
        {"speed1", twipsRect(1560, 720, 2895, 255), nullptr, 0, false},
        {"Label4", twipsRect(4560, 720, 975, 495), "遅く", 14.25, false},
        {"Label6", twipsRect(1440, 1080, 3615, 255), "※ 遅くすると途中で止まることがあります。", 9,
         false},
        {"Check1", twipsRect(2040, 1320, 2175, 495), "音　声", 15.75, true},
        {"Check2", twipsRect(2040, 1800, 1935, 375), "十字線", 15.75, true},
        {"Check3", twipsRect(2040, 2160, 2055, 495), "画　数", 15.75, true},
        {"Frame1", twipsRect(840, 2760, 4335, 3015), "線の太さと色", 15.75, true},
        {"Label5", twipsRect(120, 480, 615, 255), "太さ", 14.25, true},
        {"HScroll1", twipsRect(840, 480, 2415, 255), nullptr, 0, false},
        {"Text1", twipsRect(3360, 480, 495, 270), "150", 9, false},
        {"Label7", twipsRect(480, 960, 495, 255), "赤", 14.25, true},
        {"HScroll2", twipsRect(840, 960, 2415, 255), nullptr, 0, false},
        {"Text2", twipsRect(3360, 960, 495, 270), "20", 9, false},
        {"Label9", twipsRect(480, 1320, 495, 255), "緑", 14.25, true},
        {"HScroll3", twipsRect(840, 1320, 2415, 255), nullptr, 0, false},
        {"Text3", twipsRect(3360, 1320, 495, 270), "40", 9, false},
        {"Label11", twipsRect(480, 1680, 495, 255), "青", 14.25, true},
        {"HScroll4", twipsRect(840, 1680, 2415, 255), nullptr, 0, false},
        {"Text4", twipsRect(3360, 1680, 495, 270), "60", 9, false},
        {"Picture1", twipsRect(480, 2160, 3255, 300), nullptr, 0, false},
        {"Command1", twipsRect(1080, 6120, 1695, 615), "登　録", 18, false},
        {"Command2", twipsRect(3360, 6120, 1695, 615), "キャンセル", 15.75, false},
    };
    for (const Control &c : controls) {
        SCOPED_TRACE(c.name);
        auto *control = window->findChild<QWidget *>(QString::fromUtf8(c.name));
        ASSERT_NE(nullptr, control);
        EXPECT_TRUE(test::standsAt(control, c.place));
        if (!c.text)
            continue;
        QString text;
        if (auto *label = qobject_cast<QLabel *>(control))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(control))
            text = button->text();
        else if (auto *box = qobject_cast<QGroupBox *>(control))
            text = box->title();
        else if (auto *edit = qobject_cast<QLineEdit *>(control))
            text = edit->text();
        EXPECT_EQ(QString::fromUtf8(c.text), text);
        EXPECT_EQ(kGothicFont, control->font().family());
        // QFontInfo gives the family actually matched on this machine, so the test also needs that
        // font installed.
        EXPECT_EQ(QStringLiteral("IPAPGothic"), QFontInfo(control->font()).family());
        EXPECT_DOUBLE_EQ(c.points, control->font().pointSizeF());
        EXPECT_EQ(c.bold, control->font().bold());
    }

    struct Range {
        const char *bar;
        int low, high;
    };
    // The colour bars reach 256, although colour 256 is drawn as 255.
    const Range ranges[] = {{"speed1", 0, 10},
                            {"HScroll1", 0, 300},
                            {"HScroll2", 0, 256},
                            {"HScroll3", 0, 256},
                            {"HScroll4", 0, 256}};
    for (const Range &r : ranges) {
        SCOPED_TRACE(r.bar);
        EXPECT_EQ(Qt::Horizontal, bar(window, r.bar)->orientation());
        EXPECT_EQ(r.low, bar(window, r.bar)->minimum());
        EXPECT_EQ(r.high, bar(window, r.bar)->maximum());
    }
    // The boxes only echo the bars; values change only through the bars.
    for (const char *name : kTextNames)
        EXPECT_TRUE(window->findChild<QLineEdit *>(QString::fromUtf8(name))->isReadOnly()) << name;
    // An empty list means every label's text fits inside it.
    EXPECT_EQ(QStringList(), test::clippedLabels(window));
}

} // namespace
} // namespace fudemaru::ui
