// SPDX-License-Identifier: MIT
#pragma once

#include "base/geometry.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace fudemaru::databuild {

// A black-and-white raster: pixel (x, y) covers [x, x + 1) × [y, y + 1), y downwards.
struct InkMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> ink; // 1 = ink, row by row

    InkMask() = default;
    InkMask(int w, int h) : width(w), height(h), ink(static_cast<std::size_t>(w) * h, 0) {}

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Ink at (x, y); outside the raster is paper.
    bool at(int x, int y) const { return inside(x, y) && ink[index(x, y)] != 0; }
    void set(int x, int y, bool value) { ink[index(x, y)] = value ? 1 : 0; }
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width + x; }
    std::size_t count() const;
};

// A value per pixel of a raster, row by row.
struct Field {
    int width = 0;
    int height = 0;
    std::vector<float> values;

    float at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
    // Bilinear between pixel centres at the continuous position (x, y) in pixels; positions
    // beyond the outer centres take the nearest edge value.
    double sample(double x, double y) const;
};

// A square of the canvas seen as a raster of size × size pixels: twips (left, top) is the
// raster's corner, `side` twips its width and height.
struct RasterFrame {
    double left = 0;
    double top = 0;
    double side = 1;
    int size = 1;

    double pixelsPerTwip() const { return size / side; }
    Point toPixels(Point twips) const {
        return {(twips.x - left) * pixelsPerTwip(), (twips.y - top) * pixelsPerTwip()};
    }
    Point toTwips(Point pixels) const {
        return {pixels.x / pixelsPerTwip() + left, pixels.y / pixelsPerTwip() + top};
    }
};

// The largest square centred in a width × height canvas (twips), as size × size pixels.
RasterFrame centredSquare(int width, int height, int size);

// Exact Euclidean distance (pixels) from every pixel centre to the nearest pixel centre of the
// other colour: for ink pixels the distance to the nearest paper pixel, 0 on paper. The raster's
// surroundings count as paper. A raster without paper gets distances to its surroundings.
Field distanceToPaper(const InkMask &mask);

// Exact Euclidean distance (pixels) from every pixel centre to the nearest ink pixel centre,
// 0 on ink; a raster without ink gets width + height everywhere.
Field distanceToInk(const InkMask &mask);

// Distance (pixels) from every pixel centre to the nearest point of the given lines (pixels),
// each marked every pixel along it.
Field distanceToLines(const std::vector<const Polyline *> &lines, int width, int height);

// Depth into the ink, pixels: the distance to paper on ink, minus the distance to ink on paper.
Field signedDepth(const InkMask &mask);

// Morphological closing with a disc of `radius` pixels: fills gaps and notches narrower than
// about twice the radius without moving the outer edges.
InkMask closeGaps(const InkMask &mask, double radius);

// Fills paper regions enclosed by ink (not touching the raster's edge) of at most `maxArea`
// pixels: the streaks a dry brush leaves inside a stroke. Regions touch through edges only.
InkMask fillSmallHoles(const InkMask &mask, int maxArea);

// The separate pieces of ink, each as its pixels: regions touching through edges and corners.
std::vector<std::vector<std::pair<int, int>>> inkPieces(const InkMask &mask);

// The ink thicker than a hairline, in separate pieces: the bodies of a glyph's strokes, which
// its hairlines and paper part.
class InkBodies {
public:
    // `halfWidth` is distanceToPaper(ink); ink whose half width is at most `hairline` pixels is a
    // hairline.
    InkBodies(const Field &halfWidth, double hairline);

    // The body within `reach` pixels of p (pixels), the nearest; -1 when there is none.
    int near(Point p, double reach) const;

private:
    int width_;
    int height_;
    std::vector<int> label_;
};

// A brush glyph's ink with the marks of the dry brush inside its strokes filled: gaps and
// notches up to about 3 pixels closed, enclosed streaks of up to 0.1 % of the raster filled.
// What is left paper is paper the brush did not touch.
InkMask fillDryStreaks(const InkMask &raw);

// Removes ink regions of fewer than `minArea` pixels (specks). Regions touch through edges and
// corners.
InkMask dropSpecks(const InkMask &mask, int minArea);

} // namespace fudemaru::databuild
