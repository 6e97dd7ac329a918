/*
 * Finds how many turns a 4- or 5-row board is from home, and a shortest way there. On 4 rows a
 * breadth-first search fills one table with every board's distance, so later answers are lookups
 * or a walk down that table. On 5 rows a table of boards near home and two pattern tables are
 * built, and each way is then searched for by SolveExact. Queries check that the board is
 * reachable, build what is absent through Prepare and then only read the tables in impl_. Counts4
 * and BoardAt4 build nothing, so Prepare must have succeeded for 4 rows before them.
 */
#include "solver/distance.h"

#include <algorithm>
#include <utility>

#include "game/deal_kind.h"
#include "solver/exact.h"
#include "solver/ways.h"

namespace vuvoza {

namespace {

using solver::State;
using solver::Way;

// Rows count from 0, so a size of n rows has last row n - 1; the solver's Model takes n itself,
// hence the + 1 wherever one is made.
constexpr int kLastRow4 = kMinLastRow;
constexpr int kCells4 = 10;
constexpr int kMoves4 = 6;
// Reachable 4-row boards: the even arrangements of ten tiles, 10! / 2.
constexpr std::uint32_t kBoards4 = 1814400;
// Marks a board the search has not reached yet.
constexpr std::uint8_t kUnknown = 0xFF;

using Tiles4 = std::array<std::uint8_t, kCells4>;

// An even arrangement's rank: its Lehmer digits but the last two, which the
// parity and the count of cells fix, in mixed radix 10, 9, ..., 3.
std::uint32_t Rank4(const Tiles4& t) {
    // Home ranks 0. Tiles 1, 2, 0, 3, ..., 9 have digits 1, 1, 0, ..., 0: 1, then 1 * 9 + 1 = 10,
    // then times 8 * 7 * 6 * 5 * 4 * 3 makes 201600.
    std::uint32_t rank = 0;
    for (int i = 0; i < kCells4 - 2; ++i) {
        unsigned smaller = 0;
        for (int j = i + 1; j < kCells4; ++j)
            smaller += t[static_cast<std::size_t>(j)] < t[static_cast<std::size_t>(i)];
        rank = rank * static_cast<std::uint32_t>(kCells4 - i) + smaller;
    }
    return rank;
}

// Rank4's inverse; Build4 and BoardAt4 rely on the two agreeing, so change them together.
Tiles4 Unrank4(std::uint32_t rank) {
    std::array<unsigned, kCells4> digit{};
    // The digit multiplied in last comes off first: radix 3 for i = 7, up to 10 for i = 0.
    for (int i = kCells4 - 3; i >= 0; --i) {
        digit[static_cast<std::size_t>(i)] = rank % static_cast<std::uint32_t>(kCells4 - i);
        rank /= static_cast<std::uint32_t>(kCells4 - i);
    }
    // An arrangement is even when its Lehmer digits add up to an even number, so the ninth digit
    // evens out the sum and the tenth stays 0. Rank 1 has only the eighth digit set: the ninth
    // becomes 1 and the last three tiles are 8, 9, 7, an even cycle of three.
    unsigned parity = 0;
    for (unsigned d : digit) parity += d;
    digit[kCells4 - 2] = parity % 2;
    Tiles4 t{};
    std::uint16_t used = 0;
    for (int i = 0; i < kCells4; ++i) {
        unsigned skip = digit[static_cast<std::size_t>(i)];
        int v = 0;
        for (;; ++v) {
            // Used tiles are passed before `skip` is looked at, since a digit counts free tiles
            // only: with tile 1 used, digit 1 steps over 0 and gives 2.
            if (used & (1u << v)) continue;
            if (skip == 0) break;
            --skip;
        }
        used = static_cast<std::uint16_t>(used | 1u << v);
        t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
    }
    return t;
}

// s[i] is the reading index of the home of the tile lying in cell i, so each cell gets the number
// that belongs at that home.
BoardCells BoardOf(const State& s) {
    BoardCells b = SolvedBoard();
    for (int i = 0; i < kCells; ++i) {
        const Cell c = CellAtReadingIndex(i);
        const Cell home = CellAtReadingIndex(s[static_cast<std::size_t>(i)]);
        b[c.row][c.col] = HomeNumber(home.row, home.col);
    }
    return b;
}

// The board as the solver's State, where it is a reachable board: the
// exact search would look for a way home from any other arrangement forever.
std::optional<State> ReachableState(const BoardCells& board, int lastRow) {
    if (!IsReachableArrangement(board, lastRow)) return std::nullopt;
    return solver::StateOf(board, lastRow + 1);
}

std::vector<GroupTurn> TurnsOf(const Way& way) {
    std::vector<GroupTurn> turns;
    for (std::uint8_t mv : way) turns.push_back(solver::TurnOf(mv));
    return turns;
}

}  // namespace

// The tables and the searches over them. Each size has its own members, empty until its build
// succeeds, and Ready goes by that; a build therefore fills them only with finished tables.
struct ExactDistances::Impl {
    solver::Model model4{kLastRow4 + 1};
    // Per move, the cell each cell's tile goes to.
    std::array<std::array<std::uint8_t, kCells4>, kMoves4> to4{};
    std::vector<std::uint8_t> distance4;
    std::vector<std::int64_t> counts4;

