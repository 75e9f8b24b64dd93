// SPDX-License-Identifier: MIT
#include "sheets/sheet_print.h"

#include "screens/charts.h"
#include "sheets/model_face.h"
#include "sheets/sheet_source.h"
#include "widgets/dialog_loop.h"
#include "widgets/ui_common.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace fudemaru::ui {
namespace {

// Title of every message box and of the progress dialog, and the prefix of the window title, which
// also names the print job.
const QString kMessageTitle = QStringLiteral("プリント");

// The button is made without a parent; adding it to a layout that is installed on a widget
// reparents it there. The object name lets the button be found by `findChild`.
QPushButton *addButton(QHBoxLayout *row, const char *name, const QString &caption) {
    auto *button = new QPushButton(caption);
    button->setObjectName(QString::fromUtf8(name));
    row->addWidget(button);
    return button;
}

} // namespace

// The printer is set up here, before the preview that draws on it is created, so the preview's
// first pages already have the A4 zero-margin layout.
SheetPrintWindow::SheetPrintWindow(std::vector<SheetPage> pages, const QString &title,
                                   const QString &fileStem, QWidget *parent)
    : QDialog(parent), pages_(std::move(pages)), fileStem_(fileStem),
      printer_(QPrinter::HighResolution) {
    setObjectName(QStringLiteral("sheetPrintWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Window-modal: it blocks only the window it was opened over, not the rest of the program.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(kMessageTitle + QStringLiteral(" — ") + title);
    // The sheets place everything from the paper's corner; their margins keep clear of the
    // edge a printer cannot reach.
    printer_.setFullPage(true);
    // Zero margins in millimetres, together with full-page mode, put the painter's origin at the
    // paper's corner, which is where `paintSheets` places everything.
    printer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    // The job name follows the window title; `printPicked` sets both again when the pages change.
    printer_.setDocName(windowTitle());

    auto *layout = new QVBoxLayout(this);
    // Kept so that `offerPicking` can later insert its row at index 1, between the button row and
    // the notice.
    layout_ = layout;
    auto *row = new QHBoxLayout;
    layout->addLayout(row);
    QPushButton *print = addButton(row, "printButton", QStringLiteral("印刷…"));
    QPushButton *save = addButton(row, "saveButton", QStringLiteral("PDFで保存…"));
    QPushButton *larger = addButton(row, "zoomInButton", QStringLiteral("大きく"));
    QPushButton *smaller = addButton(row, "zoomOutButton", QStringLiteral("小さく"));
    row->addStretch();
    QPushButton *close = addButton(row, "closeButton", QStringLiteral("とじる"));
    // Stays hidden until `showModelFaceNotice` gets non-empty text.
    faceNotice_ = new QLabel(this);
    faceNotice_->setObjectName(QStringLiteral("modelFaceNotice"));
    faceNotice_->setWordWrap(true);
    faceNotice_->hide();
    layout->addWidget(faceNotice_);

    // The preview paints on `printer_`, a member, so the destructor deletes the preview explicitly
    // before the members go.
    preview_ = new QPrintPreviewWidget(&printer_, this);
    preview_->setObjectName(QStringLiteral("sheetPreview"));
    preview_->setZoomMode(QPrintPreviewWidget::FitToWidth);
    layout->addWidget(preview_, 1);
    // The preview asks for its pages through this signal, with the printer it lends. `EndOnly`
    // keeps a cancel from throwing away pages the preview still holds.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) {
        // Cancelling the preview of a whole chart closes the window: there is nothing to show.
        if (withProgress([&](const SheetProgress &progress) {
                return paintSheets(*printer, pages_, progress, SheetCancel::EndOnly);
            }) == SheetOutcome::Cancelled)
            QTimer::singleShot(0, this, &QWidget::close);
    });
    connect(print, &QPushButton::clicked, this, &SheetPrintWindow::askAndPrint);
    connect(save, &QPushButton::clicked, this, &SheetPrintWindow::askAndSave);
    // The preview is the context object, so these connections end if the preview is deleted first.
    connect(larger, &QPushButton::clicked, preview_, [this] { preview_->zoomIn(); });
    connect(smaller, &QPushButton::clicked, preview_, [this] { preview_->zoomOut(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // A page's width at a readable size, never taller than the screen leaves room for.
    QSize size(760, 900);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 80));
    resize(size);
}

void SheetPrintWindow::showModelFaceNotice(const QString &notice) {
    faceNotice_->setText(notice);
    faceNotice_->setVisible(!notice.isEmpty());
}

// With zero or one page, `work` runs directly and gets an empty progress function, so no dialog
// appears.
SheetOutcome
SheetPrintWindow::withProgress(const std::function<SheetOutcome(const SheetProgress &)> &work) {
    if (pages_.size() < 2)
        return work({});
    // On the heap and watched: the loop it turns runs other windows' events, and should this
    // window go meanwhile the work stops instead of touching it.
    const QPointer<SheetPrintWindow> self(this);
    // The range runs from 0 to the page count; each callback sets the value to the number of pages
    // done.
    const QPointer<QProgressDialog> progress =
        new QProgressDialog(QStringLiteral("プリントを作っています…"), QStringLiteral("やめる"), 0,
                            int(pages_.size()), this);
    progress->setObjectName(QStringLiteral("sheetProgress"));
    progress->setWindowTitle(kMessageTitle);
    progress->setWindowModality(Qt::WindowModal);
    // A minimum duration of 0 with `setValue(0)` shows the dialog at once, instead of after Qt's
    // default delay.
    progress->setMinimumDuration(0);
    progress->setValue(0);
    const DialogLoopScope loop;
    // Returning false asks the work to stop. This happens when the window or the dialog has been
    // deleted, or when "やめる" was pressed.
    const SheetOutcome outcome = work([&self, &progress](int done, int) {
        if (!self || !progress)
            return false;
        progress->setValue(done);
        // Lets the cancel button, the repaint of the bar and other windows' events run between
        // pages.
        QCoreApplication::processEvents();
        // Checked again because `processEvents` may have deleted either object.
        return self && progress && !progress->wasCanceled();
    });
    // If the dialog is already gone, `data()` is null and the delete does nothing.
    delete progress.data();
    return outcome;
}

// Works only once per window and only with characters; later calls and empty lists are ignored.
void SheetPrintWindow::offerPicking(ScreenId screen, std::vector<std::string> characters,
                                    const std::filesystem::path &dataDir) {
    if (!pickButtons_.empty() || characters.empty())
        return;
    screen_ = screen;
    pickable_ = std::move(characters);
    dataDir_ = dataDir;

    // As many to a row as the window shows without scrolling sideways; a few rows show, the
    // rest scroll.
    constexpr int kColumns = 16;
    constexpr int kButton = 34;
    constexpr int kRowsShown = 4;
    // The grid's buttons fit in 16 columns of 34-pixel buttons with 2-pixel spacing; the scroll
    // area shows at most four rows.
    auto *grid = new QWidget;
    // A picked character must stand out at a glance from the ones not picked.
    grid->setStyleSheet(
        QStringLiteral("QPushButton:checked { background: #ffc966; border: 2px solid "
                       "#c07000; font-weight: bold; }"));
    auto *cells = new QGridLayout(grid);
    cells->setSpacing(2);
    cells->setContentsMargins(0, 0, 0, 0);
    QFont font = screenFont(kGothicFont, 14);
    for (std::size_t i = 0; i < pickable_.size(); ++i) {
        auto *button = new QPushButton(QString::fromStdString(pickable_[i]));
        button->setObjectName(QStringLiteral("pickButton"));
        button->setCheckable(true);
        button->setFixedSize(kButton, kButton);
        button->setFont(font);
        // Row-major placement: index 17 goes to row 1, column 1.
        cells->addWidget(button, int(i) / kColumns, int(i) % kColumns);
        // Each toggle recomputes the state from all buttons. `printPicked_` is read when the
        // signal fires, so it is already assigned below by then. The print button is enabled only
        // while at least one character is checked.
        connect(button, &QPushButton::toggled, this, [this] {
            printPicked_->setEnabled(std::any_of(pickButtons_.begin(), pickButtons_.end(),
                                                 [](QPushButton *b) { return b->isChecked(); }));
        });
        pickButtons_.push_back(button);
    }
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("pickArea"));
    scroll->setWidget(grid);
    scroll->setFixedHeight(
        std::min(kRowsShown, int(pickable_.size() + kColumns - 1) / kColumns) * (kButton + 2) + 8);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto *row = new QHBoxLayout;
    row->addWidget(scroll, 1);
    printPicked_ = new QPushButton(QStringLiteral("えらんだ字を プリント"));
    printPicked_->setObjectName(QStringLiteral("printPickedButton"));
    printPicked_->setEnabled(false);
    row->addWidget(printPicked_, 0, Qt::AlignTop);
    connect(printPicked_, &QPushButton::clicked, this, &SheetPrintWindow::printPicked);
    // Index 1 puts the picking row under the buttons and above the model-face notice.
    layout_->insertLayout(1, row);
}

