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
//
//   fudemaru-preview [--scale N] [--trace KANJIVG_FOLDER] --first-frames SCREEN CHAR OUT.png
//
// --first-frames (semi-cursive charts) writes a contact sheet of where each stroke begins, the
// way a child sees it: one panel per stroke, in order, with the ink the animation has left when
// that stroke sets off (black), the stroke's first tenth (red) and its first point ringed; a last
// panel with the whole character and each stroke's last point ringed (blue) and numbered. The
// brush font's glyph lies faintly beneath. The records come from DATA/ (or, with --trace, from a
// fresh trace); each stroke's first and last point (twips) go to standard output.
#include "base/atomic_file.h"
#include "base/utf8.h"
#include "strokes/stroke_file.h"
#include "tools/databuilder/brush_fidelity.h"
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
#include <cmath>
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

// Traces `character` afresh from the brush font and KanjiVG as the builder does, with the
// builder's guides; false (the reason on standard error) when it cannot.
bool traceAfresh(const std::filesystem::path &kanjiVgFolder, const AnimatorProfile &animator,
                 const char *character, databuild::TracedKana &traced) {
    const char32_t c = singleCodePoint(character);
    const databuild::BrushFont font(databuild::kBrushFontFile);
    const databuild::KanjiVgResult svg =
        databuild::loadKanjiVg(databuild::kanjiVgFile(kanjiVgFolder, c));
    if (!font.ok() || !svg.ok) {
        std::fprintf(stderr, "fudemaru-preview: %s\n",
                     (!font.ok() ? font.error() : svg.error).c_str());
        return false;
    }
    // The builder's guides, so that the picture shows what the data will hold.
    std::string table;
    if (!readWholeFile(databuild::kBrushGuidesFile, table)) {
        std::fprintf(stderr, "fudemaru-preview: cannot read %s\n", databuild::kBrushGuidesFile);
        return false;
    }
    const databuild::BrushGuides guides = databuild::parseBrushGuides(table);
    const databuild::KanaGuides kana =
        databuild::guidesFor(character, int(svg.glyph.strokes.size()), guides);
    if (!guides.ok || !kana.error.empty()) {
        std::fprintf(stderr, "fudemaru-preview: %s: %s\n", databuild::kBrushGuidesFile,
                     (guides.ok ? kana.error : guides.error).c_str());
        return false;
    }
    traced = databuild::traceSemiCursive(svg.glyph, font, c, animator, kana.rows);
    if (!traced.glyph.ok) {
        std::fprintf(stderr, "fudemaru-preview: %s\n", traced.glyph.error.c_str());
        return false;
    }
    return true;
}

