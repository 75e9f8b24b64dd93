/*
 * Converts chart-canvas drawing lists and stroke tables into what the practice writing area plays
 * and draws. zoomForChart derives the enlargement and centring that zoomDrawing then applies call
 * by call. zoomDrawing and helpStrokeDrawing each rebuild a new DrawingList from a chart's list
 * and identify pacing circles the same way: a circle whose left edge (a - c) lies right of the
 * chart width. The other functions derive a pace, a caption, a one-stroke table, per-point pen
 * radii and the 花丸's points; none share state.
 */
#include "practice/practice_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fudemaru {

AreaZoom zoomForChart(double width, double height, double scale) {
    AreaZoom zoom;
    zoom.scale = scale;
    zoom.chartWidth = width;
    zoom.chartHeight = height;
    // The square takes the enlarged longer side and the shorter side is centred; e.g. 600 x 400
    // twips at scale 1.5 gives areaSide 900, offsetX 0, offsetY (900 - 600) / 2 = 150.
    zoom.areaSide = scale * std::max(width, height);
    zoom.offsetX = (zoom.areaSide - scale * width) / 2;
    zoom.offsetY = (zoom.areaSide - scale * height) / 2;
    return zoom;
}

DrawingList zoomDrawing(const DrawingList &chart, const AreaZoom &zoom) {
    DrawingList out;
    const auto x = [&zoom](float v) { return static_cast<float>(zoom.offsetX + zoom.scale * v); };
    const auto y = [&zoom](float v) { return static_cast<float>(zoom.offsetY + zoom.scale * v); };
    const auto s = [&zoom](float v) { return static_cast<float>(zoom.scale * v); };
    // 1000 twips past the area's side, so a moved circle lies wholly outside the square whatever
    // its radius after scaling.
    const auto beside = static_cast<float>(zoom.areaSide + 1000);
    for (const DrawCall &call : chart.calls()) {
        switch (call.kind) {
        case CallKind::Erase:
            out.erase(call.canvas);
            break;
        case CallKind::Circle:
            // The pacing circles lie wholly right of the chart canvas; inside the larger area
            // they would show, so they go beside it.
            if (call.a - call.c > zoom.chartWidth)
                out.circle(call.canvas, beside, y(call.b), s(call.c), call.color, call.repeat);
            else
                out.circle(call.canvas, x(call.a), y(call.b), s(call.c), call.color, call.repeat);
            break;
        case CallKind::Line:
            out.line(call.canvas, x(call.a), y(call.b), x(call.c), y(call.d), call.color);
            break;
        case CallKind::Sound:
            out.sound(chart.text(call));
            break;
        // Label calls produce nothing here.
        case CallKind::LabelHide:
        case CallKind::LabelShow:
        case CallKind::LabelText:
            break;
        }
    }
    return out;
}

DrawingList helpStrokeDrawing(const DrawingList &chart, double chartWidth, Rgb colour) {
    DrawingList out;
    bool drawing = false;
    for (const DrawCall &call : chart.calls()) {
        // Computed for every call but only read in the Circle case.
        const bool offCanvas = call.kind == CallKind::Circle && call.a - call.c > chartWidth;
        switch (call.kind) {
        case CallKind::Erase:
            out.erase(call.canvas);
            break;
        case CallKind::Circle:
            if (offCanvas) {
                // Before the first dab the pacing circles are the opening pause: a blank square
                // the child would only wait through.
                if (drawing)
                    out.circle(call.canvas, call.a, call.b, call.c, call.color, call.repeat);
            } else {
                // The first circle on the chart canvas marks the end of the opening pause; from
                // then on pacing circles are kept, unscaled and in their own colour.
                drawing = true;
                out.circle(call.canvas, call.a, call.b, call.c, colour, call.repeat);
            }
            break;
        case CallKind::Sound:
            out.sound(chart.text(call));
            break;
        // Guide lines are dropped along with the labels.
        case CallKind::Line:
        case CallKind::LabelHide:
        case CallKind::LabelShow:
        case CallKind::LabelText:
            break;
        }
    }
    return out;
}

