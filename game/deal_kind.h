// What a deal can be, as plain values: the kinds a player chooses between,
// their stored form, and the two deals that need no solver (the classic
// shuffle and a board drawn from every reachable board alike). A deal of a
// chosen distance needs the exact search and is made in solver/deal_maker.h.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/board.h"
#include "game/position.h"

namespace vuvoza {

// The farthest chosen distance: no 4-row board lies farther from home.
inline constexpr int kMaxDealDistance = 13;

struct DealKind {
    enum class Type : std::uint8_t { Classic, Any, Distance };
    Type type = Type::Classic;
    // Turns from home, 1..kMaxDealDistance, for Type::Distance; else 0.
    int distance = 0;

    static constexpr DealKind Classic() { return {}; }
    static constexpr DealKind Any() { return {Type::Any, 0}; }
    // d must lie in 1..kMaxDealDistance.
    static constexpr DealKind Distance(int d) { return {Type::Distance, d}; }
    friend constexpr bool operator==(DealKind, DealKind) = default;
};

// The stored value: "classic", "any" or the distance in decimal ("1".."13").
std::string FormatDealKind(DealKind kind);
// The kind a stored value names; classic for anything else (an absent
// entry, garbage, "0", "14", " 5", "05"), as the stored default is.
DealKind ParseDealKind(std::string_view text);

// Whether a chosen distance is dealt on the size: 4 and 5 rows, where every
// deal's distance can be confirmed by an exact search.
constexpr bool DealsDistance(int lastRow) {
    return lastRow == kMinLastRow || lastRow == kMinLastRow + 1;
}
// The kind a board of the size is dealt as: a distance on 6 and 7 rows
// deals as any.
constexpr DealKind DealtKind(DealKind kind, int lastRow) {
    return kind.type == DealKind::Type::Distance && !DealsDistance(lastRow) ? DealKind::Any()
                                                                            : kind;
}

// Values r with 0 <= r < 1, as Platform::RandomValue gives them.
using RandomValues = std::function<double()>;

// The classic shuffle: GroupCount + 9 turns of the dealing list from the
// solved board, two draws per turn (the group's first), dealt again from the
// solved board while it comes out solved. The same draws in the same order
// as Game::Shuffle, so the same values deal the same board.
Position ShuffleDeal(int lastRow, const RandomValues& random);

// A board drawn from every reachable board of the size alike, never one 0
// or 1 turn from home (those are drawn again). It has no turns: the way
// there is for a solver to find. Draws TriangleCells(lastRow + 1) - 1 values
// per try.
Position AnyDeal(int lastRow, const RandomValues& random);

// Whether the played rows of `cells` hold their own tiles in some order,
// every row below lastRow at home, arranged as turns can arrange them (an
// even permutation: a third of a turn moves two cycles of three tiles).
bool IsReachableArrangement(const BoardCells& cells, int lastRow);

// Whether `cells`, a reachable arrangement, is solved or one turn from home.
bool WithinOneTurnOfHome(const BoardCells& cells, int lastRow);

// The position of a new deal of `cells` (a reachable arrangement): counter 0
// and `turns` as its deal's own, which must lead from the solved board to
// `cells` (none where no way is known yet).
Position NewDealPosition(const BoardCells& cells, int lastRow, std::vector<GroupTurn> turns = {});

}  // namespace vuvoza
