// SPDX-License-Identifier: MIT
#include "animation/canvas_widget.h"

#include "animation/outline_raster.h"
#include "widgets/ui_common.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace fudemaru::ui {
namespace {

// Integer hash for the paper's noise: the same picture on every run and machine.
std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    // Each input is multiplied by an odd constant and the three are combined by xor. The result is
    // then mixed with shifts and multiplies so neighbouring cells give unrelated values. Unsigned
    // arithmetic wraps at 2^32 as the language defines.
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

double unitNoise(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    // The low 16 bits map onto -1..1: 0 gives -1 and 65535 gives 1.
    return (hash(x, y, seed) & 0xffffu) / 65535.0 * 2.0 - 1.0;
}

// Smooth value noise in -1..1 with lattice spacing `cell` logical pixels.
double valueNoise(double x, double y, double cell, std::uint32_t seed) {
    const double gx = x / cell;
    const double gy = y / cell;
    const double fx = std::floor(gx);
    const double fy = std::floor(gy);
    // Going through int64 lets a negative floor wrap into uint32 instead of converting a negative
    // double straight to unsigned.
    const auto ix = static_cast<std::uint32_t>(static_cast<std::int64_t>(fx));
    const auto iy = static_cast<std::uint32_t>(static_cast<std::int64_t>(fy));
    const double tx = gx - fx;
    const double ty = gy - fy;
    // Smoothstep weights remove kinks at the lattice lines: t = 0.25 gives 0.15625 and t = 0.5
    // gives 0.5.
    const double sx = tx * tx * (3 - 2 * tx);
    const double sy = ty * ty * (3 - 2 * ty);
    const double top = unitNoise(ix, iy, seed) * (1 - sx) + unitNoise(ix + 1, iy, seed) * sx;
    const double bottom =
        unitNoise(ix, iy + 1, seed) * (1 - sx) + unitNoise(ix + 1, iy + 1, seed) * sx;
    return top * (1 - sy) + bottom * sy;
}

int channel(double value) {
    // The value is rounded first, then kept within 0..255.
    return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}

constexpr int kPaperWidth = 773;
constexpr int kPaperHeight = 524;

QImage makePaper(double ratio) {
    // The paper size in device pixels: a ratio of 1.5 gives lround(1159.5) x 786 = 1160 x 786.
    const int width = static_cast<int>(std::lround(kPaperWidth * ratio));
    const int height = static_cast<int>(std::lround(kPaperHeight * ratio));
    QImage paper(width, height, QImage::Format_RGB32);
    for (int j = 0; j < height; ++j) {
        auto *row = reinterpret_cast<QRgb *>(paper.scanLine(j));
        // Samples are taken at pixel centres in logical coordinates, so the pattern is the same at
        // every ratio and only its sampling density changes.
        const double y = (j + 0.5) / ratio;
        for (int i = 0; i < width; ++i) {
            const double x = (i + 0.5) / ratio;
            // Broad clouds of pulp, a finer mottle and a grain, all faint.
            const double shade =
                5.0 * valueNoise(x, y, 90.0, 1) + 3.0 * valueNoise(x, y, 23.0, 2) +
                2.0 * unitNoise(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 3);
            row[i] = qRgb(channel(243 + shade), channel(234 + shade), channel(212 + shade * 1.2));
        }
    }
    // Fibres: short curved threads, slightly darker or lighter than the pulp.
    QPainter painter(&paper);
    painter.setRenderHint(QPainter::Antialiasing);
    // Fibres are laid out in logical pixels, like the noise.
    painter.scale(ratio, ratio);
    for (std::uint32_t n = 0; n < 700; ++n) {
        // Gives a value in [0, range) from fibre n's own hash sequence; each k picks a different
        // property.
        const auto coordinate = [n](std::uint32_t k, double range) {
            return (hash(n, k, 7) % 100000u) / 100000.0 * range;
        };
        const QPointF start(coordinate(1, kPaperWidth), coordinate(2, kPaperHeight));
        const double angle = coordinate(3, 2 * M_PI);
        const double length = 4 + coordinate(4, 14);
        const QPointF end = start + QPointF(std::cos(angle), std::sin(angle)) * length;
        const QPointF bend =
            (start + end) / 2 + QPointF(coordinate(5, 6) - 3, coordinate(6, 6) - 3);
        QPainterPath fibre(start);
        fibre.quadTo(bend, end);
        // Two fibres in every three are dark; every third one is light.
        const bool dark = n % 3 != 0;
        painter.setPen(QPen(dark ? QColor(150, 125, 85, 38) : QColor(255, 252, 240, 90),
                            0.6 + coordinate(7, 0.6)));
        painter.drawPath(fibre);
    }
    return paper;
}

} // namespace

