// SPDX-License-Identifier: MIT
// fudemaru-preview: draws what a chart screen's click puts on its canvas into a PNG, so built
// stroke files can be looked at without opening a window.
//
//   fudemaru-preview [--scale N] [--beside-glyph] SCREEN CHAR OUT.png
//   fudemaru-preview [--scale N] --trace KANJIVG_FOLDER SCREEN CHAR OUT.png
//
// Runs in the folder that holds DATA/ (and "設定.dat", defaults when absent). SCREEN is a trace
// name: hiragana, kanji1, kanji2, gyosho-hiragana, gyosho-katakana. N is device pixels per
// logical pixel (15 twips), default 1. --beside-glyph (semi-cursive charts) puts the brush
// font's glyph of CHAR to the right of the canvas, the same size and in the same place as the
// semi-cursive strokes were traced from.
//
// --trace (semi-cursive charts) traces CHAR afresh from the brush font and KanjiVG's folder of
// main forms instead of reading DATA/: the glyph in grey, each traced stroke in a colour of its
// own, KanjiVG's strokes laid onto the glyph as thin lines numbered at their starts; the
// per-stroke check's findings go to standard output. For working on the tracer.
#include "base/atomic_file.h"
#include "base/utf8.h"
#include "screens/chart_session.h"
#include "screens/screen_profile.h"
#include "tools/databuilder/brush_font.h"
#include "tools/databuilder/kanjivg.h"
#include "tools/databuilder/text_util.h"
#include "tools/databuilder/traced_brush.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

using namespace fudemaru;

namespace {

constexpr double kTwipsPerPixel = 15.0;

QColor colour(const Rgb &c) {
    return QColor(c.red, c.green, c.blue);
}

void paint(const DrawingList &list, const AnimatorProfile &animator, QImage &image,
           const QColor &paper) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double toPixels = 1.0 / kTwipsPerPixel;
    for (const DrawCall &call : list.calls()) {
        if (call.canvas != CanvasId::Picture1)
            continue;
        QPen pen(colour(call.color));
        pen.setWidthF(1.0);
        pen.setCosmetic(false);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        switch (call.kind) {
        case CallKind::Erase:
            painter.fillRect(QRectF(0, 0, animator.width * toPixels, animator.height * toPixels),
                             paper);
            break;
        case CallKind::Circle:
            // Repeats draw the same outline again: once shows it.
            painter.drawEllipse(QPointF(call.a * toPixels, call.b * toPixels), call.c * toPixels,
                                call.c * toPixels);
            break;
        case CallKind::Line:
            painter.drawLine(QPointF(call.a * toPixels, call.b * toPixels),
                             QPointF(call.c * toPixels, call.d * toPixels));
            break;
        default:
            break;
        }
    }
}

