// SPDX-License-Identifier: MIT
// Draws the program's icon (a PNG and the same as SVG) and the picture that advertises らくがきモモ
// on the "NewSoft" window. Usage: fudemaru-artwork OUTPUT_FOLDER. The PNGs it writes are committed
// under widgets/resources/, so the program itself never needs the brush font to show them. The
// brush font of the icon's 筆 (衡山毛筆フォント行書, Debian fonts-kouzan-mouhitsu) is in the public
// domain.

#include <QColor>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QTextStream>

#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// Shared by the icon (seal and paper) and the advert (ink outlines and background).
const QColor kVermilion(196, 48, 36);
const QColor kPaper(255, 246, 233);
const QColor kInk(70, 44, 40);

// The seven colours of a rainbow, used for crayons and the rainbow doodle.
const std::array<QColor, 7> kRainbow{
    QColor(232, 62, 62),  QColor(246, 146, 40), QColor(250, 210, 50), QColor(90, 180, 80),
    QColor(70, 150, 225), QColor(60, 80, 170),  QColor(150, 90, 190)};

// Every text in the artwork gets its font here. When font matching resolves to another family, the
// whole program exits with status 1, so nothing is ever drawn in a fallback font.
QFont fontOrDie(const QString &family, int pixels, bool bold) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    // Qt substitutes a missing family without telling, and QFontInfo reports the family actually
    // resolved, so this comparison is the check.
    if (QFontInfo(font).family() != family) {
        QTextStream(stderr) << "font missing: " << family << "\n";
        std::exit(1);
    }
    return font;
}

// A text outline centred on `centre`.
QPainterPath centredText(const QString &text, const QFont &font, QPointF centre) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    // addText puts the baseline at y 0, so the glyphs lie mostly above the origin. Moving the
    // outline's bounding-box centre onto `centre` centres the visible glyphs rather than the
    // baseline.
    return path.translated(centre - path.boundingRect().center());
}

