// SPDX-License-Identifier: MIT
#include "tools/databuilder/stroke_output.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fudemaru::databuild {

// Finds the bounding box of every point, then picks offsets that put the box's scaled midpoint at
// the canvas centre: offset = (size − (min + max) × scale) / 2. With x 10..30, y 20..60, scale 2
// and a 100 × 200 canvas, the offsets are (100 − 80) / 2 = 10 and (200 − 160) / 2 = 20, so (10,
// 20) lands at (30, 60).
Placement centredPlacement(const std::vector<Polyline> &strokes, double scale, int width,
                           int height) {
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    for (const Polyline &line : strokes)
        for (Point p : line) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    // With no points at all, min stays above max, and the origin is sent to the canvas centre
    // instead.
    if (minX > maxX)
        return {scale, width / 2.0, height / 2.0};
    return {scale, (width - (minX + maxX) * scale) / 2.0, (height - (minY + maxY) * scale) / 2.0};
}

std::vector<Polyline> place(const std::vector<Polyline> &strokes, const Placement &placement) {
    std::vector<Polyline> out;
    for (const Polyline &line : strokes) {
        Polyline placed;
        for (Point p : line)
            placed.push_back(placement.apply(p));
        out.push_back(std::move(placed));
    }
    return out;
}

// Rounding comes after placing, so each coordinate is at most half a twip from its exact canvas
// position instead of carrying a rounding error multiplied by the scale.
std::vector<Polyline> placeAndRound(const std::vector<Polyline> &strokes,
                                    const Placement &placement) {
    std::vector<Polyline> out = place(strokes, placement);
    for (Polyline &line : out)
        for (Point &p : line)
            p = {std::round(p.x), std::round(p.y)};
    return out;
}

double smallestCoordinate(const std::vector<Polyline> &strokes) {
    // With no points the result stays at the largest double, which passes any lower-bound check.
    double smallest = std::numeric_limits<double>::max();
    for (const Polyline &line : strokes)
        for (Point p : line)
            smallest = std::min({smallest, p.x, p.y});
    return smallest;
}

std::string strokeFileText(const std::vector<StrokeRecord> &records) {
    // The header field is the number of records, for example "4\r\n" for four records; every line
    // ends in CR LF.
    std::string text = std::to_string(records.size()) + "\r\n";
    int number = 0;
    for (const StrokeRecord &r : records) {
        text += std::to_string(++number) + ',' + std::to_string(r.x1) + ',' + std::to_string(r.y1) +
                ',' + std::to_string(r.x2) + ',' + std::to_string(r.y2) + ',' +
                std::to_string(r.kind) + ',' + std::to_string(r.thickness) + ",0,0,0,0\r\n";
    }
    text += "0,99999\r\n";
    return text;
}

} // namespace fudemaru::databuild