QImage paperTexture(double ratio) {
    // One picture is kept per ratio for the life of the program. Entries are never removed.
    static std::map<double, QImage> cache;
    auto found = cache.find(ratio);
    if (found == cache.end())
        found = cache.emplace(ratio, makePaper(ratio)).first;
    return found->second;
}

CanvasWidget::CanvasWidget(int widthTwips, int heightTwips, CanvasBackground background,
                           QWidget *parent)
    : QWidget(parent), widthTwips_(widthTwips), heightTwips_(heightTwips), background_(background) {
    setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    // paintEvent covers the whole widget with the panel and the picture, so Qt need not clear it
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    rebuildForRatio(devicePixelRatioF());
}

QImage CanvasWidget::makeBackground(double ratio) const {
    // The drawing area is the widget minus kBorder on each of the four sides.
    const QSize logical = size() - QSize(2 * kBorder, 2 * kBorder);
    QImage image(static_cast<int>(std::lround(logical.width() * ratio)),
                 static_cast<int>(std::lround(logical.height() * ratio)), QImage::Format_RGB32);
    // The window colour goes down first. The paper is drawn from the corner, so any part of the
    // area it does not reach keeps that colour.
    image.fill(palette().color(QPalette::Window));
    if (background_ == CanvasBackground::Paper) {
        QPainter painter(&image);
        painter.drawImage(0, 0, paperTexture(ratio));
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

void CanvasWidget::rebuildForRatio(double ratio) {
    // What is already drawn is kept and smoothly rescaled to the new size, so it survives a change
    // of pixel ratio. Only the first build starts from a copy of the background.
    const QImage old = picture_;
    ratio_ = ratio;
    // Device pixels per twip: a ratio of 2 gives 2 / 15.
    scale_ = ratio / kTwipsPerPixel;
    backgroundImage_ = makeBackground(ratio);
    if (old.isNull()) {
        picture_ = backgroundImage_.copy();
    } else {
        picture_ =
            old.scaled(backgroundImage_.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    picture_.setDevicePixelRatio(ratio);
    update();
}

// Writes one pixel with bounds checks. line uses it for each of its points.
void CanvasWidget::plot(int x, int y, QRgb colour) {
    if (x < 0 || y < 0 || x >= picture_.width() || y >= picture_.height())
        return;
    reinterpret_cast<QRgb *>(picture_.scanLine(y))[x] = colour;
    dirty_ = true;
}

void CanvasWidget::circle(float x, float y, float radius, Rgb colour) {
    const QRgb rgb = qRgb(colour.red, colour.green, colour.blue);
    uchar *bits = picture_.bits();
    const qsizetype stride = picture_.bytesPerLine();
    // The picture's size is passed to circleOutlineRuns. The callback then fills each run from
    // left to right inclusive, straight into the scan line, with no bounds check of its own.
    circleOutlineRuns(x * scale_, y * scale_, radius * scale_, picture_.width(), picture_.height(),
                      [&](int row, int left, int right) {
                          auto *line = reinterpret_cast<QRgb *>(bits + row * stride);
                          std::fill(line + left, line + right + 1, rgb);
                          dirty_ = true;
                      });
}

void CanvasWidget::line(float x1, float y1, float x2, float y2, Rgb colour) {
    double ax = x1 * scale_;
    double ay = y1 * scale_;
    const double dx = (x2 - x1) * scale_;
    const double dy = (y2 - y1) * scale_;
    // A non-finite coordinate or length draws nothing.
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(dx) || !std::isfinite(dy))
        return;
    // Liang-Barsky: keep the part of the segment inside the picture.
    double t0 = 0;
    double t1 = 1;
    // The limits stay just below the size, so flooring a clipped point never gives the index equal
    // to the width or height.
    const double limitX = picture_.width() - 1e-6;
    const double limitY = picture_.height() - 1e-6;
    // Liang-Barsky terms for the left, right, top and bottom edges. A segment parallel to an edge
    // (p = 0) with q < 0 lies wholly outside it.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax, limitX - ax, ay, limitY - ay};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0)
                return;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return;
    }
    const double startX = ax + t0 * dx;
    const double startY = ay + t0 * dy;
    // ax and ay are reused to hold the clipped segment's extent.
    ax = (t1 - t0) * dx;
    ay = (t1 - t0) * dy;
    // One step per device pixel along the longer axis: an extent of (10.2, 3) gives 11 steps and
    // 12 plotted points.
    const int steps = static_cast<int>(std::ceil(std::max(std::abs(ax), std::abs(ay))));
    const QRgb rgb = qRgb(colour.red, colour.green, colour.blue);
    for (int i = 0; i <= steps; ++i) {
        const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
        plot(static_cast<int>(std::floor(startX + t * ax)),
             static_cast<int>(std::floor(startY + t * ay)), rgb);
    }
}

void CanvasWidget::erase() {
    // A straight byte copy, which relies on picture_ having backgroundImage_'s size and byte
    // layout.
    std::memcpy(picture_.bits(), backgroundImage_.constBits(),
                static_cast<std::size_t>(picture_.sizeInBytes()));
    dirty_ = true;
    if (strokeLabel_)
        strokeLabel_->hide();
}

QLabel *CanvasWidget::addStrokeLabel(const QString &objectName, int left, int top, int width,
                                     int height) {
    // The label is a child of the widget. A second call makes a new label and leaves the old one
    // in place.
    strokeLabel_ = new QLabel(this);
    strokeLabel_->setObjectName(objectName);
    // The place is measured from the drawing area, hence the shift by the border.
    strokeLabel_->setGeometry(twipsRect(left, top, width, height).translated(kBorder, kBorder));
    strokeLabel_->setFont(screenFont(kGothicFont, 14.25, true));
    strokeLabel_->setAutoFillBackground(true);
    return strokeLabel_;
}

void CanvasWidget::execute(const DrawCall &call, const std::string &text) {
    // Label calls do nothing on a canvas without a label. Sound is handled elsewhere.
    switch (call.kind) {
    case CallKind::Erase:
        erase();
        break;
    case CallKind::Circle:
        circle(call.a, call.b, call.c, call.color);
        break;
    case CallKind::Line:
        line(call.a, call.b, call.c, call.d, call.color);
        break;
    case CallKind::LabelHide:
        if (strokeLabel_)
            strokeLabel_->hide();
        break;
    case CallKind::LabelShow:
        if (strokeLabel_)
            strokeLabel_->show();
        break;
    case CallKind::LabelText:
        if (strokeLabel_)
            strokeLabel_->setText(QString::fromStdString(text));
        break;
    case CallKind::Sound:
        break;
    }
}

void CanvasWidget::present() {
    // Many drawing calls between two present() calls lead to a single repaint request.
    if (dirty_) {
        dirty_ = false;
        update();
    }
}

QColor CanvasWidget::colourAt(double xTwips, double yTwips) const {
    const double x = std::floor(xTwips * scale_);
    const double y = std::floor(yTwips * scale_);
    // A point outside the picture gives a default, invalid QColor.
    if (x < 0 || y < 0 || x >= picture_.width() || y >= picture_.height())
        return {};
    return QColor(picture_.pixel(static_cast<int>(x), static_cast<int>(y)));
}

void CanvasWidget::paintEvent(QPaintEvent *) {
    // Checking on every paint catches the window moving to a screen with another pixel ratio.
    if (devicePixelRatioF() != ratio_)
        rebuildForRatio(devicePixelRatioF());
    QPainter painter(this);
    // The sunken panel fills the whole widget, and the picture is drawn inside its border.
    qDrawWinPanel(&painter, rect(), palette(), true);
    painter.drawImage(QPoint(kBorder, kBorder), picture_);
}

} // namespace fudemaru::ui
