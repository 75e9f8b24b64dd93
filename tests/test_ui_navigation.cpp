// SPDX-License-Identifier: MIT
#include "app/main_menu.h"
#include "app/navigator.h"
#include "screens/chart_screen.h"

#include "ui_test_support.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>

#include <functional>

using namespace fudemaru;
using namespace fudemaru::ui;
using fudemaru::test::settle;

namespace {

// Calls back whenever a window is about to be shown.
class ShowWatcher : public QObject {
public:
    // Installed on the application, so it sees events for every object. Qt drops an event filter
    // when the filtering object is destroyed, which ends the watching when the watcher goes out of
    // scope.
    explicit ShowWatcher(std::function<void(QWidget *)> onShow) : onShow_(std::move(onShow)) {
        qApp->installEventFilter(this);
    }

protected:
    // Only Show events of top-level windows are passed on; child widgets showing inside them are
    // ignored.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow())
            onShow_(static_cast<QWidget *>(watched));
        // Returning false lets the event go on to the window, so watching never changes what is
        // shown.
        return false;
    }

private:
    std::function<void(QWidget *)> onShow_;
};

class NavigationTest : public testing::Test {
protected:
    NavigationTest() {
        // Written in the constructor body, after dir and the navigator have been built. The
        // fresh-screen test shows each screen opened later takes the settings on disk at that
        // time.
        dir.writeSettings({0, 0, 0, 1, 60, 0, 0, 192});
        // Counts every programEnded, so tests can check that moving between screens never ends the
        // program.
        QObject::connect(&navigator, &Navigator::programEnded, [this] { ++ended; });
    }

