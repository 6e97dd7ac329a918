// What the solver's tests and its benchmark measure the hint against, read
// from the solver's own tables: the exact 5-row distance, the bounds the
// searches use and the way back. Test support; the game never asks these.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "game/board.h"
#include "solver/tables.h"

namespace vuvoza::testing {

// Each builds the size's tables first, on this thread.
class SolverProbe {
public:
    // Tables are read from and kept in the cache directory given.
    explicit SolverProbe(std::string cacheDirectory = {}) : tables_(std::move(cacheDirectory)) {}

    // 5 rows: the length of a shortest way home, without a budget.
    std::optional<int> ShortestLength5(const BoardCells& board);
    // A lower bound on the board's distance from home, for 5..7 rows: on 5
    // rows the pattern tables'; on 6 and 7 rows the length of a shortest way
    // within the reach of the search into the table near home if there is
    // one, else one turn more than that reach. -1 for no board.
    int LowerBound(const BoardCells& board, int rows);
    // The way back the history gives, simplified and shortened: its length,
    // or nothing where it does not lead from the board home.
    std::optional<int> WayBackLength(const BoardCells& board, int rows,
                                     std::span<const GroupTurn> history);

private:
    solver::Tables tables_;
    std::atomic<bool> stop_{false};
};

}  // namespace vuvoza::testing
