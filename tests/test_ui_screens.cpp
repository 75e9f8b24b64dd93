// SPDX-License-Identifier: MIT
#include "animation/canvas_widget.h"
#include "app/navigator.h"
#include "screens/chart_layout.h"
#include "screens/chart_screen.h"

#include "ui_test_support.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace fudemaru;
using namespace fudemaru::ui;
using fudemaru::test::button;
using fudemaru::test::waitFor;

namespace {

// speed, sound, cross lines, stroke count, thickness, red, green, blue
const std::vector<int> kQuickSettings{0, 0, 0, 1, 60, 0, 0, 192};

// Counts the pixels that exactly equal the given colour. QColor built from a QRgb is always
// opaque, so only the RGB values matter. Blended edge pixels of other shades are not counted,
// which is why the tests check for zero or for a floor of 100 rather than an exact count.
int countColour(const QImage &picture, QColor colour) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += QColor(picture.pixel(x, y)) == colour;
    return count;
}

// Members are built in declaration order: dir first, so navigator gets a valid path. They are
// destroyed in reverse, so the navigator goes before the work folder is removed.
class ChartScreenTest : public testing::Test {
protected:
    // This runs after the members are built, so the settings file is written only after the
    // Navigator exists. That works because a screen reads the settings when it opens, as
    // SettingsAreReadWhenTheScreenLoads checks.
    ChartScreenTest() { dir.writeSettings(kQuickSettings); }

    // The static_cast relies on openChart returning a ChartScreen for every ChartId. The nullptr
    // second argument is passed through unchanged.
    ChartScreen *open(ChartId chart) {
        return static_cast<ChartScreen *>(navigator.openChart(chart, nullptr));
    }
    // Clicks the button with that object name, then polls until the pipeline has stopped. It
    // returns false if waitFor gives up, so callers ASSERT on it. If the click started no
    // pipeline, it returns true at once.
    static bool drawAndWait(ChartScreen *screen, const char *name) {
        button(screen, name)->click();
        return waitFor([screen] { return !screen->pipelineRunning(); });
    }

    test::WorkDir dir;
    test::MessageRecorder recorder;
    Navigator navigator{dir.path()};
};

} // namespace

