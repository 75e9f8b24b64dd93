// SPDX-License-Identifier: MIT
#include "sheets/sheet_painter.h"

#include "base/atomic_file.h"
#include "sheets/model_face.h"
#include "sheets/sheet_output.h"
#include "widgets/ui_common.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>

#include <cmath>

namespace fudemaru::ui {
namespace {

// The painter works in hundredths of a millimetre, so font sizes (whole units) are fine enough.
constexpr double kUnitsPerMm = 100;

// Rgb channels go to QColor unchanged, always opaque.
QColor qColour(Rgb colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

// A page position in mm as painter units; 1.5 mm becomes 150.
QPointF units(double xMm, double yMm) {
    return {xMm * kUnitsPerMm, yMm * kUnitsPerMm};
}

// A point of a path, on the painter's grid: a hundredth of a millimetre is far below what a
// printer shows, and whole numbers keep the PDF's paths short (and quick to compress).
QPointF gridUnits(double xMm, double yMm) {
    return {std::round(xMm * kUnitsPerMm), std::round(yMm * kUnitsPerMm)};
}

// Every side is scaled without rounding, unlike path points.
QRectF units(const PageRect &rect) {
    return {rect.left * kUnitsPerMm, rect.top * kUnitsPerMm, rect.width * kUnitsPerMm,
            rect.height * kUnitsPerMm};
}

// Each run becomes its own stroked path with a round pen, so overlapping runs of different radii
// join without gaps.
void paintInk(QPainter &painter, const SheetInk &ink) {
    const QColor colour = qColour(ink.colour);
    for (const InkRun &run : ink.runs) {
        QPainterPath path(gridUnits(run.points.front().x, run.points.front().y));
        for (std::size_t i = 1; i < run.points.size(); ++i)
            path.lineTo(gridUnits(run.points[i].x, run.points[i].y));
        // The pen's width is the run's diameter in units; a radius of 0.35 mm gives a 70-unit pen.
        QPen pen(colour, 2 * run.radius * kUnitsPerMm, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        if (ink.style == InkStyle::Dotted)
            pen.setDashPattern({0.01, 2}); // in pen widths: round caps make each dash a dot
        painter.strokePath(path, pen);
    }
}

// All contours go into one path, so holes in a glyph come out through the winding rule rather than
// as separate shapes.
void paintShape(QPainter &painter, const SheetShape &shape) {
    QPainterPath path;
    // WindingFill is Qt's non-zero rule, which is the rule SheetShape's contours are filled by.
    path.setFillRule(Qt::WindingFill);
    for (const std::vector<PagePoint> &contour : shape.contours) {
        if (contour.empty())
            continue;
        path.moveTo(gridUnits(contour.front().x, contour.front().y));
        for (std::size_t i = 1; i < contour.size(); ++i)
            path.lineTo(gridUnits(contour[i].x, contour[i].y));
        // Each contour is closed so its outline also draws the edge from the last point back to
        // the first.
        path.closeSubpath();
    }
    const QColor colour = qColour(shape.colour);
    if (shape.style == ShapeStyle::Filled) {
        // A filled glyph ignores lineWidth.
        painter.fillPath(path, colour);
        return;
    }
    QPen pen(colour, shape.lineWidth * kUnitsPerMm, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (shape.style == ShapeStyle::Dotted)
        pen.setDashPattern({0.01, 2}); // in pen widths: round caps make each dash a dot
    painter.strokePath(path, pen);
}

void paintText(QPainter &painter, const SheetText &text) {
    QFont font = screenFont(kGothicFont, 9);
    font.setHintingPreference(QFont::PreferNoHinting);
    // The painter's unit is 0.01 mm, so a height of 4 mm becomes a pixel size of 400; the size is
    // at least 1.
    int size = std::max(1, int(std::lround(text.height * kUnitsPerMm)));
    font.setPixelSize(size);
    const QString string = QString::fromStdString(text.text);
    const QRectF rect = units(text.rect);
    // Long readings shrink to the width they have.
    const double advance = QFontMetricsF(font).horizontalAdvance(string);
    if (advance > rect.width()) {
        // The size shrinks in proportion to the overshoot: advance 500 in a 400-unit box gives 400
        // × 400 / 500 = 320, truncated.
        size = std::max(1, int(size * rect.width() / advance));
        font.setPixelSize(size);
    }
    painter.setFont(font);
    painter.setPen(qColour(text.colour));
    const Qt::Alignment align = text.align == TextAlign::Left     ? Qt::AlignLeft
                                : text.align == TextAlign::Centre ? Qt::AlignHCenter
                                                                  : Qt::AlignRight;
    // TextDontClip keeps glyphs that still overshoot the box after truncation visible, and the
    // text is centred vertically in its box.
    painter.drawText(rect, int(align | Qt::AlignVCenter | Qt::TextDontClip), string);
}

} // namespace

// Draws in the order SheetPage lists, on a painter scaled from hundredths of a millimetre to
// device pixels; save and restore leave the caller's painter state as it was. Paper is not
// painted, so the device must already be white.
void paintSheetPage(QPainter &painter, const SheetPage &page, double pixelsPerMm) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // At 1200 dpi (about 47.24 px/mm) one unit becomes about 0.47 device pixels.
    painter.scale(pixelsPerMm / kUnitsPerMm, pixelsPerMm / kUnitsPerMm);

    for (const SheetLine &line : page.lines) {
        // Flat caps keep each dash exactly as long as its pattern.
        QPen pen(qColour(line.colour), line.width * kUnitsPerMm, Qt::SolidLine, Qt::FlatCap);
        if (line.dashed)
            pen.setDashPattern({6, 4}); // in line widths: 1.2 mm dashes at the guides' width
        painter.setPen(pen);
        painter.drawLine(units(line.x1, line.y1), units(line.x2, line.y2));
    }
    // Frames are outlines only, so the brush must be empty here.
    painter.setBrush(Qt::NoBrush);
    for (const SheetFrame &frame : page.frames) {
        painter.setPen(QPen(qColour(kFrameColour), frame.width * kUnitsPerMm, Qt::SolidLine,
                            Qt::SquareCap, Qt::MiterJoin));
        painter.drawRect(units(frame.rect));
    }
    // Ink and shapes use strokePath and fillPath with their own pens and colours; with no pen set,
    // each dot is only its filled brush.
    painter.setPen(Qt::NoPen);
    for (const SheetInk &ink : page.ink)
        paintInk(painter, ink);
    for (const SheetShape &shape : page.shapes)
        paintShape(painter, shape);
    for (const SheetDot &dot : page.dots) {
        painter.setBrush(qColour(dot.colour));
        const double r = dot.radius * kUnitsPerMm;
        painter.drawEllipse(units(dot.x, dot.y), r, r);
    }
    // The brush is cleared so text does not pick up the last dot's colour.
    painter.setBrush(Qt::NoBrush);
    for (const SheetText &text : page.texts)
        paintText(painter, text);
    painter.restore();
}

// The image size is rounded up so the whole page fits; at 4 px/mm it is 840 × 1188.
QImage renderSheetPage(const SheetPage &page, double pixelsPerMm) {
    QImage image(int(std::ceil(kPageWidthMm * pixelsPerMm)),
                 int(std::ceil(kPageHeightMm * pixelsPerMm)), QImage::Format_RGB32);
    // A Format_RGB32 image starts without defined contents, and paintSheetPage draws no paper.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintSheetPage(painter, page, pixelsPerMm);
    return image;
}

SheetOutcome paintSheets(QPagedPaintDevice &device, const std::vector<SheetPage> &pages,
                         const SheetProgress &progress, SheetCancel onCancel) {
    // With no margins, page millimetres map straight onto A4 paper.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&device))
        return SheetOutcome::Failed;
    const double pixelsPerMm = device.logicalDpiX() / 25.4;
    const int total = int(pages.size());
    for (int i = 0; i < total; ++i) {
        // A page is started only between pages, so three pages need two calls.
        if (i > 0)
            device.newPage();
        paintSheetPage(painter, pages[std::size_t(i)], pixelsPerMm);
        // The progress callback hears (pages done, total) after each page; returning false stops
        // the work.
        if (progress && !progress(i + 1, total)) {
            // A printer must not get the pages drawn so far as a job of their own.
            if (auto *printer = dynamic_cast<QPrinter *>(&device);
                printer && onCancel == SheetCancel::AbortJob)
                printer->abort();
            painter.end();
            return SheetOutcome::Cancelled;
        }
    }
    // Done only when the painter also finishes; a failure at end becomes Failed.
    return painter.end() ? SheetOutcome::Done : SheetOutcome::Failed;
}

QByteArray sheetsPdf(const std::vector<SheetPage> &pages, const SheetProgress &progress) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer is closed with its scope, which finishes the PDF before the buffer is closed
        // and the bytes are returned.
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("筆丸"));
        writer.setTitle(QStringLiteral("かきじゅんの れんしゅう"));
        // A cancellation also yields empty bytes here, so callers cannot tell cancel from failure
        // by the bytes alone.
        if (paintSheets(writer, pages, progress) != SheetOutcome::Done)
            return {};
    }
    buffer.close();
    return bytes;
}

