// SPDX-License-Identifier: MIT
// Sheets drawn by the one painting routine: pages rendered onto images and checked where the
// strokes lie, PDFs written (or not), and the print window and menu.
#include "app/main_menu.h"
#include "app/navigator.h"
#include "screens/charts.h"
#include "screens/chosen_chars.h"
#include "sheets/model_face.h"
#include "sheets/sheet_painter.h"
#include "sheets/sheet_print.h"
#include "test_support.h"
#include "ui_test_support.h"

#include <QAction>
#include <QLabel>
#include <QRawFont>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <fstream>

namespace fs = std::filesystem;
using namespace fudemaru;
using namespace fudemaru::ui;
using fudemaru::test::settle;

namespace {

// Checks the practice sheets from layout to output. A character's strokes are loaded, laid out
// into pages of bands with model, sequence, tracing and blank boxes, and rendered at kPixelsPerMm
// (8 pixels per millimetre, so page positions in mm map straight to pixels). Pixels are then
// sampled along each stroke's centre line to check colours. Other tests write PDFs, drive the
// print window and menu through openSheetPrinting and Navigator, and check the model face. Glyphs
// from giveModelGlyphs only reach a page laid out after that call, as the face-painting test shows
// by laying out both before and after.
constexpr double kPixelsPerMm = 8;

// Truncates to whole pixels, so 12.3 mm at 8 px/mm reads pixel 98. The same positions can be used
// on any image rendered at this scale.
QColor pixelAt(const QImage &image, double xMm, double yMm) {
    return image.pixelColor(int(xMm * kPixelsPerMm), int(yMm * kPixelsPerMm));
}

// Loose bounds, so anti-aliased edge pixels of a red stroke still count as red while grey or black
// ink does not.
bool isRed(const QColor &c) {
    return c.red() > 170 && c.green() < 110 && c.blue() < 110;
}
bool isWhite(const QColor &c) {
    return c.red() > 235 && c.green() > 235 && c.blue() > 235;
}
// Within 25 on every channel of the given ink, which allows for anti-aliasing at the edges of
// dots.
bool isGreyNear(const QColor &c, Rgb ink) {
    return std::abs(c.red() - ink.red) < 25 && std::abs(c.green() - ink.green) < 25 &&
           std::abs(c.blue() - ink.blue) < 25;
}

// Projects the point onto the segment and clamps the parameter to 0..1, so the nearest point is
// never past either end. For a piece from (0,0) to (10,0) and the point (12,3): t = 120/100 = 1.2,
// clamped to 1, giving hypot(2,3) ≈ 3.6. A zero-length piece measures to its first end.
double distanceToPiece(double x, double y, const InkPiece &p) {
    const double dx = p.x2 - p.x1, dy = p.y2 - p.y1;
    const double length2 = dx * dx + dy * dy;
    const double t =
        length2 > 0 ? std::clamp(((x - p.x1) * dx + (y - p.y1) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(x - (p.x1 + t * dx), y - (p.y1 + t * dy));
}

// Points every half millimetre along a stroke's centre line.
std::vector<PagePoint> alongStroke(const InkStroke &stroke) {
    // Consecutive pieces share an end point, which is then sampled twice; this only adds a
    // repeated check.
    std::vector<PagePoint> points;
    for (const InkPiece &p : stroke.pieces) {
        const double length = std::hypot(p.x2 - p.x1, p.y2 - p.y1);
        // At least one step, so even a very short piece gives both ends. A 2.2 mm piece gives 4
        // steps and 5 points about 0.55 mm apart.
        const int steps = std::max(1, int(length / 0.5));
        for (int i = 0; i <= steps; ++i)
            points.push_back({p.x1 + (p.x2 - p.x1) * i / steps, p.y1 + (p.y2 - p.y1) * i / steps});
    }
    return points;
}

// Clear of the box's frame and its dashed guides, which are drawn whatever the strokes.
bool clearOfGuides(const PageRect &box, PagePoint p) {
    // Keeps 0.5 mm off both dashed midlines and 0.6 mm inside the frame, so a sample that lands on
    // the always-drawn guides is skipped rather than read as stroke ink or paper.
    const double midX = box.left + box.width / 2, midY = box.top + box.height / 2;
    return std::abs(p.x - midX) > 0.5 && std::abs(p.y - midY) > 0.5 && p.x > box.left + 0.6 &&
           p.x < box.right() - 0.6 && p.y > box.top + 0.6 && p.y < box.bottom() - 0.6;
}

// Only strokes 0..upTo-1 are checked, with an allowance of the wider end radius plus 0.4 mm. upTo
// of 0 always gives true. Callers pass a one-element vector with 1 to test against a single
// stroke.
bool clearOfStrokes(const std::vector<InkStroke> &strokes, std::size_t upTo, PagePoint p) {
    for (std::size_t j = 0; j < upTo; ++j)
        for (const InkPiece &piece : strokes[j].pieces)
            if (distanceToPiece(p.x, p.y, piece) < std::max(piece.r1, piece.r2) + 0.4)
                return false;
    return true;
}

// EXPECT rather than ASSERT, so a failed load is reported but the test still goes on with whatever
// character came back.
SheetCharacter loadCharacter(ScreenId screen, const fs::path &workDir, const char *character) {
    const SheetCharacterResult loaded =
        loadSheetCharacter(screenProfile(screen), workDir, character, {});
    EXPECT_TRUE(loaded.ok) << loaded.message;
    return loaded.character;
}

// A folder whose DATA/ holds a stroke file for every hiragana of the chart (all あ's strokes).
void fillHiraganaChart(const fs::path &workDir) {
    // One stroke file is copied under every kana name the chart selects, so the whole chart loads.
    // DATA/ must already exist in workDir, since copy_file creates no folders.
    for (const std::string &kana :
         selectSheetCharacters(screenProfile(ScreenId::Hiragana), {}, "").characters)
        fs::copy_file(FUDEMARU_TEST_DATA "/ui/DATA/あ.mem", workDir / "DATA" / (kana + ".mem"),
                      fs::copy_options::overwrite_existing);
}

// Counts files and folders alike. Tests compare it before and after a write to catch leftover
// temporary files.
std::size_t filesIn(const fs::path &folder) {
    return std::size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

std::string contents(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes. A file that cannot be opened gives an empty string, so
    // assertions on a missing file fail on content rather than crash.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t countOf(const std::string &text, const std::string &what) {
    std::size_t count = 0;
    // Advancing by one from each match counts overlapping occurrences too.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

} // namespace

// Box k of the sequence shows strokes 0..k. Stroke k is red, earlier strokes dotted grey, later
// ones absent.
TEST(SheetPainting, SequenceBoxKHasInkWhereStrokeKLiesAndNoneWhereLaterStrokesLie) {
    const SheetCharacter yama = loadCharacter(ScreenId::Kanji1, FUDEMARU_TEST_DATA "/ui", "山");
    const SheetPage page = layOutSheets({yama}, "漢字１").front();
    const QImage image = renderSheetPage(page, kPixelsPerMm);
    const SheetBand &band = page.bands.front();
    ASSERT_EQ(band.sequence.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        const PageRect &box = band.sequence[k];
        // strokesInBox scales every stroke of the character into this box, including the ones the
        // box does not draw, so later strokes give positions that must stay paper.
        const std::vector<InkStroke> strokes = strokesInBox(yama, box);
        for (std::size_t j = 0; j < strokes.size(); ++j) {
            SCOPED_TRACE("box " + std::to_string(k + 1) + ", stroke " + std::to_string(j + 1));
            int checked = 0;
            for (const PagePoint &p : alongStroke(strokes[j])) {
                const QColor c = pixelAt(image, p.x, p.y);
                // Every point of the current stroke is checked, even where it crosses other
                // strokes, since the red is drawn over them.
                if (j == k) {
                    EXPECT_TRUE(isRed(c)) << p.x << "," << p.y << " " << c.name().toStdString();
                    ++checked;
                } else if (j < k && clearOfStrokes(strokes, j, p) &&
                           clearOfStrokes({strokes[k]}, 1, p)) {
                    // Dotted: grey ink or paper between the dots, never red.
                    EXPECT_TRUE(isGreyNear(c, kEarlierInk) || c.lightness() > kEarlierInk.red)
                        << p.x << "," << p.y << " " << c.name().toStdString();
                    // Earlier-stroke points are only counted where they are clear of still earlier
                    // strokes and of the red stroke k, since those would legitimately colour the
                    // pixel.
                    ++checked;
                } else if (j > k && clearOfGuides(box, p) && clearOfStrokes(strokes, k + 1, p)) {
                    EXPECT_TRUE(isWhite(c)) << p.x << "," << p.y << " " << c.name().toStdString();
                    ++checked;
                }
            }
            // More than five checked points per stroke, so the filters cannot quietly leave a
            // stroke untested.
            EXPECT_GT(checked, 5);
        }
    }
}

// The start dot must be wider than the pen by more than 0.2 mm. A ring halfway between the pen and
// dot radii then lies inside the dot but outside the line.
TEST(SheetPainting, TheCurrentStrokeIsRedWithADotAtItsStart) {
    const SheetCharacter yama = loadCharacter(ScreenId::Kanji1, FUDEMARU_TEST_DATA "/ui", "山");
    const SheetPage page = layOutSheets({yama}, "漢字１").front();
    const QImage image = renderSheetPage(page, kPixelsPerMm);
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k + 1);
        // In sequence box k, element k of the scaled strokes is the one drawn red.
        const InkStroke stroke = strokesInBox(yama, page.bands.front().sequence[k])[k];
        const InkPiece &first = stroke.pieces.front();
        const InkPiece &last = stroke.pieces.back();
        const double pen = first.r1, dot = page.dots[k].radius;
        ASSERT_GT(dot, pen + 0.2);
        // Around the start, red all round out past the pen; around the end, not beside the line.
        const double ring = (pen + dot) / 2;
        int besideEnd = 0;
        // Sixteen directions at 22.5° apart. At the start all must be red. At the end, only
        // directions along the line can hit ink, so at least four must miss.
        for (int a = 0; a < 16; ++a) {
            const double angle = a * M_PI / 8, dx = ring * std::cos(angle),
                         dy = ring * std::sin(angle);
            EXPECT_TRUE(isRed(pixelAt(image, first.x1 + dx, first.y1 + dy))) << a;
            besideEnd += isRed(pixelAt(image, last.x2 + dx, last.y2 + dy)) ? 0 : 1;
        }
        EXPECT_GE(besideEnd, 4);
    }
}

// Along every stroke's centre line the model is near-black, the tracing box shows paper (the
// strokes are outlined there), and a blank box shows only paper.
TEST(SheetPainting, ModelInBlackTracesInPaleInkBlankBoxesEmpty) {
    const SheetCharacter yama = loadCharacter(ScreenId::Kanji1, FUDEMARU_TEST_DATA "/ui", "山");
    const SheetPage page = layOutSheets({yama}, "漢字１").front();
    const QImage image = renderSheetPage(page, kPixelsPerMm);
    const SheetBand &band = page.bands.front();
    struct Case {
        const char *what;
        PageRect box;
        std::function<bool(const QColor &)> expected;
    };
    const std::vector<Case> cases{
        {"model", band.model, [](const QColor &c) { return c.lightness() < 40; }},
        // Outlined: paper along the middle of every stroke, for the pencil.
        {"trace", band.trace.front(), isWhite},
        {"blank", band.blank.front(), isWhite},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int checked = 0;
        for (const InkStroke &stroke : strokesInBox(yama, c.box))
            for (const PagePoint &p : alongStroke(stroke))
                if (clearOfGuides(c.box, p)) {
                    EXPECT_TRUE(c.expected(pixelAt(image, p.x, p.y))) << p.x << "," << p.y;
                    ++checked;
                }
        // Over 20 points per box, so the guide filter cannot leave a box untested.
        EXPECT_GT(checked, 20);
    }
}

TEST(SheetPainting, SemiCursiveStrokesTakeTheirBrushWidths) {
    // One horizontal stroke swelling from a thin touch to a heavy press, another tapering off.
    test::TempDir dir;
    // The semi-cursive katakana chart reads its strokes from this subfolder of DATA/.
    fs::create_directories(dir.path() / "DATA/行書体");
    std::ofstream(dir.path() / "DATA/行書体/ア.mem") << "\"ア\"\n"
                                                        "0,1000,1500,1000,1500,1,40,0,0,0,0\n"
                                                        "0,1000,1500,4000,1500,2,320,0,0,0,0\n"
                                                        "0,1000,3500,1000,3500,1,300,0,0,0,0\n"
                                                        "0,1000,3500,4000,3500,2,60,0,0,0,0\n"
                                                        "0,99999\n";
    const SheetCharacter brush = loadCharacter(ScreenId::GyoshoKatakana, dir.path(), "ア");
    ASSERT_TRUE(brush.semiCursive);
    const SheetPage page = layOutSheets({brush}, "カタカナ（行書体）").front();
    const QImage image = renderSheetPage(page, kPixelsPerMm);
    const PageRect &box = page.bands.front().model;
    // Maps the character's canvas coordinates (twips) to page millimetres, with scale turning a
    // radius in twips into mm.
    const BoxPlacement place = placeInBox(brush, box);
    // The ink's height across the stroke at x, in mm.
    const auto inkHeight = [&](double canvasX, double canvasY) {
        const double x = place.x(canvasX), y = place.y(canvasY);
        int rows = 0;
        for (double dy = -5; dy <= 5; dy += 1 / kPixelsPerMm)
            rows += pixelAt(image, x, y + dy).lightness() < 128 ? 1 : 0;
        return rows / kPixelsPerMm;
    };
    struct Case {
        double x, y, radius; // twips
    };
    // Each expected radius interpolates along the stroke. x = 1300 is a tenth of the way from 1000
    // to 4000, so the top stroke's radius there is 40 + 0.1 × 280 = 68, where 280 = 320 − 40. The
    // lower stroke tapers from 300 by 240 instead.
    for (const Case &c : {Case{1300, 1500, 40 + 0.1 * 280}, Case{3700, 1500, 40 + 0.9 * 280},
                          Case{1300, 3500, 300 - 0.1 * 240}, Case{3700, 3500, 300 - 0.9 * 240}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // The full ink height is twice the radius in mm, within 0.3 mm (a little over two pixels).
        EXPECT_NEAR(inkHeight(c.x, c.y), 2 * c.radius * place.scale, 0.3);
    }
}

TEST(SheetPdf, OnePdfPagePerSheetWithEmbeddedFontsAndNoImages) {
    const SheetCharacter yama = loadCharacter(ScreenId::Kanji1, FUDEMARU_TEST_DATA "/ui", "山");
    // Four characters lay out on two pages, the layout holding three bands a page.
    const QByteArray pdf = sheetsPdf(layOutSheets({yama, yama, yama, yama}, "漢字１"));
    const std::string bytes(pdf.constData(), std::size_t(pdf.size()));
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    // Each spelling of "/Type /Page" is counted with the byte that follows it, so the page-tree
    // node "/Type /Pages" is never counted and exactly the two page objects are.
    EXPECT_EQ(countOf(bytes, "/Type /Page\n") + countOf(bytes, "/Type /Page\r") +
                  countOf(bytes, "/Type /Page/") + countOf(bytes, "/Type /Page "),
              2u);
    // An embedded TrueType font stream and no image objects mean the text and ink went into the
    // PDF as vectors, not as rendered pictures.
    EXPECT_GE(countOf(bytes, "/FontFile2"), 1u);
    EXPECT_EQ(countOf(bytes, "/Subtype /Image"), 0u);
}

// Three ways to fail: a parent folder that does not exist, a folder already at the target name,
// and a file size limit hit while overwriting an existing file.
TEST(SheetPdf, AFailedWriteLeavesNothingNewAndSaysWhy) {
    const SheetCharacter yama = loadCharacter(ScreenId::Kanji1, FUDEMARU_TEST_DATA "/ui", "山");
    const std::vector<SheetPage> pages = layOutSheets({yama}, "漢字１");
    test::TempDir dir;
    fs::create_directories(dir.path() / "folder.pdf");
    std::ofstream(dir.path() / "old.pdf") << "the old sheets";
    struct Case {
        const char *what;
        fs::path path;
        // A resource limit in bytes in the sense of setrlimit; 0 sets no limit.
        rlim_t sizeLimit; // 0: none
    };
    const Case cases[] = {
        {"missing folder", dir.path() / "gone" / "sheet.pdf", 0},
        {"a folder in the way", dir.path() / "folder.pdf", 0},
        {"disk full part-way", dir.path() / "old.pdf", 4096},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SheetWriteResult result;
        {
            // The limit lives only inside this block, so it is lifted before the assertions
            // inspect the folder.
            std::optional<test::FileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace(c.sizeLimit);
            result = writeSheetsPdf(c.path, pages);
        }
        EXPECT_EQ(result.outcome, SheetOutcome::Failed);
        EXPECT_FALSE(result.message.isEmpty());
        // Only the two entries made above, folder.pdf and old.pdf, may remain. No partial or
        // temporary file is left behind, and old.pdf keeps its bytes.
        EXPECT_EQ(filesIn(dir.path()), 2u);
        EXPECT_EQ(contents(dir.path() / "old.pdf"), "the old sheets");
        EXPECT_FALSE(fs::exists(dir.path() / "gone"));
    }
}

TEST(SheetPdf, ACancelledWriteStopsAtOnceAndLeavesNothing) {
    const SheetCharacter yama = loadCharacter(ScreenId::Kanji1, FUDEMARU_TEST_DATA "/ui", "山");
    // Nine characters make three pages, hence the total of 3 reported to the callback.
    const std::vector<SheetPage> pages =
        layOutSheets(std::vector<SheetCharacter>(9, yama), "漢字１");
    test::TempDir dir;
    std::vector<std::pair<int, int>> told;
    const SheetWriteResult result =
        writeSheetsPdf(dir.path() / "chart.pdf", pages, [&](int done, int total) {
            told.emplace_back(done, total);
            // The callback runs after each page. It returns false once two pages are done, which
            // cancels the write.
            return done < 2;
        });
    EXPECT_EQ(result.outcome, SheetOutcome::Cancelled);
    // Exactly two reports: no further page is written after the cancel, and no file is left.
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}}));
    EXPECT_EQ(filesIn(dir.path()), 0u);

    // A cancelled write leaves nothing in the way of a later full write to the same path.
    EXPECT_EQ(writeSheetsPdf(dir.path() / "chart.pdf", pages).outcome, SheetOutcome::Done);
    EXPECT_EQ(contents(dir.path() / "chart.pdf").substr(0, 5), "%PDF-");
}

