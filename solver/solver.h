// The hint: the next turn of a short way home, found off the interface
// thread. Plain C++; it knows the core's board and turns, nothing of a window.
//
// Contract. A hint reads a position as plain values (the board's cells, its
// last row 3..6 and the turns made since the deal, the deal's own first) and
// answers the first turn of a way home:
// - 4 rows: always on a shortest way (a table of every board within 7 turns
//   of home and a search of 6 turns into it; no 4-row board is farther than
//   13 turns).
// - 5 rows, once its tables are built: on a shortest way, the first such in
//   move order, for every board whose search ends within kExactNodeBudget
//   nodes (every fresh deal, and nearly every board after turns of the
//   player's own; boards at 13 or 14 turns may need more). Past the budget,
//   and while the tables are still being built, as the fallback below.
// - 6 rows, once its tables (and the 5-row ones) are built: the shortest
//   way the phases find within their node budget (one edge of the triangle
//   home, then the 5-row rest exactly) where that is shorter than the way
//   back, so the player's own turns are not walked back; otherwise, and
//   while the tables are being built, as the fallback below.
// - 7 rows, once its tables (and the 6- and 5-row ones) are built: as 6
//   rows, by three phases: one edge of seven home, one edge of the 6-row
//   rest, the 5-row rest exactly; the shortest total of the pairs of first
//   phases the budget reaches, tried in the order of their length plus the
//   5-row bound of what they leave.
// - Every size, past the above: never longer than the way back the history
//   gives (its inverse, simplified and shortened window by window), and on a
//   shortest way wherever the board lies within the reach of the search into
//   the table near home.
// Budgets are counted in boards searched, never in time, so the same
// presses from the same deal, with the same tables built, get the same
// hints on every machine. A way found by the exact or the phase search is
// kept: the next press on a board along it answers with the rest of it, at
// once. On 5 rows that is the answer a fresh search would give (the first
// shortest way's tail is the first shortest way from there); on 6 and 7
// rows it may differ from what a solver that never saw the earlier board
// would find.
// Hinted turns followed one after the other reach home in at most as many
// turns as the first hint's way had.
//
// Threads. Tables are built on a worker thread of the Solver's own, asked for
// with Prepare; asynchronous hints are worked out on a second worker and
// answered on it. Hint() is the synchronous entry for tests and benchmarks:
// it waits for the size's tables, so its answer never depends on timing.
// Destroying the Solver stops both workers within milliseconds, even in the
// middle of a table build. Every member may be called from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "game/board.h"

namespace vuvoza {

class Solver {
public:
    // The 5-row exact search's budget, in boards: about 30 ms of one core.
    static constexpr std::int64_t kExactNodeBudget = 60000;

    Solver();
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // Starts building the tables of the size with last row lastRow (3..6) on
    // the table worker, unless they are built or on their way. Returns at once.
    void Prepare(int lastRow);
    // True once every table of the size is built.
    bool Ready(int lastRow) const;

    // Called on the hint worker with the next turn, or nothing on a solved
    // board or where no way can be found.
    using Answer = std::function<void(std::optional<GroupTurn>)>;
    // Works out the hint for the position on the hint worker, with the tables
    // built by then (a size not prepared yet is prepared now), and calls
    // `answer` there. A request that the worker has not started yet is
    // replaced by a newer one, whose answer alone comes. Returns at once.
    void RequestHint(const BoardCells& board, int lastRow, std::span<const GroupTurn> history,
                     Answer answer);

    // The hint on this thread, after every table of the size is built. Where
    // the history does not lead to the board (a board set up by hand) only
    // the searches from the board are asked, and they may find nothing.
    std::optional<GroupTurn> Hint(const BoardCells& board, int lastRow,
                                  std::span<const GroupTurn> history);

    // --- For tests and the benchmark --------------------------------------
    // The hint as RequestHint would answer it now, but on this thread: with
    // whatever tables are built by now (the size is prepared, not waited for).
    std::optional<GroupTurn> HintNow(const BoardCells& board, int lastRow,
                                     std::span<const GroupTurn> history);
    // The hint as Hint() gives it, with the exact search's budget given.
    std::optional<GroupTurn> Hint(const BoardCells& board, int lastRow,
                                  std::span<const GroupTurn> history, std::int64_t exactNodeBudget);
    // 5 rows: the length of a shortest way home, without a budget.
    std::optional<int> ShortestLength5(const BoardCells& board);
    // A lower bound on the board's distance from home, for lastRow 4..6:
    // on 5 rows the pattern tables'; on 6 and 7 rows the length of a
    // shortest way within the reach of the search into the table near home
    // if there is one, else one turn more than that reach. -1 for no board.
    int LowerBound(const BoardCells& board, int lastRow);
    // The way back the history gives for lastRow 4..6 after simplification
    // and shortening: its length, or nothing where it does not lead from the
    // board home.
    std::optional<int> WayBackLength(const BoardCells& board, int lastRow,
                                     std::span<const GroupTurn> history);
    // Bytes held by the tables of a size built so far.
    std::size_t TableBytes(int lastRow) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vuvoza
