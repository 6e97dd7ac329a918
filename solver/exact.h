// The exact method for 5 rows: iterative deepening over the board's turns,
// bounded below by two pattern tables and finished by the table of boards
// near home. Internal to the solver library.
#pragma once

#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "solver/ways.h"

namespace vuvoza::solver {

// The board the exact method solves.
inline constexpr int kExactRows = 5;
inline constexpr int kExactCells = TriangleCells(kExactRows);

// How many turns at least bring seven given tiles home on 5 rows, the other
// tiles ignored: one entry per placement of the seven, four bits each.
// The entries lie in memory the table owns or in a file mapped read-only:
// `storage` keeps either alive.
struct PatternTable {
    std::array<std::uint8_t, 7> tiles{};  // home cells, in the order they are ranked
    std::span<const std::uint8_t> nibbles;
    std::shared_ptr<const void> storage;

    int At(std::uint32_t rank) const { return Nibble(nibbles, rank); }
    std::size_t bytes() const { return nibbles.size(); }
};

// One entry per placement of the seven tiles.
inline constexpr std::uint32_t kPatternPlacements = 15u * 14 * 13 * 12 * 11 * 10 * 9;

struct ExactTables {
    std::array<PatternTable, 2> patterns;
    std::size_t bytes() const { return patterns[0].bytes() + patterns[1].bytes(); }
};

// The tiles of pattern table 0 or 1.
const std::array<std::uint8_t, 7>& PatternTiles(int which);
// Pattern table 0 or 1; nothing if `stop` was set during the build, which
// looks at it often enough to end within a few milliseconds.
std::optional<PatternTable> BuildPatternTable(int which, const std::atomic<bool>& stop);

// The lower bound the tables give for a 5-row board: the largest of their
// entries over the triangle's six symmetries, each on the board and on its
// inverse (both keep a board's distance).
int LowerBound(const ExactTables& x, const State& s);

struct ExactAnswer {
    std::optional<Way> way;  // nothing if the budget ran out first
    std::int64_t nodes = 0;
};

// The first shortest way home from the 5-row board `start`, in move order,
// searching at most `nodeBudget` nodes (boards bounded or looked up). near
// must be the 5-row table of boards near home. So the answer for a board
// later on the way is the rest of the same way, and depends on nothing but
// the board. Returns early, with no way, once `stop` is set, and with none
// if no way has at most maxLength turns.
ExactAnswer SolveExact(const ExactTables& x, const Model& m, const Table& near, const State& start,
                       std::int64_t nodeBudget, const std::atomic<bool>& stop,
                       int maxLength = INT_MAX);

}  // namespace vuvoza::solver