// Each chart is checked against its layout table and closed at the end of its iteration, so the
// next chart opens on its own.
TEST_F(ChartScreenTest, EveryChartIsLaidOutAsItsTable) {
    for (const ChartId chart : kAllCharts) {
        const ChartLayout &layout = chartLayout(chart);
        SCOPED_TRACE(layout.objectName);
        ChartScreen *screen = open(chart);
        EXPECT_EQ(screen->objectName(), QString::fromUtf8(layout.objectName));
        EXPECT_EQ(screen->windowTitle(), QString::fromUtf8(layout.caption));
        EXPECT_EQ(screen->size(), twipsRect(0, 0, layout.clientWidth, layout.clientHeight).size());
        EXPECT_FALSE(screen->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

        // The canvas has the size the animator of the screen draws for.
        const AnimatorProfile &animator = *screenProfile(layout.screen).animator;
        CanvasWidget *canvas = screen->canvas();
        EXPECT_EQ(canvas->objectName(), QStringLiteral("Picture1"));
        EXPECT_EQ(canvas->widthTwips(), animator.width);
        EXPECT_EQ(canvas->heightTwips(), animator.height);
        EXPECT_EQ(canvas->geometry(), twipsRect(layout.canvas.left, layout.canvas.top,
                                                layout.canvas.width, layout.canvas.height));
        // Of all charts, only the two gyosho charts draw on paper; every other chart uses the
        // window colour.
        EXPECT_EQ(canvas->background(),
                  chart == ChartId::GyoshoHiragana || chart == ChartId::GyoshoKatakana
                      ? CanvasBackground::Paper
                      : CanvasBackground::WindowColour);

        // Brush-button charts use the gyosho font at 24 pt; the rest use the gothic font at 18 pt.
        const QString charFamily = layout.brushButtons ? kGyoshoFont : kGothicFont;
        const double charPoints = layout.brushButtons ? 24 : 18;
        for (const CharButton &place : chartButtons(chart)) {
            QPushButton *b = button(screen, place.name.c_str());
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->text(), QString::fromStdString(place.caption));
            EXPECT_EQ(b->geometry(), twipsRect(place.left, place.top, place.size, place.size));
            EXPECT_EQ(b->font().family(), charFamily);
            EXPECT_EQ(b->font().pointSizeF(), charPoints);
        }

        // An empty place means the chart must not have that button at all.
        struct Control {
            const char *name;
            const char *caption;
            std::optional<Place> place;
        };
        // The kanji buttons (two characters, store first, store second) take their places from
        // layout.kanji, so charts without it must not have those three.
        const bool kanji = layout.kanji.has_value();
        const Control controls[] = {
            {"Command3", "メニュー", layout.menu},
            {"Command6", "終　了", layout.end},
            {"Command7", "２文字",
             kanji ? std::optional(layout.kanji->twoCharacters) : std::nullopt},
            {"Command4", "１文字目登録",
             kanji ? std::optional(layout.kanji->storeFirst) : std::nullopt},
            {"Command5", "２文字目登録",
             kanji ? std::optional(layout.kanji->storeSecond) : std::nullopt},
        };
        for (const Control &control : controls) {
            SCOPED_TRACE(control.name);
            auto *b = screen->findChild<QPushButton *>(QString::fromUtf8(control.name));
            // Checks that the button exists exactly when it has a place. A mismatch aborts the
            // whole test, not just this control.
            ASSERT_EQ(b != nullptr, control.place.has_value());
            if (!b)
                continue;
            EXPECT_EQ(b->text(), QString::fromUtf8(control.caption));
            // b is non-null here, so the assert above guarantees the place has a value.
            const Place &p = *control.place;
            EXPECT_EQ(b->geometry(), twipsRect(p.left, p.top, p.width, p.height));
        }
        auto *maker = screen->findChild<QLabel *>(QStringLiteral("Label1"));
        ASSERT_NE(maker, nullptr);
        EXPECT_EQ(maker->text(), QStringLiteral("NIJI_Works"));
        // Only the left edge of the maker label changes between charts; its top of 120 and its
        // 1095 x 255 size are the same everywhere.
        EXPECT_EQ(maker->geometry(), twipsRect(layout.makerLeft, 120, 1095, 255));

        // The stroke-count label is a child of the canvas, not of the screen. It exists only on
        // kanji charts and stays empty until a character is drawn.
        auto *strokeLabel = canvas->findChild<QLabel *>(QStringLiteral("Label2"));
        ASSERT_EQ(strokeLabel != nullptr, kanji);
        if (strokeLabel) {
            EXPECT_TRUE(strokeLabel->text().isEmpty());
            EXPECT_TRUE(strokeLabel->font().bold());
            EXPECT_EQ(strokeLabel->font().pointSizeF(), 14.25);
        }
        screen->close();
    }
}

// Each case gives the button clicked, the character the session should then hold, and the ink
// expected on the canvas. On the katakana gyosho chart, the button named あ loads ア.
TEST_F(ChartScreenTest, CharacterClickClearsLoadsAndDraws) {
    struct Case {
        ChartId chart;
        const char *button;
        const char *character;
        QColor ink;
        const char *strokeLabel; // null: the screen has none
    };
    const Case cases[] = {
        {ChartId::Hiragana, "あ", "あ", QColor(0, 0, 192), nullptr},
        {ChartId::Kanji1, "山", "山", QColor(0, 0, 96), " 3画"},
        {ChartId::Kanji2, "丸", "丸", QColor(0, 0, 96), " 3画"},
        {ChartId::GyoshoHiragana, "あ", "あ", QColor(0, 0, 0), nullptr},
        {ChartId::GyoshoKatakana, "あ", "ア", QColor(0, 0, 0), nullptr},
    };
    // The grade-2 chart draws 丸 from the same strokes as 山.
    std::filesystem::copy_file(dir.path() / "DATA/山.mem", dir.path() / "DATA/丸.mem");
    // 丸.mem is copied before the loop, so the Kanji2 case finds its stroke file.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.character);
        ChartScreen *screen = open(c.chart);
        CanvasWidget *canvas = screen->canvas();
        // Something already on the canvas goes with the click.
        canvas->circle(200, 200, 100, Rgb{255, 0, 255});
        ASSERT_TRUE(drawAndWait(screen, c.button));
        // No message means the stroke file was found and loaded.
        EXPECT_TRUE(recorder.messages.empty());
        EXPECT_EQ(screen->session().currentChar(), c.character);
        EXPECT_EQ(countColour(canvas->picture(), QColor(255, 0, 255)), 0);
        EXPECT_GT(countColour(canvas->picture(), c.ink), 100);
        auto *label = canvas->findChild<QLabel *>(QStringLiteral("Label2"));
        ASSERT_EQ(label != nullptr, c.strokeLabel != nullptr);
        if (label) {
            EXPECT_EQ(label->text(), QString::fromUtf8(c.strokeLabel));
            EXPECT_TRUE(label->isVisible());
        }
        screen->close();
    }
}

