// SPDX-License-Identifier: MIT
#pragma once

#include "base/geometry.h"
#include "tools/databuilder/ink_map.h"

#include <vector>

namespace fudemaru::databuild {

// A traced line has a point about every this many pixels.
inline constexpr double kSampleSpacing = 1.0;

// Moves every point of a line (about a pixel apart) along its normal onto the ridge of the ink,
// within `range` pixels: one dynamic-programming pass maximises the summed distance to paper
// less a little for each pixel of offset and more for each pixel the offset changes between
// neighbours (at most half a pixel per point). Thinning and smoothing leave a line slightly off
// the ridge, and a disc off the ridge leaves one edge of the stroke bare.
Polyline centreOnRidge(const Field &toPaper, const Polyline &line, double range);

// Walks on from a stroke's end along the ridge until the ink ends: each step of one pixel goes
// towards the deepest point three pixels ahead within about 35° of the current heading. Stops
// at the edge, when the ink grows deeper again (another stroke), or after `limit` pixels.
// Returns the new points.
Polyline extendTip(const Field &depth, Point tip, Point heading, double limit);

// Drops points from both ends of a line while their disc lies inside the disc of a point a
// little further in: a round end is drawn whole by the disc of the last point a half-width short
// of it, and the points beyond (where the ridge fans out) would only wander.
void trimCoveredEnds(Polyline &line, std::vector<double> &radius);

// The pen's radius along a line from the distance to paper at its points (pixels): the distance
// runs between pixel centres, so the ink's edge lies half a pixel nearer; and the radius never
// changes faster than the pen moves, or the rings it paints would leave gaps.
std::vector<double> brushRadii(const Polyline &line, std::vector<double> distance);

// Marks the points of each stroke that lie where another stroke's ink (or a far part of its own)
// meets it: there the distance to paper measures the union of both, not the stroke. Then bridges
// the radius across every marked run, linearly between the unmarked neighbours (or level with the
// one neighbour at a stroke's end).
void bridgeCrossings(std::vector<Polyline> &lines, std::vector<std::vector<double>> &radii);

// The lower envelope r(i) ≤ r(j) + slope × |s(i) − s(j)| of radii along arc lengths `s`: the
// radius never changes faster than `slope` per unit of length, and never grows.
std::vector<double> limitSlope(const std::vector<double> &s, std::vector<double> radius,
                               double slope);

} // namespace fudemaru::databuild
