#pragma once

#include "animation/drawing_list.h"
#include "practice/judge.h"
#include "strokes/stroke_table.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fudemaru {

// How the chart canvas lies in the larger, square writing area of the practice window:
// area = offset + scale * chart, all in twips.
struct AreaZoom {
    double scale = 1.5;
    double offsetX = 0;
    double offsetY = 0;
    double chartWidth = 0; // the chart canvas, twips
    double chartHeight = 0;
    double areaSide = 0; // the writing area's drawing side, twips

    PenPoint toArea(PenPoint chart) const {
        return {offsetX + scale * chart.x, offsetY + scale * chart.y};
    }
    PenPoint toChart(PenPoint area) const {
        return {(area.x - offsetX) / scale, (area.y - offsetY) / scale};
    }
};

// The chart canvas of width x height twips enlarged by `scale` and centred in a square.
AreaZoom zoomForChart(double width, double height, double scale);

// The calls of a chart animation as the writing area plays them: coordinates and radii enlarged,
// the pacing circles beside the chart canvas moved beside the area (they still take their time),
// stroke-label calls left out (the area has no label).
DrawingList zoomDrawing(const DrawingList &chart, const AreaZoom &zoom);

// The calls of one stroke's animation as the help after a third mistake: the opening pause and
// the guide lines left out (the square shows its own guides), every drawing on the chart canvas
// in `colour`. The pacing circles of the stroke itself stay, so it keeps its pace.
DrawingList helpStrokeDrawing(const DrawingList &chart, double chartWidth, Rgb colour);

// Model seconds per drawing call that let `calls` calls take at least `atLeastSeconds`, never
// faster than `normal`.
double paceForAtLeast(std::uint64_t calls, double normal, double atLeastSeconds);

// A table holding only stroke `stroke` (1-based) of `table`, for animating that one stroke.
StrokeTable singleStrokeTable(const StrokeTable &table, int stroke);

// Pen radius at every point of every model stroke, as modelStrokes() gives the points: the
// semi-cursive brush's thickness (a start point takes the entry before's); `fixed` elsewhere.
std::vector<std::vector<double>> modelStrokeRadii(const StrokeTable &table, double fixed);

// The character's name as the practice window shows it: the character, then its reading (as
// "DATA/readings.tsv" gives it) when there is one other than the character itself.
std::string practiceCaption(const std::string &character, const std::string &reading);

// The red 花丸: a spiral out from the centre, then a ring of looped petals round it; points in
// drawing order, `radius` is the outer size, same units as `centre`.
std::vector<PenPoint> hanamaruPath(PenPoint centre, double radius);

} // namespace fudemaru
