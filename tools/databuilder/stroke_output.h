// SPDX-License-Identifier: MIT
#pragma once

#include "strokes/stroke_table.h"
#include "tools/databuilder/svg_path.h"

#include <string>
#include <vector>

namespace fudemaru::databuild {

// Uniform scale and shift from KanjiVG units to canvas twips.
struct Placement {
    double scale = 1;
    double offsetX = 0;
    double offsetY = 0;

    Point apply(Point p) const { return {p.x * scale + offsetX, p.y * scale + offsetY}; }
};

// Scales by `scale` and centres the bounding box of all the points in a width × height canvas.
Placement centredPlacement(const std::vector<Polyline> &strokes, double scale, int width,
                           int height);

// Every point placed and rounded to whole twips.
std::vector<Polyline> placeAndRound(const std::vector<Polyline> &strokes, const Placement &place);

// Every point placed, unrounded.
std::vector<Polyline> place(const std::vector<Polyline> &strokes, const Placement &place);

// Smallest coordinate of any point (x or y); the files need every coordinate >= 1.
double smallestCoordinate(const std::vector<Polyline> &strokes);

// The text of a stroke file: a header field, then one record of eleven fields per line
// ("n,x1,y1,x2,y2,kind,thickness,0,0,0,0", n counting from 1 and ignored by readers), and the end
// record "0,99999". Coordinates and thickness are written as integers.
std::string strokeFileText(const std::vector<StrokeRecord> &records);

} // namespace fudemaru::databuild