// A closed outline whose radius wobbles a little, like the rim of a stamped seal.
QPainterPath wobblyCircle(QPointF centre, double radius, double wobble) {
    QPainterPath path;
    // 180 steps put a point every 2 degrees. The loop runs up to i == kSteps, so the last point
    // lands at 2π, back on the first.
    constexpr int kSteps = 180;
    for (int i = 0; i <= kSteps; ++i) {
        const double angle = 2 * std::numbers::pi * i / kSteps;
        // Two ripples, 7 and 17 per turn, are weighted 0.6 and 0.4, so the radius stays within
        // radius ± wobble. For radius 122 and wobble 2.5, the rim lies between 119.5 and 124.5.
        // The 17-ripple is shifted by 1 radian so its peaks do not line up with the 7-ripple's.
        const double r =
            radius + wobble * (std::sin(angle * 7) * 0.6 + std::sin(angle * 17 + 1) * 0.4);
        const QPointF point = centre + QPointF(r * std::cos(angle), r * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// The icon's shapes, shared by the PNG and the SVG so the two cannot drift apart.
struct IconShapes {
    QPainterPath seal;      // filled vermilion
    QPainterPath ring;      // stroked in paper colour, kRingWidth wide
    QPainterPath character; // filled in paper colour
};
// The same 256 is the PNG's side and the SVG's width, height and viewBox, so one SVG unit is one
// PNG pixel.
constexpr double kIconSize = 256;
constexpr double kRingWidth = 7;

// The seal's radius of 122, at most 124.5 with its wobble, keeps it inside the 128 half-width. The
// ring lies 16 inside the seal, and the character sits 2 pixels below centre. Each call resolves
// the brush font again, so a missing font stops both the PNG and the SVG.
IconShapes iconShapes() {
    const QPointF centre(kIconSize / 2, kIconSize / 2);
    const QFont brush = fontOrDie(QStringLiteral("KouzanBrushFontGyousyo"), 150, false);
    return {wobblyCircle(centre, 122, 2.5), wobblyCircle(centre, 106, 1.5),
            centredText(QStringLiteral("筆"), brush, centre + QPointF(0, 2))};
}

// Draws seal, ring, then character, so the paper-coloured ring and character lie on top of the
// vermilion.
QImage drawIcon() {
    const int side = static_cast<int>(kIconSize);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // Transparent outside the seal, so the icon shows as a round stamp.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const IconShapes shapes = iconShapes();
    p.fillPath(shapes.seal, kVermilion);
    p.setPen(QPen(kPaper, kRingWidth));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shapes.ring);
    p.fillPath(shapes.character, kPaper);
    return image;
}

QString svgNumber(double value) {
    // Two decimals are finer than any screen shows at the theme's sizes; "-0" would differ
    // between builds for nothing.
    const QString text = QString::number(value, 'f', 2);
    // 3.14159 gives "3.14", and -0.004 gives "-0.00", which becomes "0.00".
    return text == QStringLiteral("-0.00") ? QStringLiteral("0.00") : text;
}

// Turns the path, element by element, into space-separated SVG path data. In a QPainterPath, a
// cubic curve is a CurveToElement followed by two CurveToDataElements. The data elements get no
// letter, so one curve comes out as "C" followed by its three points in order.
QString svgPathData(const QPainterPath &path) {
    QString data;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const char *command = e.type == QPainterPath::MoveToElement    ? "M"
                              : e.type == QPainterPath::LineToElement  ? "L"
                              : e.type == QPainterPath::CurveToElement ? "C"
                                                                       : "";
        if (!data.isEmpty())
            data += QLatin1Char(' ');
        data += QLatin1String(command) + svgNumber(e.x) + QLatin1Char(' ') + svgNumber(e.y);
    }
    return data;
}

QString svgColour(const QColor &colour) {
    return colour.name(QColor::HexRgb);
}

// The icon as SVG for the scalable size of the icon theme: the same outlines as the PNG.
QString iconSvg() {
    const IconShapes shapes = iconShapes();
    // Each SVG path takes its painter path's own fill rule, so glyphs with holes fill the same way
    // in both images.
    const auto fillRule = [](const QPainterPath &path) {
        return path.fillRule() == Qt::OddEvenFill ? QStringLiteral("evenodd")
                                                  : QStringLiteral("nonzero");
    };
    const QString size = svgNumber(kIconSize);
    // %1 fills the width, height and viewBox. %5, the paper colour, is both the ring's stroke and
    // the character's fill, as in drawIcon.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!-- SPDX-License-Identifier: MIT -->\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                          "viewBox=\"0 0 %1 %1\">\n"
                          "  <path fill=\"%2\" fill-rule=\"%3\" d=\"%4\"/>\n"
                          "  <path fill=\"none\" stroke=\"%5\" stroke-width=\"%6\" d=\"%7\"/>\n"
                          "  <path fill=\"%5\" fill-rule=\"%8\" d=\"%9\"/>\n"
                          "</svg>\n")
        .arg(size, svgColour(kVermilion), fillRule(shapes.seal), svgPathData(shapes.seal),
             svgColour(kPaper), svgNumber(kRingWidth), svgPathData(shapes.ring),
             fillRule(shapes.character), svgPathData(shapes.character));
}

// Writes the text as UTF-8, replacing any existing file. Returns false when the file cannot be
// opened, a byte is not written or the flush fails.
bool writeText(const QString &file, const QString &text) {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = text.toUtf8();
    return out.write(bytes) == bytes.size() && out.flush();
}

