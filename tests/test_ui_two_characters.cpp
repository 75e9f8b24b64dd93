// SPDX-License-Identifier: MIT
// Choosing two kanji on the kanji charts and drawing them on the two-character screen.

#include "animation/canvas_widget.h"
#include "app/navigator.h"
#include "screens/chart_screen.h"
#include "screens/chosen_chars.h"
#include "screens/two_character_screen.h"

#include "test_support.h"
#include "ui_test_support.h"

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <fstream>
#include <iterator>
#include <optional>

namespace fs = std::filesystem;
using fudemaru::CanvasId;
using fudemaru::ChartId;
using fudemaru::SettingsRecord;
using fudemaru::test::activate;
using fudemaru::test::button;
using fudemaru::test::label;
using fudemaru::test::waitFor;
using namespace fudemaru::ui;

namespace {

// speed, sound, cross lines, stroke count, thickness, red, green, blue
const std::vector<int> kQuickSettings{0, 0, 0, 1, 60, 0, 0, 192};
// The full tone is the stroke colour of kQuickSettings, blue 192. The half tone halves each
// channel, 192 to 96, and the probes below show that strokes alternate between the two tones.
const QColor kFull(0, 0, 192);
const QColor kHalf(0, 0, 96);
// Magenta circles are painted on both canvases before a sequence runs, so a magenta count of zero
// in a frame proves that the canvases were erased.
const QColor kMagenta(255, 0, 255);

// 十: a horizontal stroke, then a vertical one, crossing where 山's middle stroke stands.
const char kJuStrokes[] = "\"十\"\r\n"
                          "0,1000,2768,4500,2768,1,0,0,0,0,0\r\n"
                          "0,2768,1000,2768,4500,1,0,0,0,0,0\r\n"
                          "0,99999\r\n";

// Compares every pixel of the canvas picture exactly against one colour. It runs once per played
// frame in the sequence test, so its cost grows with the canvas area.
int countColour(const CanvasWidget *canvas, QColor colour) {
    const QImage &picture = canvas->picture();
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += QColor(picture.pixel(x, y)) == colour;
    return count;
}

// Counts only pixels in the two blue tones, so it measures drawn strokes only while the blue
// settings are in force. A result of zero means the canvas shows no stroke.
int ink(const CanvasWidget *canvas) {
    return countColour(canvas, kFull) + countColour(canvas, kHalf);
}

// Reads in binary so CR LF and raw bytes compare exactly. A missing file leaves the stream failed
// and yields an empty string.
std::string fileBytes(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each test gets its own work directory holding the quick settings and the stroke file for 十. It
// counts finished sequences and program ends so the cases can check how many of each occurred.
class TwoCharactersTest : public ::testing::Test {
protected:
    TwoCharactersTest() {
        // The fields follow the order listed above kQuickSettings. The blue of 192 is what kFull
        // and kHalf look for.
        dir.writeSettings(kQuickSettings);
        // 十 is added beside 山, whose stroke file the directory already holds, since other cases
        // copy it.
        dir.write("DATA/十.mem", kJuStrokes);
        // Counts every programEnded. Only the close case expects one, because its screen is the
        // last window.
        QObject::connect(&navigator, &Navigator::programEnded, [this] { ++ended; });
    }

    // A failing ASSERT here returns only from this helper, and the calling test goes on.
    void choose(const char *file, const char *character) {
        ASSERT_TRUE(fudemaru::storeChosenChar(dir.path() / file, character).ok);
    }
    fs::path path(const char *file) const { return dir.path() / file; }

    // A new Form8; its first sequence starts when it has become the active window.
    TwoCharacterScreen *openTwo() {
        // No previous window is passed. The counter is connected before the first sequence starts,
        // which happens on activation, so that first run is counted too.
        auto *screen = static_cast<TwoCharacterScreen *>(navigator.openTwoCharacterScreen(nullptr));
        QObject::connect(screen, &CharacterScreen::pipelineFinished, [this] { ++sequences; });
        return screen;
    }
    bool waitForSequences(int count) {
        return waitFor([&] { return sequences >= count; });
    }

    fudemaru::test::WorkDir dir;
    fudemaru::test::MessageRecorder recorder;
    Navigator navigator{dir.path()};
    // Reset to zero by the looped cases, so each case counts only its own screen's sequences.
    int sequences = 0;
    int ended = 0;
};

} // namespace

TEST_F(TwoCharactersTest, StoringWithoutACharacterIsRefusedAndTouchesNothing) {
    struct Case {
        ChartId chart;
        const char *button;
        const char *file;
        // A case either has old bytes that must survive unchanged, or no file that must stay
        // absent.
        std::optional<std::string> before; // nothing: the file does not exist
    };
    // Each chart and button pair gets one case. Both outcomes, untouched and not created, are
    // covered across the two files.
    const Case cases[] = {
        {ChartId::Kanji1, "Command4", fudemaru::kFirstChosenFile, "\x90\xEC\r\n"},
        {ChartId::Kanji1, "Command5", fudemaru::kSecondChosenFile, std::nullopt},
        {ChartId::Kanji2, "Command4", fudemaru::kFirstChosenFile, std::nullopt},
        {ChartId::Kanji2, "Command5", fudemaru::kSecondChosenFile, "\x8E\x52\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.button) + " on " +
                     (c.chart == ChartId::Kanji1 ? "Form5" : "Form6"));
        // Removed first, so a case never inherits the file state left by the one before.
        fs::remove(path(c.file));
        if (c.before)
            dir.write(c.file, *c.before);
        recorder.messages.clear();
        // No character has been clicked on this chart, so the store button has nothing to store.
        auto *chart = static_cast<ChartScreen *>(navigator.openChart(c.chart, nullptr));
        button(chart, c.button)->click();
        // The refusal is recorded synchronously within click(), so exactly one message is already
        // there.
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].title, QStringLiteral("Errer"));
        EXPECT_EQ(recorder.messages[0].text, QStringLiteral("文字表示後登録して下さい。"));
        // The file exists afterwards exactly when it existed before.
        EXPECT_EQ(fs::exists(path(c.file)), c.before.has_value());
        if (c.before) {
            EXPECT_EQ(fileBytes(path(c.file)), *c.before);
        }
        chart->close();
    }
}

