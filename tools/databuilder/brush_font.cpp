// SPDX-License-Identifier: MIT
#include "tools/databuilder/brush_font.h"

#include <QImage>
#include <QPainter>

namespace fudemaru::databuild {
namespace {

// The font is read at this many pixels to the em; outlines come back in those units.
constexpr double kUnitsPerEm = 1000;

} // namespace

// Loads the font at kUnitsPerEm pixels to the em; when it cannot be read, error_ gets a message
// naming the file.
BrushFont::BrushFont(const std::filesystem::path &file)
    : font_(QString::fromStdString(file.string()), kUnitsPerEm) {
    if (!font_.isValid())
        error_ = "フォントを読めません: " + file.string();
}

// Returns c's outline scaled so one em spans kBrushEmTwips, with its ink box centred on (width/2,
// height/2). The path is empty when the font is invalid, lacks c, maps it to glyph 0 (TrueType's
// missing glyph), or the outline is empty.
QPainterPath BrushFont::placedOutline(char32_t c, int width, int height) const {
    if (!font_.isValid() || !font_.supportsCharacter(static_cast<uint>(c)))
        return {};
    const char32_t text[] = {c};
    const QList<quint32> glyphs = font_.glyphIndexesForString(QString::fromUcs4(text, 1));
    if (glyphs.isEmpty() || glyphs.front() == 0)
        return {};
    QPainterPath outline = font_.pathForGlyph(glyphs.front());
    // TrueType contours overlap where strokes meet; only the non-zero rule fills them whole.
    outline.setFillRule(Qt::WindingFill);
    const QRectF box = outline.boundingRect();
    if (outline.isEmpty() || box.isEmpty())
        return {};
    const double scale = kBrushEmTwips / kUnitsPerEm;
    // Steps apply last-first to each point: the box centre moves to the origin, then it is scaled,
    // then it moves to the canvas centre.
    QTransform place;
    place.translate(width / 2.0, height / 2.0);
    place.scale(scale, scale);
    place.translate(-box.center().x(), -box.center().y());
    return place.map(outline);
}

InkMask rasteriseOutline(const QPainterPath &outline, const RasterFrame &frame) {
    QImage image(frame.size, frame.size, QImage::Format_Grayscale8);
    image.fill(255);
    {
        // Twips map to pixels through frame; the painter's scope closes before the pixels are
        // read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.scale(frame.pixelsPerTwip(), frame.pixelsPerTwip());
        painter.translate(-frame.left, -frame.top);
        painter.fillPath(outline, Qt::black);
    }
    InkMask mask(frame.size, frame.size);
    for (int y = 0; y < frame.size; ++y) {
        const uchar *row = image.constScanLine(y);
        for (int x = 0; x < frame.size; ++x)
            mask.set(x, y, row[x] < 128);
    }
    return mask;
}

} // namespace fudemaru::databuild
