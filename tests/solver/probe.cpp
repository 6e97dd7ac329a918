/*
 * Turns a board into the solver's State, runs the solver's own searches over tables held in the
 * shared tables_, and reports a length in turns or a no-answer value. Nothing here sets stop_, so
 * no call is cancelled through it.
 */
#include "tests/solver/probe.h"

#include <climits>

namespace vuvoza::testing {

using namespace solver;

std::optional<int> SolverProbe::ShortestLength5(const BoardCells& board) {
    const std::optional<State> s = StateOf(board, kExactRows);
    if (!s || !tables_.Build(kExactRows, stop_)) return std::nullopt;
    // INT64_MAX lifts the node budget a hint would have.
    const ExactAnswer a = SolveExact(*tables_.Exact(), tables_.ModelOf(kExactRows),
                                     *tables_.Near(kExactRows, stop_), *s, INT64_MAX, stop_);
    if (!a.way) return std::nullopt;
    return static_cast<int>(a.way->size());
}

int SolverProbe::LowerBound(const BoardCells& board, int rows) {
    const std::optional<State> s = StateOf(board, rows);
    if (!s || rows <= kMinRows || rows > kMaxRows || !tables_.Build(rows, stop_)) return -1;
    if (rows == kExactRows) return solver::LowerBound(*tables_.Exact(), *s);
    const NearBudget& b = tables_.BudgetOf(rows);
    const std::optional<Way> w =
        Search(tables_.ModelOf(rows), *tables_.Near(rows, stop_), *s, INT_MAX, b.forwardDepth);
    // No way within reach proves the distance is greater: depths of 6 and 3 would give 10.
    return w ? static_cast<int>(w->size()) : b.tableDepth + b.forwardDepth + 1;
}

std::optional<int> SolverProbe::WayBackLength(const BoardCells& board, int rows,
                                              std::span<const GroupTurn> history) {
    const std::optional<State> s = StateOf(board, rows);
    if (!s || !Tables::Known(rows)) return std::nullopt;
    const Table* t = tables_.Near(rows, stop_);
    const Model& m = tables_.ModelOf(rows);
    // Starts empty on each call, so no earlier history affects the result.
    WayBack back;
    back.Advance(m, *t, tables_.BudgetOf(rows), rows, history);
    if (back.broken) return std::nullopt;
    const Way way = back.Current();
    // The way comes from the history alone, so it is replayed on the board. An empty history gives
    // no turns, and a scrambled board then fails the check.
    State at = *s;
    std::uint64_t h = 0;
    for (std::uint8_t mv : way) m.Apply(at, h, mv);
    if (at != kSolved) return std::nullopt;
    return static_cast<int>(way.size());
}

}  // namespace vuvoza::testing
