// SPDX-License-Identifier: MIT
#include "practice/writing_area.h"

#include "widgets/ui_common.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabletEvent>
#include <QTimer>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>

namespace fudemaru::ui {
namespace {

// The model under the child's ink: pale enough to write over, dark enough to follow.
const QColor kModelGrey(205, 205, 205);
// Colour of the two dashed lines that cross the square at the guide point.
const QColor kGuideRed(235, 150, 150);
// Outline of the disc that blinks on a stroke's start point.
const QColor kBlinkRed(230, 40, 40);
// Colour of the 花丸 line drawn over the finished character.
const QColor kHanamaruRed(220, 20, 40);
// Ring round each stroke number's white disc.
const QColor kNumberRing(60, 60, 60);
// Radius of the disc under a stroke number: room for two digits of kNumberPixels.
constexpr double kDisc = 21;

// Writing speed (logical pixels per millisecond) at which the brush is at its thinnest.
constexpr double kFastBrushSpeed = 2.5;

// Each smoothed curve piece ends at the midpoint of two neighbouring points, so consecutive
// quadratic pieces meet with the same direction and the line has no corners.
QPointF mid(QPointF a, QPointF b) {
    return (a + b) / 2;
}

} // namespace

// Both sides of the canvas are the rounded area side plus kBorder*15 for each edge, so the widget
// is square and the writing area sits kBorder pixels inside it.
WritingArea::WritingArea(const AreaZoom &zoom, CanvasBackground background, QWidget *parent)
    : CanvasWidget(static_cast<int>(std::lround(zoom.areaSide)) + 2 * kBorder * 15,
                   static_cast<int>(std::lround(zoom.areaSide)) + 2 * kBorder * 15, background,
                   parent),
      zoom_(zoom), fadeTimer_(new QTimer(this)), blinkTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("writingArea"));
    // Without this attribute Qt sends no touch events, and event() would never see a finger.
    setAttribute(Qt::WA_AcceptTouchEvents);
    setCursor(Qt::CrossCursor);
    // Each 30 ms tick takes 30/kFadeMs off the opacity, so a wrong stroke fades from 1 to 0 in
    // about kFadeMs.
    fadeTimer_->setInterval(30);
    connect(fadeTimer_, &QTimer::timeout, this, [this] {
        wrongOpacity_ -= 30.0 / kFadeMs;
        // Clamped to zero because paintEvent draws the wrong ink only while the opacity is above
        // zero; the stroke is dropped and the timer stopped so the ticks end.
        if (wrongOpacity_ <= 0) {
            wrongOpacity_ = 0;
            wrong_.clear();
            fadeTimer_->stop();
        }
        update();
    });
    blinkTimer_->setInterval(kBlinkMs);
    // The start-point disc is drawn only while blinkOn_ is true, so each tick shows or hides it.
    connect(blinkTimer_, &QTimer::timeout, this, [this] {
        blinkOn_ = !blinkOn_;
        update();
    });
}

// Pixels per twip at the current zoom; multiplying a radius in twips by this gives its size on
// screen.
double WritingArea::pixelsPerTwip() const {
    return zoom_.scale / kTwipsPerPixel;
}

// Inverse of toWidget: the border is taken off, pixels become twips, and the zoom maps the area
// point back to chart coordinates.
PenPoint WritingArea::toChart(QPointF widget) const {
    return zoom_.toChart(
        {(widget.x() - kBorder) * kTwipsPerPixel, (widget.y() - kBorder) * kTwipsPerPixel});
}

QPointF WritingArea::toWidget(PenPoint chart) const {
    const PenPoint area = zoom_.toArea(chart);
    return {kBorder + area.x / kTwipsPerPixel, kBorder + area.y / kTwipsPerPixel};
}

// With brush false every point gets the full width (2 × radius in pixels); with brush true
// inkWidth varies it.
void WritingArea::setInk(bool brush, QColor colour, double radiusTwips) {
    brush_ = brush;
    inkColour_ = colour;
    radiusTwips_ = radiusTwips;
}

// `radii` holds one radius list per stroke. The writing is cleared because right strokes, help and
// blink refer to stroke indices of the old model.
void WritingArea::setModel(std::vector<PenStroke> strokes, std::vector<std::vector<double>> radii) {
    model_ = std::move(strokes);
    radii_ = std::move(radii);
    clearWriting();
}

