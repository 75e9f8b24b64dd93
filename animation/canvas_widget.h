// SPDX-License-Identifier: MIT
#pragma once

#include "animation/drawing_list.h"

#include <QImage>
#include <QWidget>

class QLabel;

namespace fudemaru::ui {

enum class CanvasBackground {
    WindowColour, // the window's own background colour
    Paper,        // the beige paper picture, from the top-left corner, cut at the edges
};

// The drawing surface of a character screen. Coordinates are twips (15 to a logical pixel) from
// the top-left corner of the drawing area inside the sunken border. The picture is kept at the
// screen's device pixel ratio and every outline is one device pixel wide, so strokes stay sharp
// on HiDPI screens. Drawing marks the canvas dirty; present() asks for a repaint.
class CanvasWidget : public QWidget {
    Q_OBJECT
public:
    // Outer size in twips, border included.
    CanvasWidget(int widthTwips, int heightTwips, CanvasBackground background,
                 QWidget *parent = nullptr);

    // Outer width and height in twips, border included, as the animators measure the canvas.
    int widthTwips() const { return widthTwips_; }
    int heightTwips() const { return heightTwips_; }
    CanvasBackground background() const { return background_; }

    // Outline of a circle; centre and radius in twips, fractions allowed. Radius 0 paints the one
    // pixel under the centre, a negative radius paints nothing. A circle wholly outside the
    // drawing area returns at once.
    void circle(float x, float y, float radius, Rgb colour);
    // Straight line between two points in twips, clipped to the drawing area.
    void line(float x1, float y1, float x2, float y2, Rgb colour);
    // Removes every drawing; the background colour or paper stays. The stroke label hides with
    // the drawing it counted, so an erased canvas never shows a count.
    void erase();

    // The stroke label inside the canvas, above the drawing: object name, place in twips from the
    // drawing area's corner, bold Gothic 14.25 pt on the window colour. Empty and visible.
    QLabel *addStrokeLabel(const QString &objectName, int left, int top, int width, int height);
    QLabel *strokeLabel() const { return strokeLabel_; }

    // Runs one drawing call (not Sound); `text` is the call's text for LabelText.
    void execute(const DrawCall &call, const std::string &text);

    // Schedules a repaint when something was drawn since the last one.
    void present();

    // The drawing area as it stands, background included, in device pixels.
    const QImage &picture() const { return picture_; }
    double pixelRatio() const { return ratio_; }
    // The picture's colour at a point given in twips.
    QColor colourAt(double xTwips, double yTwips) const;

    // Width of the sunken border in logical pixels.
    static constexpr int kBorder = 2;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuildForRatio(double ratio);
    QImage makeBackground(double ratio) const;
    void plot(int x, int y, QRgb colour);

    int widthTwips_;
    int heightTwips_;
    CanvasBackground background_;
    double ratio_ = 1.0;
    double scale_ = 1.0 / 15.0; // device pixels per twip
    QImage backgroundImage_;
    QImage picture_;
    bool dirty_ = false;
    QLabel *strokeLabel_ = nullptr;
};

// The paper picture of the semi-cursive canvases: 773 x 524 logical pixels, pale beige with
// faint fibres, drawn at `ratio` device pixels per logical pixel. Always the same picture.
QImage paperTexture(double ratio = 1.0);

} // namespace fudemaru::ui