TEST_F(TwoCharactersTest, StoringWritesShiftJisAndTheLaterChoiceWins) {
    // 丸 borrows 山's strokes; only a finished drawing matters here, not its shape.
    fs::copy_file(path("DATA/山.mem"), path("DATA/丸.mem"));
    struct Step {
        ChartId chart;
        const char *character;
        const char *button;
        const char *file;
        std::string bytes;
    };
    // The second file is written by 山 and then by 丸, and the first by 丸 and then by 山. The byte
    // strings are the exact file contents, line end included.
    const Step steps[] = {
        {ChartId::Kanji1, "山", "Command5", fudemaru::kSecondChosenFile, "\x8E\x52\x0D\x0A"},
        {ChartId::Kanji2, "丸", "Command5", fudemaru::kSecondChosenFile, "\x8A\xDB\x0D\x0A"},
        {ChartId::Kanji2, "丸", "Command4", fudemaru::kFirstChosenFile, "\x8A\xDB\x0D\x0A"},
        {ChartId::Kanji1, "山", "Command4", fudemaru::kFirstChosenFile, "\x8E\x52\x0D\x0A"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(std::string(s.character) + " " + s.button);
        recorder.messages.clear();
        auto *chart = static_cast<ChartScreen *>(navigator.openChart(s.chart, nullptr));
        button(chart, s.character)->click();
        // Store only once the drawing has finished, so a character is shown when the button is
        // pressed.
        ASSERT_TRUE(waitFor([chart] { return !chart->pipelineRunning(); }));
        // copy() makes an independent image, so the later comparison is against the picture as it
        // was before storing.
        const QImage drawn = chart->canvas()->picture().copy();
        bool writtenWhenTold = false;
        // Runs at the moment the message is recorded. It proves the file already held the new
        // bytes before the user was told.
        recorder.onMessage = [&] { writtenWhenTold = fileBytes(path(s.file)) == s.bytes; };
        button(chart, s.button)->click();
        // Cleared so that no later message runs a lambda holding references into this iteration.
        recorder.onMessage = nullptr;
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].title, QStringLiteral("登録"));
        EXPECT_EQ(recorder.messages[0].text, QStringLiteral("登録しました。"));
        EXPECT_TRUE(writtenWhenTold);
        EXPECT_EQ(fileBytes(path(s.file)), s.bytes);
        // Storing draws nothing.
        EXPECT_EQ(chart->canvas()->picture(), drawn);
        chart->close();
    }
    // The second file was last written by 丸 in the second step, so the later choice replaced the
    // earlier one.
    EXPECT_EQ(fileBytes(path(fudemaru::kSecondChosenFile)), "\x8A\xDB\x0D\x0A");
}

