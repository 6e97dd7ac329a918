// The e2e test's own model of the puzzle, kept apart from the game's core so
// that the game is checked against something it does not share: boards as
// plain arrays, the two turn directions, and a shortest-solution search.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/board.h"

namespace vuvoza::e2e {

using BoardCells = std::array<std::array<TileNumber, 7>, 7>;

struct Move {
    GroupAddress group;
    bool clockwise;  // as seen on screen: the right button, Page Down
    friend bool operator==(const Move&, const Move&) = default;
};

BoardCells SolvedBoard();
// The board after one third of a turn of m.group.
BoardCells Apply(BoardCells b, const Move& m);
// "row r: a b c ..." lines, for failure messages.
std::string Describe(const BoardCells& b, int lastRow);

// A shortest sequence of turns (groups valid on lastRow) that solves `start`,
// by breadth-first search from both ends; nothing if none has at most
// maxDepth turns. Meant for the 4-row board, whose three groups keep the
// search down to some ten thousand boards for a twelve-turn deal.
std::optional<std::vector<Move>> Solve(const BoardCells& start, int lastRow, int maxDepth);

}  // namespace vuvoza::e2e
