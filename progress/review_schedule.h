#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fudemaru {

// What the schedule needs to know of one character a child has finished at least once.
struct CharacterHistory {
    std::int64_t lastWritten = 0; // seconds since the epoch (UTC)
    int lastMistakes = 0;         // mistakes of the last finish
    int cleanRun = 0;             // finishes without a mistake since the last one with mistakes
};

// `history` after one more finish at `writtenAt` with `mistakes`.
void addFinish(CharacterHistory &history, std::int64_t writtenAt, int mistakes);

// How long a character rests after `cleanRun` clean finishes in a row before it comes back, in
// seconds: 0 after a finish with mistakes, then 1, 3, 7, 14 and 30 days.
std::int64_t restAfter(int cleanRun);

// The chart's characters in the order "つぎの字" offers them when it follows the child's needs:
// first those whose last finish had mistakes (the most recent first), then clean ones whose rest
// is over (the longest overdue first), then characters never finished in chart order, last the
// ones still resting (the soonest due first). `now` is seconds since the epoch. Characters in
// `history` but not in `chartOrder` are left out.
std::vector<std::string> reviewOrder(const std::vector<std::string> &chartOrder,
                                     const std::map<std::string, CharacterHistory> &history,
                                     std::int64_t now);

// The first character of reviewOrder() that is not `current`; `current` itself when it is the
// only one, empty when the chart is empty.
std::string nextByNeeds(const std::vector<std::string> &chartOrder,
                        const std::map<std::string, CharacterHistory> &history, std::int64_t now,
                        const std::string &current);

} // namespace fudemaru