// Each window test gets a fresh work folder and a recorder of shown messages, which the tests
// check to tell a quiet success from a reported failure.
class SheetWindowTest : public testing::Test {
protected:
    test::WorkDir dir;
    test::MessageRecorder recorder;
};

TEST_F(SheetWindowTest, AWholeChartShowsAProgressThatCancelsTheSaveAndLeavesNoFile) {
    fillHiraganaChart(dir.path());
    QPointer<SheetPrintWindow> window =
        openSheetPrinting(ScreenId::Hiragana, {}, dir.path(), nullptr);
    ASSERT_NE(window, nullptr);
    // Lets the window's queued work run before it is inspected.
    settle();
    ASSERT_FALSE(window.isNull());
    // 46 hiragana at three a page round up to 16 pages.
    EXPECT_EQ(window->pages().size(), 16u); // 46 hiragana, three a page
    EXPECT_TRUE(recorder.messages.empty());

    const fs::path out = dir.path() / "ひらがな.pdf";
    // Taken before the save, so a temporary file left by the cancelled save would change the
    // count.
    const std::size_t before = filesIn(dir.path());
    bool sawProgress = false;
    // The zero-delay timer fires inside saveAs once it processes events under its progress dialog.
    // The callback checks the dialog shows all 16 pages, then cancels it.
    QTimer::singleShot(0, window, [&] {
        if (auto *progress =
                window->findChild<QProgressDialog *>(QStringLiteral("sheetProgress"))) {
            sawProgress = progress->isVisible() && progress->maximum() == 16;
            progress->cancel();
        }
    });
    // A cancelled save returns false, creates no file and shows no message.
    EXPECT_FALSE(window->saveAs(QString::fromStdString(out.string())));
    EXPECT_TRUE(sawProgress);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(filesIn(dir.path()), before);
    EXPECT_TRUE(recorder.messages.empty());

    // A later save of the same chart succeeds, so a cancel leaves no lasting state.
    EXPECT_TRUE(window->saveAs(QString::fromStdString(out.string())));
    EXPECT_EQ(contents(out).substr(0, 5), "%PDF-");
    window->close();
    settle();
    // Closing deletes the window, which the guarded pointer shows by going null.
    EXPECT_TRUE(window.isNull());
}

