// One deal and what the player did with it, as a plain value: the unit the
// undo history steps between across deals, and what the game in progress is
// kept as between runs.
#pragma once

#include <cstddef>
#include <vector>

#include "game/board.h"
#include "game/position.h"

namespace vuvoza {

struct PlayedDeal {
    // The board as it stands. Its turns are the deal's own, then the player's
    // turns not undone, oldest first.
    Position position;
    // How many of position.turns the deal made: the rest can be undone.
    std::size_t dealTurns = 0;
    // The turns undone and not yet played again; back() is the next to redo.
    std::vector<GroupTurn> redo;
    // Whether the deal was scrambled (Shuffle, or a size change while one was
    // pending), rather than dealt solved.
    bool shuffled = false;
    // Whether a hint has turned this deal's board: such a solve sets no record.
    bool hinted = false;

    // The player's turns on the board as it stands.
    std::size_t playerTurns() const { return position.turns.size() - dealTurns; }
    friend bool operator==(const PlayedDeal&, const PlayedDeal&) = default;
};

}  // namespace vuvoza