TEST_F(TwoCharactersTest, FailedStoreSaysWhyAndKeepsTheOldChoice) {
    fs::copy_file(path("DATA/山.mem"), path("DATA/川.mem"));
    // A valid old choice is stored first, so that a failed write can be checked for keeping it.
    choose(fudemaru::kFirstChosenFile, "山");
    auto *chart = static_cast<ChartScreen *>(navigator.openChart(ChartId::Kanji1, nullptr));
    button(chart, "川")->click();
    ASSERT_TRUE(waitFor([chart] { return !chart->pipelineRunning(); }));
    {
        // The limit lasts only for this block, so this click fails to write, while the retry after
        // the block succeeds.
        const fudemaru::test::FileSizeLimit full(1);
        button(chart, "Command4")->click();
    }
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].title, CharacterScreen::kMessageTitle);
    EXPECT_TRUE(recorder.messages[0].text.startsWith(QStringLiteral("登録できませんでした。")))
        << recorder.messages[0].text.toStdString();
    // The failed store left the old bytes whole, without truncating them.
    EXPECT_EQ(fileBytes(path(fudemaru::kFirstChosenFile)), "\x8E\x52\r\n");

    // With room again the same button stores.
    button(chart, "Command4")->click();
    // Messages are not cleared in between, so the success is the second one recorded.
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[1].text, QStringLiteral("登録しました。"));
    EXPECT_EQ(fileBytes(path(fudemaru::kFirstChosenFile)), "\x90\xEC\r\n");
}

TEST_F(TwoCharactersTest, Form8IsLaidOutAsItsTable) {
    TwoCharacterScreen *screen = openTwo();
    EXPECT_EQ(screen->objectName(), QStringLiteral("Form8"));
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("漢字２文字描画"));
    // A minimum size equal to the maximum means the window cannot be resized; the next check also
    // rules out maximizing.
    EXPECT_EQ(screen->size(), twipsRect(0, 0, 11520, 6855).size());
    EXPECT_EQ(screen->minimumSize(), screen->maximumSize());
    EXPECT_FALSE(screen->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    struct Control {
        const char *name;
        const char *text;
        QRect place;
        double points;
    };
    const Control controls[] = {
        {"Command1", "繰り返す", twipsRect(480, 240, 1695, 375), 15.75},
        {"Command2", "メニュー", twipsRect(9960, 360, 1335, 375), 14.25},
        {"Label1", "1文字目", twipsRect(2880, 6480, 855, 255), 9.75},
        {"Label2", "2文字目", twipsRect(8280, 6480, 855, 255), 9.75},
        {"Label3", "NIJI_Works", twipsRect(10320, 120, 1095, 255), 9},
    };
    for (const Control &c : controls) {
        SCOPED_TRACE(c.name);
        auto *widget = screen->findChild<QWidget *>(QString::fromUtf8(c.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), screen);
        const auto *asButton = qobject_cast<QPushButton *>(widget);
        const auto *asLabel = qobject_cast<QLabel *>(widget);
        // Every control in the table is a button or a label, and its caption is compared as UTF-8.
        EXPECT_EQ(asButton ? asButton->text() : asLabel->text(), QString::fromUtf8(c.text));
        // A caption label may have grown to show its text whole.
        EXPECT_EQ(widget->pos(), c.place.topLeft());
        // Labels are only bounded from below because they may grow. Buttons must match their size
        // exactly.
        EXPECT_GE(widget->width(), c.place.width());
        EXPECT_GE(widget->height(), c.place.height());
        if (asButton) {
            EXPECT_EQ(widget->size(), c.place.size());
        }
        EXPECT_EQ(widget->font().family(), kGothicFont);
        EXPECT_EQ(widget->font().pointSizeF(), c.points);
    }

    struct Canvas {
        CanvasId id;
        const char *name;
        QRect place;
        const char *label;
        QRect labelPlace;
    };
    // Each canvas owns its stroke-count label, which is placed relative to the canvas.
    const Canvas canvases[] = {
        {CanvasId::Picture1, "Picture1", twipsRect(360, 840, 5535, 5535), "Label4",
         twipsRect(120, 120, 735, 495)},
        {CanvasId::Picture2, "Picture2", twipsRect(5880, 840, 5535, 5535), "Label5",
         twipsRect(120, 120, 735, 615)},
    };
    for (const Canvas &c : canvases) {
        SCOPED_TRACE(c.name);
        CanvasWidget *canvas = screen->canvas(c.id);
        EXPECT_EQ(canvas->objectName(), QString::fromUtf8(c.name));
        EXPECT_EQ(canvas->geometry(), c.place);
        // The logical size of the canvas matches the 5535 of its placement on both axes.
        EXPECT_EQ(canvas->widthTwips(), 5535);
        EXPECT_EQ(canvas->heightTwips(), 5535);
        EXPECT_EQ(canvas->background(), CanvasBackground::WindowColour);
        QLabel *strokeLabel = label(canvas, c.label);
        ASSERT_NE(strokeLabel, nullptr);
        EXPECT_EQ(strokeLabel->parentWidget(), canvas);
        // The label sits inside the canvas border, so its table position is shifted by kBorder on
        // both axes.
        EXPECT_EQ(strokeLabel->geometry(),
                  c.labelPlace.translated(CanvasWidget::kBorder, CanvasWidget::kBorder));
        EXPECT_TRUE(strokeLabel->font().bold());
        EXPECT_EQ(strokeLabel->font().pointSizeF(), 14.25);
    }
}