// The preview of many pages is drawn under a progress dialog too; cancelled there, the window
// closes as there is nothing to show. The preview draws on the window's own printer, lent to it
// in preview mode: aborting that printer as a print job is aborted threw away pages the preview
// still held, and the printer crashed when the window went (found by the random-input run).
TEST_F(SheetWindowTest, APreviewCancelledInItsProgressClosesTheWindowAndItsPrinterSafely) {
    fillHiraganaChart(dir.path());
    // The flag makes the cancel happen once, even though the timer keeps firing.
    bool cancelled = false;
    QTimer watch;
    // The preview's progress dialog is a top-level widget shown while the window opens, so it is
    // looked for among all top-level widgets every millisecond. It is cancelled once at least two
    // pages have been drawn.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *progress = qobject_cast<QProgressDialog *>(w);
                progress && progress->isVisible() && progress->value() >= 2 && !cancelled) {
                cancelled = true;
                progress->cancel();
            }
    });
    watch.start(1);
    // Opening runs the preview under the progress dialog, so the watch timer must already be
    // running.
    QPointer<SheetPrintWindow> window =
        openSheetPrinting(ScreenId::Hiragana, {}, dir.path(), nullptr);
    ASSERT_NE(window, nullptr);
    // Up to 20 seconds for the window to delete itself after the cancel.
    EXPECT_TRUE(test::waitFor([&] { return window.isNull(); }, 20000));
    watch.stop();
    EXPECT_TRUE(cancelled);
    settle();
    // A cancelled preview closes the window without any message.
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(SheetWindowTest, PrintingTakesThePagesChosenInThePrintDialogAndACancelAbortsTheJob) {
    fillHiraganaChart(dir.path());
    QPointer<SheetPrintWindow> window =
        openSheetPrinting(ScreenId::Hiragana, {}, dir.path(), nullptr);
    ASSERT_NE(window, nullptr);
    settle();
    // A printer that writes its job to a file shows what reached the printer.
    const fs::path job = dir.path() / "job.pdf";
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(job.string()));
        printer.setFullPage(true);
        // Pages 2, 3, 4 and 16 are chosen as a print dialog would set them.
        printer.setPageRanges(QPageRanges::fromString(QStringLiteral("2-4,16")));
        printer.setPrintRange(QPrinter::PageRange);
        EXPECT_TRUE(window->printOn(printer));
    }
    const std::string printed = contents(job);
    // The PDF page tree counts exactly the four chosen pages.
    EXPECT_NE(printed.find("/Count 4"), std::string::npos);
    fs::remove(job);
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(job.string()));
        // Cancels the print's progress dialog as soon as printOn processes events, so the job is
        // aborted.
        QTimer::singleShot(0, window, [&] {
            if (auto *progress =
                    window->findChild<QProgressDialog *>(QStringLiteral("sheetProgress")))
                progress->cancel();
        });
        EXPECT_FALSE(window->printOn(printer));
    }
    // The aborted job must not hold the whole 16-page chart.
    EXPECT_EQ(contents(job).find("/Count 16"), std::string::npos);
    window->close();
    settle();
}