// Worked offset: the strokes span 3500 twips, and (5535 - 3500) / 2 = 1017.5, which is 17.5 past
// 1000 and rounds to 18. So the edge at 4500 lands at 4518, as the samples at 4518 show.
TEST_F(ChartScreenTest, KanjiStrokesLandWhereTheFittedTableSays) {
    ChartScreen *screen = open(ChartId::Kanji1);
    ASSERT_TRUE(drawAndWait(screen, "山"));
    // The fixture spans 1000..4500 both ways; centred in 5535 it moves by 18.
    const CanvasWidget *canvas = screen->canvas();
    // Kanji1 uses the window-colour background, so untouched points must match the palette's
    // Window colour.
    const QColor background = screen->palette().color(QPalette::Window);
    EXPECT_EQ(canvas->colourAt(2786, 2768), QColor(0, 0, 96));  // stroke 1, half tone
    EXPECT_EQ(canvas->colourAt(2200, 4518), QColor(0, 0, 192)); // stroke 2, full tone
    EXPECT_EQ(canvas->colourAt(4518, 3000), QColor(0, 0, 96));  // stroke 3, half tone
    EXPECT_EQ(canvas->colourAt(2000, 1500), background);
    // At y = 700 the point lies above the fitted top edge of about 1018, so it stays background.
    EXPECT_EQ(canvas->colourAt(2786, 700), background);
}

// These settings turn on the second and third fields (sound and cross lines, by the order listed
// for kQuickSettings). Drawing 山 first leaves ink on the canvas, so the hook can tell whether the
// canvas was cleared by the time the message for the missing 一.mem is shown.
TEST_F(ChartScreenTest, MissingStrokeFileIsToldAfterTheCanvasIsCleared) {
    dir.writeSettings({0, 1, 1, 1, 60, 0, 0, 192});
    ChartScreen *screen = open(ChartId::Kanji1);
    ASSERT_TRUE(drawAndWait(screen, "山"));
    const auto &messages = recorder.messages;
    ASSERT_TRUE(messages.empty());
    bool clearedWhenTold = false;
    recorder.onMessage = [&] {
        // Cleared: not even the guide lines of the drawing that would have followed.
        clearedWhenTold = countColour(screen->canvas()->picture(), QColor(0, 0, 192)) == 0 &&
                          countColour(screen->canvas()->picture(), QColor(255, 0, 0)) == 0;
    };
    ASSERT_TRUE(drawAndWait(screen, "一"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, ChartScreen::kMessageTitle);
    // On failure, the message text is printed so the missing file name can be seen.
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("一.mem")))
        << messages[0].text.toStdString();
    EXPECT_TRUE(clearedWhenTold);
    // The session still moves to 一 even though its stroke file could not be loaded.
    EXPECT_EQ(screen->session().currentChar(), "一");
    // The screen goes on: the next character draws as usual.
    ASSERT_TRUE(drawAndWait(screen, "山"));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_GT(countColour(screen->canvas()->picture(), QColor(0, 0, 192)), 100);
}

