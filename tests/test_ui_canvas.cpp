// SPDX-License-Identifier: MIT
#include "animation/canvas_widget.h"

#include "ui_test_support.h"

#include <QLabel>

#include <cmath>
#include <limits>

using namespace fudemaru;
using namespace fudemaru::ui;

namespace {

// Tests paint in this red and then find the painted pixels by colour alone.
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 192};

// Pixels of the picture in `colour`, with their centres in device pixels.
std::vector<QPointF> inkOf(const QImage &picture, Rgb colour) {
    // Alpha is masked off on both sides at the comparison below, so a pixel matches on red, green
    // and blue alone, whatever alpha the image format stores.
    const QRgb wanted = qRgb(colour.red, colour.green, colour.blue);
    std::vector<QPointF> ink;
    // Each match is recorded at its pixel's centre, x + 0.5 and y + 0.5, so distances to a circle
    // are measured from the middle of the pixel rather than its corner.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xffffffu) == (wanted & 0xffffffu))
                ink.emplace_back(x + 0.5, y + 0.5);
    return ink;
}

} // namespace

TEST(Canvas, CircleIsAnUnfilledOnePixelOutline) {
    struct Case {
        float x, y, radius;
    };
    const Case cases[] = {{1500, 1500, 300}, {2000.5f, 1733.25f, 151.7f}, {2768, 2768, 40}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " r " << c.radius);
        CanvasWidget canvas(5535, 5535, CanvasBackground::WindowColour);
        canvas.circle(c.x, c.y, c.radius, kRed);
        // Converts canvas units to device pixels at 15 units per logical pixel. At a pixel ratio
        // of 1, the first case's centre 1500 maps to 100 and its radius 300 to 20 pixels.
        const double scale = canvas.pixelRatio() / 15.0;
        const QPointF centre(c.x * scale, c.y * scale);
        const double radius = c.radius * scale;
        const auto ink = inkOf(canvas.picture(), kRed);
        // Every painted pixel lies on the circle, within half a pixel of it ...
        for (const QPointF &pixel : ink) {
            const QPointF d = pixel - centre;
            // The 1e-9 lets a pixel centre lying exactly half a pixel from the ideal circle pass
            // despite rounding in hypot.
            EXPECT_LT(std::abs(std::hypot(d.x(), d.y()) - radius), 0.5 + 1e-9);
        }
        // ... and together they go all the way round.
        EXPECT_GE(static_cast<double>(ink.size()), 2 * M_PI * radius * 0.95);
        // The centre itself must stay unpainted, which is what makes the outline unfilled.
        // colourAt takes canvas units, not pixels.
        EXPECT_NE(canvas.colourAt(c.x, c.y), QColor(255, 0, 0));
    }
}

TEST(Canvas, CirclesOffThePictureChangeNothing) {
    struct Case {
        const char *what;
        float x, y, radius;
    };
    // Each case must leave the picture untouched. The second lies 60 units past the edge with a
    // radius of only 40, so no arc reaches back inside.
    const Case cases[] = {
        {"pacing circle beside the canvas", 5535 + 100, 250, 10},
        {"just right of the edge, smaller than the gap", 5535 + 60, 2000, 40},
        {"far above", 2000, -5000, 300},
        {"negative radius", 2000, 2000, -5},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 2000, 10},
        {"huge centre", 1e30f, 1e30f, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CanvasWidget canvas(5535, 5535, CanvasBackground::WindowColour);
        // copy() detaches the snapshot, so painting into the canvas afterwards cannot alter it.
        // The equality below then compares every pixel.
        const QImage before = canvas.picture().copy();
        canvas.circle(c.x, c.y, c.radius, kRed);
        EXPECT_EQ(canvas.picture(), before);
    }
}

TEST(Canvas, CircleCrossingTheEdgeIsClipped) {
    CanvasWidget canvas(5535, 5535, CanvasBackground::WindowColour);
    // The white circle centred on the corner leaves a quarter arc inside the picture, showing that
    // a circle partly outside is still drawn where it falls inside.
    canvas.circle(0, 0, 300, Rgb{255, 255, 255});
    canvas.circle(5535, 5535, 1e6f, kRed); // far larger than the picture: nothing of it inside
    const auto white = inkOf(canvas.picture(), Rgb{255, 255, 255});
    // Every picture point lies under 8000 units from the red circle's centre, far inside its 1e6
    // radius, so none of its outline lands on the picture: no red at all, while the white arc
    // survives.
    EXPECT_FALSE(white.empty());
    EXPECT_TRUE(inkOf(canvas.picture(), kRed).empty());
}

TEST(Canvas, ZeroRadiusPaintsTheOnePixelUnderTheCentre) {
    CanvasWidget canvas(5535, 5535, CanvasBackground::WindowColour);
    // Radius 0 must still paint exactly one pixel, the one containing the centre, which colourAt
    // at the same canvas point then reads back.
    canvas.circle(1000, 1000, 0, kRed);
    const auto ink = inkOf(canvas.picture(), kRed);
    ASSERT_EQ(ink.size(), 1u);
    EXPECT_EQ(canvas.colourAt(1000, 1000), QColor(255, 0, 0));
}

