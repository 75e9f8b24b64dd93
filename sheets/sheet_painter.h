// SPDX-License-Identifier: MIT
#pragma once

#include "sheets/sheet_layout.h"
#include "sheets/sheet_output.h"

#include <QImage>
#include <QString>

#include <filesystem>
#include <functional>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace fudemaru::ui {

// Draws `page` with `painter`, whose device has `pixelsPerMm` device pixels to the millimetre and
// the page's top-left corner at its origin. The one routine behind the PDF, the printer, the
// preview and the images of the tests.
void paintSheetPage(QPainter &painter, const SheetPage &page, double pixelsPerMm);

// The page on white paper, `pixelsPerMm` pixels to the millimetre (4 gives 840 × 1188).
QImage renderSheetPage(const SheetPage &page, double pixelsPerMm);

// Told after each page with the pages done and the total; returns false to stop.
using SheetProgress = std::function<bool(int done, int total)>;

enum class SheetOutcome { Done, Cancelled, Failed };

struct SheetWriteResult {
    SheetOutcome outcome = SheetOutcome::Done;
    QString message; // for Failed: what went wrong, in the user's words
};

// What a cancel does to a printer: a print job is aborted, so the printer does not get the pages
// drawn so far as a job of their own; a preview's printer (QPrintPreviewWidget lends it in preview
// mode) is only ended, as aborting it throws away pages the preview still holds.
enum class SheetCancel { AbortJob, EndOnly };

// Draws every page onto a paged device (a printer or a PDF writer), one page after the other,
// A4 portrait from the paper's corner. Stops when `progress` says so.
SheetOutcome paintSheets(QPagedPaintDevice &device, const std::vector<SheetPage> &pages,
                         const SheetProgress &progress = {},
                         SheetCancel onCancel = SheetCancel::AbortJob);

// The pages as a vector PDF (fonts embedded); empty when stopped.
QByteArray sheetsPdf(const std::vector<SheetPage> &pages, const SheetProgress &progress = {});

// Writes the PDF to `path` atomically: stopped or failed, nothing is left at `path` but what was
// there before, and the result says why.
SheetWriteResult writeSheetsPdf(const std::filesystem::path &path,
                                const std::vector<SheetPage> &pages,
                                const SheetProgress &progress = {});

// sheetsPdf and writeSheetsPdf as the Qt-free code takes them (fudemaru-sheet's runSheetTool).
SheetPdfMaker sheetPdfMaker();

} // namespace fudemaru::ui