// QPointer is needed because the menu click closes the screen and deletes it; screen.isNull() is
// how the end is detected.
TEST_F(ChartScreenTest, ClicksDuringThePipelineRunInOrderAfterIt) {
    QPointer<ChartScreen> screen = open(ChartId::Kanji1);
    std::vector<std::string> order;
    recorder.onMessage = [&] {
        order.push_back("message while " + screen->session().currentChar());
    };
    QObject::connect(screen, &ChartScreen::pipelineFinished,
                     [&] { order.push_back("drawn " + screen->session().currentChar()); });
    QObject::connect(screen, &ChartScreen::storeChosenRequested, [&](int slot) {
        order.push_back("store " + std::to_string(slot) + " of " + screen->session().currentChar());
    });
    // While the 山 pipeline runs, the next four clicks are queued, not run. The session stays on 山
    // until they are replayed in click order.
    button(screen, "山")->click();
    ASSERT_TRUE(screen->pipelineRunning());
    button(screen, "Command5")->click();
    button(screen, "一")->click();
    button(screen, "山")->click();
    button(screen, "Command3")->click();
    // Traced in click order: 山 finishes; Command5 shows its message and only then emits the store
    // request; 一 has no stroke file, so its message comes first and pipelineFinished still
    // follows; 山 draws again; Command3 closes the screen.
    EXPECT_EQ(screen->queuedClicks(), 4u);
    EXPECT_EQ(screen->session().currentChar(), "山");
    ASSERT_TRUE(waitFor([&] { return screen.isNull(); }));
    // The chart stores the character itself before telling the other receivers.
    const std::vector<std::string> expected{"drawn 山",         "message while 山", "store 2 of 山",
                                            "message while 一", "drawn 一",         "drawn 山"};
    EXPECT_EQ(order, expected);
    // After the menu click, only the menu window Form1 is left open.
    const auto open = navigator.openWindows();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->objectName(), QStringLiteral("Form1"));
}

TEST_F(ChartScreenTest, CloseDuringAnimationStopsAtOnce) {
    // A speed of 10 and a thickness of 150 make the animation long, so the close lands
    // mid-drawing.
    dir.writeSettings({10, 1, 1, 1, 150, 0, 0, 192});
    bool ended = false;
    QObject::connect(&navigator, &Navigator::programEnded, [&] { ended = true; });
    QPointer<ChartScreen> screen = open(ChartId::Kanji1);
    // Pacing each drawing call keeps the animation running long enough that more than 1000 calls
    // can be observed before the close.
    screen->player().setSecondsPerCall(kSecondsPerDrawingCall);
    button(screen, "山")->click();
    // 一 has no stroke file, so if this queued click ever ran it would post a message; the empty
    // message list later shows it was dropped.
    button(screen, "一")->click(); // queued; must never run
    ASSERT_TRUE(waitFor([&] { return screen->player().callsPlayed() > 1000; }));
    EXPECT_TRUE(screen->player().isPlaying());
    screen->close();
    // Playback stops and the queue is emptied inside close() itself, before any events are
    // processed.
    EXPECT_FALSE(screen->player().isPlaying());
    EXPECT_EQ(screen->queuedClicks(), 0u);
    ASSERT_TRUE(waitFor([&] { return screen.isNull(); }));
    // The predicate never holds, so this only lets pending events and timers run until the 200
    // timeout ends.
    test::waitFor([] { return false; }, 200);
    EXPECT_TRUE(recorder.messages.empty());
    // The chart was the only window, so closing it ends the program.
    EXPECT_TRUE(ended); // it was the last window
}