    solver::Model model5{solver::kExactRows};
    std::optional<solver::Table> near5;
    std::unique_ptr<solver::ExactTables> exact5;

    Impl() {
        // Move k turns ring k >> 1, its low bit giving the direction. Cells off the ring keep the
        // identity set first.
        for (int k = 0; k < kMoves4; ++k) {
            auto& to = to4[static_cast<std::size_t>(k)];
            for (int c = 0; c < kCells4; ++c)
                to[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
            const auto& ring = model4.ring[static_cast<std::size_t>(k >> 1)];
            for (int i = 0; i < 6; ++i)
                to[ring[static_cast<std::size_t>(TurnSource(i, (k & 1) != 0))]] =
                    ring[static_cast<std::size_t>(i)];
        }
    }

    Tiles4 Apply4(const Tiles4& t, int move) const {
        Tiles4 n{};
        const auto& to = to4[static_cast<std::size_t>(move)];
        for (int c = 0; c < kCells4; ++c)
            n[to[static_cast<std::size_t>(c)]] = t[static_cast<std::size_t>(c)];
        return n;
    }

    // Breadth first from home, a layer at a time by scanning for the last
    // one: no queue beside the table.
    bool Build4(const std::atomic<bool>& stop) {
        // Worked on as a local and moved into distance4 at the end, so a stopped build leaves the
        // size unready.
        std::vector<std::uint8_t> d(kBoards4, kUnknown);
        Tiles4 home{};
        for (int c = 0; c < kCells4; ++c)
            home[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
        d[Rank4(home)] = 0;
        std::vector<std::int64_t> counts{1};
        for (std::uint8_t layer = 0; counts.back() > 0; ++layer) {
            std::int64_t next = 0;
            for (std::uint32_t r = 0; r < kBoards4; ++r) {
                if ((r & 0xFFFF) == 0 && stop.load(std::memory_order_relaxed)) return false;
                // Boards found in this pass are marked layer + 1, so the scan does not expand them
                // before the next pass.
                if (d[r] != layer) continue;
                const Tiles4 t = Unrank4(r);
                for (int mv = 0; mv < kMoves4; ++mv) {
                    std::uint8_t& at = d[Rank4(Apply4(t, mv))];
                    // The first mark stands: layers come in rising order, so a later arrival is no
                    // shorter.
                    if (at != kUnknown) continue;
                    at = static_cast<std::uint8_t>(layer + 1);
                    ++next;
                }
            }
            counts.push_back(next);
        }
        // The loop ends on a layer that found nothing; without its 0 the last index is the
        // greatest distance.
        counts.pop_back();
        distance4 = std::move(d);
        counts4 = std::move(counts);
        return true;
    }

    // The ten cells of 4 rows come first in reading order, so the front of the State is the whole
    // board.
    static Tiles4 TilesOf(const State& s) {
        Tiles4 t{};
        std::copy_n(s.begin(), kCells4, t.begin());
        return t;
    }

    // Walks down the table: a board d turns away has a neighbour at d - 1, because every move can
    // be undone. The lowest such move is taken, so a board gets the same way each time.
    Way Way4(Tiles4 t) const {
        Way way;
        for (int d = distance4[Rank4(t)]; d > 0; --d)
            for (int mv = 0; mv < kMoves4; ++mv) {
                const Tiles4 n = Apply4(t, mv);
                if (distance4[Rank4(n)] != d - 1) continue;
                way.push_back(static_cast<std::uint8_t>(mv));
                t = n;
                break;
            }
        return way;
    }

    // Keeps what is finished: if `stop` comes during the pattern tables, near5 stays and the next
    // call goes on from there, but a lone first pattern table is dropped with `built`.
    bool Build5(const std::atomic<bool>& stop) {
        if (!near5) {
            near5 = solver::BuildTable(
                model5, solver::NearBudgetFor(solver::kExactRows).tableDepth, stop);
            if (!near5) return false;
        }
        if (!exact5) {
            auto built = std::make_unique<solver::ExactTables>();
            for (int which = 0; which < 2; ++which) {
                std::optional<solver::PatternTable> t = solver::BuildPatternTable(which, stop);
                if (!t) return false;
                built->patterns[static_cast<std::size_t>(which)] = std::move(*t);
            }
            exact5 = std::move(built);
        }
        return true;
    }

    // With no practical node limit, an absent way means that none of at most maxLength turns
    // exists or that `stop` cut the search short. Callers must look at `stop` to tell which.
    std::optional<Way> Way5(const State& s, int maxLength, const std::atomic<bool>& stop) const {
        const solver::ExactAnswer a =
            solver::SolveExact(*exact5, model5, *near5, s, INT64_MAX, stop, maxLength);
        return a.way;
    }
};

ExactDistances::ExactDistances() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
ExactDistances::~ExactDistances() = default;

bool ExactDistances::Prepare(int lastRow, const std::atomic<bool>& stop) {
    // Built tables are never written again, which lets several threads query a ready size.
    if (Ready(lastRow)) return true;
    if (lastRow == kLastRow4) return impl_->Build4(stop);
    if (lastRow + 1 == solver::kExactRows) return impl_->Build5(stop);
    return false;
}

bool ExactDistances::Ready(int lastRow) const {
    if (lastRow == kLastRow4) return !impl_->distance4.empty();
    if (lastRow + 1 == solver::kExactRows) return impl_->near5 && impl_->exact5;
    return false;
}

std::optional<std::vector<GroupTurn>> ExactDistances::ShortestWay(const BoardCells& board,
                                                                  int lastRow,
                                                                  const std::atomic<bool>& stop,
                                                                  int maxLength) {
    // Checked before Prepare, so a board without an answer costs no table build.
    const std::optional<State> s = ReachableState(board, lastRow);
    if (!s || !Covers(lastRow) || !Prepare(lastRow, stop)) return std::nullopt;
    if (lastRow == kLastRow4) {
        const Tiles4 t = Impl::TilesOf(*s);
        const std::uint8_t d = impl_->distance4[Rank4(t)];
        if (d > maxLength) return std::nullopt;
        return TurnsOf(impl_->Way4(t));
    }
    const std::optional<Way> way = impl_->Way5(*s, maxLength, stop);
    if (!way || stop.load()) return std::nullopt;
    return TurnsOf(*way);
}

std::optional<int> ExactDistances::ShortestLength(const BoardCells& board, int lastRow,
                                                  const std::atomic<bool>& stop) {
    if (lastRow == kLastRow4) {
        const std::optional<State> s = ReachableState(board, lastRow);
        if (!s || !Prepare(lastRow, stop)) return std::nullopt;
        // The table holds the length, so no way is walked; on 5 rows the length comes only with a
        // full search.
        return impl_->distance4[Rank4(Impl::TilesOf(*s))];
    }
    const auto way = ShortestWay(board, lastRow, stop);
    if (!way) return std::nullopt;
    return static_cast<int>(way->size());
}

std::optional<bool> ExactDistances::Closer(const BoardCells& board, int lastRow, int turns,
                                           const std::atomic<bool>& stop) {
    // No board is closer than 0 turns, so this needs no tables.
    if (turns <= 0) {
        if (!ReachableState(board, lastRow) || !Covers(lastRow)) return std::nullopt;
        return false;
    }
    if (lastRow == kLastRow4) {
        const std::optional<int> d = ShortestLength(board, lastRow, stop);
        if (!d) return std::nullopt;
        return *d < turns;
    }
    const std::optional<State> s = ReachableState(board, lastRow);
    if (!s || !Covers(lastRow) || !Prepare(lastRow, stop)) return std::nullopt;
    // For turns = 12 the search stops after length 11: a way found means closer, none means at
    // least 12 turns.
    const std::optional<Way> way = impl_->Way5(*s, turns - 1, stop);
    // Must come before the result is read: a stopped search has no way either and would pass for
    // "not closer", and a deal would then claim a distance nobody confirmed.
    if (stop.load()) return std::nullopt;
    return way.has_value();
}

std::optional<int> ExactDistances::LowerBound(const BoardCells& board, int lastRow,
                                              const std::atomic<bool>& stop) {
    if (lastRow == kLastRow4) return ShortestLength(board, lastRow, stop);
    const std::optional<State> s = ReachableState(board, lastRow);
    if (!s || !Covers(lastRow) || !Prepare(lastRow, stop)) return std::nullopt;
    // Only looks up the pattern tables, without a search, so AtDistance can discard most
    // unsuitable boards cheaply before it asks for a shortest way.
    return solver::LowerBound(*impl_->exact5, *s);
}

std::vector<std::int64_t> ExactDistances::Counts4() const {
    return impl_->counts4;
}

BoardCells ExactDistances::BoardAt4(int distance, std::int64_t k) const {
    for (std::uint32_t r = 0; r < kBoards4; ++r) {
        if (impl_->distance4[r] != distance) continue;
        // Passes over k matches: k = 0 takes the first board at this distance, k = 2 the third. If
        // k is not below the count, the loop runs out and the solved board is returned.
        if (k-- > 0) continue;
        const Tiles4 t = Unrank4(r);
        // Cells beyond the first ten keep their solved tiles.
        State s = solver::kSolved;
        std::copy(t.begin(), t.end(), s.begin());
        return BoardOf(s);
    }
    return SolvedBoard();
}

// Reads the tables of both sizes, so it must not run while either is being built.
std::size_t ExactDistances::bytes() const {
    std::size_t b = impl_->distance4.capacity();
    if (impl_->near5) b += impl_->near5->bytes();
    if (impl_->exact5) b += impl_->exact5->bytes();
    return b;
}

// An empty `bestKnown` leaves `way` empty for an uncovered size, which gives nothing. `covered`
// also becomes the result's `exact` flag, as only the tables prove a way shortest.
std::optional<ShortestWayHome> ShortestWayOf(const Position& dealt, ExactDistances& exact,
                                             const std::atomic<bool>& stop,
                                             const BestKnownSearch& bestKnown) {
    std::optional<std::vector<GroupTurn>> way;
    const bool covered = ExactDistances::Covers(dealt.lastRow);
    if (covered)
        way = exact.ShortestWay(dealt.cells, dealt.lastRow, stop);
    else if (bestKnown)
        way = bestKnown(dealt, stop);
    if (!way || stop.load()) return std::nullopt;
    const int turns = static_cast<int>(way->size());
    return ShortestWayHome{turns, covered, std::move(*way)};
}

}  // namespace vuvoza