// A thick crayon line through `points`.
void crayon(QPainter &p, const QColor &colour, double width, const QList<QPointF> &points) {
    // Needs at least one point; each caller passes two or more.
    QPainterPath path(points.front());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    // Round caps and joins give the soft ends of a crayon stroke.
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void drawSun(QPainter &p, QPointF centre) {
    const QColor yellow(250, 200, 40);
    // Twelve rays 30 degrees apart, each from 52 to 72 out, so they start 12 beyond the face's
    // radius of 40.
    for (int i = 0; i < 12; ++i) {
        const double angle = 2 * std::numbers::pi * i / 12;
        const QPointF dir(std::cos(angle), std::sin(angle));
        crayon(p, yellow, 7, {centre + dir * 52, centre + dir * 72});
    }
    p.setPen(QPen(QColor(240, 160, 30), 6));
    p.setBrush(yellow);
    p.drawEllipse(centre, 40, 40);
    p.setPen(QPen(kInk, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawPoint(centre + QPointF(-13, -6));
    p.drawPoint(centre + QPointF(13, -6));
    p.setBrush(Qt::NoBrush);
    // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock. The span
    // from 200 to 340 degrees is the bottom of the ellipse: a smile below the eyes.
    p.drawArc(QRectF(centre.x() - 16, centre.y() - 8, 32, 26), 200 * 16, 140 * 16);
}

void drawHouse(QPainter &p, QPointF base) {
    // `base` is the bottom-left corner; the walls, 150 wide and 120 tall, rise above it.
    const QRectF walls(base.x(), base.y() - 120, 150, 120);
    p.setPen(QPen(QColor(150, 95, 50), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(250, 225, 170));
    p.drawRect(walls);
    QPainterPath roof;
    // The roof overhangs 24 on each side and peaks 80 above the walls.
    roof.moveTo(walls.left() - 24, walls.top());
    roof.lineTo(walls.center().x(), walls.top() - 80);
    roof.lineTo(walls.right() + 24, walls.top());
    roof.closeSubpath();
    p.setPen(QPen(QColor(190, 40, 40), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(235, 80, 70));
    p.drawPath(roof);
    p.setPen(QPen(QColor(150, 95, 50), 5));
    p.setBrush(QColor(170, 110, 60));
    // A door 40 by 70, standing on the bottom edge 20 in from the left.
    p.drawRect(QRectF(walls.left() + 20, walls.bottom() - 70, 40, 70));
    p.setBrush(QColor(150, 210, 250));
    p.drawRect(QRectF(walls.left() + 82, walls.top() + 25, 46, 40));
    // The bar at 105 is the middle of the 46-wide window that starts at 82, so it splits the
    // window into two panes.
    crayon(p, QColor(150, 95, 50), 4,
           {{walls.left() + 105, walls.top() + 25}, {walls.left() + 105, walls.top() + 65}});
}

// The stem and leaf are drawn first, so the six petals (radius 16, 22 from centre) and the yellow
// middle cover the stem's top.
void drawFlower(QPainter &p, QPointF centre, const QColor &petals) {
    crayon(p, QColor(70, 160, 70), 7, {centre, centre + QPointF(4, 90)});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 180, 80));
    p.drawEllipse(QRectF(centre.x() + 4, centre.y() + 40, 36, 18));
    p.setBrush(petals);
    for (int i = 0; i < 6; ++i) {
        const double angle = 2 * std::numbers::pi * i / 6;
        p.drawEllipse(centre + QPointF(std::cos(angle), std::sin(angle)) * 22, 16, 16);
    }
    p.setBrush(QColor(250, 210, 50));
    p.drawEllipse(centre, 14, 14);
}

void drawRainbow(QPainter &p, QPointF centre, double radius) {
    for (std::size_t i = 0; i < kRainbow.size(); ++i) {
        // Each band is 9 inside the last, the same as the pen width, so the seven bands touch;
        // from radius 250 the innermost is 196.
        const double r = radius - 9.0 * static_cast<double>(i);
        p.setPen(QPen(kRainbow[i], 9, Qt::SolidLine, Qt::RoundCap));
        // From 15 to 165 degrees: an arch open at the bottom that stops short of the horizontal at
        // both ends.
        p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 15 * 16, 150 * 16);
    }
}

// The drawing window of the advertised program, with a child's doodles on its paper.
void drawAppWindow(QPainter &p, const QRectF &frame) {
    // The shadow comes first: the same rounded rectangle shifted 8 right and 10 down in
    // translucent black, so the window covers all but its edge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(frame.translated(8, 10), 18, 18);
    p.setPen(QPen(QColor(220, 110, 140), 4));
    p.setBrush(QColor(255, 200, 215));
    p.drawRoundedRect(frame, 18, 18);

    const QFont small = fontOrDie(QStringLiteral("IPAPGothic"), 22, true);
    p.setFont(small);
    p.setPen(QColor(150, 40, 80));
    p.drawText(QRectF(frame.left() + 20, frame.top() + 6, 300, 32), Qt::AlignVCenter,
               QStringLiteral("らくがきモモ"));
    // Three title-bar dots in rainbow colours 0, 2 and 4, 28 apart from the right edge.
    for (int i = 0; i < 3; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(kRainbow[static_cast<std::size_t>(i * 2)]);
        p.drawEllipse(QPointF(frame.right() - 30 - 28 * i, frame.top() + 22), 9, 9);
    }

    // The tool column starts 44 below the frame's top and ends 14 above its bottom.
    const QRectF tools(frame.left() + 14, frame.top() + 44, 70, frame.height() - 58);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 242));
    p.drawRoundedRect(tools, 10, 10);
    for (std::size_t i = 0; i < kRainbow.size(); ++i) {
        // Crayons are 46 apart. In the advert's 420-high frame the column is 362 tall, and the
        // seventh crayon ends at 294 + 30 = 324 inside it.
        const double y = tools.top() + 18 + 46.0 * static_cast<double>(i);
        p.setBrush(kRainbow[i]);
        p.setPen(QPen(kRainbow[i].darker(130), 2));
        p.drawRoundedRect(QRectF(tools.left() + 12, y, 46, 30), 8, 8);
    }

    // The paper starts 12 right of the tools and ends 14 inside the frame's right edge.
    const QRectF paper(tools.right() + 12, tools.top(), frame.right() - tools.right() - 26,
                       tools.height());
    p.setPen(QPen(QColor(230, 200, 190), 2));
    p.setBrush(Qt::white);
    p.drawRect(paper);
    // The clip lies 2 inside the paper, so doodles cannot cover its border. save and restore keep
    // the clip from reaching anything drawn later.
    p.save();
    p.setClipRect(paper.adjusted(2, 2, -2, -2));
    // Drawn back to front: rainbow, sun, hills, house, flowers, then the blue scribble on top.
    drawRainbow(p, QPointF(paper.center().x() + 60, paper.bottom() - 60), 250);
    drawSun(p, paper.topLeft() + QPointF(85, 85));
    crayon(p, QColor(90, 180, 80), 9,
           {{paper.left(), paper.bottom() - 40},
            {paper.left() + 80, paper.bottom() - 55},
            {paper.left() + 170, paper.bottom() - 42},
            {paper.left() + 270, paper.bottom() - 58},
            {paper.left() + 380, paper.bottom() - 44},
            {paper.right(), paper.bottom() - 56}});
    drawHouse(p, paper.bottomLeft() + QPointF(60, -46));
    drawFlower(p, paper.bottomRight() + QPointF(-150, -150), QColor(240, 110, 160));
    drawFlower(p, paper.bottomRight() + QPointF(-70, -128), QColor(170, 120, 230));
    QList<QPointF> wave;
    for (int i = 0; i <= 40; ++i)
        wave.append(paper.topLeft() + QPointF(300 + 6.0 * i, 70 + 14 * std::sin(i * 0.6)));
    crayon(p, QColor(70, 150, 225), 6, wave);
    p.restore();
}