TEST_F(SheetWindowTest, AFailedSaveSaysWhyInAMessage) {
    QPointer<SheetPrintWindow> window =
        openSheetPrinting(ScreenId::Kanji1, {"山"}, dir.path(), nullptr);
    ASSERT_NE(window, nullptr);
    settle();
    // The parent folder "gone" does not exist, so the save fails.
    EXPECT_FALSE(window->saveAs(QString::fromStdString((dir.path() / "gone" / "山.pdf").string())));
    // One message that says both that saving failed and that the folder is missing.
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("保存できませんでした")));
    EXPECT_TRUE(recorder.messages[0].text.contains(QStringLiteral("フォルダーがありません")));
    window->close();
    settle();
}

TEST_F(SheetWindowTest, ACharacterThatCannotBePrintedIsNamedAndNothingOpens) {
    struct Case {
        ScreenId screen;
        std::vector<std::string> characters;
        const char *named;
    };
    const Case cases[] = {
        {ScreenId::Kanji1, {"山", "あ"}, "「あ」"},   // not on the chart
        {ScreenId::Hiragana, {"あ", "い"}, "「い」"}, // no stroke file
        {ScreenId::Hiragana, {}, "「い」"},           // the first of the chart without one
    };
    // The recorder is cleared for each case so the count of one covers only this attempt.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.named);
        recorder.messages.clear();
        // A character that cannot be printed opens no window, and the one message names it in
        // corner brackets.
        EXPECT_EQ(openSheetPrinting(c.screen, c.characters, dir.path(), nullptr), nullptr);
        ASSERT_EQ(recorder.messages.size(), 1u);
        EXPECT_TRUE(recorder.messages[0].text.contains(QString::fromUtf8(c.named)))
            << recorder.messages[0].text.toStdString();
    }
}

TEST_F(SheetWindowTest, TheMenuPrintsEveryChartAndTheTwoChosenCharacters) {
    Navigator navigator(dir.path());
    QWidget *menu = navigator.openMenu();
    auto *bar = menu->findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    const QList<QAction *> items = bar->actions();
    // The bar holds three items, print being the third. Each print entry with a submenu
    // contributes "chart choice objectName" lines, and entries without one contribute "text
    // objectName".
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[2]->objectName(), QStringLiteral("print"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("プリント(&P)"));
    ASSERT_NE(items[2]->menu(), nullptr);
    QStringList offered;
    for (QAction *entry : items[2]->menu()->actions()) {
        if (entry->isSeparator())
            continue;
        if (entry->menu())
            for (QAction *choice : entry->menu()->actions())
                offered << entry->text() + " " + choice->text() + " " + choice->objectName();
        else
            offered << entry->text() + " " + entry->objectName();
    }
    EXPECT_EQ(offered,
              (QStringList{
                  QStringLiteral("ひらがな この表の字をぜんぶ printHiragana"),
                  QStringLiteral("ひらがな（行書体） この表の字をぜんぶ printGyoshoHiragana"),
                  QStringLiteral("カタカナ（行書体） この表の字をぜんぶ printGyoshoKatakana"),
                  QStringLiteral("漢字１ この表の字をぜんぶ printKanji1"),
                  QStringLiteral("漢字２ この表の字をぜんぶ printKanji2"),
                  QStringLiteral("漢字３〜６ ３年の字をぜんぶ printKanji36Grade3"),
                  QStringLiteral("漢字３〜６ ４年の字をぜんぶ printKanji36Grade4"),
                  QStringLiteral("漢字３〜６ ５年の字をぜんぶ printKanji36Grade5"),
                  QStringLiteral("漢字３〜６ ６年の字をぜんぶ printKanji36Grade6"),
                  QStringLiteral("登録した２文字 printChosen"),
              }));

    // Without a chosen pair: a message, no window.
    menu->findChild<QAction *>(QStringLiteral("printChosen"))->trigger();
    settle();
    EXPECT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(menu->findChild<SheetPrintWindow *>(), nullptr);

    ASSERT_TRUE(storeChosenChar(dir.path() / kFirstChosenFile, "山").ok);
    ASSERT_TRUE(storeChosenChar(dir.path() / kSecondChosenFile, "山").ok);
    menu->findChild<QAction *>(QStringLiteral("printChosen"))->trigger();
    settle();
    // The print window is looked up as a child of the menu.
    auto *window = menu->findChild<SheetPrintWindow *>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->pages().size(), 1u);
    // Two chosen characters make one page with a band each.
    EXPECT_EQ(window->pages().front().bands.size(), 2u);
    window->close();
    settle();

    // Until the chart's stroke files exist, printing the whole hiragana chart would fail on the
    // first missing one.
    fillHiraganaChart(dir.path());
    menu->findChild<QAction *>(QStringLiteral("printHiragana"))->trigger();
    settle();
    window = menu->findChild<SheetPrintWindow *>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->pages().size(), 16u);
    window->close();
    settle();
    navigator.endProgram();
}

