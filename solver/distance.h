// Exact distances from home on 4 and 5 rows: how many turns a board needs
// at least, a shortest way, and the boards of a given distance, for dealing
// a chosen distance and for telling the player the shortest way. Plain C++
// with no threads of its own; every search can be stopped from another
// thread through its stop flag.
//
// 4 rows: every reachable board's distance, by one breadth-first search from
// home (1,814,400 boards, a byte each). 5 rows: the exact method of the hint
// (solver/exact.h), iterative deepening over the pattern tables into the
// table of boards near home, without a node budget.
#pragma once

#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/board.h"
#include "game/position.h"

namespace vuvoza {

class ExactDistances {
public:
    ExactDistances();
    ~ExactDistances();
    ExactDistances(const ExactDistances&) = delete;
    ExactDistances& operator=(const ExactDistances&) = delete;

    // The sizes whose distances are exact here: 4 and 5 rows.
    static constexpr bool Covers(int lastRow) {
        return lastRow == kMinLastRow || lastRow == kMinLastRow + 1;
    }

    // Builds the size's tables unless they are built: on one core about
    // 0.4 s for 4 rows and 3 s for 5 (of which the pattern tables take two
    // cores for their half). Returns whether they are built: false for a
    // size not covered or once `stop` is set, which the builds look at every
    // few milliseconds; a stopped build leaves no table half built. The
    // other members call it as they need to.
    //
    // Threads: one thread at a time may use a size whose tables are not
    // built yet. Once Prepare(lastRow) has returned true, every member but
    // bytes() may be called for that size from any number of threads at
    // once, also while another size is being built.
    bool Prepare(int lastRow, const std::atomic<bool>& stop);
    bool Ready(int lastRow) const;

    // A shortest way home from `board`, as the turns to make in order, if
    // its length is at most maxLength; nothing for a size not covered, cells
    // that are no reachable board, or once `stop` is set.
    std::optional<std::vector<GroupTurn>> ShortestWay(const BoardCells& board, int lastRow,
                                                      const std::atomic<bool>& stop,
                                                      int maxLength = INT_MAX);
    // Its length, with the same conditions.
    std::optional<int> ShortestLength(const BoardCells& board, int lastRow,
                                      const std::atomic<bool>& stop);
    // Whether the board lies closer to home than `turns`: nothing as
    // ShortestWay. Cheaper than the length when the board is `turns` away,
    // which a way of that length found elsewhere shows.
    std::optional<bool> Closer(const BoardCells& board, int lastRow, int turns,
                               const std::atomic<bool>& stop);

    // A lower bound on the board's distance, at once once prepared: the
    // distance itself on 4 rows, the pattern tables' bound on 5 (within
    // three turns below the distance for nearly every board). Nothing as
    // ShortestWay.
    std::optional<int> LowerBound(const BoardCells& board, int lastRow,
                                  const std::atomic<bool>& stop);

    // 4 rows, once prepared: how many boards lie at each distance (index =
    // distance), and the k-th of those at distance d (0 <= k < the count) in
    // a fixed order of boards.
    std::vector<std::int64_t> Counts4() const;
    BoardCells BoardAt4(int distance, std::int64_t k) const;

    // Bytes held by the tables built so far.
    std::size_t bytes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The shortest way home of a dealt position, for the completion line:
// exact on 4 and 5 rows; on 6 and 7 rows the best a search of the caller's
// finds (the hint's), called "best known".
struct ShortestWayHome {
    int turns = 0;
    bool exact = true;
    // The turns to make from the dealt board, first first: TurnsFromHome
    // (solver/deal_maker.h) makes a deal's own turns of them.
    std::vector<GroupTurn> way;
};
// A way home from the position's board, the shortest it finds; nothing where
// it finds none or once `stop` is set.
using BestKnownSearch = std::function<std::optional<std::vector<GroupTurn>>(
    const Position&, const std::atomic<bool>& stop)>;
// Nothing once `stop` is set, or on 6 and 7 rows without a search or where
// it finds nothing.
std::optional<ShortestWayHome> ShortestWayOf(const Position& dealt, ExactDistances& exact,
                                             const std::atomic<bool>& stop,
                                             const BestKnownSearch& bestKnown = {});

}  // namespace vuvoza
