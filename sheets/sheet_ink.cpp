// SPDX-License-Identifier: MIT
#include "sheets/sheet_ink.h"

namespace fudemaru {

std::vector<InkStroke> inkStrokes(const StrokeTable &table, const AnimatorProfile &profile,
                                  double penRadius) {
    const bool tapering = profile.pen == PenMode::TaperingBlack;
    std::vector<InkStroke> strokes;
    // Loose segments before the first stroke belong to it, so they are not lost from the count.
    std::vector<InkPiece> beforeFirst;
    double lastX = 0, lastY = 0;
    bool drawnBefore = false;
    for (int k = 1; k <= table.lastIndex(); ++k) {
        const StrokeRecord &entry = table[k];
        if (entry.x1 == kEndMark)
            break;
        if (entry.kind == 1) {
            strokes.emplace_back();
            if (strokes.size() == 1)
                strokes.front().pieces = std::move(beforeFirst);
        }
        if (entry.kind >= 3 || (entry.kind == 0 && !profile.drawsKindZero))
            continue;
        InkPiece piece{double(entry.x1), double(entry.y1), double(entry.x2),
                       double(entry.y2), penRadius,        penRadius};
        // A continuation of a table's very first drawn segment has nothing to continue from.
        if (entry.kind == 2 && drawnBefore) {
            piece.x1 = lastX;
            piece.y1 = lastY;
        }
        lastX = piece.x2;
        lastY = piece.y2;
        drawnBefore = true;
        if (piece.x1 == piece.x2 && piece.y1 == piece.y2)
            continue;
        if (tapering) {
            piece.r1 = table[k - 1].thickness;
            piece.r2 = entry.thickness == 0 ? 1 : entry.thickness;
        }
        (strokes.empty() ? beforeFirst : strokes.back().pieces).push_back(piece);
    }
    if (strokes.empty() && !beforeFirst.empty())
        strokes.push_back({std::move(beforeFirst)});
    return strokes;
}

} // namespace fudemaru
