// The hint: the next turn of a short way home. Plain C++; it knows the
// core's board and turns, nothing of a window or a thread.
//
// Contract. A hint reads a position as plain values (the board's cells, its
// size in rows 4..7 and the turns made since the deal, the deal's own first)
// and answers the first turn of a way home:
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
//   gives (its inverse, simplified, and shortened window by window while
//   that is at most 96 turns long), and on a shortest way wherever the board
//   lies within the reach of the search into the table near home. The way
//   back follows an Undo: a press after one costs what a press after a turn
//   does, however long the game.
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
// Tables. Each is built once and kept in the cache directory given (see
// solver/table_file.h); later runs read it back in milliseconds.
//
// Threads. The solver has none: a table build and a hint are plain calls
// that run on the caller's thread until done or until the stop flag passed
// in is set (checked often enough to end within milliseconds). A build and
// hints may run at the same time on different threads: a hint reads the
// tables published by the time it needs them, and builds the small table
// near home itself if it is missing. Every member may be called from any
// thread; hints on two threads at once take turns.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "game/board.h"

namespace vuvoza {

class Solver {
public:
    // The 5-row exact search's budget, in boards: about 30 ms of one core.
    static constexpr std::int64_t kExactNodeBudget = 60000;

    // Tables are kept in `cacheDirectory` between runs (the player's is
    // store/user_dirs.h's TableCacheDirectory()); where it is empty they live
    // in memory alone.
    explicit Solver(std::string cacheDirectory = {});
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // Every table the hint of `rows` rows reads, read from the cache or
    // built here and written to it. False if `stop` ended the build first
    // (what was finished by then is kept) or the size is unknown.
    bool BuildTables(int rows, const std::atomic<bool>& stop);
    // True once every table of the size is built.
    bool Ready(int rows) const;
    // Takes what the cache holds of the size's tables, building nothing
    // (milliseconds): true if that made them ready.
    bool LoadTables(int rows);

    // The next turn of a way home, or nothing on a solved board, on an
    // unknown size, where no way can be found, or once `stop` is set. Uses
    // the tables built by now and those the cache holds that no build is
    // making at the moment (reading them takes milliseconds); where the
    // history does not lead to the board (a board set up by hand) only the
    // searches from the board are asked.
    // `exactNodeBudget` bounds the 5-row exact search.
    std::optional<GroupTurn> Hint(const BoardCells& board, int rows,
                                  std::span<const GroupTurn> history, const std::atomic<bool>& stop,
                                  std::int64_t exactNodeBudget = kExactNodeBudget);

    // Bytes held by the size's own tables built or read so far (those read
    // from the cache are mapped: only the pages a search touched are
    // resident).
    std::size_t TableBytes(int rows) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vuvoza
