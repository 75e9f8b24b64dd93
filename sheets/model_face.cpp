// SPDX-License-Identifier: MIT
#include "sheets/model_face.h"

#include "base/on_cores.h"
#include "base/utf8.h"

#include <QFile>
#include <QLineF>

#include <algorithm>
#include <cmath>

namespace fudemaru::ui {
namespace {

// Outlines are read at this many units to the em, so flattening their curves stays far below
// anything a printer shows (a 42 mm model: 0.05 mm to a unit).
constexpr double kOutlineUnitsPerEm = 1000;

// Flattened at that size, a glyph has thousands of points; those that move its outline by less
// than this (ems: 0.04 mm on a 42 mm model) are dropped, which leaves one or two hundred.
constexpr double kOutlineTolerance = 0.001;

std::string pathText(const std::filesystem::path &path) {
    return path.generic_string();
}

double distanceToChord(const QPointF &p, const QPointF &a, const QPointF &b) {
    const QPointF d = b - a;
    const double length2 = QPointF::dotProduct(d, d);
    const double t =
        length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / length2, 0.0, 1.0) : 0.0;
    const QPointF off = p - (a + t * d);
    return std::sqrt(QPointF::dotProduct(off, off));
}

// Douglas-Peucker over points[first..last]: marks the points the outline cannot lose.
void keepOutlinePoints(const QPolygonF &points, qsizetype first, qsizetype last,
                       std::vector<bool> &keep) {
    double farthest = 0;
    qsizetype index = first;
    for (qsizetype i = first + 1; i < last; ++i) {
        const double d = distanceToChord(points[i], points[first], points[last]);
        if (d > farthest) {
            farthest = d;
            index = i;
        }
    }
    if (farthest <= kOutlineTolerance)
        return;
    keep[std::size_t(index)] = true;
    keepOutlinePoints(points, first, index, keep);
    keepOutlinePoints(points, index, last, keep);
}

} // namespace

ModelFace::ModelFace(const std::filesystem::path &file) {
    QFile in(QString::fromStdString(file.string()));
    if (!in.exists()) {
        problem_ = "お手本の字の形のファイルがありません (" + pathText(file) + ")";
        return;
    }
    if (!in.open(QIODevice::ReadOnly)) {
        problem_ = "お手本の字の形のファイルを読めません (" + pathText(file) + ")";
        return;
    }
    font_.loadFromData(in.readAll(), kOutlineUnitsPerEm, QFont::PreferNoHinting);
    if (!font_.isValid()) {
        problem_ = "お手本の字の形のファイルがこわれています (" + pathText(file) + ")";
        return;
    }
    const QList<quint32> square = font_.glyphIndexesForString(QStringLiteral("国"));
    const QRectF box = square.size() == 1 && square.front() != 0
                           ? font_.pathForGlyph(square.front()).boundingRect()
                           : QRectF();
    if (box.isEmpty()) {
        // Not a Japanese face: it would give wrong glyphs or none.
        problem_ = "お手本の字の形のファイルが、日本語の字の形ではありません (" + pathText(file) + ")";
        font_ = QRawFont();
        return;
    }
    emMiddle_ = box.center().y();
}

ModelFace::Outline ModelFace::outline(std::string_view character) const {
    Outline outline;
    const QString text = QString::fromUtf8(character.data(), qsizetype(character.size()));
    const QList<uint> codes = text.toUcs4();
    // Only the face's own glyph: QRawFont never falls back to another typeface, and a character
    // outside its table (or one mapped to the empty glyph) gets none.
    if (!font_.isValid() || codes.size() != 1 || !font_.supportsCharacter(codes.front()))
        return outline;
    const QList<quint32> indexes = font_.glyphIndexesForString(text);
    if (indexes.size() != 1 || indexes.front() == 0)
        return outline;
    outline.path = font_.pathForGlyph(indexes.front());
    outline.found = true;
    // The path has its origin on the baseline at the pen position. The em square is taken
    // from 国, which fills it evenly in a Japanese face: kana and small strokes keep their place
    // in the square as they do in a line of text.
    const double em = font_.pixelSize();
    const double advance = font_.advancesForGlyphIndexes(QList<quint32>{indexes.front()})
                               .value(0, QPointF(em, 0))
                               .x();
    outline.toEms = QTransform::fromScale(1 / em, 1 / em)
                        .translate((em - advance) / 2, em / 2 - emMiddle_);
    return outline;
}

// Works on the outline alone, not the face: safe on any thread.
ModelGlyph ModelFace::glyphOf(const Outline &found) {
    ModelGlyph glyph;
    if (!found.found)
        return glyph;
    // Strokes of a glyph overlap; merged, the outlined tracing shows no line across the ink.
    const QPainterPath outline = found.path.simplified();
    for (const QPolygonF &polygon : outline.toSubpathPolygons(found.toEms)) {
        if (polygon.size() < 4)
            continue;
        // A closed polygon: the far point from its first splits it in two open halves.
        std::vector<bool> keep(std::size_t(polygon.size()), false);
        qsizetype far = 0;
        for (qsizetype i = 1; i < polygon.size(); ++i)
            if (QLineF(polygon[0], polygon[i]).length() > QLineF(polygon[0], polygon[far]).length())
                far = i;
        keep.front() = keep[std::size_t(far)] = true;
        keepOutlinePoints(polygon, 0, far, keep);
        keepOutlinePoints(polygon, far, polygon.size() - 1, keep);
        keep.back() = true;
        std::vector<GlyphPoint> &contour = glyph.contours.emplace_back();
        for (qsizetype i = 0; i < polygon.size(); ++i)
            if (keep[std::size_t(i)])
                contour.push_back({polygon[i].x(), polygon[i].y()});
        if (contour.size() < 3)
            glyph.contours.pop_back();
    }
    return glyph;
}

ModelGlyph ModelFace::glyph(std::string_view character) const {
    return glyphOf(outline(character));
}

std::vector<ModelGlyph> ModelFace::glyphs(const std::vector<std::string_view> &characters) const {
    // The face is read on this thread only; merging the strokes, which takes the time, is
    // shared out.
    std::vector<Outline> outlines;
    outlines.reserve(characters.size());
    for (const std::string_view character : characters)
        outlines.push_back(outline(character));
    std::vector<ModelGlyph> glyphs(characters.size());
    forEachOnCores(outlines.size(), [&](std::size_t i) { glyphs[i] = glyphOf(outlines[i]); });
    return glyphs;
}

std::string giveModelGlyphs(std::vector<SheetCharacter> &characters,
                            const std::filesystem::path &dataDir) {
    bool wanted = false;
    for (const SheetCharacter &character : characters)
        wanted = wanted || !character.semiCursive;
    if (!wanted)
        return {};
    const ModelFace face(dataDir / kModelFaceFile);
    if (!face.ok())
        return face.problem() + "。お手本と なぞり字は、かきじゅんの線で かきます。";
    std::vector<std::string_view> wantedCharacters;
    for (const SheetCharacter &character : characters)
        if (!character.semiCursive)
            wantedCharacters.push_back(character.character);
    std::vector<ModelGlyph> glyphs = face.glyphs(wantedCharacters);
    std::string lacking;
    std::size_t next = 0;
    for (SheetCharacter &character : characters) {
        if (character.semiCursive)
            continue;
        character.glyph = std::move(glyphs[next++]);
        if (character.glyph.empty())
            lacking += "「" + character.character + "」";
    }
    if (lacking.empty())
        return {};
    return "お手本の字の形に " + lacking +
           " がありません。その字のお手本と なぞり字は、かきじゅんの線で かきます。";
}

} // namespace fudemaru::ui