// The picked characters keep the order of `pickable_`, not the order they were clicked. `pages_`
// is replaced only after every character has loaded, so a failure leaves the window as it was.
bool SheetPrintWindow::printPicked() {
    std::vector<std::string> picked;
    for (std::size_t i = 0; i < pickButtons_.size(); ++i)
        if (pickButtons_[i]->isChecked())
            picked.push_back(pickable_[i]);
    if (picked.empty())
        return false;
    std::vector<SheetCharacter> loaded;
    QString message;
    QString faceNotice;
    if (!loadSheetCharacters(screen_, picked, dataDir_, loaded, message, &faceNotice)) {
        showMessage(this, kMessageTitle, message);
        return false;
    }
    showModelFaceNotice(faceNotice);
    const std::string heading = sheetHeading(screen_, picked);
    // `updatePreview` makes the preview emit `paintRequested` again, redrawing it with the new
    // pages.
    pages_ = layOutSheets(loaded, heading);
    // False for the whole chart, since a pick is a part of it; the name then lists the picked
    // characters.
    fileStem_ = QString::fromStdString(suggestedSheetName(screen_, picked, false));
    setWindowTitle(kMessageTitle + QStringLiteral(" — ") + QString::fromStdString(heading));
    printer_.setDocName(windowTitle());
    preview_->updatePreview();
    return true;
}

