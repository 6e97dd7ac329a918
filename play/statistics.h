// The figures of the Statistics window, worked out from the history of solves
// (store/history.h) and the count of deals played. Plain C++, no Qt: the
// window only shows them.
//
// Played: a deal counts as played when its first turn is made, the turn that
// takes a scrambled deal's counter from 0 to 1, whoever makes it (a hint's
// turn too). Restarting the deal or undoing back to 0 does not count it
// again, and a kept game that comes back at the next start was counted when
// it was begun. A solved board dealt by a size change is not a deal to play
// and never counts. The counts are kept in the game's store under
// "Played/<rows>-<kind>" ("Played/5-classic", "Played/4-13") as decimal text.
//
// Solved, best, means and streaks come from the history. Hinted solves count
// as solved, as days with a solve and in the chart; the best turns, best time,
// means and the average of the last five are the player's own and leave them
// out.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/history.h"
#include "store/store.h"

namespace vuvoza {

inline constexpr int kChartSolves = 50;
inline constexpr int kRecentSolves = 5;

// "Played/<rows>-<kind>"; kind as the history holds one.
std::string PlayedKey(int rows, std::string_view kind);
// The count the store holds for the size and kind; 0 when absent or not a
// plain decimal count.
long ReadPlayed(const Store& store, int rows, std::string_view kind);
// One more deal played of the size and kind (returns at once, as a store's
// writes do).
void CountPlayed(Store& store, int rows, std::string_view kind);

// Deals played per (rows, kind).
using PlayedCounts = std::map<std::pair<int, std::string>, long>;
// The stored counts of rows 4..7 for each of `kinds`, those above 0.
PlayedCounts ReadPlayedCounts(const Store& store, const std::vector<std::string>& kinds);

// One solve in the chart.
struct ChartPoint {
    std::string when;
    int turns = 0;
    double seconds = 0;
    std::optional<int> shortest;
    bool hinted = false;
    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

// Days in a row with a solve. A day the player never had, skipped by flying
// east across time zones, does not break a streak: two solves are on
// following days when their local dates are, or when the later one's date,
// seen in the earlier one's offset, is. The current streak is the one that
// ends today or yesterday (the day a solve would still continue it).
struct Streaks {
    int current = 0;
    int longest = 0;
    friend bool operator==(const Streaks&, const Streaks&) = default;
};

struct GroupStatistics {
    int rows = 0;
    std::string kind;
    // Never fewer than solved: solves from before the count was kept count
    // as played.
    long played = 0;
    int solved = 0;
    std::optional<int> bestTurns;
    std::optional<double> bestSeconds;
    std::optional<double> meanTurns, meanSeconds;
    // The mean of the last kRecentSolves unhinted solves; nothing with fewer.
    std::optional<double> lastFiveTurns, lastFiveSeconds;
    Streaks streaks;
    // The last kChartSolves solves, oldest first.
    std::vector<ChartPoint> recent;
};

struct Statistics {
    // Every size and kind with a deal played or solved: by rows, then
    // "classic", "any", the distances from the nearest, anything else by name.
    std::vector<GroupStatistics> groups;
    // Days with a solve of any size or kind.
    Streaks streaks;
};

// The figures for `solves` (oldest first, as ReadHistory gives them) and
// `played`, on the day and time `now` (a timestamp as LocalTimestamp writes
// it). A `now` that is no timestamp leaves every current streak at 0.
Statistics ComputeStatistics(const std::vector<HistoryEntry>& solves, const PlayedCounts& played,
                             std::string_view now);

// The streaks of the solves' days alone, oldest solve first.
Streaks DayStreaks(const std::vector<const HistoryEntry*>& solves, std::string_view now);

}  // namespace vuvoza