// skip_existing is needed because the loop copies 丸.mem once for each chart.
TEST_F(ChartScreenTest, StrokeCountHidesOverTheBareWindowOnly) {
    for (const ChartId chart : {ChartId::Kanji1, ChartId::Kanji2}) {
        SCOPED_TRACE(chartLayout(chart).objectName);
        std::filesystem::copy_file(dir.path() / "DATA/山.mem", dir.path() / "DATA/丸.mem",
                                   std::filesystem::copy_options::skip_existing);
        ChartScreen *screen = open(chart);
        ASSERT_TRUE(drawAndWait(screen, chart == ChartId::Kanji1 ? "山" : "丸"));
        auto *label = screen->findChild<QLabel *>(QStringLiteral("Label2"));
        ASSERT_TRUE(label->isVisible());

        const QPoint overButton = button(screen, "Command6")->geometry().center();
        const QPoint overCanvas = screen->canvas()->geometry().center();
        const QPoint overMaker = screen->findChild<QLabel *>("Label1")->geometry().center();
        // This point is 3600 twips from the left and 200 twips above the bottom edge. The assert
        // below confirms that no child widget covers it.
        const QPoint bare = twipsRect(3600, chartLayout(chart).clientHeight - 200, 1, 1).topLeft();
        ASSERT_EQ(screen->childAt(bare), nullptr);
        for (const QPoint &p : {overButton, overCanvas, overMaker}) {
            test::movePointer(screen, p);
            EXPECT_TRUE(label->isVisible());
        }
        test::movePointer(screen, bare);
        EXPECT_FALSE(label->isVisible());
        // Hiding the label leaves its text unchanged.
        EXPECT_EQ(label->text(), QStringLiteral(" 3画"));
        screen->close();
    }
}

TEST_F(ChartScreenTest, SettingsAreReadWhenTheScreenLoads) {
    for (const test::SettingsFileCase &c : test::settingsFileCases()) {
        SCOPED_TRACE(c.what);
        // The old file is removed first, so a case with no file really starts without one.
        std::filesystem::remove(dir.path() / "設定.dat");
        if (c.file)
            dir.write("設定.dat", *c.file);
        recorder.messages.clear();
        ChartScreen *screen = open(ChartId::Hiragana);
        // Lets any messages raised while loading arrive before they are counted.
        test::settle();
        EXPECT_EQ(screen->session().settings(), c.expected);
        EXPECT_EQ(recorder.messages.size(), c.messages);
        screen->close();
    }
}

TEST_F(ChartScreenTest, UpperGradesChartShowsOneGradeAtATimeAndDrawsAGradeSixKanji) {
    ChartScreen *screen = open(ChartId::Kanji36);
    EXPECT_EQ(screen->objectName(), QStringLiteral("Form11"));
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("漢字３〜６"));
    // The window with its title bar fits a 1280 x 720 screen.
    EXPECT_LE(screen->width(), 1280 - 8);
    EXPECT_LE(screen->height(), 720 - 40);

    const QWidget *canvas = screen->canvas();
    for (int grade = 3; grade <= 6; ++grade) {
        SCOPED_TRACE(grade);
        const std::string gradeName = "Grade" + std::to_string(grade);
        if (grade > 3)
            button(screen, gradeName.c_str())->click();
        EXPECT_EQ(screen->grade(), grade);
        // The grade buttons act as an exclusive set: exactly the current grade is checked.
        for (int other = 3; other <= 6; ++other)
            EXPECT_EQ(button(screen, ("Grade" + std::to_string(other)).c_str())->isChecked(),
                      other == grade);

        // Only this grade's kanji show, each at least as large as Form6's buttons, none over
        // another control or the canvas.
        std::vector<QWidget *> shown;
        // Direct children visible to the screen include the canvas, the controls and this grade's
        // kanji. The pairwise check below uses them to prove that nothing overlaps.
        for (QWidget *child : screen->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->isVisibleTo(screen))
                shown.push_back(child);
        std::size_t kanjiShown = 0;
        for (const CharButton &place : chartButtons(ChartId::Kanji36)) {
            QPushButton *b = button(screen, place.name.c_str());
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->isVisibleTo(screen), place.grade == grade) << place.caption;
            kanjiShown += b->isVisibleTo(screen);
            // 495 twips is the minimum button size, and every kanji button must reach it, hidden
            // ones included.
            EXPECT_GE(b->width(), twipsToPixels(495));
            EXPECT_GE(b->height(), twipsToPixels(495));
        }
        EXPECT_EQ(kanjiShown, gradeKanji(grade).size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(screen->rect().contains(shown[i]->geometry()))
                << shown[i]->objectName().toStdString();
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << shown[i]->objectName().toStdString() << " / "
                    << shown[j]->objectName().toStdString();
            }
        }
        EXPECT_NE(std::find(shown.begin(), shown.end(), canvas), shown.end());
    }

    // A grade-6 kanji drawn as on Form6: fitted, in two tones, with its stroke count.
    std::filesystem::copy_file(dir.path() / "DATA/山.mem", dir.path() / "DATA/臓.mem");
    ASSERT_TRUE(drawAndWait(screen, "臓"));
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(screen->session().currentChar(), "臓");
    EXPECT_GT(countColour(screen->canvas()->picture(), QColor(0, 0, 192)), 100);
    EXPECT_GT(countColour(screen->canvas()->picture(), QColor(0, 0, 96)), 100);
    auto *label = screen->canvas()->findChild<QLabel *>(QStringLiteral("Label2"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral(" 3画"));
    EXPECT_TRUE(label->isVisible());

    // Switching grades leaves the drawing and the current character alone.
    const QImage drawn = screen->canvas()->picture().copy();
    button(screen, "Grade3")->click();
    EXPECT_EQ(screen->grade(), 3);
    EXPECT_EQ(screen->canvas()->picture(), drawn);
    EXPECT_EQ(screen->session().currentChar(), "臓");
}

