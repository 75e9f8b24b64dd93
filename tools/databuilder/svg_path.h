#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fudemaru::databuild {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point &, const Point &) = default;
};

// A polyline: consecutive points joined by straight lines.
using Polyline = std::vector<Point>;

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

// Distance from p to the segment a–b.
double distanceToSegment(Point p, Point a, Point b);

// Arc length at every point of the polyline, from 0 at its first.
std::vector<double> arcLengths(const Polyline &line);

// Length of the polyline.
double polylineLength(const Polyline &line);

} // namespace fudemaru::databuild
