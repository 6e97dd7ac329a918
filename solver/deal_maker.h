// A deal of any kind made whole, off the interface thread: what the window
// hands to the game once it is ready, never half made.
#pragma once

#include <atomic>
#include <optional>

#include "game/deal_code.h"
#include "game/deal_kind.h"
#include "game/position.h"
#include "solver/distance.h"

namespace vuvoza {

struct PreparedDeal {
    // The board at counter 0. Its turns lead from the solved board to it:
    // on 4 and 5 rows a shortest way (the classic shuffle's own turns for a
    // classic deal); on 6 and 7 rows the shuffle's turns, or for a board
    // without them SomeWayHome's (solver/way_home.h), a few hundred turns
    // that a shorter way found later may replace.
    Position position;
    // The shortest way home where the deal already knows it (every kind but
    // classic on 4 and 5 rows); else nothing, for ShortestWayOf to find.
    std::optional<int> shortest;
};

// A deal of DealtKind(kind, lastRow) on the board of lastRow + 1 rows, drawn
// with `random`:
// - classic: ShuffleDeal, the same draws as Game::Shuffle;
// - any: AnyDeal; on 4 and 5 rows with a shortest way as its turns;
// - a distance d: on 4 rows every board d turns from home alike (one draw);
//   on 5 rows up to 12, random turns of a shortest form from home (no
//   group twice in a row, two groups that share no tile in one order only),
//   dealt once the exact search confirms that no shorter way leads home,
//   else drawn again; 13 is drawn alike from the boards whose pattern bound
//   is 10 or more (about 40 % of the boards 13 turns away), each confirmed
//   by a shortest way of 13.
// Nothing once `stop` is set; the tables of `exact` are built first where
// the kind needs them.
std::optional<PreparedDeal> PrepareDeal(DealKind kind, int lastRow, const RandomValues& random,
                                        ExactDistances& exact, const std::atomic<bool>& stop);

// A coded deal made whole at counter 0: on 4 and 5 rows with a shortest way
// as its turns and its length; on 6 and 7 rows with SomeWayHome's (the way
// ShortestWayOf finds with the hint's search may replace them). Nothing
// once `stop` is set.
std::optional<PreparedDeal> PrepareCodedDeal(const CodedDeal& coded, ExactDistances& exact,
                                             const std::atomic<bool>& stop);

// A deal's own turns for a way home from its board: the way backwards, each
// turn the other way round, so that they lead from home to the board.
std::vector<GroupTurn> TurnsFromHome(const std::vector<GroupTurn>& wayHome);

}  // namespace vuvoza