void WritingArea::setModelVisible(bool visible) {
    modelVisible_ = visible;
    update();
}

void WritingArea::setGuides(std::optional<PenPoint> chartPoint) {
    guides_ = chartPoint;
    update();
}

// `index` is a model stroke, drawn through `frame` in `colour`; paintEvent numbers it index + 1.
void WritingArea::addRightStroke(int index, QColor colour, JudgeFrame frame) {
    right_.push_back({index, colour, frame});
    update();
}

void WritingArea::setHelpStroke(int index) {
    helpIndex_ = index;
    update();
}

// This copies ink_, which finish() clears right after emitting strokeWritten, so it only catches
// the stroke when called from a slot run during that emit.
void WritingArea::showWrongStroke() {
    wrong_ = ink_;
    wrongOpacity_ = 1.0;
    fadeTimer_->start();
    update();
}

// A negative index stops the blinking; a valid one starts with the disc shown, so it appears at
// once instead of a tick later.
void WritingArea::setBlinkingStart(int index) {
    blinkIndex_ = index;
    blinkOn_ = index >= 0;
    if (index >= 0)
        blinkTimer_->start();
    else
        blinkTimer_->stop();
    update();
}

// The path is built once, on the first call after clearWriting and only when a model is loaded, in
// widget pixels with a radius of 0.4 of the side; later calls only move the progress, which is
// capped at 1.
void WritingArea::setHanamaru(double progress) {
    hanamaru_ = std::min(progress, 1.0);
    if (hanamaruPoints_.empty() && !model_.empty()) {
        // Over the whole character, centred on the area.
        const double side = zoom_.areaSide / kTwipsPerPixel;
        const QPointF centre(kBorder + side / 2, kBorder + side / 2);
        for (const PenPoint &p : hanamaruPath({centre.x(), centre.y()}, side * 0.4))
            hanamaruPoints_.emplace_back(p.x, p.y);
    }
    update();
}

// Hidden overlays leave only what CanvasWidget paints: guides, model, strokes, numbers and ink all
// go.
void WritingArea::setOverlaysHidden(bool hidden) {
    overlaysHidden_ = hidden;
    update();
}

// Keeps the first `count` right strokes: with 5 and count 3, strokes 0 to 2 stay. A negative count
// or one at least the size changes nothing.
void WritingArea::keepRightStrokes(int count) {
    if (count >= 0 && static_cast<std::size_t>(count) < right_.size()) {
        right_.erase(right_.begin() + count, right_.end());
        update();
    }
}

// A hanamaru_ of -1 means no 花丸 is drawn; clearing down_ also drops a stroke being written without
// emitting it.
void WritingArea::clearWriting() {
    right_.clear();
    ink_.clear();
    wrong_.clear();
    wrongOpacity_ = 0;
    fadeTimer_->stop();
    setBlinkingStart(-1);
    helpIndex_ = -1;
    hanamaru_ = -1;
    hanamaruPoints_.clear();
    down_ = false;
    update();
}

// A stroke in progress when input is turned off is thrown away and never emitted.
void WritingArea::setInputEnabled(bool enabled) {
    inputEnabled_ = enabled;
    if (!enabled && down_) {
        down_ = false;
        ink_.clear();
        update();
    }
}

double WritingArea::inkWidth(QPointF at, double pressure, qint64 ms) {
    const double full = std::max(2.0, 2 * radiusTwips_ * pixelsPerTwip());
    if (!brush_)
        return full;
    double target = 0;
    if (pressure >= 0) {
        target = full * (0.25 + 0.85 * pressure);
    } else {
        // Without pressure the brush thins as it speeds up, as a real brush lifts.
        const auto elapsed = static_cast<double>(std::max<qint64>(ms - lastMs_, 1));
        const double speed =
            ink_.empty()
                ? 0
                : std::hypot(at.x() - ink_.back().at.x(), at.y() - ink_.back().at.y()) / elapsed;
        target = full * std::clamp(1.1 - speed / kFastBrushSpeed, 0.35, 1.1);
    }
    lastWidth_ = ink_.empty() ? target : 0.7 * lastWidth_ + 0.3 * target;
    return lastWidth_;
}