// A grade click during drawing is deferred: the grade and the checked button stay on 3 until the
// pipeline ends. The longer 60000 timeout covers the drawing.
TEST_F(ChartScreenTest, AGradeClickedWhileAKanjiIsDrawnWaitsForTheDrawing) {
    std::filesystem::copy_file(dir.path() / "DATA/山.mem", dir.path() / "DATA/悪.mem");
    ChartScreen *screen = open(ChartId::Kanji36);
    button(screen, "悪")->click();
    ASSERT_TRUE(screen->pipelineRunning());
    button(screen, "Grade5")->click();
    EXPECT_EQ(screen->grade(), 3);
    EXPECT_TRUE(button(screen, "Grade3")->isChecked());
    EXPECT_FALSE(button(screen, "Grade5")->isChecked());
    ASSERT_TRUE(waitFor([screen] { return !screen->pipelineRunning(); }, 60000));
    EXPECT_EQ(screen->grade(), 5);
    EXPECT_TRUE(button(screen, "Grade5")->isChecked());
}

// The installed program: settings and chosen characters in the user's folder, DATA/ elsewhere.
TEST(SeparateDataFolderTest, ChartsDrawFromTheDataFolderAndKeepTheirFilesInTheWorkFolder) {
    // Removing DATA from the work folder means the strokes can only come from the data folder. The
    // two settings files differ in colour (green versus blue), so green ink proves the settings
    // were read from the work folder.
    test::WorkDir work;
    test::WorkDir data;
    std::filesystem::remove_all(work.path() / "DATA");
    work.writeSettings({0, 0, 0, 1, 60, 0, 128, 0});
    data.writeSettings(kQuickSettings);
    test::MessageRecorder recorder;
    Navigator navigator{work.path(), data.path()};

    auto *screen = static_cast<ChartScreen *>(navigator.openChart(ChartId::Kanji1, nullptr));
    screen->findChild<QPushButton *>(QStringLiteral("山"))->click();
    ASSERT_TRUE(waitFor([screen] { return !screen->pipelineRunning(); }));
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_GT(countColour(screen->canvas()->picture(), QColor(0, 128, 0)), 100)
        << "drawn from the data folder's strokes in the work folder's colour";

    // Storing takes effect at once: the message is already recorded without waiting, and the file
    // is written to the work folder only.
    screen->findChild<QPushButton *>(QStringLiteral("Command4"))->click();
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("登録しました。"));
    EXPECT_TRUE(std::filesystem::exists(work.path() / "１文字目.dat"));
    EXPECT_FALSE(std::filesystem::exists(data.path() / "１文字目.dat"));
    screen->close();
}
