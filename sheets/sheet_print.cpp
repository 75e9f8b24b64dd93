// SPDX-License-Identifier: MIT
#include "sheets/sheet_print.h"

#include "sheets/sheet_source.h"
#include "widgets/ui_common.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace fudemaru::ui {
namespace {

const QString kMessageTitle = QStringLiteral("プリント");

QPushButton *addButton(QHBoxLayout *row, const char *name, const QString &caption) {
    auto *button = new QPushButton(caption);
    button->setObjectName(QString::fromUtf8(name));
    row->addWidget(button);
    return button;
}

} // namespace

SheetPrintWindow::SheetPrintWindow(std::vector<SheetPage> pages, const QString &title,
                                   const QString &fileStem, QWidget *parent)
    : QDialog(parent), pages_(std::move(pages)), fileStem_(fileStem),
      printer_(QPrinter::HighResolution) {
    setObjectName(QStringLiteral("sheetPrintWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(kMessageTitle + QStringLiteral(" — ") + title);
    // The sheets place everything from the paper's corner; their margins keep clear of the
    // edge a printer cannot reach.
    printer_.setFullPage(true);
    printer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer_.setDocName(windowTitle());

    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    layout->addLayout(row);
    QPushButton *print = addButton(row, "printButton", QStringLiteral("印刷…"));
    QPushButton *save = addButton(row, "saveButton", QStringLiteral("PDFで保存…"));
    QPushButton *larger = addButton(row, "zoomInButton", QStringLiteral("大きく"));
    QPushButton *smaller = addButton(row, "zoomOutButton", QStringLiteral("小さく"));
    row->addStretch();
    QPushButton *close = addButton(row, "closeButton", QStringLiteral("とじる"));

    preview_ = new QPrintPreviewWidget(&printer_, this);
    preview_->setObjectName(QStringLiteral("sheetPreview"));
    preview_->setZoomMode(QPrintPreviewWidget::FitToWidth);
    layout->addWidget(preview_, 1);
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) {
        // Cancelling the preview of a whole chart closes the window: there is nothing to show.
        if (withProgress([&](const SheetProgress &progress) {
                return paintSheets(*printer, pages_, progress);
            }) == SheetOutcome::Cancelled)
            QTimer::singleShot(0, this, &QWidget::close);
    });
    connect(print, &QPushButton::clicked, this, &SheetPrintWindow::askAndPrint);
    connect(save, &QPushButton::clicked, this, &SheetPrintWindow::askAndSave);
    connect(larger, &QPushButton::clicked, preview_, [this] { preview_->zoomIn(); });
    connect(smaller, &QPushButton::clicked, preview_, [this] { preview_->zoomOut(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // A page's width at a readable size, never taller than the screen leaves room for.
    QSize size(760, 900);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 80));
    resize(size);
}

SheetOutcome
SheetPrintWindow::withProgress(const std::function<SheetOutcome(const SheetProgress &)> &work) {
    if (pages_.size() < 2)
        return work({});
    QProgressDialog progress(QStringLiteral("プリントを作っています…"), QStringLiteral("やめる"), 0,
                             int(pages_.size()), this);
    progress.setObjectName(QStringLiteral("sheetProgress"));
    progress.setWindowTitle(kMessageTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    return work([&progress](int done, int) {
        progress.setValue(done);
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    });
}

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

void SheetPrintWindow::askAndSave() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("PDFで保存"),
        QDir(folder).filePath(fileStem_ + QStringLiteral(".pdf")), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    saveAs(path);
}

void SheetPrintWindow::askAndPrint() {
    QPrintDialog dialog(&printer_, this);
    dialog.setWindowTitle(QStringLiteral("印刷"));
    dialog.setMinMax(1, int(pages_.size()));
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialog.exec() == QDialog::Accepted)
        printOn(printer_);
}

SheetPrintWindow *openSheetPrinting(ScreenId screen, const std::vector<std::string> &characters,
                                    const std::filesystem::path &workDir, QWidget *parent) {
    return openSheetPrinting(screen, characters, workDir, workDir, parent);
}

SheetPrintWindow *openSheetPrinting(ScreenId screen, const std::vector<std::string> &characters,
                                    const std::filesystem::path &workDir,
                                    const std::filesystem::path &dataDir, QWidget *parent) {
    const ScreenProfile &profile = screenProfile(screen);
    const SheetSelection selection = selectSheetCharacters(profile, characters, workDir);
    if (!selection.ok) {
        showMessage(parent, kMessageTitle, QString::fromStdString(selection.message));
        return nullptr;
    }
    const SettingsRecord settings = readSettingsFile(workDir / kSettingsFileName).record;
    const ReadingTable readings = readReadingTable(dataDir / kReadingsFile);
    std::vector<SheetCharacter> loaded;
    for (const std::string &character : selection.characters) {
        SheetCharacterResult sheet =
            loadSheetCharacter(profile, dataDir, character, settings, readings);
        if (!sheet.ok) {
            showMessage(parent, kMessageTitle, QString::fromStdString(sheet.message));
            return nullptr;
        }
        loaded.push_back(std::move(sheet.character));
    }
    const QString title = QString::fromUtf8(sheetTitle(screen));
    QString stem = QStringLiteral("かきじゅん_") + title;
    if (!characters.empty() || !profile.chart) {
        stem += QLatin1Char('_');
        for (const std::string &character : selection.characters)
            stem += QString::fromStdString(character);
    }
    auto *window =
        new SheetPrintWindow(layOutSheets(loaded, sheetTitle(screen)), title, stem, parent);
    window->show();
    return window;
}

} // namespace fudemaru::ui