// Ignored while input is off; the first point's width is its target, as ink_ is empty.
void WritingArea::begin(QPointF at, double pressure, qint64 ms) {
    if (!inputEnabled_)
        return;
    down_ = true;
    ink_.clear();
    // The help has been seen: the child is writing the stroke now.
    helpIndex_ = -1;
    lastMs_ = ms;
    ink_.push_back({at, inkWidth(at, pressure, ms)});
    update();
}

void WritingArea::extend(QPointF at, double pressure, qint64 ms) {
    if (!down_)
        return;
    const double width = inkWidth(at, pressure, ms);
    // Updated after inkWidth, which needs the previous point's time to measure speed.
    lastMs_ = ms;
    ink_.push_back({at, width});
    // Only the newest piece needs painting; the rest of the picture is unchanged.
    const std::size_t n = ink_.size();
    // The new point changes how the previous piece ends (at a midpoint instead of its own point),
    // so the area of the last two pieces is repainted.
    QRectF dirty(ink_[n - 2].at, at);
    if (n >= 3)
        dirty = dirty.united(QRectF(ink_[n - 3].at, at));
    // Margin of the larger of the two widths plus 4 px, so round caps and antialiasing fall inside
    // the repainted rectangle.
    const double grow = std::max(width, lastWidth_) + 4;
    update(dirty.normalized().adjusted(-grow, -grow, grow, grow).toAlignedRect());
}

// Points are stored in widget pixels and handed out in chart coordinates; a stroke of one point is
// doubled so every emitted stroke has at least two.
void WritingArea::finish() {
    if (!down_)
        return;
    down_ = false;
    PenStroke stroke;
    stroke.reserve(ink_.size());
    for (const InkPoint &p : ink_)
        stroke.push_back(toChart(p.at));
    if (stroke.size() == 1)
        stroke.push_back(stroke.front()); // a tap is a dot
    emit strokeWritten(stroke);
    ink_.clear();
    update();
}

// Mouse input has no pressure: -1 makes the brush width follow speed.
void WritingArea::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        begin(event->position(), -1, event->timestamp());
    event->accept();
}

void WritingArea::mouseMoveEvent(QMouseEvent *event) {
    if (event->buttons() & Qt::LeftButton)
        extend(event->position(), -1, event->timestamp());
    event->accept();
}

// The release point is added before finishing, so the stroke ends where the button came up.
void WritingArea::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        extend(event->position(), -1, event->timestamp());
        finish();
    }
    event->accept();
}

// An eraser's pressure is treated as unknown (-1), so its width follows speed.
void WritingArea::tabletEvent(QTabletEvent *event) {
    // Accepted, so no mouse event is made from it and every point is taken once.
    const double pressure = event->pointerType() == QPointingDevice::PointerType::Eraser
                                ? -1
                                : std::clamp(event->pressure(), 0.0, 1.0);
    switch (event->type()) {
    case QEvent::TabletPress:
        begin(event->position(), pressure, event->timestamp());
        break;
    case QEvent::TabletMove:
        // Moves are taken while a button is held or a stroke is under way.
        if (event->buttons() != Qt::NoButton || down_)
            extend(event->position(), pressure, event->timestamp());
        break;
    case QEvent::TabletRelease:
        extend(event->position(), pressure, event->timestamp());
        finish();
        break;
    default:
        break;
    }
    event->accept();
}

bool WritingArea::event(QEvent *event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto *touch = static_cast<QTouchEvent *>(event);
        // One finger writes; the first point is that finger.
        if (!touch->points().isEmpty()) {
            const QEventPoint &point = touch->points().first();
            // Pressure is used only when the device says it measures it; otherwise -1 selects the
            // speed-based width.
            const double pressure = touch->device() && touch->device()->capabilities().testFlag(
                                                           QInputDevice::Capability::Pressure)
                                        ? point.pressure()
                                        : -1;
            if (event->type() == QEvent::TouchBegin)
                begin(point.position(), pressure, touch->timestamp());
            else
                extend(point.position(), pressure, touch->timestamp());
            // TouchEnd first extends to the lifted point, then finishes, as a mouse release does.
            if (event->type() == QEvent::TouchEnd)
                finish();
        }
        event->accept();
        return true;
    }
    // A cancelled touch drops its ink without emitting a stroke.
    case QEvent::TouchCancel:
        down_ = false;
        ink_.clear();
        update();
        event->accept();
        return true;
    default:
        return CanvasWidget::event(event);
    }
}

