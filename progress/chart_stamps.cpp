/*
 * Marks character buttons on a chart screen with stamps: a StampMark child widget in a button's
 * lower right corner draws an orange ring for Tried and a red 花丸 for the other kinds. Buttons are
 * matched to characters through chartButtons by object name and then keyed by caption; showStamps
 * sets every button of the chart at once, showStamp one, and stampShown reads a mark back. A mark
 * is made when first needed, reused and placed again after, and deleted when its kind becomes
 * None. Painting draws each kind, size and pixel ratio once into a shared pixmap cache and copies
 * it from there.
 */
#include "progress/chart_stamps.h"

#include "practice/practice_drawing.h"
#include "screens/chart_screen.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

namespace fudemaru::ui {
namespace {

constexpr QColor kStampRed{220, 20, 20};
constexpr QColor kTriedOrange{235, 150, 40};

// The chart's character buttons by caption, in one pass over the chart's children.
std::unordered_map<std::string, QPushButton *> characterButtons(const ChartScreen &chart) {
    std::unordered_map<std::string, QPushButton *> buttons;
    const std::vector<CharButton> &known = chartButtons(chart.chart());
    std::unordered_map<QString, const CharButton *> byName;
    for (const CharButton &b : known)
        byName.emplace(QString::fromStdString(b.name), &b);
    for (QPushButton *button : chart.findChildren<QPushButton *>()) {
        const auto found = byName.find(button->objectName());
        if (found != byName.end())
            buttons.emplace(found->second->caption, button);
    }
    return buttons;
}

// The side is kShare of the button's shorter edge, at least kMinSide, with the mark inset 2 px
// from the right and bottom edges.
void place(StampMark *mark, QPushButton *button) {
    const int side = std::max(StampMark::kMinSide,
                              int(std::min(button->width(), button->height()) * StampMark::kShare));
    mark->setGeometry(button->width() - side - 2, button->height() - side - 2, side, side);
}

void stampButton(QPushButton *button, StampKind kind) {
    // Only direct children are searched, so a mark belongs to this button alone; deleting when
    // none exists does nothing.
    auto *mark = button->findChild<StampMark *>(QString(), Qt::FindDirectChildrenOnly);
    if (kind == StampKind::None) {
        delete mark;
        return;
    }
    if (!mark)
        mark = new StampMark(kind, button);
    mark->setKind(kind);
    place(mark, button);
    mark->show();
}

} // namespace

StampMark::StampMark(StampKind kind, QPushButton *button) : QWidget(button), kind_(kind) {
    setObjectName(QStringLiteral("stamp"));
    // Clicks pass through the mark to the button beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void StampMark::setKind(StampKind kind) {
    // An unchanged kind skips the repaint.
    if (kind == kind_)
        return;
    kind_ = kind;
    update();
}

void StampMark::paintEvent(QPaintEvent *) {
    // A chart stamps up to 786 buttons at once: each kind and size is drawn once, then copied.
    static std::map<std::tuple<int, int, qreal>, QPixmap> drawn;
    const int side = std::min(width(), height());
    const qreal ratio = devicePixelRatioF();
    // operator[] inserts a null pixmap on a first lookup, and that null pixmap is what triggers
    // the drawing below.
    QPixmap &pixmap = drawn[{static_cast<int>(kind_), side, ratio}];
    if (pixmap.isNull()) {
        pixmap = QPixmap(QSize(side, side) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Every kind but Tried draws the 花丸; a None mark never gets here, since stampButton
        // deletes it instead.
        if (kind_ == StampKind::Tried) {
            painter.setPen(QPen(kTriedOrange, std::max(1.5, side * 0.12)));
            painter.drawEllipse(QRectF(side * 0.25, side * 0.25, side * 0.55, side * 0.55));
        } else {
            // The practice window's own 花丸, small.
            const std::vector<PenPoint> points =
                hanamaruPath({side / 2.0, side / 2.0}, side * 0.46);
            QPainterPath path(QPointF(points.front().x, points.front().y));
            for (const PenPoint &p : points)
                path.lineTo(p.x, p.y);
            painter.setPen(QPen(kStampRed, std::max(1.2, side * 0.07), Qt::SolidLine, Qt::RoundCap,
                                Qt::RoundJoin));
            painter.drawPath(path);
        }
    }
    // Drawn from the top left at the shorter side; place always makes the mark square.
    QPainter(this).drawPixmap(0, 0, pixmap);
}

// Buttons of characters missing from `stamps` get None, which removes any earlier mark.
void showStamps(ChartScreen &chart, const std::map<std::string, StampKind> &stamps) {
    for (const auto &[caption, button] : characterButtons(chart)) {
        const auto found = stamps.find(caption);
        stampButton(button, found == stamps.end() ? StampKind::None : found->second);
    }
}

void showStamp(ChartScreen &chart, const std::string &character, StampKind kind) {
    // The whole lookup is rebuilt for one character; an unknown character changes nothing.
    const auto buttons = characterButtons(chart);
    if (const auto found = buttons.find(character); found != buttons.end())
        stampButton(found->second, kind);
}

StampKind stampShown(const ChartScreen &chart, const std::string &character) {
    const auto buttons = characterButtons(chart);
    const auto found = buttons.find(character);
    if (found == buttons.end())
        return StampKind::None;
    const auto *mark = found->second->findChild<StampMark *>(QString(), Qt::FindDirectChildrenOnly);
    return mark ? mark->kind() : StampKind::None;
}

} // namespace fudemaru::ui