TEST_F(TwoCharactersTest, SequenceErasesBothThenDrawsTheFirstLeftAndTheSecondRight) {
    choose(fudemaru::kFirstChosenFile, "山");
    choose(fudemaru::kSecondChosenFile, "十");
    TwoCharacterScreen *screen = openTwo();
    // Slow enough to watch the sequence frame by frame, quick enough for a test.
    screen->player().setSecondsPerCall(2e-6);
    CanvasWidget *left = screen->canvas(CanvasId::Picture1);
    CanvasWidget *right = screen->canvas(CanvasId::Picture2);
    // Painted after opening. The first recorded frame must already show none of it.
    left->circle(2000, 2000, 300, {255, 0, 255});
    right->circle(2000, 2000, 300, {255, 0, 255});
    QLabel *count1 = label(screen, "Label4");
    QLabel *count2 = label(screen, "Label5");

    struct Frame {
        int magenta;
        int ink1;
        int ink2;
        bool count1Shown;
        bool count2Shown;
    };
    std::vector<Frame> frames;
    // Each played frame records the magenta left on both canvases, the ink on each side, and
    // whether each count is shown.
    QObject::connect(&screen->player(), &DrawingPlayer::framePlayed, [&] {
        frames.push_back({countColour(left, kMagenta) + countColour(right, kMagenta), ink(left),
                          ink(right), count1->isVisible(), count2->isVisible()});
    });
    ASSERT_TRUE(waitForSequences(1));
    EXPECT_TRUE(recorder.messages.empty());
    // More than five frames proves the sequence was seen in steps, not in one jump.
    ASSERT_GT(frames.size(), 5u);

    // Both canvases were erased before anything else happened.
    EXPECT_EQ(frames.front().magenta, 0);
    // The left canvas's final ink is the reference for a complete first character.
    const int finalInk1 = ink(left);
    bool firstAlone = false;
    for (const Frame &f : frames) {
        // At least one frame must show left ink with a bare right canvas. That proves the left is
        // drawn first.
        firstAlone = firstAlone || (f.ink1 > 0 && f.ink2 == 0);
        if (f.ink2 > 0) {
            // The first character stood complete, with its count, before the second began.
            EXPECT_EQ(f.ink1, finalInk1);
            EXPECT_TRUE(f.count1Shown);
        }
        // The right canvas shows no count until its character is complete.
        if (f.ink2 < ink(right)) {
            EXPECT_FALSE(f.count2Shown);
        }
    }
    EXPECT_TRUE(firstAlone);

    // 山 on the left, 十 on the right, each with its own stroke count; strokes alternate half and
    // full tone. The fixtures span 1000..4500, centred in 5535 they move by about 18.
    EXPECT_EQ(count1->text(), QStringLiteral(" 3画"));
    EXPECT_EQ(count2->text(), QStringLiteral(" 2画"));
    EXPECT_TRUE(count1->isVisible());
    EXPECT_TRUE(count2->isVisible());
    // The canvases use the window colour as background, so untouched points read as this colour.
    const QColor background = screen->palette().color(QPalette::Window);
    struct Probe {
        const CanvasWidget *canvas;
        double x, y;
        QColor expected;
    };
    // Stroke coordinates shift by about 18 when centred. The span 1000..4500 is 3500 wide, and
    // (5535 − 3500) / 2 = 1017.5, so 1000 lands near 1018 and 2768 near 2786.
    const Probe probes[] = {
        {left, 2786, 1500, kHalf},       // 山 stroke 1
        {left, 1018, 3000, kFull},       // 山 stroke 2
        {left, 2000, 2786, background},  // where 十 crosses, nothing on the left
        {right, 2000, 2786, kHalf},      // 十 stroke 1
        {right, 2786, 1500, kFull},      // 十 stroke 2
        {right, 1018, 3500, background}, // where 山 stands, nothing on the right
    };
    for (const Probe &p : probes) {
        SCOPED_TRACE(::testing::Message()
                     << (p.canvas == left ? "left " : "right ") << p.x << "," << p.y);
        EXPECT_EQ(p.canvas->colourAt(p.x, p.y), p.expected);
    }
}

