// SPDX-License-Identifier: MIT
#pragma once

#include "base/geometry.h"
#include "tools/databuilder/glyph_trace.h"
#include "tools/databuilder/ink_map.h"

#include <vector>

// Ink that no stroke's discs reach once every stroke has its line (pixels): branches of the
// centre lines hanging off a stroke, and pieces of ink standing apart.
namespace fudemaru::databuild {

// Takes in the ink's centre lines that no stroke's discs reach yet: the corners a brush presses
// out at a turn, a tail or a serif off the line, a stroke's run-on that the brush joined to the
// next. Each such branch hanging off a stroke is drawn by that stroke: on from its end when it
// leaves the stroke within `shortBranch` pixels of an end (going back over that last part first),
// or else, if it is at most `longestVisit` pixels long, as a visit out along it and back.
// Branches not touching any stroke, and longer ones in the middle of a stroke, stay as they are.
void takeInBranches(std::vector<Polyline> &lines, std::vector<std::vector<double>> &radii,
                    const InkMask &skeleton, const Field &toPaper, double shortBranch,
                    double longestVisit);

// Gives a piece of ink that no stroke covers (a dot the font writes apart from the rest) to the
// stroke KanjiVG places nearest to it, when that stroke was traced onto other strokes' ink (it
// found no line of its own) or not at all: the stroke is drawn along the piece's long axis, the
// way KanjiVG's stroke runs. Pieces under 0.16 % of the ink's size squared are specks.
void takeBarePieces(std::vector<Polyline> &lines, std::vector<std::vector<double>> &radii,
                    std::vector<BrushStroke> &strokes, const std::vector<Polyline> &registered,
                    const Field &toPaper);

} // namespace fudemaru::databuild