// The outcome is captured from inside the lambda because `withProgress` returns only the
// `SheetOutcome`. A cancel shows no message and returns false.
bool SheetPrintWindow::saveAs(const QString &path) {
    SheetWriteResult written;
    withProgress([&](const SheetProgress &progress) {
        written = writeSheetsPdf(path.toStdString(), pages_, progress);
        return written.outcome;
    });
    if (written.outcome == SheetOutcome::Failed)
        showMessage(this, kMessageTitle,
                    QStringLiteral("PDFを保存できませんでした。\n%1\n%2")
                        .arg(QDir::toNativeSeparators(path), written.message));
    return written.outcome == SheetOutcome::Done;
}

// With no range chosen, or "range" chosen but left empty, every page is printed. Example: the
// range 2–3 of 5 pages takes indices 1 and 2. This uses the default `AbortJob`, so a cancelled job
// sends nothing.
bool SheetPrintWindow::printOn(QPrinter &printer) {
    // The print dialog may have narrowed the job to some of the pages (numbered from 1).
    const QPageRanges ranges = printer.pageRanges();
    const bool some = printer.printRange() == QPrinter::PageRange && !ranges.isEmpty();
    std::vector<SheetPage> chosen;
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (!some || ranges.contains(int(i) + 1))
            chosen.push_back(pages_[i]);
    const SheetOutcome outcome = withProgress(
        [&](const SheetProgress &progress) { return paintSheets(printer, chosen, progress); });
    if (outcome == SheetOutcome::Failed)
        showMessage(this, kMessageTitle, QStringLiteral("印刷できませんでした。"));
    return outcome == SheetOutcome::Done;
}

// The suggested path is the Documents folder plus `fileStem_` and ".pdf". `open()` returns at
// once; the save happens from the `fileSelected` signal.
void SheetPrintWindow::askAndSave() {
    // Opened without a loop of its own: closing the chart meanwhile takes the dialog along.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    auto *dialog = new QFileDialog(this, QStringLiteral("PDFで保存"),
                                   QDir(folder).filePath(fileStem_ + QStringLiteral(".pdf")),
                                   QStringLiteral("PDF (*.pdf)"));
    dialog->setObjectName(QStringLiteral("saveDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    connect(dialog, &QFileDialog::fileSelected, this, [this](QString path) {
        if (path.isEmpty())
            return;
        // Example: "sheet" becomes "sheet.pdf", while "a.PDF" is kept as it is.
        if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            path += QStringLiteral(".pdf");
        // After the dialog has gone, so a message about the save does not open inside it.
        QTimer::singleShot(0, this, [this, path] { saveAs(path); });
    });
    dialog->open();
}