    // Hidden windows the navigator still holds are left out. Entries are objectName, a colon and
    // the title, sorted so the order in which windows opened does not matter.
    QStringList openNames() const {
        QStringList names;
        for (QWidget *window : navigator.openWindows())
            if (window->isVisible())
                names << window->objectName() + ":" + window->windowTitle();
        names.sort();
        return names;
    }
    // An ASSERT in this helper returns only from the helper, so a missing button fails the test
    // without a null dereference. settle() runs before the caller looks at the result.
    static void press(QWidget *window, const char *name) {
        auto *button = window->findChild<QPushButton *>(QString::fromUtf8(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
        settle();
    }
    // Does the same for menu-bar entries, which are actions rather than buttons.
    static void trigger(QWidget *window, const char *name) {
        auto *action = window->findChild<QAction *>(QString::fromUtf8(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
        settle();
    }

    // Declared before navigator, which is initialised from dir.path(). Members are built in
    // declaration order, so this order is required.
    test::WorkDir dir;
    test::MessageRecorder recorder;
    Navigator navigator{dir.path()};
    int ended = 0;
};

} // namespace

TEST_F(NavigationTest, MenuShowsItsControls) {
    QWidget *menu = navigator.openMenu();
    EXPECT_EQ(menu->objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(menu->windowTitle(), QStringLiteral("メニュー"));
    // Places are given in twips, as laid out on the form, and turned into pixels by twipsRect. The
    // family is held by reference to the shared font-name constant.
    struct Control {
        const char *name;
        const char *text;
        QRect place;
        double points;
        bool bold;
        const QString &family;
    };
    const Control controls[] = {
        {"Command1", "ひらがな", twipsRect(720, 360, 1455, 615), 15.75, false, kGothicFont},
        {"Command8", "ひらがな（行書体）", twipsRect(2400, 360, 3375, 615), 15.75, false,
         kGyoshoFont},
        {"Command9", "カタカナ（行書体）", twipsRect(720, 1080, 3255, 615), 15.75, false,
         kGyoshoFont},
        {"Command2", "漢字１", twipsRect(720, 1800, 1455, 615), 18, false, kGothicFont},
        {"Command3", "漢字２", twipsRect(720, 2520, 1455, 615), 18, false, kGothicFont},
        {"Command6", "２文字", twipsRect(720, 3240, 1455, 615), 18, true, kGothicFont},
        {"Command4", "設　定", twipsRect(720, 3960, 1455, 615), 14.25, true, kGothicFont},
        {"Command7", "NewSoft", twipsRect(720, 4680, 1455, 495), 14.25, false, kGothicFont},
        {"Command10", "終　了", twipsRect(4320, 6240, 2775, 495), 15.75, true, kGothicFont},
        {"Command11", "漢字３〜６", twipsRect(720, 5400, 1620, 615), 18, false, kGothicFont},
        {"Label9", "３〜６年の漢字７８６文字をアニメーションで描画します。",
         twipsRect(2520, 5640, 8655, 495), 14.25, false, kGothicFont},
        {"Label8", "４６文字をアニメーションで表示します。", twipsRect(5880, 480, 5415, 495), 15.75,
         false, kGothicFont},
        {"Label1", "カタカナ４６文字をアニメーションで表示します。",
         twipsRect(4200, 1200, 7215, 495), 15.75, false, kGothicFont},
        {"Label2", "漢字８０文字をアニメーションで描画します。", twipsRect(2400, 2040, 6135, 375),
         14.25, false, kGothicFont},
        {"Label6", "登録した２文字（漢字）をアニメーションで描画します。",
         twipsRect(2400, 3360, 6975, 615), 14.25, false, kGothicFont},
        {"Label4", "描画スピードや音声、十字線、画数表示　及び　線の太さや色の設定",
         twipsRect(2400, 4080, 8655, 495), 14.25, false, kGothicFont},
        {"Label7", "NIJI_Works", twipsRect(10560, 120, 1095, 255), 9, false, kGothicFont},
    };
    for (const Control &control : controls) {
        SCOPED_TRACE(control.name);
        auto *widget = menu->findChild<QWidget *>(QString::fromUtf8(control.name));
        ASSERT_NE(widget, nullptr);
        // Each control in the table is either a button or a label, and its text is read from
        // whichever it is.
        const auto *button = qobject_cast<QPushButton *>(widget);
        const auto *label = qobject_cast<QLabel *>(widget);
        EXPECT_EQ(button ? button->text() : label->text(), QString::fromUtf8(control.text));
        EXPECT_EQ(widget->geometry(), control.place);
        EXPECT_EQ(widget->font().family(), control.family);
        // Exact comparison holds because every size in the table is a multiple of 0.25, which a
        // double stores exactly.
        EXPECT_EQ(widget->font().pointSizeF(), control.points);
        EXPECT_EQ(widget->font().bold(), control.bold);
    }
    // No control lies over another, and every button shows its caption whole.
    const QList<QWidget *> all = menu->findChild<QPushButton *>(QStringLiteral("Command1"))
                                     ->parentWidget()
                                     ->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Each pair is tested once, i before j. A button's caption must be strictly narrower than the
    // button itself, measured in the button's own font.
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (const auto *button = qobject_cast<QPushButton *>(all[i])) {
            EXPECT_LT(button->fontMetrics().horizontalAdvance(button->text()), button->width())
                << button->objectName().toStdString();
        }
        for (qsizetype j = i + 1; j < all.size(); ++j) {
            EXPECT_FALSE(all[i]->geometry().intersects(all[j]->geometry()))
                << all[i]->objectName().toStdString() << " / "
                << all[j]->objectName().toStdString();
        }
    }
    // Two labels share the name Label3: the grade-2 line and the other program's name.
    QStringList label3;
    // Looked up by name, so both labels called Label3 are found, and their texts are compared as a
    // list.
    for (const QLabel *label : menu->findChildren<QLabel *>(QStringLiteral("Label3")))
        label3 << label->text();
    EXPECT_EQ(label3, (QStringList{QStringLiteral("漢字１６０文字をアニメーションで描画します。"),
                                   QStringLiteral("らくがきモモ")}));
    // The controls sit in a client area of the menu's size, below the menu bar.
    const QWidget *client =
        menu->findChild<QPushButton *>(QStringLiteral("Command1"))->parentWidget();
    // 11925 by 6975 twips is 795 by 465 pixels at 15 twips per pixel.
    EXPECT_EQ(client->size(), twipsRect(0, 0, 11925, 6975).size());
    auto *bar = menu->findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    QStringList items;
    // The first two bar entries act directly on a click: neither has a submenu.
    for (const QAction *action : bar->actions().mid(0, 2)) {
        items << action->objectName() + " " + action->text();
        EXPECT_EQ(action->menu(), nullptr);
    }
    EXPECT_EQ(items, (QStringList{QStringLiteral("tyu 使用説明(&H)"),
                                  QStringLiteral("ver バージョン(&V)")}));
    // After them only the print menu, whose choices the sheet tests go through.
    ASSERT_EQ(bar->actions().size(), 3);
    EXPECT_EQ(bar->actions()[2]->objectName(), QStringLiteral("print"));
    // The client area starts exactly at the bar's bottom edge.
    EXPECT_EQ(client->y(), bar->height());
}

TEST_F(NavigationTest, CharacterScreensReplaceTheMenu) {
    struct Case {
        const char *button;
        const char *screen;
    };
    // Pairs each menu button with the only window, given as objectName and title, that must be
    // left open after it is pressed.
    const Case cases[] = {{"Command1", "Form4:ひらがな"}, {"Command8", "行ひ:ひらがな"},
                          {"Command9", "か:カタカナ"},    {"Command2", "Form5:漢字１"},
                          {"Command3", "Form6:漢字２"},   {"Command11", "Form11:漢字３〜６"}};
    // QPointer turns null when the menu is deleted, so the checks below tell a deleted menu from a
    // merely hidden one.
    QPointer<QWidget> menu = navigator.openMenu();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        press(menu, c.button);
        // The menu is deleted, not hidden or kept for reuse.
        EXPECT_TRUE(menu.isNull());
        EXPECT_EQ(openNames(), QStringList{QString::fromUtf8(c.screen)});
        // Its "メニュー" button closes the screen and leads back to a new menu.
        QPointer<QWidget> screen = navigator.openWindows().front();
        press(screen, "Command3");
        EXPECT_TRUE(screen.isNull());
        EXPECT_EQ(openNames(), QStringList{QStringLiteral("Form1:メニュー")});
        // The reopened menu is a new object, and the next case presses its button.
        menu = navigator.openWindows().front();
    }
    EXPECT_EQ(ended, 0);
}

TEST_F(NavigationTest, ToolWindowsOpenBesideTheMenuOnePerClick) {
    struct Case {
        const char *control;
        bool menuItem;
        const char *caption;
    };
    const Case cases[] = {{"Command4", false, "設定"},
                          {"Command7", false, "NewSoft"},
                          {"tyu", true, "使用説明"},
                          {"ver", true, "ﾊﾞｰｼﾞｮﾝ情報"}};
    QWidget *menu = navigator.openMenu();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        // The two windows opened here are expected at the end of the list, at indices before and
        // before + 1.
        const std::size_t before = navigator.openWindows().size();
        for (int click = 0; click < 2; ++click)
            c.menuItem ? trigger(menu, c.control) : press(menu, c.control);
        const auto open = navigator.openWindows();
        ASSERT_EQ(open.size(), before + 2);
        // A second click opens another window rather than raising the first.
        EXPECT_NE(open[before], open[before + 1]);
        for (std::size_t k = before; k < open.size(); ++k) {
            EXPECT_EQ(open[k]->windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_TRUE(open[k]->isVisible());
            EXPECT_TRUE(open[k]->isWindow());
        }
        // Tool windows open beside the menu, which stays shown.
        EXPECT_TRUE(menu->isVisible());
    }
}

TEST_F(NavigationTest, ChartOpenedWithSettingsWindowKeepsIt) {
    QPointer<QWidget> menu = navigator.openMenu();
    // The settings window opens first, then the chart replaces the menu.
    press(menu, "Command4");
    press(menu, "Command1");
    EXPECT_TRUE(menu.isNull());
    QStringList captions;
    for (QWidget *window : navigator.openWindows())
        captions << window->windowTitle();
    captions.sort();
    // Only the chart and the settings window are left: the menu is gone, yet the program has not
    // ended.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("ひらがな"), QStringLiteral("設定")}));
    EXPECT_EQ(ended, 0);
}

TEST_F(NavigationTest, EveryOpeningIsAFreshScreen) {
    QWidget *menu = navigator.openMenu();
    press(menu, "Command2");
    // The chart is the only window open after the press, so the cast to ChartScreen holds.
    QPointer<ChartScreen> first = static_cast<ChartScreen *>(navigator.openWindows().front());
    // Keeps the blank picture to compare against the chart opened next.
    const QImage blank = first->canvas()->picture().copy();
    first->findChild<QPushButton *>(QStringLiteral("山"))->click();
    // Waits until the drawing started by the 山 button has finished, by which time the session
    // holds 山 as its current character.
    ASSERT_TRUE(test::waitFor([&] { return !first->pipelineRunning(); }));
    ASSERT_EQ(first->session().currentChar(), "山");
    // A change saved meanwhile reaches the next opening.
    dir.writeSettings({4, 0, 1, 0, 200, 10, 20, 30});
    // Goes back to the menu, then presses the same menu button to open the same kind of screen
    // again.
    press(first, "Command3");
    press(navigator.openWindows().front(), "Command2");
    // The first chart was deleted; the second is a new object.
    EXPECT_TRUE(first.isNull());
    auto *second = static_cast<ChartScreen *>(navigator.openWindows().front());
    // Nothing of the first opening carries over: no current character, a blank canvas, and the
    // settings as written to disk while the first chart was open.
    EXPECT_EQ(second->session().currentChar(), "");
    EXPECT_EQ(second->canvas()->picture(), blank);
    EXPECT_EQ(second->session().settings(), (SettingsRecord{4, 0, 1, 0, 200, 10, 20, 30}));
}

TEST_F(NavigationTest, TwoCharacterScreenReplacesTheScreenItIsOpenedFrom) {
    struct Case {
        const char *from;   // the menu's button that opens the screen the way starts on
        const char *button; // its "２文字"
    };
    // nullptr starts from the menu itself and presses its Command6. Otherwise a chart is first
    // opened from the menu, and its Command7 is pressed.
    const Case cases[] = {
        {nullptr, "Command6"}, {"Command2", "Command7"}, {"Command3", "Command7"}};
    navigator.openMenu();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from ? c.from : "menu");
        // Exactly one window is open here: the menu, or, once pressed, the chart that replaces it.
        QPointer<QWidget> from = navigator.openWindows().front();
        if (c.from) {
            press(from, c.from);
            from = navigator.openWindows().front();
        }
        // The screen it is opened from has gone out of sight before the new one shows.
        bool fromHiddenFirst = false;
        // Made anew each case. At the moment Form8 shows, it records whether the screen it was
        // opened from is already out of sight; the null check covers that screen having been
        // deleted already.
        ShowWatcher watcher([&](QWidget *shown) {
            if (shown->objectName() == QStringLiteral("Form8"))
                fromHiddenFirst = from && !from->isVisible();
        });
        press(from, c.button);
        EXPECT_TRUE(fromHiddenFirst);
        EXPECT_TRUE(from.isNull());
        EXPECT_EQ(openNames(), QStringList{QStringLiteral("Form8:漢字２文字描画")});

        // Its "メニュー" closes it and leads back to a new menu.
        QPointer<QWidget> two = navigator.openWindows().front();
        // On Form8 the menu button is Command2.
        press(two, "Command2");
        EXPECT_TRUE(two.isNull());
        EXPECT_EQ(openNames(), QStringList{QStringLiteral("Form1:メニュー")});
    }
    EXPECT_EQ(ended, 0);
}

