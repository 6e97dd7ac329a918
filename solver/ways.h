// The solver's inner pieces, shared by its two methods: boards as
// permutations of cell indices, the table of boards near home, the
// breadth-first search into it, and the way back the history gives.
// Internal to the solver library.
#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "game/board.h"

namespace vuvoza::solver {

// A board as the solver sees it: a cell's reading index (ReadingIndex in
// game/board.h) to the reading index of the tile's home. Solved is the identity.
using State = std::array<std::uint8_t, kCells>;
// A sequence of turns, each as a move index: group * 2 + (clockwise ? 1 : 0),
// the group numbered by its place in the dealing list. Two counter-clockwise
// thirds make a clockwise one, so a move's inverse is index ^ 1.
using Way = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kNoMove = 0xFF;

// The board sizes the solver knows, in rows as a player counts them.
inline constexpr int kMinRows = kMinLastRow + 1;
inline constexpr int kMaxRows = kRows;

constexpr State Solved() {
    State s{};
    for (int i = 0; i < kCells; ++i) s[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    return s;
}
inline constexpr State kSolved = Solved();

std::uint64_t HashOf(const State& s);

// The turns of one board size as permutations of cell indices.
struct Model {
    int groups;
    int moves;
    std::array<std::array<std::uint8_t, 6>, kGroups> ring{};
    // Groups that share no cell: their turns can be made in either order.
    std::array<std::array<bool, kGroups>, kGroups> commute{};

    explicit Model(int rows);

    // The game's own turn (Turn in game/board.h) on this representation,
    // keeping the hash up to date.
    void Apply(State& s, std::uint64_t& h, int move) const;

    // True when `move` after `last` (kNoMove for none) cannot begin the first
    // shortest way in move order from there: a second turn of the same group
    // (the two make one or none), or a turn that commutes with the last and
    // has a lower group than it (the order with the lower group first comes
    // first).
    bool Redundant(std::uint8_t last, int move) const {
        if (last == kNoMove) return false;
        const int g = move >> 1, l = last >> 1;
        return g == l ||
               (g < l && commute[static_cast<std::size_t>(g)][static_cast<std::size_t>(l)]);
    }
};

// The lookup of a set of states kept as below, on its two arrays: shared by
// a set being built and a table read back from a file.
inline std::int32_t FindState(std::span<const State> states, std::span<const std::uint32_t> slots,
                              const State& s, std::uint64_t h) {
    const std::size_t mask = slots.size() - 1;
    const auto tag = static_cast<std::uint32_t>(h >> 52) << 20;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const std::uint32_t e = slots[i];
        if (e == 0) return -1;
        const std::size_t at = (e & 0xFFFFFu) - 1;
        if ((e & ~0xFFFFFu) == tag && states[at] == s) return static_cast<std::int32_t>(at);
    }
}

// Open addressing over states kept in insertion order, so that an index also
// names a node of a breadth-first search. A slot is 32 bits: the state's
// index + 1 below and the top 12 bits of its hash above, so that nearly every
// lookup of a board that is not there (the common case) ends in the slot
// array without touching a state, and the slots of the largest table fit in
// a core's own cache. Slots of 64 bits made the 7-row hint twice as slow.
class StateSet {
public:
    static constexpr std::size_t kMaxStates = (std::size_t{1} << 20) - 2;

    // Room for `count` states without growing: no copies left behind by
    // doubling, which the allocator would keep resident.
    explicit StateSet(std::size_t count = 32) {
        states_.reserve(count);
        slots_.assign(std::bit_ceil(2 * count + 2), 0);
    }

    std::int32_t Find(const State& s, std::uint64_t h) const {
        return FindState(states_, slots_, s, h);
    }
    // s must not be in the set yet, and the set must hold fewer than
    // kMaxStates: the searches' depths keep every set far below that.
    std::int32_t Insert(const State& s, std::uint64_t h);
    // Shrinks the slots to what the states need, once the set is complete.
    void Fit() { Rehash(std::bit_ceil(2 * states_.size() + 2)); }
    std::size_t size() const { return states_.size(); }
    const State& state(std::size_t i) const { return states_[i]; }
    // The arrays, for a table that keeps them once the set is complete.
    std::vector<State> TakeStates() { return std::move(states_); }
    std::vector<std::uint32_t> TakeSlots() { return std::move(slots_); }

private:
    void Place(std::size_t at, std::uint64_t h);
    void Rehash(std::size_t slots);

