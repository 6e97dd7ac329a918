// A way home from any reachable board of any size, found at once: three
// tiles at a time, each cycle a turn-and-back of two groups that share one
// cell, carried to the three cells it is needed on. Far from the shortest
// (a few hundred turns on 7 rows), but it lets a board that came without
// turns (drawn alike, or typed as a code) have a deal's own turns that lead
// to it, as the kept game and the hint's way back read them.
#pragma once

#include <vector>

#include "game/board.h"

namespace vuvoza {

// The turns that bring `cells`, a reachable arrangement of lastRow + 1 rows
// (IsReachableArrangement), home, first first; none for the solved board.
// Depends on nothing but the board.
std::vector<GroupTurn> SomeWayHome(const BoardCells& cells, int lastRow);

}  // namespace vuvoza
