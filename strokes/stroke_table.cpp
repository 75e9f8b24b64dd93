// SPDX-License-Identifier: MIT
#include "strokes/stroke_table.h"

namespace fudemaru {

int StrokeTable::segmentCount() const {
    int count = 0;
    // Counting stops at the first end mark, so an end mark in entry 4 gives 3.
    for (int k = 1; k <= lastIndex() && entries_[static_cast<std::size_t>(k)].x1 != kEndMark; ++k)
        ++count;
    return count;
}

} // namespace fudemaru
