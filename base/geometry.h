// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

namespace fudemaru {

// A point of the plane, in whatever units its user works in (KanjiVG units, pixels, twips).
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point &, const Point &) = default;
};

// A polyline: consecutive points joined by straight lines.
using Polyline = std::vector<Point>;

inline Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
inline Point operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
inline Point operator*(Point a, double k) {
    return {a.x * k, a.y * k};
}

// Length of the vector a.
double length(Point a);

// Distance between two points.
double distance(Point a, Point b);

// The vector a scaled to length 1; (1, 0) for the zero vector.
Point unit(Point a);

// Where along the segment a–b the point nearest to p lies: 0 at a, 1 at b.
double nearestOnSegment(Point p, Point a, Point b);

// Distance from p to the segment a–b.
double distanceToSegment(Point p, Point a, Point b);

// Distance from p to the nearest point of the line (to its one point when it has one); the
// largest double for an empty line.
double distanceToPolyline(Point p, const Polyline &line);

// Arc length at every point of the polyline, from 0 at its first.
std::vector<double> arcLengths(const Polyline &line);

// Length of the polyline.
double polylineLength(const Polyline &line);

// The point at arc length `at` along the line (clamped to its ends).
Point pointAtLength(const Polyline &line, double at);

// Arc length along `line` of its point nearest to p.
double positionAlong(Point p, const Polyline &line);

// Points along a line at most `spacing` apart, its vertices kept.
Polyline densify(const Polyline &line, double spacing);

// Evenly spaced points along a line, about `spacing` apart, first and last kept.
Polyline resample(const Polyline &line, double spacing);

// Exactly `count` evenly spaced points along a line, first and last kept: `count` copies of its
// only point when it has no length, and `count` points at the origin when it is empty.
Polyline resampleEvenly(const Polyline &line, int count);

// Mean distance from the points of `from` (densified to `spacing`) to the line `to`.
double meanDistance(const Polyline &from, const Polyline &to, double spacing);

// Unit tangents, each over a window of ±`reach` points, so pixel noise does not swing them.
std::vector<Point> tangents(const Polyline &line, int reach);

// Moving average over ±`reach` points; the ends stay where they are and the window shrinks
// towards them, so the line keeps its length.
Polyline smooth(const Polyline &line, int reach);

// The middle value; for an even count the mean of the two middle ones; 0 when there is none.
double median(std::vector<double> values);

} // namespace fudemaru