// モモ: a peach with a face, holding a crayon.
void drawMomo(QPainter &p, QPointF centre) {
    // The peach outline is four cubic curves running clockwise from the tip, which stands 1.15 r
    // above centre, to a bottom 1.05 r below.
    const double r = 120;
    QPainterPath peach;
    peach.moveTo(centre + QPointF(0, -r * 1.15));
    peach.cubicTo(centre + QPointF(r * 0.55, -r * 1.05), centre + QPointF(r * 1.1, -r * 0.5),
                  centre + QPointF(r * 1.05, r * 0.15));
    peach.cubicTo(centre + QPointF(r * 1.0, r * 0.8), centre + QPointF(r * 0.5, r * 1.05),
                  centre + QPointF(0, r * 1.05));
    peach.cubicTo(centre + QPointF(-r * 0.5, r * 1.05), centre + QPointF(-r * 1.0, r * 0.8),
                  centre + QPointF(-r * 1.05, r * 0.15));
    peach.cubicTo(centre + QPointF(-r * 1.1, -r * 0.5), centre + QPointF(-r * 0.55, -r * 1.05),
                  centre + QPointF(0, -r * 1.15));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 35));
    // The ground shadow is drawn before the peach, which then covers its upper half.
    p.drawEllipse(centre + QPointF(0, r * 1.15), r * 0.9, 16);

    // The fill runs diagonally from pale top-left to deeper pink bottom-right.
    QLinearGradient skin(centre + QPointF(-r, -r), centre + QPointF(r, r));
    skin.setColorAt(0, QColor(255, 205, 200));
    skin.setColorAt(1, QColor(250, 130, 150));
    p.setPen(QPen(QColor(200, 80, 100), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(skin);
    p.drawPath(peach);
    crayon(p, QColor(225, 100, 120, 160), 5,
           {centre + QPointF(0, -r * 1.1), centre + QPointF(-r * 0.15, -r * 0.6)});

    QPainterPath leaf;
    const QPointF stem = centre + QPointF(0, -r * 1.12);
    leaf.moveTo(stem);
    leaf.cubicTo(stem + QPointF(20, -55), stem + QPointF(80, -60), stem + QPointF(105, -35));
    leaf.cubicTo(stem + QPointF(80, -5), stem + QPointF(30, 5), stem);
    p.setPen(QPen(QColor(60, 130, 60), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(110, 190, 90));
    p.drawPath(leaf);
    crayon(p, QColor(60, 130, 60), 3, {stem + QPointF(8, -6), stem + QPointF(85, -34)});

    // Side -1 is the left and 1 the right. Each side gets an eye, a white highlight up and to the
    // right of it, and a blush lower and further out.
    for (const double side : {-1.0, 1.0}) {
        const QPointF eye = centre + QPointF(side * 40, -10);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(eye, 13, 18);
        p.setBrush(Qt::white);
        p.drawEllipse(eye + QPointF(4, -7), 5, 6);
        p.setBrush(QColor(255, 120, 140, 150));
        p.drawEllipse(centre + QPointF(side * 72, 28), 20, 12);
    }
    p.setPen(QPen(kInk, 6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(QColor(230, 70, 90));
    QPainterPath mouth;
    mouth.moveTo(centre + QPointF(-24, 24));
    mouth.quadTo(centre + QPointF(0, 64), centre + QPointF(24, 24));
    mouth.closeSubpath();
    p.drawPath(mouth);

    // An arm with a crayon raised at the paper.
    const QPointF shoulder = centre + QPointF(-r * 0.95, r * 0.3);
    const QPointF hand = shoulder + QPointF(-60, -70);
    crayon(p, QColor(200, 80, 100), 14, {shoulder, hand});
    crayon(p, QColor(250, 170, 180), 8, {shoulder, hand});
    // The crayon is drawn in the hand's own frame. Qt's rotate(-40) turns it 40 degrees
    // counter-clockwise on screen, so the crayon, which points up its -y axis, leans up and left
    // towards the window.
    p.save();
    p.translate(hand);
    p.rotate(-40);
    p.setPen(QPen(QColor(30, 60, 140), 3));
    p.setBrush(QColor(70, 150, 225));
    // A body 24 wide and 70 long above the hand; the tip reaches 94, and a white wrapper band
    // spans 26 to 48.
    p.drawRect(QRectF(-12, -70, 24, 70));
    QPainterPath tip;
    tip.moveTo(-12, -70);
    tip.lineTo(0, -94);
    tip.lineTo(12, -70);
    tip.closeSubpath();
    p.drawPath(tip);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(-12, -48, 24, 22));
    // The restore comes before the hand, which is drawn last in plain coordinates so it covers the
    // crayon's base.
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 170, 180));
    p.drawEllipse(hand, 16, 16);
}

void drawBubble(QPainter &p, const QRectF &box, QPointF tail, const QString &text) {
    QPainterPath bubble;
    bubble.addRoundedRect(box, 26, 26);
    QPainterPath pointer;
    // The pointer's 42-wide base starts 4 above the box's bottom edge, so it overlaps the box and
    // the union has no gap.
    pointer.moveTo(box.center() + QPointF(-20, box.height() / 2 - 4));
    pointer.lineTo(tail);
    pointer.lineTo(box.center() + QPointF(22, box.height() / 2 - 4));
    pointer.closeSubpath();
    p.setPen(QPen(QColor(220, 110, 140), 4));
    p.setBrush(Qt::white);
    // united merges the two outlines, so one stroke runs around box and pointer with no line
    // across the join.
    p.drawPath(bubble.united(pointer));
    p.setFont(fontOrDie(QStringLiteral("IPAPGothic"), 28, true));
    p.setPen(QColor(190, 50, 90));
    p.drawText(box, Qt::AlignCenter, text);
}

// Each letter is drawn on its own so it can hop and take its own colour. Positions come from the
// font's advances, shifted so the whole title is centred on `centre`.
void drawTitle(QPainter &p, const QString &title, QPointF centre) {
    const QFont font = fontOrDie(QStringLiteral("IPAPGothic"), 104, true);
    QPainterPath whole;
    whole.addText(0, 0, font, title);
    // Every letter gets the same shift, so the letters line up where the whole string would have
    // been.
    const QPointF origin = centre - whole.boundingRect().center();
    double x = 0;
    for (qsizetype i = 0; i < title.size(); ++i) {
        QPainterPath letter;
        letter.addText(x, 0, font, title.mid(i, 1));
        // title.mid(i, 1) is one UTF-16 unit, which is one character for the kana of this title.
        x += QFontMetricsF(font).horizontalAdvance(title.mid(i, 1));
        // Even letters rise 6 and odd ones drop 6: a 12-pixel zigzag.
        const double hop = (i % 2 == 0) ? -6 : 6;
        letter.translate(origin + QPointF(0, hop));
        p.setBrush(Qt::NoBrush);
        // A 22-wide white stroke comes first as a halo, then the ink outline and rainbow fill.
        // Colours start again after seven letters.
        p.setPen(QPen(Qt::white, 22, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(letter);
        p.setPen(QPen(kInk, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(kRainbow[static_cast<std::size_t>(i) % kRainbow.size()]);
        p.drawPath(letter);
    }
}

QImage drawAdvert() {
    // An opaque 1155 by 743 picture; the paper fill covers everything below the pink band.
    QImage image(1155, 743, QImage::Format_RGB32);
    image.fill(kPaper);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient sky(0, 0, 0, 190);
    sky.setColorAt(0, QColor(255, 160, 185));
    sky.setColorAt(1, QColor(255, 214, 224));
    p.fillRect(QRectF(0, 0, 1155, 190), sky);
    QPainterPath hem(QPointF(0, 190));
    // 25 scallops of 48.125 each make 1155, the full width. Control points alternate 20 below and
    // 14 above y 190, so the band's lower edge waves; the path then closes over the top.
    for (int i = 0; i <= 24; ++i)
        hem.quadTo(QPointF(i * 48.125 + 24, i % 2 == 0 ? 210 : 176),
                   QPointF((i + 1) * 48.125, 190));
    hem.lineTo(1155, 0);
    hem.lineTo(0, 0);
    hem.closeSubpath();
    p.fillPath(hem, sky);

    p.setPen(Qt::NoPen);
    for (int i = 0; i < 18; ++i) {
        // fmod scatters the 18 bubbles the same way on every run: x between 40 and 1120, y between
        // 20 and 170. For i = 6, 1182 mod 1080 gives x 142, and 426 mod 150 gives y 146.
        const double x = 40 + std::fmod(i * 197.0, 1080.0);
        const double y = 20 + std::fmod(i * 71.0, 150.0);
        p.setBrush(QColor(255, 255, 255, 120));
        // The radius cycles 6, 8, 10, 12 with i.
        p.drawEllipse(QPointF(x, y), 6 + i % 4 * 2, 6 + i % 4 * 2);
    }

    drawTitle(p, QStringLiteral("らくがきモモ"), QPointF(577, 92));

    p.setFont(fontOrDie(QStringLiteral("IPAPGothic"), 30, true));
    p.setPen(QColor(150, 40, 80));
    p.drawText(QRectF(0, 212, 1155, 40), Qt::AlignCenter,
               QStringLiteral("すきな いろで、じゆうに おえかき！"));

    drawAppWindow(p, QRectF(46, 268, 700, 420));
    drawMomo(p, QPointF(960, 500));
    drawBubble(p, QRectF(800, 250, 310, 78), QPointF(905, 360),
               QStringLiteral("いっしょに かこうね！"));

    // Seven crayons under モモ, 50 apart from x 780, each with a white label band.
    for (std::size_t i = 0; i < kRainbow.size(); ++i) {
        const double x = 780 + 50.0 * static_cast<double>(i);
        p.setPen(QPen(kRainbow[i].darker(140), 2));
        p.setBrush(kRainbow[i]);
        p.drawRoundedRect(QRectF(x, 680, 38, 44), 6, 6);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(x, 694, 38, 14));
    }
    p.setFont(fontOrDie(QStringLiteral("IPAPGothic"), 18, false));
    p.setPen(kInk);
    p.drawText(QRectF(46, 700, 400, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("NIJI_Works"));
    return image;
}

} // namespace

// The QGuiApplication is created first, before any font or painting is used. Exits 2 on a wrong
// argument count, 1 when a file cannot be written, else 0.
int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: fudemaru-artwork OUTPUT_FOLDER\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // || stops at the first failure, so files after it are not written. The folder is used as
    // given, with no check that it exists.
    if (!drawIcon().save(folder + QStringLiteral("/icon.png")) ||
        !writeText(folder + QStringLiteral("/icon.svg"), iconSvg()) ||
        !drawAdvert().save(folder + QStringLiteral("/rakugaki_momo.png"))) {
        QTextStream(stderr) << "cannot write into " << folder << "\n";
        return 1;
    }
    return 0;
}
