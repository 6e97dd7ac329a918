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
#include <span>
#include <vector>

#include "solver/exact.h"
#include "solver/ways.h"

namespace vuvoza::solver {

inline constexpr int kPhaseRows = 6;
inline constexpr int kPhase7Rows = 7;

// Per edge, the fewest turns that bring each four of its tiles home, the
// other tiles ignored: the first phase's lower bound. The tables are the
// bottom row's; a side is its image under one of the triangle's symmetries,
// which keep distances, and so is a four of the bottom row under its mirror.
struct PhaseTables {
    int cells = 0;  // of the board the edge is brought home on
    // Per four of the bottom row up to the mirror: the fewest turns for
    // each placement of its tiles, cells^4 entries of four bits, one table
    // after the other in `packed`, which lies in memory the tables own or in
    // a file mapped read-only (`storage` keeps either alive).
    std::vector<std::span<const std::uint8_t>> distance;
    std::span<const std::uint8_t> packed;
    std::shared_ptr<const void> storage;
    int Distance(std::size_t table, std::size_t index) const {
        return Nibble(distance[table], index);
    }
    // Per symmetry, a cell of the board to the table's cell it stands for.
    std::array<std::array<std::uint8_t, kCells>, 6> toTable{};
    struct Lookup {
        std::uint8_t table;
        std::uint8_t symmetry;
        std::array<std::uint8_t, 4> tiles;  // home cells, in the table's order
    };
    struct Edge {
        std::vector<std::uint8_t> tiles;  // home cells on the larger board
        std::vector<Lookup> lookups;
        // The rest: larger board's cell to the smaller one's (0xFF on the
        // edge), the way back, and each smaller move as the larger move it is.
        std::array<std::uint8_t, kCells> toRest{};
        std::array<std::uint8_t, kCells> fromRest{};
        std::array<std::uint8_t, 2 * kGroups> move{};
    };
    std::array<Edge, 3> edges;
    std::size_t bytes() const;
};

// The tables for the board of `big` (bigRows rows) and the rest of one row
// fewer, `small`; nothing once stop is set, which the build checks
// often enough to end within milliseconds.
std::optional<PhaseTables> BuildPhaseTables(const Model& big, int bigRows, const Model& small,
                                            const std::atomic<bool>& stop);
// The same tables around distances read back: `packed` as a build's
// PhaseTables::packed, kept alive by `storage`. Nothing if its size is not
// what the tables of these boards take.
std::optional<PhaseTables> PhaseTablesFrom(const Model& big, int bigRows, const Model& small,
                                           std::span<const std::uint8_t> packed,
                                           std::shared_ptr<const void> storage);

// The first phase's bound for edge k (0..2) of the board s: the largest of
// its fours' entries, at most the fewest turns that bring its tiles home.
int EdgeBound(const PhaseTables& p, int k, const State& s);

struct PhaseBudget {
    int edgeWays;  // first-phase ways of the fewest turns per edge, and as many one longer
    std::int64_t edgeNodes;  // nodes of the three edges' first-phase searches together
    int behind;              // turns past the nearest edge's fewest that another edge is searched
    std::int64_t restNodes;  // nodes of each 5-row search
    std::int64_t allNodes;   // nodes of all the 5-row searches of one hint together
};

// The shortest way home by phases the budget finds from the 6-row board
// `start`, if it is shorter than `shorterThan` turns. Depends on nothing
// but the board.
std::optional<Way> SolveByPhases(const PhaseTables& p, const Model& m6, const ExactTables& x,
                                 const Model& m5, const Table& near5, const State& start,
                                 int shorterThan, const PhaseBudget& b,
                                 const std::atomic<bool>& stop);

struct Phase7Budget {
    int ways7;                // as edgeWays, on the 7-row board
    std::int64_t edge7Nodes;  // as edgeNodes, on the 7-row board
    int ways6;                // the same on each rest of a 7-row first phase
    std::int64_t edge6Nodes;
    int behind;  // as PhaseBudget's, for both
    std::int64_t restNodes;
    std::int64_t allNodes;
};

// 7 rows: one edge of seven home, then one edge of the 6-row rest, then the
// 5-row rest exactly, the pairs of first phases tried in the order of their
// length plus the 5-row bound of what they leave.
std::optional<Way> SolveByPhases7(const PhaseTables& p7, const Model& m7, const PhaseTables& p6,
                                  const Model& m6, const ExactTables& x, const Model& m5,
                                  const Table& near5, const State& start, int shorterThan,
                                  const Phase7Budget& b, const std::atomic<bool>& stop);

}  // namespace vuvoza::solver
