// 6 and 7 rows by phases: one edge of the triangle home (the bottom row, the
// left side or the right side), then the triangle one row smaller that is
// left: exactly on 5 rows, by phases again on 6. Internal to the solver
// library.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "solver/exact.h"
#include "solver/ways.h"

namespace vuvoza::solver {

inline constexpr int kPhaseLastRow = 5;
inline constexpr int kPhase7LastRow = 6;

// Per edge, the fewest turns that bring each three of its tiles home, the
// other tiles ignored: the first phase's lower bound.
struct PhaseTables {
    int cells = 0;  // of the board the edge is brought home on
    struct Edge {
        std::vector<std::uint8_t> tiles;  // home cells on the larger board
        std::vector<std::array<std::uint8_t, 3>> triples;
        std::vector<std::vector<std::uint8_t>> distance;  // per triple, cells^3 entries
        // The rest: larger board's cell to the smaller one's (0xFF on the
        // edge), the way back, and each smaller move as the larger move it is.
        std::array<std::uint8_t, kCells> toRest{};
        std::array<std::uint8_t, kCells> fromRest{};
        std::array<std::uint8_t, 2 * kGroups> move{};
    };
    std::array<Edge, 3> edges;
    std::size_t bytes() const;
};

// The tables for the board of `big` (last row bigLastRow) and the rest of
// one row fewer, `small`.
PhaseTables BuildPhaseTables(const Model& big, int bigLastRow, const Model& small);

struct PhaseBudget {
    int edgeWays;            // first-phase ways tried per edge
    std::int64_t edgeNodes;  // nodes of each first-phase search
    std::int64_t restNodes;  // nodes of each 5-row search
    std::int64_t allNodes;   // nodes of all the searches of one hint together
};

// The shortest way home by phases the budget finds from the 6-row board
// `start`, if it is shorter than `shorterThan` turns. Depends on nothing
// but the board.
std::optional<Way> SolveByPhases(const PhaseTables& p, const Model& m6, const ExactTables& x,
                                 const Model& m5, const Table& near5, const State& start,
                                 int shorterThan, const PhaseBudget& b,
                                 const std::atomic<bool>& stop);

// 7 rows: one edge of seven home, then the 6-row rest by SolveByPhases with
// `rest` as its budget.
std::optional<Way> SolveByPhases7(const PhaseTables& p7, const Model& m7, const PhaseTables& p6,
                                  const Model& m6, const ExactTables& x, const Model& m5,
                                  const Table& near5, const State& start, int shorterThan,
                                  const PhaseBudget& b, const PhaseBudget& rest,
                                  const std::atomic<bool>& stop);

}  // namespace vuvoza::solver
