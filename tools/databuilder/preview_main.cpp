// fudemaru-preview: draws what a chart screen's click puts on its canvas into a PNG, so built
// stroke files can be looked at without opening a window.
//
//   fudemaru-preview [--scale N] [--beside-glyph] SCREEN CHAR OUT.png
//
// Runs in the folder that holds DATA/ (and "設定.dat", defaults when absent). SCREEN is a trace
// name: hiragana, kanji1, kanji2, gyosho-hiragana, gyosho-katakana. N is device pixels per
// logical pixel (15 twips), default 1. --beside-glyph (semi-cursive charts) puts the brush
// font's glyph of CHAR to the right of the canvas, the same size and in the same place as the
// semi-cursive strokes were traced from.
#include "base/utf8.h"
#include "screens/practice_session.h"
#include "screens/screen_profile.h"
#include "tools/databuilder/brush_font.h"
#include "tools/databuilder/text_util.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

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

} // namespace

int main(int argc, char **argv) {
    // Fonts need a GUI application; the preview runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int arg = 1;
    double scale = 1;
    bool besideGlyph = false;
    for (bool option = true; option && arg < argc;) {
        if (std::strcmp(argv[arg], "--scale") == 0 && arg + 1 < argc) {
            scale = std::atof(argv[arg + 1]);
            arg += 2;
        } else if (std::strcmp(argv[arg], "--beside-glyph") == 0) {
            besideGlyph = true;
            ++arg;
        } else {
            option = false;
        }
    }
    if (argc - arg != 3 || scale <= 0) {
        std::fprintf(stderr,
                     "usage: fudemaru-preview [--scale N] [--beside-glyph] SCREEN CHAR OUT.png\n");
        return 2;
    }
    const ScreenProfile *profile = screenProfileByTraceName(argv[arg]);
    if (profile == nullptr || !profile->chart) {
        std::fprintf(stderr, "fudemaru-preview: unknown chart screen %s\n", argv[arg]);
        return 2;
    }
    ChartSession session(*profile, std::filesystem::current_path());
    session.loadSettings();
    const PipelineResult result = session.click(argv[arg + 1]);
    if (!result.ok) {
        std::fprintf(stderr, "fudemaru-preview: %s\n", result.error.c_str());
        return 1;
    }
    const AnimatorProfile &animator = *profile->animator;
    const bool semiCursive = profile->family == StrokeFamily::SemiCursive;
    const QColor paper = semiCursive ? QColor(0xf2, 0xe8, 0xd2) : QColor(Qt::white);
    QImage image(static_cast<int>(animator.width / kTwipsPerPixel * scale),
                 static_cast<int>(animator.height / kTwipsPerPixel * scale), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(paper);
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
