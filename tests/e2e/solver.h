// The e2e test's model of the puzzle: moves on boards of the core's one turn
// (game/board.h), and a shortest-solution search over them. The game's
// pictures and counts are still checked against what this model predicts, so
// the window, the input and the drawing are tested against the turn; the
// turn's own permutation is pinned by the core's tests.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/board.h"

namespace vuvoza::e2e {

using vuvoza::BoardCells;
using vuvoza::SolvedBoard;

struct Move {
    GroupAddress group;
    bool clockwise;  // as seen on screen: the right button, Page Down
    friend bool operator==(const Move&, const Move&) = default;
};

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