// The installed program: the chosen characters in the user's folder, DATA/ installed elsewhere.
TEST_F(SheetWindowTest, TheMenuPrintsFromTheDataFolderWithTheWorkFoldersChoice) {
    test::WorkDir work;
    fs::remove_all(work.path() / "DATA");
    ASSERT_TRUE(storeChosenChar(work.path() / kFirstChosenFile, "山").ok);
    ASSERT_TRUE(storeChosenChar(work.path() / kSecondChosenFile, "山").ok);
    Navigator navigator(work.path(), dir.path());
    QWidget *menu = navigator.openMenu();
    menu->findChild<QAction *>(QStringLiteral("printChosen"))->trigger();
    settle();
    EXPECT_TRUE(recorder.messages.empty());
    auto *window = menu->findChild<SheetPrintWindow *>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->pages().front().bands.size(), 2u);
    window->close();
    settle();
    navigator.endProgram();
}

// A text-mode copier: every pixel darker than half is black, the rest white.
bool blackAfterThreshold(const QColor &c) {
    return qGray(c.rgb()) < 128;
}

TEST(SheetPainting, ACopiersThresholdKeepsTheTracingAndTellsEarlierStrokesFromTheCurrent) {
    const SheetCharacter yama = loadCharacter(ScreenId::Kanji1, FUDEMARU_TEST_DATA "/ui", "山");
    const SheetPage page = layOutSheets({yama}, "漢字１").front();
    const QImage image = renderSheetPage(page, kPixelsPerMm);
    const SheetBand &band = page.bands.front();
    // Black somewhere within a stroke's ink, around every point of its middle line.
    const auto blackNear = [&](PagePoint p, double reach) {
        for (double dx = -reach; dx <= reach; dx += 1 / kPixelsPerMm)
            for (double dy = -reach; dy <= reach; dy += 1 / kPixelsPerMm)
                if (std::hypot(dx, dy) <= reach &&
                    blackAfterThreshold(pixelAt(image, p.x + dx, p.y + dy)))
                    return true;
        return false;
    };
    for (std::size_t t = 0; t < band.trace.size(); ++t) {
        SCOPED_TRACE("tracing box " + std::to_string(t + 1));
        const std::vector<InkStroke> strokes = strokesInBox(yama, band.trace[t]);
        int points = 0, kept = 0;
        for (const InkStroke &stroke : strokes) {
            // Outlined strokes are drawn with the pen scaled by kOutlinedPenScale. Every
            // centre-line point needs black within that reach plus 0.1 mm, or the tracing would
            // vanish on a copier.
            const double pen = stroke.pieces.front().r1 * kOutlinedPenScale;
            for (const PagePoint &p : alongStroke(stroke)) {
                ++points;
                kept += blackNear(p, pen + 0.1) ? 1 : 0;
            }
        }
        EXPECT_GT(points, 40);
        EXPECT_EQ(kept, points);
    }
    // The dashed cross guides of an empty box too: about half of each line is dash.
    const PageRect &blank = band.blank.back();
    int dashed = 0, across = 0;
    for (double x = blank.left + 1; x < blank.right() - 1; x += 0.1, ++across)
        dashed += blackAfterThreshold(pixelAt(image, x, blank.top + blank.height / 2)) ? 1 : 0;
    EXPECT_GT(dashed, across / 3);
    EXPECT_LT(dashed, across * 4 / 5);
    // In the sequence, the current stroke stays solid and the earlier ones come out dotted.
    const std::vector<InkStroke> last = strokesInBox(yama, band.sequence.back());
    for (std::size_t j = 0; j < last.size(); ++j) {
        SCOPED_TRACE("stroke " + std::to_string(j + 1));
        int points = 0, black = 0;
        for (const PagePoint &p : alongStroke(last[j]))
            // The guides are paler than the threshold: they vanish, and need not be kept clear of.
            if (clearOfStrokes(last, j, p) &&
                (j + 1 == last.size() || clearOfStrokes({last.back()}, 1, p))) {
                ++points;
                black += blackAfterThreshold(pixelAt(image, p.x, p.y)) ? 1 : 0;
            }
        ASSERT_GT(points, 5);
        if (j + 1 == last.size()) {
            // The current stroke is black at every sampled point.
            EXPECT_EQ(black, points);
        } else {
            // Earlier strokes keep between a fifth and four fifths black, so after thresholding
            // they still read as dotted.
            EXPECT_GT(black, points / 5);
            EXPECT_LT(black, points * 4 / 5);
        }
    }
}

TEST_F(SheetWindowTest, ThePrintedInkDoesNotFollowTheScreensPen) {
    std::vector<std::vector<SheetInk>> inks;
    for (const int thickness : {0, 150, 300}) {
        SCOPED_TRACE(thickness);
        // Only the fifth settings field changes, through 0, 150 and 300, and every run must give
        // the same printed radii.
        dir.writeSettings({5, 0, 0, 0, thickness, 0, 0, 0});
        QPointer<SheetPrintWindow> window =
            openSheetPrinting(ScreenId::Kanji1, {"山"}, dir.path(), nullptr);
        ASSERT_NE(window, nullptr);
        inks.push_back(window->pages().front().ink);
        window->close();
        settle();
    }
    for (std::size_t i = 1; i < inks.size(); ++i) {
        ASSERT_EQ(inks[i].size(), inks[0].size());
        // Every run's radius is compared with the first run's, stroke by stroke.
        for (std::size_t k = 0; k < inks[i].size(); ++k)
            for (std::size_t r = 0; r < inks[i][k].runs.size(); ++r)
                EXPECT_EQ(inks[i][k].runs[r].radius, inks[0][k].runs[r].radius);
    }
    const InkRun &model = inks[0].front().runs.front();
    // The model's first run has a fixed radius derived from kPaperPenRadius, whatever the saved
    // thickness.
    EXPECT_NEAR(model.radius, kPaperPenRadius * 42 / 5535, 1e-9);
}

