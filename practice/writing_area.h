// SPDX-License-Identifier: MIT
#pragma once

#include "animation/canvas_widget.h"
#include "practice/judge.h"
#include "practice/practice_drawing.h"

#include <QColor>
#include <QPointF>

#include <optional>
#include <vector>

class QTabletEvent;

namespace fudemaru::ui {

// The practice window's square writing area. It is a canvas, so the chart's animation plays on
// it (enlarged), and above that picture it shows the guides, the model in pale grey, the strokes
// accepted so far (redrawn neatly from the model and numbered), the stroke being written, a wrong
// stroke fading out, a blinking start point and the 花丸. Ink comes from a mouse, a touch screen
// or a pen tablet; each lifted stroke is handed on in the chart canvas's twips.
class WritingArea : public CanvasWidget {
    Q_OBJECT
public:
    WritingArea(const AreaZoom &zoom, CanvasBackground background, QWidget *parent = nullptr);

    const AreaZoom &zoom() const { return zoom_; }

    // Block print: ink of `colour` whose radius is `radiusTwips` on the chart (0 to 300).
    // Semi-cursive: a black brush whose radius follows pressure or speed, up to `radiusTwips`.
    void setInk(bool brush, QColor colour, double radiusTwips);
    // The model strokes in chart twips with a pen radius at every point.
    void setModel(std::vector<PenStroke> strokes, std::vector<std::vector<double>> radii);
    void setModelVisible(bool visible);
    bool modelVisible() const { return modelVisible_; }
    // Cross guides through this point of the chart canvas, or none.
    void setGuides(std::optional<PenPoint> chartPoint);

    // Shows model stroke `index` (0-based) as written right, in `colour`, numbered; moved and
    // scaled by `frame` to where the child wrote it.
    void addRightStroke(int index, QColor colour, JudgeFrame frame = {});
    int rightStrokes() const { return static_cast<int>(right_.size()); }
    // Keeps only the first `count` right strokes (the judge took the others back).
    void keepRightStrokes(int count);
    // The last lifted stroke, fading out over kFadeMs.
    void showWrongStroke();
    bool wrongStrokeShowing() const { return wrongOpacity_ > 0; }
    // A blinking ring on the start of model stroke `index`, or none with -1.
    void setBlinkingStart(int index);
    int blinkingStart() const { return blinkIndex_; }
    // Model stroke `index` shown in the help colour over everything until the child starts the
    // next stroke; -1 for none.
    void setHelpStroke(int index);
    int helpStroke() const { return helpIndex_; }
    // The 花丸 drawn up to `progress` (0 to 1); below 0 none.
    void setHanamaru(double progress);
    double hanamaru() const { return hanamaru_; }
    // While hidden, only the canvas's own picture shows (an animation playing on it).
    void setOverlaysHidden(bool hidden);
    bool overlaysHidden() const { return overlaysHidden_; }
    // Forgets everything written and drawn over the picture, the stroke under way included.
    void clearWriting();
    // Ink is taken only while enabled; a stroke under way is dropped when disabled.
    void setInputEnabled(bool enabled);
    bool inputEnabled() const { return inputEnabled_; }
    bool strokeUnderWay() const { return down_; }
    // Points of the stroke under way, in the widget's logical pixels.
    int inkPoints() const { return static_cast<int>(ink_.size()); }

    // Chart twips of a point in this widget's logical pixels, and back.
    PenPoint toChart(QPointF widget) const;
    QPointF toWidget(PenPoint chart) const;

    // The help stroke's colour: warm, unlike any pen colour, the red guides and the blink.
    static constexpr Rgb kHelpColour{245, 130, 0};
    // Font size of the stroke numbers, logical pixels: digits about 20 px tall.
    static constexpr int kNumberPixels = 28;
    static constexpr int kFadeMs = 900;
    static constexpr int kBlinkMs = 350;

signals:
    // A stroke was lifted: its points in chart twips.
    void strokeWritten(const fudemaru::PenStroke &stroke);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void tabletEvent(QTabletEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct InkPoint {
        QPointF at;   // logical pixels
        double width; // pen width, logical pixels
    };
    struct RightStroke {
        int index;
        QColor colour;
        JudgeFrame frame;
    };

    void begin(QPointF at, double pressure, qint64 ms);
    void extend(QPointF at, double pressure, qint64 ms);
    void finish();
    double inkWidth(QPointF at, double pressure, qint64 ms);
    void drawInk(QPainter &painter, const std::vector<InkPoint> &points, QColor colour) const;
    void drawModelStroke(QPainter &painter, int index, QColor colour,
                         const JudgeFrame &frame = {}) const;
    double pixelsPerTwip() const;

    AreaZoom zoom_;
    bool brush_ = false;
    QColor inkColour_ = Qt::black;
    double radiusTwips_ = 150;
    std::vector<PenStroke> model_;
    std::vector<std::vector<double>> radii_;
    bool modelVisible_ = true;
    std::optional<PenPoint> guides_;
    std::vector<RightStroke> right_;
    std::vector<InkPoint> ink_;
    std::vector<InkPoint> wrong_;
    double wrongOpacity_ = 0;
    int blinkIndex_ = -1;
    int helpIndex_ = -1;
    bool blinkOn_ = false;
    double hanamaru_ = -1;
    std::vector<QPointF> hanamaruPoints_;
    bool overlaysHidden_ = false;
    bool inputEnabled_ = true;
    bool down_ = false;
    qint64 lastMs_ = 0;
    double lastWidth_ = 0;
    QTimer *fadeTimer_;
    QTimer *blinkTimer_;
};

} // namespace fudemaru::ui