double paceForAtLeast(std::uint64_t calls, double normal, double atLeastSeconds) {
    if (calls == 0)
        return normal;
    // E.g. 200 calls, normal 0.01 s, at least 4 s gives max(0.01, 0.02) = 0.02 s per call.
    return std::max(normal, atLeastSeconds / static_cast<double>(calls));
}

std::string practiceCaption(const std::string &character, const std::string &reading) {
    // The separator is an ideographic (full-width) space.
    if (reading.empty() || reading == character)
        return character;
    return character + "　" + reading;
}

StrokeTable singleStrokeTable(const StrokeTable &table, int stroke) {
    StrokeTable one(table.family());
    int seen = 0;
    int out = 1;
    // Indices start at 1; a record with x1 == kEndMark ends the table early.
    for (int k = 1; k <= table.lastIndex() && table[k].x1 != kEndMark; ++k) {
        const StrokeRecord &r = table[k];
        // Kind 1 begins a new stroke, so seen is that stroke's 1-based number; kind 2 records
        // continue it.
        if (r.kind == 1)
            ++seen;
        // Stopping at lastIndex leaves one slot free for the end mark written after the loop.
        if (seen == stroke && (r.kind == 1 || r.kind == 2) && out < one.lastIndex())
            one[out++] = r;
        // Once the next stroke starts nothing more can be copied.
        if (seen > stroke)
            break;
    }
    // Also written when stroke is out of range, giving a table with no strokes.
    one[out].x1 = kEndMark;
    return one;
}

std::vector<std::vector<double>> modelStrokeRadii(const StrokeTable &table, double fixed) {
    const bool brush = table.family() == StrokeFamily::SemiCursive;
    std::vector<std::vector<double>> radii;
    for (int k = 1; k <= table.lastIndex() && table[k].x1 != kEndMark; ++k) {
        const StrokeRecord &r = table[k];
        const double own = brush ? r.thickness : fixed;
        if (r.kind == 1)
            radii.push_back({brush ? double(table[k - 1].thickness) : fixed, own});
        else if (r.kind == 2 && !radii.empty())
            radii.back().push_back(own);
    }
    return radii;
}

std::vector<PenPoint> hanamaruPath(PenPoint centre, double radius) {
    constexpr double pi = std::numbers::pi;
    // Petals: a point riding a small circle that rolls round a larger one makes a loop each.
    constexpr int petals = 8;
    const double ring = radius * 0.8;
    const double loop = radius * 0.18;
    std::vector<PenPoint> path;
    // Two and a half turns out to where the petals begin, on their inner side.
    const double turns = 2.5;
    const int spiralSteps = 150;
    for (int i = 0; i <= spiralSteps; ++i) {
        const double t = double(i) / spiralSteps;
        const double angle = -pi / 2 + 2 * pi * turns * t;
        // The spiral's radius grows linearly from 0 to ring - loop.
        const double r = (ring - loop) * t;
        path.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    // Equals the spiral's final angle; at i = 0 the petal formula gives ring - loop along that
    // same direction, so the two parts join.
    const double start = -pi / 2 + 2 * pi * turns;
    const int petalSteps = 480;
    for (int i = 1; i <= petalSteps; ++i) {
        const double a = start + 2 * pi * double(i) / petalSteps;
        // b advances nine times as fast as a, so the rolling point makes eight loops around the
        // ring in one circuit; the added pi puts each loop's start on the inner side.
        const double b = a + petals * (a - start) + pi;
        path.push_back({centre.x + ring * std::cos(a) + loop * std::cos(b),
                        centre.y + ring * std::sin(a) + loop * std::sin(b)});
    }
    return path;
}

} // namespace fudemaru