// Each traced stroke in its own colour over the grey glyph, KanjiVG's lines numbered on top.
int paintFreshTrace(const std::filesystem::path &kanjiVgFolder, const ScreenProfile &profile,
                    const char *character, QImage &image) {
    const AnimatorProfile &animator = *profile.animator;
    const char32_t c = singleCodePoint(character);
    const databuild::BrushFont font(databuild::kBrushFontFile);
    const databuild::KanjiVgResult svg =
        databuild::loadKanjiVg(databuild::kanjiVgFile(kanjiVgFolder, c));
    if (!font.ok() || !svg.ok) {
        std::fprintf(stderr, "fudemaru-preview: %s\n",
                     (!font.ok() ? font.error() : svg.error).c_str());
        return 1;
    }
    // The builder's guides, so that the picture shows what the data will hold.
    std::string table;
    if (!readWholeFile(databuild::kBrushGuidesFile, table)) {
        std::fprintf(stderr, "fudemaru-preview: cannot read %s\n", databuild::kBrushGuidesFile);
        return 1;
    }
    const databuild::BrushGuides guides = databuild::parseBrushGuides(table);
    const databuild::KanaGuides kana =
        databuild::guidesFor(character, int(svg.glyph.strokes.size()), guides);
    if (!guides.ok || !kana.error.empty()) {
        std::fprintf(stderr, "fudemaru-preview: %s: %s\n", databuild::kBrushGuidesFile,
                     (guides.ok ? kana.error : guides.error).c_str());
        return 1;
    }
    const databuild::TracedKana traced =
        databuild::traceSemiCursive(svg.glyph, font, c, animator, kana.rows);
    if (!traced.glyph.ok) {
        std::fprintf(stderr, "fudemaru-preview: %s\n", traced.glyph.error.c_str());
        return 1;
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
    painter.fillPath(font.placedOutline(c, animator.width, animator.height), QColor(200, 200, 200));
    static const QColor kStrokeColours[] = {{220, 40, 40}, {30, 110, 230}, {20, 160, 60},
                                            {230, 140, 0}, {150, 50, 200}, {0, 170, 180}};
    int stroke = -1;
    for (const StrokeRecord &r : traced.glyph.records) {
        if (r.kind == 1)
            ++stroke;
        QColor colour = kStrokeColours[std::max(stroke, 0) % 6];
        colour.setAlpha(150);
        painter.setPen(QPen(colour, 2.0 * std::max(r.thickness, 8), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(r.x1, r.y1), QPointF(r.x2, r.y2));
    }
    QFont numberFont;
    numberFont.setPixelSize(240);
    painter.setFont(numberFont);
    for (std::size_t i = 0; i < traced.registered.size(); ++i) {
        const Polyline &line = traced.registered[i];
        painter.setPen(QPen(Qt::black, 12));
        for (std::size_t p = 1; p < line.size(); ++p)
            painter.drawLine(QPointF(line[p - 1].x, line[p - 1].y), QPointF(line[p].x, line[p].y));
        if (!line.empty()) {
            painter.setBrush(Qt::black);
            painter.drawEllipse(QPointF(line.front().x, line.front().y), 40, 40);
            painter.drawText(QPointF(line.front().x - 200, line.front().y - 60),
                             QString::number(i + 1));
        }
    }
    const databuild::PlacementCheck &check = traced.placement;
    std::printf("%s: method %d, overlap %.3f, order %s, stray %.3f, pieces %.3f\n", character,
                static_cast<int>(traced.method), traced.fidelity.overlap,
                traced.order.ok ? "ok" : "broken", check.worstStray(), check.leastPieceCovered);
    for (std::size_t i = 0; i < check.strokes.size(); ++i) {
        const databuild::StrokePlacement &s = check.strokes[i];
        std::printf("  stroke %zu: start %.0f middle %.0f end %.0f on-others %.2f paper %.0f\n",
                    i + 1, s.start, s.middle, s.end, s.onOthers, s.widestOverPaper);
    }
    for (std::size_t i = 0; i < check.strokes.size(); ++i) {
        const databuild::StrokePlacement &s = check.strokes[i];
        std::printf("  stroke %zu ends: first point %.0f, last point %.0f from KanjiVG's (%.2f, "
                    "%.2f of the glyph)%s\n",
                    i + 1, s.startToStart, s.endToEnd, s.startToStart / check.glyphSize,
                    s.endToEnd / check.glyphSize, s.sameWay ? "" : ", written the other way");
    }
    for (const databuild::PlacementCheck::EndOverBound &over : check.endsOverBound())
        std::printf("  over the bound: stroke %d %s %.2f\n", over.stroke,
                    over.start ? "start" : "end", over.share);
    for (const std::string &problem : check.problems)
        std::printf("  problem: %s\n", problem.c_str());
    for (const std::string &fallback : traced.fallbacks)
        std::printf("  made up: %s\n", fallback.c_str());
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    // Fonts need a GUI application; the preview runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int arg = 1;
    double scale = 1;
    bool besideGlyph = false;
    std::filesystem::path kanjiVgFolder;
    for (bool option = true; option && arg < argc;) {
        if (std::strcmp(argv[arg], "--scale") == 0 && arg + 1 < argc) {
            scale = std::atof(argv[arg + 1]);
            arg += 2;
        } else if (std::strcmp(argv[arg], "--trace") == 0 && arg + 1 < argc) {
            kanjiVgFolder = argv[arg + 1];
            arg += 2;
        } else if (std::strcmp(argv[arg], "--beside-glyph") == 0) {
            besideGlyph = true;
            ++arg;
        } else {
            option = false;
        }
    }
    if (argc - arg != 3 || scale <= 0) {
        std::fprintf(
            stderr, "usage: fudemaru-preview [--scale N] [--beside-glyph | --trace KANJIVG_FOLDER] "
                    "SCREEN CHAR OUT.png\n");
        return 2;
    }
    const ScreenProfile *profile = screenProfileByTraceName(argv[arg]);
    if (profile == nullptr || !profile->chart) {
        std::fprintf(stderr, "fudemaru-preview: unknown chart screen %s\n", argv[arg]);
        return 2;
    }
    const AnimatorProfile &animator = *profile->animator;
    const bool semiCursive = profile->family == StrokeFamily::SemiCursive;
    const QColor paper = semiCursive ? QColor(0xf2, 0xe8, 0xd2) : QColor(Qt::white);
    QImage image(static_cast<int>(animator.width / kTwipsPerPixel * scale),
                 static_cast<int>(animator.height / kTwipsPerPixel * scale), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(paper);
    if (!kanjiVgFolder.empty()) {
        if (!semiCursive) {
            std::fprintf(stderr, "fudemaru-preview: --trace is for the semi-cursive charts\n");
            return 2;
        }
        const int status = paintFreshTrace(kanjiVgFolder, *profile, argv[arg + 1], image);
        if (status == 0 && !image.save(QString::fromLocal8Bit(argv[arg + 2]))) {
            std::fprintf(stderr, "fudemaru-preview: cannot write %s\n", argv[arg + 2]);
            return 1;
        }
        return status;
    }
    ChartSession session(*profile, std::filesystem::current_path());
    session.loadSettings();
    const PipelineResult result = session.click(argv[arg + 1]);
    if (!result.ok) {
        std::fprintf(stderr, "fudemaru-preview: %s\n", result.error.c_str());
        return 1;
    }
    paint(result.calls, animator, image, paper);
    if (besideGlyph) {
        const databuild::BrushFont font(databuild::kBrushFontFile);
        const QPainterPath glyph =
            font.placedOutline(singleCodePoint(argv[arg + 1]), animator.width, animator.height);
        if (!semiCursive || glyph.isEmpty()) {
            std::fprintf(stderr, "fudemaru-preview: no brush glyph to show for %s on %s\n",
                         argv[arg + 1], argv[arg]);
            return 1;
        }
        QImage both(image.width() * 2, image.height(), QImage::Format_RGB32);
        both.setDevicePixelRatio(scale);
        both.fill(Qt::white);
        QPainter painter(&both);
        painter.drawImage(0, 0, image);
        const QTransform toPixels =
            QTransform::fromScale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.translate(animator.width / kTwipsPerPixel, 0);
        painter.fillRect(
            QRectF(0, 0, animator.width / kTwipsPerPixel, animator.height / kTwipsPerPixel), paper);
        painter.fillPath(toPixels.map(glyph), Qt::black);
        painter.end();
        image = both;
    }
    if (!image.save(QString::fromLocal8Bit(argv[arg + 2]))) {
        std::fprintf(stderr, "fudemaru-preview: cannot write %s\n", argv[arg + 2]);
        return 1;
    }
    return 0;
}