TEST_F(SheetWindowTest, ATeacherPicksAFewCharactersOfTheChartToPrint) {
    fillHiraganaChart(dir.path());
    QPointer<SheetPrintWindow> window =
        openSheetPrinting(ScreenId::Hiragana, {}, dir.path(), nullptr);
    ASSERT_NE(window, nullptr);
    settle();
    // The full chart's file name is the prefix joined to the chart name.
    EXPECT_EQ(window->fileStem(), QStringLiteral("かきじゅん_ひらがな"));
    const QList<QPushButton *> picks =
        window->findChildren<QPushButton *>(QStringLiteral("pickButton"));
    // One pick button for each of the 46 hiragana. The print button stays disabled until one is
    // picked.
    ASSERT_EQ(picks.size(), 46);
    auto *print = window->findChild<QPushButton *>(QStringLiteral("printPickedButton"));
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->text(), QStringLiteral("えらんだ字を プリント"));
    EXPECT_FALSE(print->isEnabled());
    // Buttons are clicked in the order findChildren returns them. The bands below follow the chart
    // order regardless.
    for (QPushButton *button : picks)
        if (button->text() == QStringLiteral("め") || button->text() == QStringLiteral("あ"))
            button->click();
    EXPECT_TRUE(print->isEnabled());
    print->click();
    settle();
    ASSERT_EQ(window->pages().size(), 1u);
    ASSERT_EQ(window->pages().front().bands.size(), 2u);
    // In the order of the chart, with more rows to practise on a page of two.
    EXPECT_EQ(window->pages().front().bands[0].character, "あ");
    EXPECT_EQ(window->pages().front().bands[1].character, "め");
    // With only two bands, each has more than two practice rows.
    EXPECT_GT(window->pages().front().bands[0].practiceRows, 2);
    // The picked characters are appended to the file stem in chart order.
    EXPECT_EQ(window->fileStem(), QStringLiteral("かきじゅん_ひらがな_あめ"));
    window->close();
    settle();
}

TEST_F(SheetWindowTest, TheMenuPrintsAGradeWithItsHeadingAShortNameAndTheInstalledData) {
    // The user's folder without DATA/, the grade's stroke files installed elsewhere.
    test::WorkDir work;
    fs::remove_all(work.path() / "DATA");
    // Every grade-3 kanji gets the same stroke file in the data folder, not in the user's folder.
    for (const std::string &kanji : gradeKanji(3))
        fs::copy_file(FUDEMARU_TEST_DATA "/ui/DATA/山.mem", dir.path() / "DATA" / (kanji + ".mem"),
                      fs::copy_options::overwrite_existing);
    Navigator navigator(work.path(), dir.path());
    QWidget *menu = navigator.openMenu();
    menu->findChild<QAction *>(QStringLiteral("printKanji36Grade3"))->trigger();
    settle();
    EXPECT_TRUE(recorder.messages.empty());
    auto *window = menu->findChild<SheetPrintWindow *>();
    ASSERT_NE(window, nullptr);
    // 200 kanji at three a page round up to 67 pages.
    EXPECT_EQ(window->pages().size(), 67u);
    EXPECT_EQ(window->fileStem(), QStringLiteral("漢字3年"));
    // The first text of the first page is the grade heading.
    EXPECT_EQ(window->pages().front().texts.front().text, "３年　かきじゅんの れんしゅう");
    EXPECT_EQ(window->findChildren<QPushButton *>(QStringLiteral("pickButton")).size(), 200);
    window->close();
    settle();
    navigator.endProgram();
}

// The model face: every character of the charts has a glyph of its own in it, read from the
// face and from nowhere else.
TEST(ModelFace, EveryChartCharacterHasItsOwnGlyphAndOthersNone) {
    // The face is read from the path given at build time for the tests.
    const ModelFace face(FUDEMARU_MODEL_FACE_INPUT);
    ASSERT_TRUE(face.ok()) << face.problem();
    EXPECT_EQ(face.problem(), "");
    std::vector<std::string> characters;
    for (const ScreenId screen : {ScreenId::Hiragana, ScreenId::Kanji1, ScreenId::Kanji2})
        for (std::string &c : selectSheetCharacters(screenProfile(screen), {}, "").characters)
            characters.push_back(std::move(c));
    // The upper grades' kanji and four katakana join the three charts.
    for (int grade = kFirstUpperGrade; grade <= kLastUpperGrade; ++grade)
        for (const std::string &c : gradeKanji(grade))
            characters.push_back(c);
    for (const char *katakana : {"ア", "ヲ", "ン", "ヴ"})
        characters.push_back(katakana);
    // At least the 1026 kanji plus the 46 hiragana must be present.
    ASSERT_GE(characters.size(), 1026u + 46u);
    // A raw font on the same file tells whether the face itself has each character, so a system
    // typeface standing in would be caught.
    QRawFont raw(QString::fromUtf8(FUDEMARU_MODEL_FACE_INPUT), 100);
    int lacking = 0;
    for (const std::string &c : characters) {
        const ModelGlyph glyph = face.glyph(c);
        lacking += glyph.empty() ? 1 : 0;
        // The face itself holds it: no other typeface stood in.
        EXPECT_TRUE(raw.supportsCharacter(QString::fromStdString(c).toUcs4().front())) << c;
        // Inside the em square, give or take what a brush end reaches past it.
        for (const auto &contour : glyph.contours)
            for (const GlyphPoint &p : contour)
                ASSERT_TRUE(p.x > -0.05 && p.x < 1.05 && p.y > -0.05 && p.y < 1.05) << c;
    }
    EXPECT_EQ(lacking, 0);
    // Different characters, different outlines; the same character the same.
    EXPECT_NE(face.glyph("一").contours.size(), face.glyph("三").contours.size());
    EXPECT_EQ(face.glyph("山").contours.size(), face.glyph("山").contours.size());
    // Not in the face (an Old Cyrillic letter, an emoji, a private-use code) or not one
    // character: nothing, although the system has typefaces that would show some of them.
    for (const char *other : {"ꙮ", "😀", "\uE000", "山川", ""}) {
        SCOPED_TRACE(other);
        EXPECT_TRUE(face.glyph(other).empty());
    }
}

// Many glyphs at once (merged on several threads) come out as one by one, in the order asked,
// a character the face lacks staying empty in its place.
TEST(ModelFace, ManyGlyphsAtOnceAreTheGlyphsOneByOneInOrder) {
    const ModelFace face(FUDEMARU_MODEL_FACE_INPUT);
    ASSERT_TRUE(face.ok()) << face.problem();
    std::vector<std::string> characters = gradeKanji(3);
    // The unknown ꙮ goes in at index 7, which moves the eighth grade kanji to index 8. The
    // two-character string goes at the end.
    characters.insert(characters.begin() + 7, "ꙮ");
    characters.push_back("山川");
    const std::vector<std::string_view> asked(characters.begin(), characters.end());
    // The batch call must give the glyphs in request order, one per request.
    const std::vector<ModelGlyph> glyphs = face.glyphs(asked);
    ASSERT_EQ(glyphs.size(), characters.size());
    for (std::size_t i = 0; i < characters.size(); ++i) {
        SCOPED_TRACE(characters[i]);
        const ModelGlyph one = face.glyph(characters[i]);
        // Contour counts, point counts and every coordinate must match the one-at-a-time glyph
        // exactly.
        ASSERT_EQ(glyphs[i].contours.size(), one.contours.size());
        for (std::size_t c = 0; c < one.contours.size(); ++c) {
            ASSERT_EQ(glyphs[i].contours[c].size(), one.contours[c].size());
            for (std::size_t k = 0; k < one.contours[c].size(); ++k) {
                EXPECT_EQ(glyphs[i].contours[c][k].x, one.contours[c][k].x);
                EXPECT_EQ(glyphs[i].contours[c][k].y, one.contours[c][k].y);
            }
        }
    }
    EXPECT_TRUE(glyphs[7].empty());
    EXPECT_TRUE(glyphs.back().empty());
    // Index 8 must hold a real glyph, which shows the inserted unknown did not shift or drop its
    // neighbours.
    EXPECT_FALSE(glyphs[8].empty());
    // An empty request gives an empty result.
    EXPECT_TRUE(face.glyphs({}).empty());
}

