// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

namespace fudemaru {

// x1 of the entry after the last segment of a character.
inline constexpr std::int32_t kEndMark = 99999;

// One straight segment of a character, in canvas units (twips), origin top-left, y downwards.
// kind 1 starts a stroke, 2 continues it, 0 or negative draws a loose segment, 3 and above are
// never drawn. thickness is only meaningful for semi-cursive tables (pen radius at the end point).
struct StrokeRecord {
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
    std::int32_t kind = 0;
    std::int32_t thickness = 0;

    friend bool operator==(const StrokeRecord &, const StrokeRecord &) = default;
};

enum class StrokeFamily {
    BlockPrint,  // entries 0..100, five kept fields per record
    SemiCursive, // entries 0..20000, six kept fields per record
};

// Highest entry index a loader of the family fills (the end mark of a full file lands here too).
constexpr int maxEntries(StrokeFamily family) {
    return family == StrokeFamily::BlockPrint ? 100 : 20000;
}

// The per-screen array of segments. Entry 0 is never loaded and keeps its zero fill; entries past
// the end mark keep whatever earlier characters left there and are never read.
class StrokeTable {
public:
    explicit StrokeTable(StrokeFamily family)
        : family_(family), entries_(static_cast<std::size_t>(maxEntries(family)) + 1) {}

    StrokeFamily family() const { return family_; }
    // Highest valid index (100 or 20000).
    int lastIndex() const { return static_cast<int>(entries_.size()) - 1; }

    StrokeRecord &operator[](int index) { return entries_.at(static_cast<std::size_t>(index)); }
    const StrokeRecord &operator[](int index) const {
        return entries_.at(static_cast<std::size_t>(index));
    }

    // Number of segments before the first end mark among entries 1..lastIndex().
    int segmentCount() const;
    // Puts the end mark in entry 1, leaving every other field as it was.
    void markEmpty() { entries_[1].x1 = kEndMark; }

private:
    StrokeFamily family_;
    std::vector<StrokeRecord> entries_;
};

} // namespace fudemaru