void WritingArea::drawInk(QPainter &painter, const std::vector<InkPoint> &points,
                          QColor colour) const {
    if (points.empty())
        return;
    QPen pen(colour, points.front().width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // A pen held still gives a path of no length, which paints nothing: it is a dot.
    const QPointF first = points.front().at;
    const bool still = std::all_of(points.begin(), points.end(), [&first](const InkPoint &p) {
        return std::abs(p.at.x() - first.x()) < 0.01 && std::abs(p.at.y() - first.y()) < 0.01;
    });
    // A single point or a pen that never moved more than 0.01 px is painted as one dot of the
    // first point's width.
    if (points.size() == 1 || still) {
        painter.setPen(pen);
        painter.drawPoint(points.front().at);
        return;
    }
    // In pen mode the whole stroke is one path at the first point's width; the last piece is a
    // straight line to the final point.
    if (!brush_) {
        // One smooth curve through the points: quadratic pieces between the midpoints.
        QPainterPath path(points.front().at);
        for (std::size_t i = 1; i + 1 < points.size(); ++i)
            path.quadTo(points[i].at, mid(points[i].at, points[i + 1].at));
        path.lineTo(points.back().at);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        return;
    }
    // The brush: the same curve, each piece with the width of its middle point.
    QPointF from = points.front().at;
    // In brush mode each piece gets its own pen width; the last piece ends on the final point
    // instead of a midpoint.
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF to =
            i + 1 < points.size() ? mid(points[i].at, points[i + 1].at) : points[i].at;
        QPainterPath piece(from);
        piece.quadTo(points[i].at, to);
        pen.setWidthF(points[i].width);
        painter.setPen(pen);
        painter.drawPath(piece);
        from = to;
    }
}

