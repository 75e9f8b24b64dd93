// SPDX-License-Identifier: MIT
#pragma once

#include "tools/databuilder/ink_map.h"

namespace fudemaru::databuild {

// The centre lines of the ink, one pixel wide and 8-connected (thinned layer by layer from the
// outside, two sub-steps per layer, so every line keeps its connections and its ends).
InkMask thinInk(const InkMask &ink);

// Number of 8-neighbours of (x, y) that are ink.
int inkNeighbours(const InkMask &mask, int x, int y);

// Number of separate runs of ink among the 8 neighbours of (x, y), going round: 1 at the end of a
// line, 2 along it, 3 or more at a fork.
int inkRuns(const InkMask &mask, int x, int y);

// Removes spurs: branches from an end to a fork that are shorter than `minLength` pixels (the
// ragged edges of the brush leave them). Lines without a fork are kept whole.
InkMask pruneSpurs(const InkMask &skeleton, double minLength);

} // namespace fudemaru::databuild