TEST_F(TwoCharactersTest, RepeatKeepsTheSettingsAndReturningRereadsThem) {
    choose(fudemaru::kFirstChosenFile, "山");
    choose(fudemaru::kSecondChosenFile, "十");
    TwoCharacterScreen *screen = openTwo();
    ASSERT_TRUE(waitForSequences(1));
    const CanvasWidget *right = screen->canvas(CanvasId::Picture2);
    // Point (2786, 1500) lies on 十's second stroke, which is full tone, in the first blue.
    EXPECT_EQ(right->colourAt(2786, 1500), kFull);

    // Saved meanwhile, as the settings window would.
    const SettingsRecord red{0, 0, 0, 1, 60, 255, 0, 0};
    // The file changes while the screen is open. The session still holds the settings it loaded.
    dir.writeSettings({0, 0, 0, 1, 60, 255, 0, 0});
    // Repeat replays with the loaded settings and does not re-read the file, so the colour stays
    // blue.
    button(screen, "Command1")->click();
    ASSERT_TRUE(waitForSequences(2));
    EXPECT_EQ(right->colourAt(2786, 1500), kFull);
    EXPECT_EQ(screen->session().settings(), (SettingsRecord{0, 0, 0, 1, 60, 0, 0, 192}));

    // Back from another window of the program: read again and drawn again.
    QWidget *settingsWindow = navigator.openTool(ToolWindow::Settings);
    ASSERT_TRUE(activate(settingsWindow));
    ASSERT_TRUE(activate(screen));
    ASSERT_TRUE(waitForSequences(3));
    EXPECT_EQ(screen->session().settings(), red);
    EXPECT_EQ(right->colourAt(2786, 1500), QColor(255, 0, 0));
    // 山's first stroke is half tone; at this point the red of 255 halves to 128.
    EXPECT_EQ(screen->canvas(CanvasId::Picture1)->colourAt(2786, 1500), QColor(128, 0, 0));
    // A predicate that never holds turns waitFor into a plain 200 ms delay, long enough for a
    // stray extra sequence to show.
    fudemaru::test::waitFor([] { return false; }, 200);
    EXPECT_EQ(sequences, 3);
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(TwoCharactersTest, OnlyAReturnFromElsewhereInTheProgramReplays) {
    choose(fudemaru::kFirstChosenFile, "山");
    choose(fudemaru::kSecondChosenFile, "十");
    enum class Away { ProgramWindow, OwnDialog, OtherApplication };
    struct Case {
        const char *what;
        Away away;
        int replays;
    };
    const Case cases[] = {
        {"a window of the program", Away::ProgramWindow, 1},
        {"a dialog of the screen itself", Away::OwnDialog, 0},
        {"another application", Away::OtherApplication, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        sequences = 0;
        TwoCharacterScreen *screen = openTwo();
        ASSERT_TRUE(waitForSequences(1));
        switch (c.away) {
        case Away::ProgramWindow: {
            QWidget *help = navigator.openTool(ToolWindow::Help);
            ASSERT_TRUE(activate(help));
            ASSERT_TRUE(activate(screen));
            help->close();
            break;
        }
        case Away::OwnDialog: {
            // A dialog owned by the screen, destroyed when this case block ends.
            QWidget dialog(screen, Qt::Dialog);
            dialog.show();
            ASSERT_TRUE(activate(&dialog));
            ASSERT_TRUE(activate(screen));
            break;
        }
        case Away::OtherApplication: {
            // What the window system reports when the user goes to another program and back.
            emit qApp->focusWindowChanged(nullptr);
            QEvent deactivate(QEvent::WindowDeactivate);
            QApplication::sendEvent(screen, &deactivate);
            QEvent activate(QEvent::WindowActivate);
            QApplication::sendEvent(screen, &activate);
            break;
        }
        }
        // A plain delay, so a replay that would come late is still counted.
        fudemaru::test::waitFor([] { return false; }, 200);
        EXPECT_EQ(sequences, 1 + c.replays);
        screen->close();
    }
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(TwoCharactersTest, ActivationDuringTheSequenceWaitsAndReplaysOnce) {
    choose(fudemaru::kFirstChosenFile, "山");
    choose(fudemaru::kSecondChosenFile, "十");
    TwoCharacterScreen *screen = openTwo();
    screen->player().setSecondsPerCall(2e-6);
    // Waits until drawing has really begun, so the activations below arrive during the sequence.
    ASSERT_TRUE(waitFor([screen] { return screen->player().callsPlayed() > 0; }));
    QWidget *other = navigator.openTool(ToolWindow::Help);
    // Two round trips during one sequence must result in a single replay, not two.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(activate(other));
        ASSERT_TRUE(activate(screen));
    }
    // Clicked while the sequence runs, so the click waits in the queue.
    button(screen, "Command1")->click();
    EXPECT_TRUE(screen->pipelineRunning());
    // Nothing has finished yet; the queued work all waits behind the first sequence.
    EXPECT_EQ(sequences, 0);
    // The first sequence, the return from the other window, the click: three in all.
    ASSERT_TRUE(waitForSequences(3));
    // A further delay proves no fourth sequence follows.
    fudemaru::test::waitFor([] { return false; }, 300);
    EXPECT_EQ(sequences, 3);
    EXPECT_FALSE(screen->pipelineRunning());
}

TEST_F(TwoCharactersTest, OwnMessageBoxDoesNotStartTheSequenceAgain) {
    // Nothing chosen: every sequence ends in a real message box. If closing it made the window
    // replay, the boxes would never stop coming.
    setMessageSink({});
    int boxes = 0;
    QPointer<TwoCharacterScreen> screen;
    QTimer closer;
    // Polls every 10 ms for a modal message box, accepts it, then hands activation back to the
    // screen on the next turn of the loop.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        ++boxes;
        EXPECT_EQ(box->windowTitle(), CharacterScreen::kMessageTitle);
        box->accept();
        // As a window manager would, give the activation back to the window under the box.
        QTimer::singleShot(0, [&] {
            if (screen && !screen->isActiveWindow())
                screen->activateWindow();
        });
    });
    closer.start(10);
    screen = openTwo();
    ASSERT_TRUE(waitForSequences(1));
    // Half a second in which a replay loop would produce more boxes and more sequences.
    fudemaru::test::waitFor([] { return false; }, 500);
    EXPECT_TRUE(screen->isActiveWindow());
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(sequences, 1);
}