TEST(ModelFace, AMissingOrBrokenFaceIsNamedAndGivesNoGlyph) {
    const test::TempDir dir{"model-face"};
    // A file with the WOFF tag and nothing after it, and a zero-length file, must both count as
    // broken.
    std::ofstream(dir.path() / "broken.woff", std::ios::binary) << "wOFF and no more";
    std::ofstream(dir.path() / "empty.woff", std::ios::binary);
    const struct {
        fs::path file;
        const char *problem;
    } cases[] = {
        {dir.path() / "missing.woff", "お手本の字の形のファイルがありません"},
        {dir.path() / "broken.woff", "お手本の字の形のファイルがこわれています"},
        {dir.path() / "empty.woff", "お手本の字の形のファイルがこわれています"},
        // A Japanese brush face without 国 of its own is not taken as a model.
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.string());
        const ModelFace face(c.file);
        EXPECT_FALSE(face.ok());
        // The problem text gives the kind of failure and names the file's path in generic form.
        EXPECT_NE(face.problem().find(c.problem), std::string::npos) << face.problem();
        EXPECT_NE(face.problem().find(c.file.generic_string()), std::string::npos);
        // A face that failed to load gives an empty glyph rather than anything from another
        // typeface.
        EXPECT_TRUE(face.glyph("山").empty());
    }
}

// A DATA/ folder with the stroke files of the tests and, if asked, the model face.
fs::path dataWithFace(const test::TempDir &dir, bool withFace) {
    // Copies the test stroke files recursively. If asked, the face is placed where giveModelGlyphs
    // looks for it under the data folder.
    fs::copy(FUDEMARU_TEST_DATA "/ui/DATA", dir.path() / "DATA", fs::copy_options::recursive);
    if (withFace)
        fs::copy_file(FUDEMARU_MODEL_FACE_INPUT, dir.path() / kModelFaceFile);
    return dir.path();
}

TEST(ModelFace, BlockPrintGetsTheGlyphAndSaysNothingWithoutTheFaceOurStrokesAndANotice) {
    for (const bool withFace : {true, false}) {
        SCOPED_TRACE(withFace);
        const test::TempDir dir{"model-face-data"};
        const fs::path data = dataWithFace(dir, withFace);
        std::vector<SheetCharacter> characters{loadCharacter(ScreenId::Kanji1, data, "山"),
                                               loadCharacter(ScreenId::Hiragana, data, "あ")};
        // Fills each character's glyph in place and returns a notice, which is empty when the face
        // was found.
        const std::string notice = giveModelGlyphs(characters, data);
        for (const SheetCharacter &c : characters)
            EXPECT_EQ(c.glyph.empty(), !withFace) << c.character;
        if (withFace) {
            EXPECT_EQ(notice, "");
        } else {
            // Without the face, the notice names the missing face file and says the strokes will
            // be drawn instead.
            EXPECT_NE(notice.find("KleeOne-Regular.woff"), std::string::npos) << notice;
            EXPECT_NE(notice.find("かきじゅんの線で かきます"), std::string::npos) << notice;
        }
        // Semi-cursive sheets keep their brush: never the face, and nothing to say.
        SheetCharacter brush = characters.front();
        brush.semiCursive = true;
        brush.glyph = {};
        std::vector<SheetCharacter> semi{brush};
        EXPECT_EQ(giveModelGlyphs(semi, data), "");
        EXPECT_TRUE(semi.front().glyph.empty());
    }
}

