// SPDX-License-Identifier: MIT
#pragma once

#include "base/geometry.h"
#include "tools/databuilder/ink_map.h"

#include <vector>

namespace fudemaru::databuild {

// How a stroke is matched to the lines of the ink: by nearness (a line close to the stroke
// wins), or by shape (a line running the stroke's way wins even when the brush moved it).
enum class MatchStrategy { Nearness, Shape };

// The pixels of a skeleton as a graph: steps to 8-neighbours, and jumps from the free ends of
// lines over paper to other lines (a dry brush breaks a stroke into pieces).
class SkeletonGraph {
public:
    // The skeleton's pixels, their steps and the jumps from free ends of up to `jumpReach`
    // pixels.
    SkeletonGraph(const InkMask &skeleton, double jumpReach);

    struct Step {
        int to;
        double length;
        bool jump;
    };

    std::size_t size() const { return pos_.size(); }
    Point at(int v) const { return pos_[v]; }
    // Unit direction of the line through pixel v (the sign carries no meaning).
    Point axis(int v) const { return axis_[v]; }
    const std::vector<Step> &steps(int v) const { return steps_[v]; }

    // Pixels within `radius` of p.
    std::vector<int> near(Point p, double radius) const;

private:
    std::size_t bucket(Point p) const {
        return static_cast<std::size_t>(static_cast<int>(p.y / cell_)) * cols_ +
               static_cast<std::size_t>(p.x / cell_);
    }

    std::vector<int> id_;
    std::vector<Point> pos_;
    std::vector<Point> axis_;
    std::vector<std::vector<Step>> steps_;
    double cell_ = 8;
    int cols_ = 1;
    std::vector<std::vector<int>> buckets_;
};

struct SkeletonPath {
    Polyline points;         // pixel centres, jumps filled in with straight runs
    double meanDistance = 0; // between matched points of the path and the stroke, pixels
    double jumped = 0;       // length of the jumps, pixels
    double matchedShare = 0; // share of the stroke's points matched (not left off at its ends)
    bool found = false;
};

// The path through the skeleton that follows the stroke best, in order: a dynamic-programming
// match (time warping) between the stroke's points, every two pixels, and paths of skeleton
// pixels, each match weighted by the length matched along both lines, plus a little per pixel
// of path (so it does not wander) and `jumpCost` per pixel jumped. How a match costs is the
// strategy's: by nearness, the distance between the two points; by shape, that distance counted
// up to twice `halfWidth` only (the brush moves parts of a stroke about; beyond that the order
// and the direction tell) plus up to as much again as the line's direction turns away from the
// stroke's. Skeleton pixels out of the strategy's reach from a stroke point cannot match it;
// where none is in reach, the path waits. Leaving points at either end of the stroke unmatched
// costs more than a poor match.
SkeletonPath matchSkeleton(const SkeletonGraph &graph, const Polyline &stroke,
                           MatchStrategy strategy, double halfWidth, int rasterSize);

// Follows the skeleton on from a line's last point. Where the line goes on without a fork it is
// followed whatever its turns (connected ink without a fork is one movement of the brush); at a
// fork the branch heading on most nearly the way the line was going, within 60°, is taken; at a
// free end the walk jumps a dry gap of up to `jumpReach` pixels to ink that lies ahead within
// 30°. It may cross another stroke (`others`: distance to them, `keepOff` pixels counting as on
// them) or its own line going straight on (within 45°), but where it runs on for more than
// `crossing` pixels there, or ends there, it is cut back to where it came: the brush went into
// that stroke, not across it. At most `limit` pixels. A one-pixel line steps in eight directions
// only, so each neighbour is judged by where a short walk from it leads. Returns the new points.
Polyline followSkeleton(const InkMask &skeleton, const Polyline &line, const Field &others,
                        double keepOff, double crossing, double jumpReach, double limit);

} // namespace fudemaru::databuild