TEST(Canvas, GuideLinesCrossTheWholeDrawingArea) {
    CanvasWidget canvas(5535, 5535, CanvasBackground::WindowColour);
    canvas.line(0, 2768, 5535, 2768, kRed);
    canvas.line(2768, 0, 2768, 5535, kRed);
    const QImage &picture = canvas.picture();
    // This is the pixel row holding y = 2768 in canvas units, truncated. At a pixel ratio of 1,
    // 2768 / 15 = 184.53 gives row 184.
    const int row = static_cast<int>(2768 * canvas.pixelRatio() / 15.0);
    const int column = row;
    int across = 0;
    int down = 0;
    for (int x = 0; x < picture.width(); ++x)
        across += QColor(picture.pixel(x, row)) == QColor(255, 0, 0);
    for (int y = 0; y < picture.height(); ++y)
        down += QColor(picture.pixel(column, y)) == QColor(255, 0, 0);
    EXPECT_EQ(across, picture.width());
    EXPECT_EQ(down, picture.height());
    // Each line is one pixel wide and spans its full extent. The crossing pixel is red in both but
    // counted once, hence width + height - 1.
    EXPECT_EQ(inkOf(picture, kRed).size(),
              static_cast<std::size_t>(picture.width() + picture.height() - 1));
}

TEST(Canvas, LineFarOutsideIsClippedAway) {
    CanvasWidget canvas(5535, 5535, CanvasBackground::WindowColour);
    const QImage before = canvas.picture().copy();
    canvas.line(-1e9f, -100, 1e9f, -100, kRed);
    canvas.line(1e30f, 1e30f, 2e30f, 1e30f, kRed);
    EXPECT_EQ(canvas.picture(), before);
    // Both ends lie a billion units out, but the line at y = 1000 is cut to the picture: exactly
    // one red pixel in each column.
    canvas.line(-1e9f, 1000, 1e9f, 1000, kRed);
    EXPECT_EQ(inkOf(canvas.picture(), kRed).size(), static_cast<std::size_t>(before.width()));
}

TEST(Canvas, EraseKeepsTheBackground) {
    for (const CanvasBackground background :
         {CanvasBackground::WindowColour, CanvasBackground::Paper}) {
        SCOPED_TRACE(background == CanvasBackground::Paper ? "paper" : "window colour");
        CanvasWidget fresh(5055, 5055, background);
        CanvasWidget canvas(5055, 5055, background);
        for (int k = 0; k < 20; ++k)
            canvas.circle(2500, 2500, static_cast<float>(10 * k), kBlue);
        canvas.line(0, 0, 5055, 5055, kRed);
        // Checked first so that the equality after erase cannot pass merely because nothing was
        // drawn.
        ASSERT_NE(canvas.picture(), fresh.picture());
        canvas.erase();
        EXPECT_EQ(canvas.picture(), fresh.picture());
    }
}

TEST(Canvas, PaperIsPaleBeigeFromTheTopLeftCorner) {
    // 5295 by 5055 units is 353 by 337 logical pixels, smaller than the 773 by 524 texture, so one
    // unrepeated copy of it covers the whole picture.
    CanvasWidget canvas(5295, 5055, CanvasBackground::Paper);
    const QImage paper = paperTexture(canvas.pixelRatio());
    EXPECT_EQ(paper.size(), (QSize(773, 524) * canvas.pixelRatio()));
    const QImage &picture = canvas.picture();
    double red = 0, green = 0, blue = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Pixel-for-pixel equality at the same coordinates shows the texture is laid from the
            // top-left corner with no offset.
            ASSERT_EQ(picture.pixel(x, y), paper.pixel(x, y));
            const QColor colour(picture.pixel(x, y));
            red += colour.red();
            green += colour.green();
            blue += colour.blue();
        }
    }
    const double n = static_cast<double>(picture.width()) * picture.height();
    EXPECT_NEAR(red / n, 243, 8);
    EXPECT_NEAR(green / n, 234, 8);
    EXPECT_NEAR(blue / n, 212, 8);
}

TEST(Canvas, StrokeLabelCallsReachTheLabel) {
    CanvasWidget canvas(5535, 5535, CanvasBackground::WindowColour);
    QLabel *label = canvas.addStrokeLabel(QStringLiteral("Label2"), 120, 0, 735, 495);
    // Shown so that isVisible reports the label's own state; a widget whose window was never shown
    // reads as invisible regardless.
    canvas.show();
    DrawCall call;
    call.kind = CallKind::LabelHide;
    canvas.execute(call, {});
    EXPECT_FALSE(label->isVisible());
    call.kind = CallKind::LabelText;
    canvas.execute(call, " 3画");
    EXPECT_EQ(label->text(), QStringLiteral(" 3画"));
    // Setting the text does not reveal a hidden label.
    EXPECT_FALSE(label->isVisible());
    call.kind = CallKind::LabelShow;
    canvas.execute(call, {});
    EXPECT_TRUE(label->isVisible());
    // The label lies inside the drawing area, 120 twips from its left edge.
    EXPECT_EQ(label->pos(), QPoint(CanvasWidget::kBorder + 8, CanvasWidget::kBorder));
}