SheetWriteResult writeSheetsPdf(const std::filesystem::path &path,
                                const std::vector<SheetPage> &pages,
                                const SheetProgress &progress) {
    SheetWriteResult result;
    // Seen before the pages are made, so a teacher is not kept waiting for a sure failure.
    if (const std::string problem = sheetOutputProblem(path); !problem.empty()) {
        result.outcome = SheetOutcome::Failed;
        result.message = QString::fromStdString(problem);
        return result;
    }
    // Set when the user's callback declines, so empty bytes caused by cancelling are not reported
    // as a failure.
    bool stopped = false;
    const QByteArray bytes = sheetsPdf(pages, [&](int done, int total) {
        stopped = progress && !progress(done, total);
        return !stopped;
    });
    if (stopped) {
        result.outcome = SheetOutcome::Cancelled;
        return result;
    }
    if (bytes.isEmpty()) {
        result.outcome = SheetOutcome::Failed;
        result.message = QStringLiteral("PDFを作れませんでした。");
        return result;
    }
    // An empty reason means the file was replaced; on success the result stays as constructed.
    const std::string reason =
        replaceFileAtomically(path, std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!reason.empty()) {
        result.outcome = SheetOutcome::Failed;
        result.message = QString::fromStdString(sheetWriteReason(reason));
    }
    return result;
}

SheetPdfMaker sheetPdfMaker() {
    SheetPdfMaker maker;
    maker.prepare = &giveModelGlyphs;
    // The bytes come without progress, so they are empty only if making the PDF failed.
    maker.bytes = [](const std::vector<SheetPage> &pages) {
        const QByteArray pdf = sheetsPdf(pages);
        return std::string(pdf.constData(), std::size_t(pdf.size()));
    };
    maker.write = [](const std::filesystem::path &path, const std::vector<SheetPage> &pages) {
        const SheetWriteResult written = writeSheetsPdf(path, pages);
        // Done becomes the empty string the Qt-free side takes as success.
        if (written.outcome == SheetOutcome::Done)
            return std::string();
        // Nothing here stops the work, so a failure always has its words.
        return written.message.isEmpty() ? std::string("PDFを作れませんでした。")
                                         : written.message.toStdString();
    };
    return maker;
}

} // namespace fudemaru::ui