    std::vector<State> states_;
    std::vector<std::uint32_t> slots_;
};

// Four-bit entries, two a byte, the even index in the low half.
inline int Nibble(std::span<const std::uint8_t> packed, std::size_t i) {
    return (packed[i >> 1] >> ((i & 1) * 4)) & 0xF;
}
inline void SetNibble(std::span<std::uint8_t> packed, std::size_t i, int v) {
    std::uint8_t& b = packed[i >> 1];
    const int shift = static_cast<int>(i & 1) * 4;
    b = static_cast<std::uint8_t>((b & ~(0xF << shift)) | (v << shift));
}

// Every board within `depth` turns of home, as a StateSet's two arrays, with
// its distance in four bits (no table goes deeper than 7). The arrays lie in
// memory the table owns, or in a file mapped read-only: `storage` keeps
// either alive.
struct Table {
    int depth = 0;
    std::span<const State> states;
    std::span<const std::uint32_t> slots;
    std::span<const std::uint8_t> distances;
    std::shared_ptr<const void> storage;

    int Distance(const State& s, std::uint64_t h) const {
        const std::int32_t at = FindState(states, slots, s, h);
        return at < 0 ? -1 : Nibble(distances, static_cast<std::size_t>(at));
    }
    std::size_t bytes() const {
        return states.size_bytes() + slots.size_bytes() + distances.size_bytes();
    }
};

// The table of boards within `depth` turns of home; nothing if `stop` was set
// while it was being built.
std::optional<Table> BuildTable(const Model& m, int depth, const std::atomic<bool>& stop);

// From a board `distance` turns from home (and in the table), the way down
// the table: at each step the first move, in move order, that comes closer.
// Of all shortest ways from the board it is the first in move order.
void Descend(const Model& m, const Table& t, State s, std::uint64_t h, int distance, Way& way);

// A shortest way home from `start` if one has at most maxLen turns and at
// most t.depth + forwardDepth.
std::optional<Way> Search(const Model& m, const Table& t, const State& start, int maxLen,
                          int forwardDepth);

// The search budget of the near method for a size: boards within tableDepth
// of home are stored; a hint searches forwardDepth turns from the board into
// that store; the way back is shortened by windows of `window` turns.
struct NearBudget {
    int tableDepth;
    int forwardDepth;
    int window;
};
NearBudget NearBudgetFor(int rows);

// The way back as of the turns taken: the history's inverse simplified
// (`simple`), and also shortened window by window while that leaves at most
// kLongWay turns. A longer way back is the simplified one until it comes
// down to kShortAgain turns: a way that long is never the shortest the
// searches find, and only the fallback, so the windows' searches (most of
// the cost of a turn) are saved for the ways that matter.
struct WayBack {
    static constexpr std::size_t kLongWay = 96;
    static constexpr std::size_t kShortAgain = 64;

    // One turn's change to a way, enough to take it back.
    struct Change {
        enum Kind : std::uint8_t { None, Inserted, Erased, Flipped } kind = None;
        std::uint32_t at = 0;
        std::uint8_t turn = 0;  // inserted or erased, or as it was before the flip
    };
    // Each turn taken, with what it changed: an Undo takes the last back.
    struct Step {
        GroupTurn turn;
        Change simple;
        bool wasBroken;
        bool wasLong;
        Way wayBefore;  // `way` before the turn, while that was shortened
    };

    int rows = 0;
    std::vector<Step> steps;
    std::deque<std::uint8_t> simple;
    Way way;  // shortened; empty while longWay
    bool longWay = false;
    bool broken = false;

    // The way back: at most as long as `simple`.
    Way Current() const;
    // Brings the way up to date with `history`. It is a function of the
    // history alone: each turn is taken in the same way whether it is new to
    // this call or was taken by an earlier one. The steps the history still
    // shares are kept; only those after are taken back and taken anew.
    void Advance(const Model& m, const Table& t, const NearBudget& b, int rows_,
                 std::span<const GroupTurn> history);
};

// The board of `rows` rows as a State; nothing if its cells are not the
// homes' tiles in some order with every unplayed row at home.
std::optional<State> StateOf(const BoardCells& board, int rows);

GroupTurn TurnOf(std::uint8_t move);

}  // namespace vuvoza::solver