TEST_F(TwoCharactersTest, RefusedChoiceIsToldOnceAfterBothCanvasesAreErased) {
    struct Case {
        const char *what;
        std::optional<std::string> first; // file bytes; nothing: no file
        std::optional<std::string> second;
        bool leftDrawn;
    };
    // The left canvas stays drawn only when the first choice is valid and only the second lacks a
    // stroke file.
    const Case cases[] = {
        {"nothing chosen yet", std::nullopt, std::nullopt, false},
        {"a path instead of a kanji", "..\r\n", "\x8E\x52\r\n", false},
        {"two kanji in one file", "\x8E\x52\x90\xEC\r\n", "\x8E\x52\r\n", false},
        {"second without a stroke file", "\x8E\x52\r\n", "\x90\xEC\r\n", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Both characters stand with their counts when the choice goes bad.
        choose(fudemaru::kFirstChosenFile, "山");
        choose(fudemaru::kSecondChosenFile, "十");
        recorder.messages.clear();
        sequences = 0;
        TwoCharacterScreen *screen = openTwo();
        ASSERT_TRUE(waitForSequences(1));
        CanvasWidget *left = screen->canvas(CanvasId::Picture1);
        CanvasWidget *right = screen->canvas(CanvasId::Picture2);
        const int inkOfYama = ink(left);
        ASSERT_GT(inkOfYama, 0);
        ASSERT_GT(ink(right), 0);
        // The files are replaced or removed only after the first sequence, so only the repeat
        // meets the bad choice.
        for (const auto &[file, bytes] : {std::pair{fudemaru::kFirstChosenFile, c.first},
                                          std::pair{fudemaru::kSecondChosenFile, c.second}}) {
            fs::remove(path(file));
            if (bytes)
                dir.write(file, *bytes);
        }

        // Minus one on both sides means no message was recorded.
        std::pair<int, int> inkWhenTold{-1, -1};
        recorder.onMessage = [&] { inkWhenTold = {ink(left), ink(right)}; };
        button(screen, "Command1")->click();
        ASSERT_TRUE(waitForSequences(2));
        fudemaru::test::settle();
        recorder.onMessage = nullptr;

        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_EQ(recorder.messages[0].title, CharacterScreen::kMessageTitle);
        // A separate session over the same directory yields the expected error text, so the
        // wording is not fixed here. It must not be empty.
        fudemaru::TwoCharacterSession session(dir.path());
        session.loadSettings();
        const std::string expected = session.run().error;
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(recorder.messages[0].text, QString::fromStdString(expected));
        // At the moment of the message, the right canvas is already erased, and the left holds 山's
        // full ink only when the first choice was valid.
        EXPECT_EQ(inkWhenTold, std::pair(c.leftDrawn ? inkOfYama : 0, 0));
        EXPECT_EQ(ink(right), 0);
        // An erased canvas shows no count.
        EXPECT_EQ(label(screen, "Label4")->isVisible(), c.leftDrawn);
        EXPECT_FALSE(label(screen, "Label5")->isVisible());
        EXPECT_EQ(sequences, 2);
        screen->close();
    }
}

TEST_F(TwoCharactersTest, StrokeCountsHideOverTheBareWindowOnly) {
    choose(fudemaru::kFirstChosenFile, "山");
    choose(fudemaru::kSecondChosenFile, "十");
    TwoCharacterScreen *screen = openTwo();
    ASSERT_TRUE(waitForSequences(1));
    QLabel *count1 = label(screen, "Label4");
    QLabel *count2 = label(screen, "Label5");
    ASSERT_TRUE(count1->isVisible() && count2->isVisible());

    // Pointing at any named control keeps both counts visible.
    for (const char *name : {"Command1", "Command2", "Picture1", "Picture2", "Label1", "Label3"}) {
        SCOPED_TRACE(name);
        const auto *control = screen->findChild<QWidget *>(QString::fromUtf8(name));
        fudemaru::test::movePointer(screen, control->geometry().center());
        EXPECT_TRUE(count1->isVisible());
        EXPECT_TRUE(count2->isVisible());
    }
    // A point where childAt finds no widget, that is, the bare window.
    const QPoint bare = twipsRect(3000, 400, 1, 1).topLeft();
    ASSERT_EQ(screen->childAt(bare), nullptr);
    fudemaru::test::movePointer(screen, bare);
    EXPECT_FALSE(count1->isVisible());
    EXPECT_FALSE(count2->isVisible());

    // Each comes back when its canvas has been drawn again.
    button(screen, "Command1")->click();
    ASSERT_TRUE(waitForSequences(2));
    EXPECT_TRUE(count1->isVisible());
    EXPECT_TRUE(count2->isVisible());
}

TEST_F(TwoCharactersTest, SettingsAreReadWhenTheScreenLoadsAndToldOnce) {
    choose(fudemaru::kFirstChosenFile, "山");
    choose(fudemaru::kSecondChosenFile, "十");
    // Each case either removes the settings file or writes given contents, and states the settings
    // and message count it expects.
    for (const fudemaru::test::SettingsFileCase &c : fudemaru::test::settingsFileCases()) {
        SCOPED_TRACE(c.what);
        fs::remove(path("設定.dat"));
        if (c.file)
            dir.write("設定.dat", *c.file);
        recorder.messages.clear();
        sequences = 0;
        TwoCharacterScreen *screen = openTwo();
        ASSERT_TRUE(waitForSequences(1));
        EXPECT_EQ(screen->session().settings(), c.expected);
        // Coming back reads the same file again, but what was told is not told twice.
        QWidget *other = navigator.openTool(ToolWindow::Help);
        ASSERT_TRUE(activate(other));
        ASSERT_TRUE(activate(screen));
        // Returning reads the file a second time and replays.
        ASSERT_TRUE(waitForSequences(2));
        // Only the first load may report a bad file, so the count matches the case even after the
        // re-read.
        ASSERT_EQ(recorder.messages.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(recorder.messages[0].title, CharacterScreen::kMessageTitle);
        }
        other->close();
        screen->close();
    }
}

TEST_F(TwoCharactersTest, CloseDuringTheSequenceStopsAtOnce) {
    choose(fudemaru::kFirstChosenFile, "山");
    choose(fudemaru::kSecondChosenFile, "十");
    QPointer<TwoCharacterScreen> screen = openTwo();
    // At the real tempo, a thousand calls are well inside the sequence, so it is still running
    // when closed.
    screen->player().setSecondsPerCall(fudemaru::kSecondsPerDrawingCall);
    ASSERT_TRUE(waitFor([&] { return screen->player().callsPlayed() > 1000; }));
    button(screen, "Command1")->click(); // waits for the sequence; must never run
    EXPECT_EQ(screen->queuedClicks(), 1u);
    // Closing stops the player and drops the queued click before it returns.
    screen->close();
    EXPECT_FALSE(screen->player().isPlaying());
    EXPECT_EQ(screen->queuedClicks(), 0u);
    // The widget itself goes away on a later turn of the event loop.
    ASSERT_TRUE(waitFor([&] { return screen.isNull(); }));
    fudemaru::test::waitFor([] { return false; }, 200);
    EXPECT_EQ(sequences, 0);
    EXPECT_TRUE(recorder.messages.empty());
    // Opened with no previous window, the screen was the only one, so closing it ends the program.
    EXPECT_EQ(ended, 1); // it was the last window
}

TEST_F(TwoCharactersTest, AGradeSixKanjiStoredOnTheUpperGradesChartIsDrawnOnBothCanvases) {
    // 臓 (grade 6) and 議 (grade 4) from the strokes of 十 and 山.
    fs::copy_file(path("DATA/十.mem"), path("DATA/臓.mem"));
    fs::copy_file(path("DATA/山.mem"), path("DATA/議.mem"));
    auto *chart = static_cast<ChartScreen *>(navigator.openChart(ChartId::Kanji36, nullptr));
    const struct {
        const char *grade;
        const char *character;
        const char *store;
    } picks[] = {{"Grade6", "臓", "Command4"}, {"Grade4", "議", "Command5"}};
    for (const auto &pick : picks) {
        SCOPED_TRACE(pick.character);
        // The grade button comes first, so the character's button is reachable on this chart.
        button(chart, pick.grade)->click();
        button(chart, pick.character)->click();
        ASSERT_TRUE(waitFor([chart] { return !chart->pipelineRunning(); }));
        button(chart, pick.store)->click();
    }
    // One message per store, and both stores succeeded.
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[1].text, QStringLiteral("登録しました。"));
    EXPECT_EQ(fileBytes(path(fudemaru::kFirstChosenFile)), "\x91\x9F\r\n");  // 臓 in Shift-JIS
    EXPECT_EQ(fileBytes(path(fudemaru::kSecondChosenFile)), "\x8B\x63\r\n"); // 議

    // "２文字" on the chart leads on to the two characters, drawn with their own stroke counts.
    recorder.messages.clear();
    // The button opens the two-character screen as the newest open window.
    button(chart, "Command7")->click();
    auto *two = qobject_cast<TwoCharacterScreen *>(navigator.openWindows().back());
    ASSERT_NE(two, nullptr);
    // The screen did not come from openTwo, so the counter is connected here.
    QObject::connect(two, &CharacterScreen::pipelineFinished, [this] { ++sequences; });
    // Activation is what starts the first sequence.
    ASSERT_TRUE(activate(two));
    ASSERT_TRUE(waitForSequences(1));
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_GT(ink(two->canvas(CanvasId::Picture1)), 100);
    EXPECT_GT(ink(two->canvas(CanvasId::Picture2)), 100);
    EXPECT_EQ(label(two, "Label4")->text(), QStringLiteral(" 2画"));
    EXPECT_EQ(label(two, "Label5")->text(), QStringLiteral(" 3画"));
}