// Each traced stroke in its own colour over the grey glyph, KanjiVG's lines numbered on top.
int paintFreshTrace(const std::filesystem::path &kanjiVgFolder, const ScreenProfile &profile,
                    const char *character, QImage &image) {
    const AnimatorProfile &animator = *profile.animator;
    const char32_t c = singleCodePoint(character);
    databuild::TracedKana traced;
    if (!traceAfresh(kanjiVgFolder, animator, character, traced))
        return 1;
    const databuild::BrushFont font(databuild::kBrushFontFile);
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

// Share of a stroke's length the first-frame panels draw of it.
constexpr double kFirstPart = 0.10;

// The records of each stroke: a kind-1 entry starts one, kind-2 entries extend it.
std::vector<std::vector<StrokeRecord>> splitStrokes(const std::vector<StrokeRecord> &records) {
    std::vector<std::vector<StrokeRecord>> strokes;
    for (const StrokeRecord &r : records) {
        if (r.kind == 1)
            strokes.emplace_back();
        if (!strokes.empty() && (r.kind == 1 || r.kind == 2))
            strokes.back().push_back(r);
    }
    return strokes;
}

// The first `share` of a stroke's length, at least its touch and first segment.
std::vector<StrokeRecord> firstPart(const std::vector<StrokeRecord> &stroke, double share) {
    double length = 0;
    for (const StrokeRecord &r : stroke)
        length += std::hypot(double(r.x2 - r.x1), double(r.y2 - r.y1));
    std::vector<StrokeRecord> part;
    double drawn = 0;
    for (const StrokeRecord &r : stroke) {
        if (part.size() >= 2 && drawn >= share * length)
            break;
        part.push_back(r);
        drawn += std::hypot(double(r.x2 - r.x1), double(r.y2 - r.y1));
    }
    return part;
}

// One panel: the glyph faint, then each layer's ink as the animator leaves it, in its colour.
QImage firstFramePanel(const AnimatorProfile &animator, const QPainterPath &glyph, double scale,
                       const std::vector<std::pair<std::vector<StrokeRecord>, QColor>> &layers) {
    const int width = static_cast<int>(animator.width / kTwipsPerPixel * scale);
    const int height = static_cast<int>(animator.height / kTwipsPerPixel * scale);
    QImage panel(width, height, QImage::Format_RGB32);
    panel.fill(QColor(0xf2, 0xe8, 0xd2));
    QPainter painter(&panel);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.save();
    painter.scale(scale / kTwipsPerPixel, scale / kTwipsPerPixel);
    painter.fillPath(glyph, QColor(222, 212, 190));
    painter.restore();
    // The animator's own ink, seen in a frame one panel pixel to the raster pixel.
    const int side = std::min(width, height);
    const databuild::RasterFrame frame = databuild::centredSquare(animator.width, animator.height,
                                                                  side);
    const QPointF corner((width - side) / 2.0, (height - side) / 2.0);
    for (const auto &[records, colour] : layers) {
        if (records.empty())
            continue;
        const databuild::InkMask ink = databuild::animationInk(records, animator, frame);
        for (int y = 0; y < ink.height; ++y)
            for (int x = 0; x < ink.width; ++x)
                if (ink.at(x, y))
                    panel.setPixelColor(static_cast<int>(corner.x()) + x,
                                        static_cast<int>(corner.y()) + y, colour);
    }
    return panel;
}

// A ring round a point (twips) of a panel, with a number beside it.
void ringPoint(QImage &panel, double scale, QPointF twips, const QColor &colour, int number) {
    QPainter painter(&panel);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPointF at(twips.x() / kTwipsPerPixel * scale, twips.y() / kTwipsPerPixel * scale);
    painter.setPen(QPen(colour, 2.0 * scale));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(at, 9.0 * scale, 9.0 * scale);
    QFont font;
    font.setPixelSize(static_cast<int>(14 * scale));
    painter.setFont(font);
    painter.drawText(at + QPointF(11 * scale, -9 * scale), QString::number(number));
}

// The contact sheet of where each stroke of `records` begins and, last, where each ends.
int writeFirstFrames(const std::vector<StrokeRecord> &records, const AnimatorProfile &animator,
                     const QPainterPath &glyph, double scale, const char *character,
                     const char *out) {
    const std::vector<std::vector<StrokeRecord>> strokes = splitStrokes(records);
    if (strokes.empty()) {
        std::fprintf(stderr, "fudemaru-preview: %s has no strokes\n", character);
        return 1;
    }
    const QColor black(0, 0, 0), red(220, 30, 30), blue(30, 90, 220);
    std::vector<QImage> panels;
    std::vector<StrokeRecord> before;
    for (std::size_t k = 0; k < strokes.size(); ++k) {
        QImage panel = firstFramePanel(animator, glyph, scale,
                                       {{before, black}, {firstPart(strokes[k], kFirstPart), red}});
        const StrokeRecord &touch = strokes[k].front();
        const StrokeRecord &last = strokes[k].back();
        ringPoint(panel, scale, QPointF(touch.x1, touch.y1), red, static_cast<int>(k + 1));
        std::printf("%s stroke %zu: first point (%d, %d), last point (%d, %d)\n", character, k + 1,
                    touch.x1, touch.y1, last.x2, last.y2);
        panels.push_back(panel);
        before.insert(before.end(), strokes[k].begin(), strokes[k].end());
    }
    QImage whole = firstFramePanel(animator, glyph, scale, {{before, black}});
    for (std::size_t k = 0; k < strokes.size(); ++k)
        ringPoint(whole, scale, QPointF(strokes[k].back().x2, strokes[k].back().y2), blue,
                  static_cast<int>(k + 1));
    panels.push_back(whole);
    const int gap = static_cast<int>(4 * scale);
    QImage sheet(static_cast<int>(panels.size()) * (panels[0].width() + gap) - gap,
                 panels[0].height(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (std::size_t k = 0; k < panels.size(); ++k)
        painter.drawImage(static_cast<int>(k) * (panels[0].width() + gap), 0, panels[k]);
    painter.end();
    if (!sheet.save(QString::fromLocal8Bit(out))) {
        std::fprintf(stderr, "fudemaru-preview: cannot write %s\n", out);
        return 1;
    }
    return 0;
}

// First frames of the records in DATA/ or, with a KanjiVG folder, of a fresh trace.
int firstFrames(const std::filesystem::path &kanjiVgFolder, const ScreenProfile &profile,
                const char *character, double scale, const char *out) {
    const AnimatorProfile &animator = *profile.animator;
    std::vector<StrokeRecord> records;
    if (!kanjiVgFolder.empty()) {
        databuild::TracedKana traced;
        if (!traceAfresh(kanjiVgFolder, animator, character, traced))
            return 1;
        records = traced.glyph.records;
    } else {
        StrokeTable table(profile.family);
        const std::filesystem::path file =
            std::filesystem::current_path() / utf8Path(profile.strokeFolder) /
            utf8Path(std::string(character) + ".mem");
        const StrokeLoadResult loaded = loadStrokeFile(file, table);
        if (!loaded.ok) {
            std::fprintf(stderr, "fudemaru-preview: %s\n", loaded.message.c_str());
            return 1;
        }
        for (int k = 1; k <= table.lastIndex() && table[k].x1 != kEndMark; ++k)
            records.push_back(table[k]);
    }
    // The glyph beneath is a help to the eye, not needed: without the font it is left out.
    const databuild::BrushFont font(databuild::kBrushFontFile);
    const QPainterPath glyph = font.ok() ? font.placedOutline(singleCodePoint(character),
                                                              animator.width, animator.height)
                                         : QPainterPath();
    return writeFirstFrames(records, animator, glyph, scale, character, out);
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
    bool firstFrameSheet = false;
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
        } else if (std::strcmp(argv[arg], "--first-frames") == 0) {
            firstFrameSheet = true;
            ++arg;
        } else {
            option = false;
        }
    }
    if (argc - arg != 3 || scale <= 0 || (firstFrameSheet && besideGlyph)) {
        std::fprintf(
            stderr, "usage: fudemaru-preview [--scale N] [--beside-glyph | --trace KANJIVG_FOLDER] "
                    "SCREEN CHAR OUT.png\n"
                    "       fudemaru-preview [--scale N] [--trace KANJIVG_FOLDER] --first-frames "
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
    if (firstFrameSheet) {
        if (!semiCursive) {
            std::fprintf(stderr,
                         "fudemaru-preview: --first-frames is for the semi-cursive charts\n");
            return 2;
        }
        return firstFrames(kanjiVgFolder, *profile, argv[arg + 1], scale, argv[arg + 2]);
    }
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
