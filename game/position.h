// What the board is, as a plain value: its size, its cells, how many of them
// hold their home tile, the player's move count and every turn since the
// deal. Copyable and comparable, so a position can be kept, compared and
// restored whole; the functions below are the only ways a turn changes one.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/board.h"

namespace vuvoza {

inline constexpr std::int16_t kMaxMoveCount = 9999;

struct Position {
    // The index of the last played row, kMinLastRow..kMaxLastRow.
    std::int16_t lastRow = kMaxLastRow;
    // Always the full 7-row triangle: rows below lastRow hold their home tiles.
    BoardCells cells = SolvedBoard();
    // Cells holding their home tile, kept by every turn and never recounted:
    // kCells means solved on every board size.
    std::int16_t inPlace = kCells;
    // The player's turns on this board, 0..kMaxMoveCount (it stops there).
    std::int16_t moveCount = 0;
    // Every turn since the deal began, the deal's own first, oldest first:
    // applied in order to the solved board they give `cells`. The hint reads
    // it as the way back.
    std::vector<GroupTurn> turns;

    bool solved() const { return inPlace == kCells; }
    friend bool operator==(const Position&, const Position&) = default;
};

// The solved board of lastRow + 1 rows, no turn made.
inline Position SolvedPosition(int lastRow) {
    Position p;
    p.lastRow = static_cast<std::int16_t>(lastRow);
    return p;
}

// A turn made by the deal: stored and recorded, not counted. t.group must be
// a valid group of the board.
inline void ApplyDealTurn(Position& p, GroupTurn t) {
    p.inPlace = static_cast<std::int16_t>(p.inPlace + Turn(p.cells, t.group, t.clockwise));
    p.turns.push_back(t);
}

// A turn made by the player: as a deal's turn, and counted.
inline void ApplyPlayerTurn(Position& p, GroupTurn t) {
    ApplyDealTurn(p, t);
    if (p.moveCount < kMaxMoveCount) ++p.moveCount;
}

// Takes back p's last turn, the last of playerTurns (>= 1) turns the player
// made since the deal: the board goes back and the turn is dropped; the
// counter counts the turns left, up to where it stops.
inline void TakeBackPlayerTurn(Position& p, std::size_t playerTurns) {
    const GroupTurn last = p.turns.back();
    p.inPlace = static_cast<std::int16_t>(p.inPlace + Turn(p.cells, last.group, !last.clockwise));
    p.turns.pop_back();
    p.moveCount = static_cast<std::int16_t>(
        std::min<std::size_t>(playerTurns - 1, static_cast<std::size_t>(kMaxMoveCount)));
}

// The six tiles of group g (valid on the board) in ring order.
inline std::array<TileNumber, 6> RingTiles(const Position& p, GroupAddress g) {
    std::array<TileNumber, 6> ring{};
    for (int i = 0; i < 6; ++i) {
        const Cell c = RingCell(g.slot, g.row, i);
        ring[static_cast<std::size_t>(i)] = p.cells[c.row][c.col];
    }
    return ring;
}

}  // namespace vuvoza
