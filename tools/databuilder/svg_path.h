// SPDX-License-Identifier: MIT
#pragma once

#include "base/geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace fudemaru::databuild {

// One piece of a path: a straight line (c1, c2 unused) or a cubic Bézier curve.
struct PathPiece {
    enum class Kind { Line, Cubic };
    Kind kind = Kind::Line;
    Point from;
    Point c1;
    Point c2;
    Point to;
};

// Pieces drawn without lifting the pen, in drawing order.
struct SubPath {
    std::vector<PathPiece> pieces;
    Point start;
};

struct PathParseResult {
    bool ok = true;
    std::vector<SubPath> subPaths;
    std::string error; // what was wrong and where (character offset), when !ok
};

// Parses SVG path data with the commands M/m, L/l, C/c, S/s, Z/z (absolute and relative, with
// implicit repetition). Coordinates are in the path's own units.
PathParseResult parsePathData(std::string_view data);

// Points of the sub-path, curves subdivided until no control point lies farther than
// `tolerance` (path units, > 0) from the chord, so the polyline follows the curve within it.
Polyline flatten(const SubPath &subPath, double tolerance);

} // namespace fudemaru::databuild
