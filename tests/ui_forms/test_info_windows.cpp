// SPDX-License-Identifier: MIT
#include "app/info_windows.h"

#include "tests/ui_test_support.h"

#include "widgets/form_widgets.h"
#include "widgets/ui_common.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace fudemaru::ui {
namespace {

using test::activate;
using test::deleteClosedWindows;

// One expected label or button: its object name, its text, its frame in twips and the font it must
// carry.
struct Text {
    const char *name;
    const char *text;
    QRect place;
    const char *family; // the font the window asks for
    const char *found;  // the font the machine gives for it
    double points;
    bool bold;
};

// One parameter of InfoWindowTest: the factory that builds the window, its object name, caption
// and fixed client size, and the name of the button that must close it.
struct InfoWindow {
    const char *name;
    std::function<QWidget *()> create;
    const char *caption;
    QSize client; // twips
    const char *button;
    std::vector<Text> texts;
};

// The font checks pass only where the family the windows request resolves to kIpa on this machine.
const char *const kGothic = "ＭＳ Ｐゴシック";
const char *const kIpa = "IPAPGothic";

// Texts are listed in the order their controls are created. Form7 has two controls named Label1,
// and only that order tells them apart in the test below.
std::vector<InfoWindow> infoWindows() {
    return {
        {"Form7",
         createHelpWindow,
         "使用説明",
         {10080, 2280},
         "Command1",
         {{"Label1", "使用説明はディスクトップ上の筆丸Readme.pdfを参照下さい。",
           twipsRect(360, 600, 9375, 615), kGothic, kIpa, 15.75, false},
          {"Label1", "NIJI_Works", twipsRect(8760, 120, 1095, 255), kGothic, kIpa, 9, false},
          {"Command1", "戻　る", twipsRect(4080, 1440, 1815, 615), kGothic, kIpa, 14.25, false}}},
        {"frmAbout",
         createAboutWindow,
         "ﾊﾞｰｼﾞｮﾝ情報",
         {5730, 2745},
         "cmdOK",
         {{"Label3", "筆丸", twipsRect(1440, 120, 2775, 735), "HGP行書体", "KouzanBrushFontGyousyo",
           36, true},
          {"Label4", "Version3.6", twipsRect(4200, 480, 1335, 375), kGothic, kIpa, 14.25, false},
          {"Label1", "作者  NIJI_Works", twipsRect(3240, 960, 2415, 375), kGothic, kIpa, 12, false},
          {"lblDescription",
           "　 "
           "小学校低学年で習う漢字を画数表示や画ごとに色を変えて手書き風にアニメーション描画します"
           "。",
           twipsRect(240, 1560, 5205, 570), kGothic, kIpa, 12, false},
          {"cmdOK", "OK", twipsRect(2160, 2160, 1380, 465), kGothic, kIpa, 9, false}}},
        {"Form10",
         createNewSoftWindow,
         "NewSoft",
         {12810, 10935},
         "Command5",
         {{"Label2", "URL:https://example.com/niji-works/", twipsRect(600, 9000, 6735, 375),
           kGothic, kIpa, 14.25, true},
          {"Label1", "最新版はダウンロードサイトで入手してお試しください。",
           twipsRect(840, 9600, 7335, 375), kGothic, kIpa, 15.75, true},
          {"Command5", "戻　る", twipsRect(5760, 10200, 1335, 495), kGothic, kIpa, 12, false}}},
    };
}

// Lets gtest print a failing parameter by its name.
void PrintTo(const InfoWindow &window, std::ostream *out) {
    *out << window.name;
}

// Gives an empty string for any widget that is neither a label nor a push button, so such a
// control fails the text check.
QString textOf(const QWidget *control) {
    if (auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (auto *button = qobject_cast<const QPushButton *>(control))
        return button->text();
    return {};
}

class InfoWindowTest : public ::testing::TestWithParam<InfoWindow> {
protected:
    // Closing every top-level widget and deleting the closed ones keeps one parameter's windows
    // out of the next test.
    void TearDown() override {
        for (QWidget *window : QApplication::topLevelWidgets())
            window->close();
        deleteClosedWindows();
    }
};

TEST_P(InfoWindowTest, CaptionTextsFontsAndPlaces) {
    const InfoWindow &expected = GetParam();
    // The window is never deleted here. It must carry WA_DeleteOnClose, and TearDown closes it.
    QWidget *window = expected.create();
    window->show();
    EXPECT_EQ(QString::fromUtf8(expected.name), window->objectName());
    EXPECT_EQ(QString::fromUtf8(expected.caption), window->windowTitle());
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    // The client size is kept in twips. Equal size, minimum and maximum mean the window cannot be
    // resized.
    const QSize client(twipsToPixels(expected.client.width()),
                       twipsToPixels(expected.client.height()));
    EXPECT_EQ(client, window->size());
    EXPECT_EQ(client, window->minimumSize());
    EXPECT_EQ(client, window->maximumSize());
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    // Controls sharing a name are compared in the order they were made.
    std::vector<QString> seen;
    for (const Text &t : expected.texts) {
        SCOPED_TRACE(t.text);
        const QString name = QString::fromUtf8(t.name);
        const QList<QWidget *> named = window->findChildren<QWidget *>(name);
        // The index counts how often this name came earlier. For Form7 the first Label1 gets 0 and
        // the second gets 1, which picks the second control found.
        const auto index = std::count(seen.begin(), seen.end(), name);
        seen.push_back(name);
        // Stops this parameter if fewer controls carry the name than the table expects, before
        // named[index] reads past the list.
        ASSERT_LT(index, named.size());
        const QWidget *control = named[index];
        EXPECT_EQ(QString::fromUtf8(t.text), textOf(control));
        EXPECT_TRUE(test::standsAt(control, t.place));
        EXPECT_EQ(QString::fromUtf8(t.family), control->font().family());
        // Compares the family the machine resolves, while the line before compares the family
        // requested.
        EXPECT_EQ(QString::fromUtf8(t.found), QFontInfo(control->font()).family());
        EXPECT_DOUBLE_EQ(t.points, control->font().pointSizeF());
        EXPECT_EQ(t.bold, control->font().bold());
    }
    EXPECT_EQ(QStringList(), test::clippedLabels(window));
}

TEST_P(InfoWindowTest, ItsButtonClosesIt) {
    // A QPointer turns null once its widget is deleted, which is how the test sees that the click
    // removed the window.
    QPointer<QWidget> window = GetParam().create();
    window->show();
    // A second copy checks that each call builds a fresh window, so closing one leaves the other
    // open.
    QPointer<QWidget> other = GetParam().create();
    other->show();
    auto *button = window->findChild<QPushButton *>(QString::fromUtf8(GetParam().button));
    ASSERT_NE(nullptr, button);
    button->click();
    // isNull is checked only after deleteClosedWindows has run.
    deleteClosedWindows();
    EXPECT_TRUE(window.isNull());
    ASSERT_FALSE(other.isNull()); // each opening is a window of its own
    EXPECT_TRUE(other->isVisible());
}

// Names each case after the window, as in Windows/InfoWindowTest.ItsButtonClosesIt/Form7.
std::string windowName(const ::testing::TestParamInfo<InfoWindow> &window) {
    return window.param.name;
}

INSTANTIATE_TEST_SUITE_P(Windows, InfoWindowTest, ::testing::ValuesIn(infoWindows()), windowName);

TEST(AboutWindowTest, FixedDialogFrameOwnedByTheWindowItOpensFrom) {
    auto *menu = new QWidget;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->show();
    // The menu is made active first, because the test expects the about window's transient parent
    // to be the window that is active when it is created.
    ASSERT_TRUE(activate(menu));
    QWidget *about = createAboutWindow();
    about->show();
    const Qt::WindowFlags flags = about->windowFlags();
    // Masking with WindowType_Mask strips the hint flags, so only the window type is compared.
    EXPECT_EQ(Qt::Dialog, flags & Qt::WindowType_Mask);
    EXPECT_TRUE(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    ASSERT_NE(nullptr, about->windowHandle());
    EXPECT_EQ(menu->windowHandle(), about->windowHandle()->transientParent());

    // Its owner may close first (the menu does when a chart opens); the version window stays.
    QPointer<QWidget> kept = about;
    // Closing the owner must not take the version window with it.
    menu->close();
    deleteClosedWindows();
    ASSERT_FALSE(kept.isNull());
    EXPECT_TRUE(kept->isVisible());
    kept->close();
    deleteClosedWindows();
}

// The pixmap keeps its own size. Scaled contents stretch it over the label's frame, which the last
// check pins to twipsRect(0, 0, 12855, 8895).
TEST(NewSoftWindowTest, PictureFillsItsFrame) {
    QWidget *window = createNewSoftWindow();
    auto *picture = window->findChild<QLabel *>(QStringLiteral("Image1"));
    ASSERT_NE(nullptr, picture);
    EXPECT_EQ(QSize(1155, 743), picture->pixmap().size());
    EXPECT_TRUE(picture->hasScaledContents());
    EXPECT_EQ(twipsRect(0, 0, 12855, 8895), picture->geometry());
    // The window is never shown, so it is deleted directly rather than closed.
    delete window;
}

TEST(ProgramIconTest, IconHasAPicture) {
    const QIcon icon = programIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(QSize(64, 64)).toImage();
    EXPECT_EQ(QSize(64, 64), image.size());
    // Transparent round the seal, opaque in its middle.
    EXPECT_EQ(0, image.pixelColor(0, 0).alpha());
    EXPECT_EQ(255, image.pixelColor(32, 10).alpha());
}

} // namespace
} // namespace fudemaru::ui