TEST_F(NavigationTest, ProgramEndsWhenItsLastWindowCloses) {
    struct Case {
        const char *what;
        bool chart;    // a chart instead of the menu
        bool toolOpen; // a settings window beside it
    };
    const Case cases[] = {{"menu alone", false, false},
                          {"chart alone", true, false},
                          {"menu with settings", false, true},
                          {"chart with settings", true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own navigator, so it starts with no windows and counts only its own
        // programEnded.
        Navigator local(dir.path());
        int localEnded = 0;
        QObject::connect(&local, &Navigator::programEnded, [&] { ++localEnded; });
        QWidget *menu = local.openMenu();
        QWidget *tool = nullptr;
        if (c.toolOpen) {
            tool = local.openTool(ToolWindow::Settings);
            settle();
        }
        // The second argument is the window the chart is opened from, here the menu, which the
        // chart replaces.
        QWidget *screen = c.chart ? local.openChart(ChartId::Kanji1, menu) : menu;
        settle();
        screen->close(); // the close box
        settle();
        // With a settings window left open the program goes on; otherwise closing the only window
        // ends it once.
        EXPECT_EQ(localEnded, c.toolOpen ? 0 : 1);
        if (tool) {
            tool->close();
            settle();
            // The tool window was the last one, and closing it ends the program exactly once.
            EXPECT_EQ(localEnded, 1);
        }
        // Either way, no window is left in the navigator's list.
        EXPECT_TRUE(local.openWindows().empty());
    }
}

TEST_F(NavigationTest, EndButtonsEndAtOnceClosingEveryWindow) {
    for (const bool fromChart : {false, true}) {
        SCOPED_TRACE(fromChart ? "chart" : "menu");
        Navigator local(dir.path());
        int localEnded = 0;
        QObject::connect(&local, &Navigator::programEnded, [&] { ++localEnded; });
        QWidget *window = local.openMenu();
        // Two tool windows are open, so ending must close more than the window whose button is
        // pressed.
        local.openTool(ToolWindow::Settings);
        local.openTool(ToolWindow::Help);
        if (fromChart)
            window = local.openChart(ChartId::Kanji2, window);
        settle();
        press(window, fromChart ? "Command6" : "Command10");
        // One programEnded for the end button, however many windows it closed.
        EXPECT_EQ(localEnded, 1);
        EXPECT_TRUE(local.ended());
        EXPECT_TRUE(local.openWindows().empty());
        // Nothing opens once the program has ended.
        EXPECT_EQ(local.openMenu(), nullptr);
    }
}