// Each segment is a straight line whose width is that point's radius (or the ink radius where the
// list is short) times the frame's scale, and never under 1.5 px.
void WritingArea::drawModelStroke(QPainter &painter, int index, QColor colour,
                                  const JudgeFrame &frame) const {
    const PenStroke &stroke = model_[static_cast<std::size_t>(index)];
    const std::vector<double> &radii = radii_[static_cast<std::size_t>(index)];
    QPen pen(colour, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setBrush(Qt::NoBrush);
    for (std::size_t i = 1; i < stroke.size(); ++i) {
        const double radius = (i < radii.size() ? radii[i] : radiusTwips_) * frame.scale;
        pen.setWidthF(std::max(1.5, 2 * radius * pixelsPerTwip()));
        painter.setPen(pen);
        painter.drawLine(toWidget(frame.apply(stroke[i - 1])), toWidget(frame.apply(stroke[i])));
    }
}

// Painting order sets what covers what: guides, grey model, right strokes, help stroke, numbers,
// blinking start, fading wrong ink, current ink, then the 花丸, all clipped inside the border.
void WritingArea::paintEvent(QPaintEvent *event) {
    CanvasWidget::paintEvent(event);
    if (overlaysHidden_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(rect().adjusted(kBorder, kBorder, -kBorder, -kBorder));

    if (guides_) {
        const QPointF at = toWidget(*guides_);
        painter.setPen(QPen(kGuideRed, 1, Qt::DashLine));
        painter.drawLine(QPointF(0, at.y()), QPointF(width(), at.y()));
        painter.drawLine(QPointF(at.x(), 0), QPointF(at.x(), height()));
    }
    if (modelVisible_)
        for (int i = 0; i < static_cast<int>(model_.size()); ++i)
            drawModelStroke(painter, i, kModelGrey);

    QFont numberFont = screenFont(kGothicFont, 15, true);
    numberFont.setPixelSize(kNumberPixels);
    painter.setFont(numberFont);
    for (const RightStroke &stroke : right_)
        drawModelStroke(painter, stroke.index, stroke.colour, stroke.frame);
    if (helpIndex_ >= 0 && helpIndex_ < static_cast<int>(model_.size()))
        drawModelStroke(painter, helpIndex_,
                        QColor(kHelpColour.red, kHelpColour.green, kHelpColour.blue));
    // Numbers last, on a pale disc, so no later stroke hides one; two strokes starting at one
    // point get their numbers on different sides.
    std::vector<QPointF> placed;
    for (const RightStroke &stroke : right_) {
        // Beside the start, away from the stroke's way: back and to its left if there is room.
        const PenStroke &points = model_[static_cast<std::size_t>(stroke.index)];
        const QPointF start = toWidget(stroke.frame.apply(points.front()));
        // The default angle is -3π/4 (up and left, as y grows downward); otherwise it is the
        // start-to-end direction plus 3π/4, so a stroke going right puts its number down and to
        // the left of the start.
        double angle = std::atan2(-1.0, -1.0);
        if (points.size() >= 2) {
            const QPointF along = toWidget(stroke.frame.apply(points.back())) - start;
            if (along != QPointF())
                angle = std::atan2(along.y(), along.x()) + 3 * M_PI / 4;
        }
        QPointF centre;
        // Directions tried in turn are offsets 0, +45°, -45°, +90°, -90°, +135°, -135°, 180°, each
        // 33 px from the start. A spot counts only if it is 23 px inside the border and 44 px from
        // every number already placed; if none is, the last one tried (180°) is used.
        for (int turn = 0; turn < 8; ++turn) {
            const double a = angle + (turn % 2 ? 1 : -1) * ((turn + 1) / 2) * M_PI / 4;
            centre = start + QPointF(std::cos(a), std::sin(a)) * (kDisc + 12);
            const double keep = kDisc + 2;
            const QRectF inside = QRectF(rect()).adjusted(kBorder + keep, kBorder + keep,
                                                          -kBorder - keep, -kBorder - keep);
            const bool free =
                inside.contains(centre) &&
                std::none_of(placed.begin(), placed.end(), [&centre](QPointF p) {
                    return std::hypot(p.x() - centre.x(), p.y() - centre.y()) < 2 * kDisc + 2;
                });
            if (free)
                break;
        }
        placed.push_back(centre);
        // Opaque white in a dark ring: the digit reads the same over dark ink, pale model or
        // paper.
        painter.setPen(QPen(kNumberRing, 2));
        painter.setBrush(Qt::white);
        painter.drawEllipse(centre, kDisc, kDisc);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(stroke.colour);
        painter.drawText(QRectF(centre - QPointF(kDisc, kDisc), QSizeF(2 * kDisc, 2 * kDisc)),
                         Qt::AlignCenter, QString::number(stroke.index + 1));
    }

    // The blinking disc has a 16 px radius on the model stroke's first point, without a judge
    // frame.
    if (blinkIndex_ >= 0 && blinkOn_ && blinkIndex_ < static_cast<int>(model_.size())) {
        painter.setPen(QPen(kBlinkRed, 4));
        painter.setBrush(QColor(230, 40, 40, 90));
        painter.drawEllipse(toWidget(model_[static_cast<std::size_t>(blinkIndex_)].front()), 16,
                            16);
        painter.setBrush(Qt::NoBrush);
    }

    // The wrong stroke is painted at its fading opacity, which is reset so later drawing is
    // opaque.
    if (wrongOpacity_ > 0) {
        painter.setOpacity(wrongOpacity_);
        drawInk(painter, wrong_, brush_ ? Qt::black : inkColour_);
        painter.setOpacity(1);
    }
    // The brush always writes black; pen mode uses the chosen ink colour.
    drawInk(painter, ink_, brush_ ? Qt::black : inkColour_);

    // Only the first round(progress × (n - 1)) segments are drawn: with 101 points and progress
    // 0.5, 50 segments, half the 花丸.
    if (hanamaru_ >= 0 && hanamaruPoints_.size() >= 2) {
        const auto shown = static_cast<std::size_t>(
            std::lround(hanamaru_ * static_cast<double>(hanamaruPoints_.size() - 1)));
        QPainterPath path(hanamaruPoints_.front());
        for (std::size_t i = 1; i <= shown; ++i)
            path.lineTo(hanamaruPoints_[i]);
        painter.setPen(QPen(kHanamaruRed, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
}

} // namespace fudemaru::ui