// The model and the tracing come out in the face: the model's black pixels are the glyph's
// (drawn by Qt from the face directly), not our strokes'; a copier's threshold keeps every
// tracing box; the boxes lie where they lay without the face.
TEST(SheetPainting, TheModelAndTracingAreTheFacesGlyphAndSurviveACopier) {
    const test::TempDir dir{"model-face-page"};
    const fs::path data = dataWithFace(dir, true);
    std::vector<SheetCharacter> characters{loadCharacter(ScreenId::Kanji1, data, "山")};
    // Laid out before the glyphs are given, so this page draws the model from strokes and serves
    // as the reference.
    const SheetPage strokesPage = layOutSheets(characters, "漢字１").front();
    ASSERT_EQ(giveModelGlyphs(characters, data), "");
    const SheetPage page = layOutSheets(characters, "漢字１").front();
    const SheetBand &band = page.bands.front();
    EXPECT_TRUE(band.modelFace);
    EXPECT_FALSE(strokesPage.bands.front().modelFace);
    EXPECT_TRUE(strokesPage.shapes.empty());
    // One shape for the model plus one per tracing box; the model's is filled.
    ASSERT_EQ(page.shapes.size(), 1u + kTraceBoxes);
    EXPECT_EQ(page.shapes.front().style, ShapeStyle::Filled);

    const QImage image = renderSheetPage(page, kPixelsPerMm);
    const QImage strokesImage = renderSheetPage(strokesPage, kPixelsPerMm);
    // The glyph drawn straight from the face into the model box, as the layout places it.
    QImage expected(image.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        // The glyph's em is the model box width times kFaceEmShare, in pixels.
        const double em = band.model.width * kFaceEmShare * kPixelsPerMm;
        QRawFont raw(QString::fromUtf8(FUDEMARU_MODEL_FACE_INPUT), em);
        const quint32 index = raw.glyphIndexesForString(QStringLiteral("山")).front();
        // The bounds of 国 give the em's vertical reference. The glyph is centred on the box by its
        // advance across and by that reference's centre down.
        const QRectF square = raw.pathForGlyph(raw.glyphIndexesForString(QStringLiteral("国"))
                                                   .front())
                                  .boundingRect();
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        const double midX = (band.model.left + band.model.width / 2) * kPixelsPerMm;
        const double midY = (band.model.top + band.model.height / 2) * kPixelsPerMm;
        painter.translate(midX - raw.advancesForGlyphIndexes({index}).front().x() / 2,
                          midY - square.center().y());
        painter.fillPath(raw.pathForGlyph(index), Qt::black);
    }
    int same = 0, differ = 0, strokesDiffer = 0;
    // Every 0.25 mm over the model box, 1 mm in from its edges. Grey below 60 is ink and above 250
    // is paper; anti-aliased edges between are skipped.
    for (double x = band.model.left + 1; x < band.model.right() - 1; x += 0.25)
        for (double y = band.model.top + 1; y < band.model.bottom() - 1; y += 0.25) {
            const bool glyphInk = qGray(pixelAt(expected, x, y).rgb()) < 60;
            const bool clearOfGlyph = qGray(pixelAt(expected, x, y).rgb()) > 250;
            const QColor drawn = pixelAt(image, x, y);
            if (glyphInk) {
                (qGray(drawn.rgb()) < 60 ? same : differ) += 1;
                // Counts glyph-ink pixels that the strokes-only page leaves light, showing the
                // comparison can tell the two drawings apart.
                strokesDiffer += qGray(pixelAt(strokesImage, x, y).rgb()) < 60 ? 0 : 1;
            } else if (clearOfGlyph && qGray(drawn.rgb()) < 60 && !isRed(drawn)) {
                ++differ; // black where the glyph has none, other than a guide
            }
        }
    EXPECT_GT(same, 500);
    // Differences must stay under 2% of the matching ink pixels.
    EXPECT_LT(differ, same / 50) << same;
    // Our strokes would have covered the glyph's ink far less exactly: the test can tell.
    EXPECT_GT(strokesDiffer, same / 10);

    // Every tracing box: the glyph's outline, black after a hard threshold all round it.
    for (std::size_t t = 0; t < band.trace.size(); ++t) {
        SCOPED_TRACE("tracing box " + std::to_string(t + 1));
        // The glyph's contours scaled into this tracing box, in page millimetres.
        const auto outline = glyphInBox(characters.front().glyph, band.trace[t]);
        int points = 0, kept = 0;
        // Points every half millimetre along the outline.
        std::vector<PagePoint> along;
        for (const auto &contour : outline)
            for (std::size_t i = 0; i < contour.size(); ++i) {
                // Each contour is closed, so its last point joins back to the first. Segment ends
                // are left out because the next segment starts there.
                const PagePoint a = contour[i], b = contour[(i + 1) % contour.size()];
                const int steps = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) / 0.5));
                for (int j = 0; j < steps; ++j)
                    along.push_back({a.x + (b.x - a.x) * j / steps, a.y + (b.y - a.y) * j / steps});
            }
        for (const PagePoint &p : along) {
            ++points;
            bool black = false;
            // A 1 mm square around each outline point must hold a pixel that thresholds to black.
            for (double dx = -0.5; dx <= 0.5 && !black; dx += 1 / kPixelsPerMm)
                for (double dy = -0.5; dy <= 0.5 && !black; dy += 1 / kPixelsPerMm)
                    black = qGray(pixelAt(image, p.x + dx, p.y + dy).rgb()) < 128;
            kept += black ? 1 : 0;
        }
        EXPECT_GT(points, 20);
        // At least 95% of outline points survive the threshold.
        EXPECT_GE(kept, points * 95 / 100);
        // Outlined twice, then dotted: less ink along the row, none of it filled.
        EXPECT_EQ(page.shapes[1 + t].style,
                  t + 1 < band.trace.size() ? ShapeStyle::Outlined : ShapeStyle::Dotted);
        EXPECT_EQ(page.shapes[1 + t].colour, kTraceInks[t]);
    }
    // The page's measurements do not move with the face.
    const SheetBand &before = strokesPage.bands.front();
    // The box sizes, positions and text count match the strokes-only page.
    EXPECT_DOUBLE_EQ(band.model.width, before.model.width);
    EXPECT_EQ(band.sequence.size(), before.sequence.size());
    EXPECT_DOUBLE_EQ(band.trace.back().left, before.trace.back().left);
    EXPECT_DOUBLE_EQ(band.blank.back().bottom(), before.blank.back().bottom());
    EXPECT_EQ(page.texts.size(), strokesPage.texts.size());
}

// The red numbers sit at our strokes' starts moved onto the glyph: on the glyph's ink or just
// beside it, never on it.
TEST(SheetPainting, TheModelsNumbersSitAtTheGlyphsStrokeStarts) {
    const test::TempDir dir{"model-face-numbers"};
    const fs::path data = dataWithFace(dir, true);
    for (const char *character : {"山", "あ"}) {
        SCOPED_TRACE(character);
        // 山 comes from the first kanji chart, あ from hiragana.
        std::vector<SheetCharacter> characters{loadCharacter(
            std::string(character) == "山" ? ScreenId::Kanji1 : ScreenId::Hiragana, data,
            character)};
        ASSERT_EQ(giveModelGlyphs(characters, data), "");
        const SheetPage page = layOutSheets(characters, "t").front();
        const SheetBand &band = page.bands.front();
        const auto glyph = glyphInBox(characters.front().glyph, band.model);
        // Our strokes are moved onto the glyph, and their starts are where the numbers are placed.
        const auto starts = strokesOntoGlyph(strokesInBox(characters.front(), band.model), glyph);
        // One number per stroke.
        ASSERT_EQ(band.numbers.size(), starts.size());
        for (std::size_t k = 0; k < starts.size(); ++k) {
            SCOPED_TRACE(k + 1);
            const InkPiece &start = starts[k].pieces.front();
            // The start itself lies on the glyph's ink (within a pen's width).
            EXPECT_LT(distanceToGlyph({start.x1, start.y1}, glyph), 1.5);
            const SheetText &number = band.numbers[k];
            const double cx = number.rect.left + number.rect.width / 2;
            const double cy = number.rect.top + number.rect.height / 2;
            // The number's centre is within the start's pen radius plus 3.5 mm of it, yet more
            // than 0.3 mm from the glyph's ink.
            EXPECT_LT(std::hypot(cx - start.x1, cy - start.y1), start.r1 + 3.5);
            EXPECT_GT(distanceToGlyph({cx, cy}, glyph), 0.3);
        }
    }
}

TEST_F(SheetWindowTest, ThePrintWindowSaysOnceWhyTheModelIsDrawnWithOurStrokes) {
    for (const bool withFace : {false, true}) {
        SCOPED_TRACE(withFace);
        const fs::path face = dir.path() / kModelFaceFile;
        // Each pass starts without the face file and copies it in only when wanted.
        fs::remove(face);
        if (withFace)
            fs::copy_file(FUDEMARU_MODEL_FACE_INPUT, face);
        QPointer<SheetPrintWindow> window =
            openSheetPrinting(ScreenId::Kanji1, {"山"}, dir.path(), nullptr);
        ASSERT_NE(window, nullptr);
        settle();
        // The notice label always exists but is shown only without the face.
        const auto *notice = window->findChild<QLabel *>(QStringLiteral("modelFaceNotice"));
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->isVisible(), !withFace);
        if (!withFace) {
            EXPECT_TRUE(notice->text().contains(QStringLiteral("かきじゅんの線で かきます")))
                << notice->text().toStdString();
        }
        // The model uses the face exactly when the file is present.
        EXPECT_EQ(window->pages().front().bands.front().modelFace, withFace);
        // Not a message box to click away: the sheets are still there to print.
        EXPECT_TRUE(recorder.messages.empty());
        window->close();
        settle();
    }
}