// The print dialogs found here are the ones `askAndPrint` parents to this window and are still
// open.
SheetPrintWindow::~SheetPrintWindow() {
    // The preview and an open print dialog hold on to printer_, a member that would otherwise go
    // before them (children are deleted after the members): they go first.
    qDeleteAll(findChildren<QPrintDialog *>());
    delete preview_;
}

// Pages can be chosen from 1 to the page count. With current-page and selection turned off, the
// dialog offers only all pages or a range, which is what `printOn` reads.
void SheetPrintWindow::askAndPrint() {
    auto *dialog = new QPrintDialog(&printer_, this);
    dialog->setObjectName(QStringLiteral("printDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("印刷"));
    dialog->setMinMax(1, int(pages_.size()));
    dialog->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog->setOption(QAbstractPrintDialog::PrintSelection, false);
    connect(dialog, &QDialog::accepted, this,
            [this] { QTimer::singleShot(0, this, [this] { printOn(printer_); }); });
    dialog->open();
}

// Reads the "DATA/" folder from the same directory as the settings.
SheetPrintWindow *openSheetPrinting(ScreenId screen, const std::vector<std::string> &characters,
                                    const std::filesystem::path &workDir, QWidget *parent) {
    return openSheetPrinting(screen, characters, workDir, workDir, parent);
}

// The reading table is read once for all characters. The first character that fails clears
// `loaded` and stops, and its message is kept. Model glyphs are added only after every character
// has loaded.
bool loadSheetCharacters(ScreenId screen, const std::vector<std::string> &characters,
                         const std::filesystem::path &dataDir, std::vector<SheetCharacter> &loaded,
                         QString &message, QString *faceNotice) {
    const ScreenProfile &profile = screenProfile(screen);
    const ReadingTable readings = readReadingTable(dataDir / kReadingsFile);
    loaded.clear();
    for (const std::string &character : characters) {
        SheetCharacterResult sheet = loadSheetCharacter(profile, dataDir, character, readings);
        if (!sheet.ok) {
            message = QString::fromStdString(sheet.message);
            loaded.clear();
            return false;
        }
        loaded.push_back(std::move(sheet.character));
    }
    const std::string notice = giveModelGlyphs(loaded, dataDir);
    if (faceNotice)
        *faceNotice = QString::fromStdString(notice);
    return true;
}

// Selection, then loading, then layout: a failure at either step shows a message over `parent` and
// returns null, without creating a window.
SheetPrintWindow *openSheetPrinting(ScreenId screen, const std::vector<std::string> &characters,
                                    const std::filesystem::path &workDir,
                                    const std::filesystem::path &dataDir, QWidget *parent) {
    const ScreenProfile &profile = screenProfile(screen);
    const SheetSelection selection = selectSheetCharacters(profile, characters, workDir);
    if (!selection.ok) {
        showMessage(parent, kMessageTitle, QString::fromStdString(selection.message));
        return nullptr;
    }
    std::vector<SheetCharacter> loaded;
    QString message, faceNotice;
    if (!loadSheetCharacters(screen, selection.characters, dataDir, loaded, message,
                             &faceNotice)) {
        showMessage(parent, kMessageTitle, message);
        return nullptr;
    }
    const std::string heading = sheetHeading(screen, selection.characters);
    const QString stem = QString::fromStdString(
        suggestedSheetName(screen, selection.characters, characters.empty() && profile.chart));
    auto *window = new SheetPrintWindow(layOutSheets(loaded, heading),
                                        QString::fromStdString(heading), stem, parent);
    window->showModelFaceNotice(faceNotice);
    // The chart's characters to pick from; on the chart of grades 3 to 6 those of the grade
    // printed, as 786 buttons would be more than a teacher wants to look through.
    if (profile.chart) {
        // On the grades 3 to 6 chart, picking is offered only when the printed characters all
        // belong to one grade; `sheetGrade` gives 0 for mixed or unknown ones. The two-character
        // screen has no chart, so it never gets a picking grid.
        if (screen != ScreenId::Kanji36)
            window->offerPicking(screen, selectSheetCharacters(profile, {}, workDir).characters,
                                 dataDir);
        else if (const int grade = sheetGrade(selection.characters); grade != 0)
            window->offerPicking(screen, gradeKanji(grade), dataDir);
    }
    window->show();
    return window;
}

} // namespace fudemaru::ui
