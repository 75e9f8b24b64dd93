/*
 * Decides when a finished character comes back for practice. addFinish keeps each character's last
 * finish and its run of clean finishes, and restAfter turns that run into a rest in seconds.
 * reviewOrder uses both to sort a chart's characters into four groups. nextByNeeds takes the first
 * of that order that is not the character now shown.
 */
#include "progress/review_schedule.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace fudemaru {
namespace {

constexpr std::int64_t kDay = 24 * 60 * 60;
// Each clean finish in a row lets a character rest longer, as a child remembers it longer.
constexpr std::array<std::int64_t, 6> kRestDays{0, 1, 3, 7, 14, 30};

// The enumerators' order is the order of the groups in the review, because the sort compares the
// group first.
enum class Group { Mistakes, Due, New, Resting };

} // namespace

void addFinish(CharacterHistory &history, std::int64_t writtenAt, int mistakes) {
    history.lastWritten = writtenAt;
    history.lastMistakes = mistakes;
    history.cleanRun = mistakes == 0 ? history.cleanRun + 1 : 0;
}

std::int64_t restAfter(int cleanRun) {
    // A negative run counts as 0, and a run beyond the table uses its last step: cleanRun 9 rests
    // 30 days, which is 2,592,000 seconds.
    const auto step = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(cleanRun, 0)), 0,
                                              kRestDays.size() - 1);
    return kRestDays[step] * kDay;
}

std::vector<std::string> reviewOrder(const std::vector<std::string> &chartOrder,
                                     const std::map<std::string, CharacterHistory> &history,
                                     std::int64_t now) {
    // (group, key within the group, chart position): a smaller tuple comes first.
    std::vector<std::tuple<Group, std::int64_t, std::size_t>> keyed;
    keyed.reserve(chartOrder.size());
    for (std::size_t i = 0; i < chartOrder.size(); ++i) {
        const auto found = history.find(chartOrder[i]);
        if (found == history.end()) {
            keyed.emplace_back(Group::New, 0, i);
            continue;
        }
        const CharacterHistory &h = found->second;
        const std::int64_t due = h.lastWritten + restAfter(h.cleanRun);
        // Negating the time puts the latest finish first. A run of 0 joins this group even when
        // lastMistakes is 0, as in a default history.
        if (h.lastMistakes > 0 || h.cleanRun == 0)
            keyed.emplace_back(Group::Mistakes, -h.lastWritten, i);
        else if (due <= now)
            keyed.emplace_back(Group::Due, due, i);
        else
            keyed.emplace_back(Group::Resting, due, i);
    }
    // Positions are unique, so equal keys within a group fall back to chart order through the
    // tuple's last element.
    std::stable_sort(keyed.begin(), keyed.end());
    std::vector<std::string> order;
    order.reserve(keyed.size());
    for (const auto &[group, key, position] : keyed)
        order.push_back(chartOrder[position]);
    return order;
}

std::string nextByNeeds(const std::vector<std::string> &chartOrder,
                        const std::map<std::string, CharacterHistory> &history, std::int64_t now,
                        const std::string &current) {
    const std::vector<std::string> order = reviewOrder(chartOrder, history, now);
    for (const std::string &character : order)
        if (character != current)
            return character;
    return order.empty() ? std::string() : order.front();
}

} // namespace fudemaru
