#include "solver/exact.h"

#include <algorithm>

namespace vuvoza::solver {

namespace {

constexpr int kPatternTiles = 7;
constexpr std::uint32_t kPlacements = kPatternPlacements;
constexpr std::uint8_t kUnset = 0xF;

// The bottom row with the two ends of the row above it, and the three top
// rows with the second cell of the fourth: between them every tile but the
// middle two of the fourth row, and each table cheap to build.
constexpr std::array<std::uint8_t, 7> kPatternA{10, 11, 12, 13, 14, 6, 9};
constexpr std::array<std::uint8_t, 7> kPatternB{0, 1, 2, 3, 4, 5, 7};

// The triangle's six symmetries as maps of cell indices. A cell's distances
// to the three sides, (row - col, col, 4 - row), are permuted by each.
struct Symmetries {
    std::array<std::array<std::uint8_t, kExactCells>, 6> map{}, inverse{};
};
constexpr Symmetries MakeSymmetries() {
    constexpr int kOrders[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1},
                                   {1, 0, 2}, {0, 2, 1}, {2, 1, 0}};
    Symmetries s{};
    for (int k = 0; k < 6; ++k)
        for (int r = 0; r < kExactRows; ++r)
            for (int c = 0; c <= r; ++c) {
                constexpr int kLast = kExactRows - 1;
                const int d[3] = {r - c, c, kLast - r};
                const int nr = kLast - d[kOrders[k][2]];
                const int nc = d[kOrders[k][1]];
                const auto from = static_cast<std::uint8_t>(ReadingIndex(r, c));
                const auto to = static_cast<std::uint8_t>(ReadingIndex(nr, nc));
                s.map[static_cast<std::size_t>(k)][from] = to;
                s.inverse[static_cast<std::size_t>(k)][to] = from;
            }
    return s;
}
constexpr Symmetries kSym = MakeSymmetries();

// Placements of the seven tiles ranked 0..kPlacements - 1: cell q[i] counted
// among the cells the tiles before it left free. The counts are comparisons
// rather than a population count of a mask, which without a popcount
// instruction in the baseline x86-64 set costs a loop of its own.
std::uint32_t Rank(const std::uint8_t* q) {
    std::uint32_t rank = 0;
    for (int i = 0; i < kPatternTiles; ++i) {
        unsigned below = 0;
        for (int j = 0; j < i; ++j) below += q[j] < q[i];
        rank = rank * static_cast<std::uint32_t>(kExactCells - i) + q[i] - below;
    }
    return rank;
}

void Unrank(std::uint32_t rank, std::uint8_t* q) {
    unsigned digit[kPatternTiles];
    // Constant divisors, which the compiler turns into multiplications.
    digit[6] = rank % 9, rank /= 9;
    digit[5] = rank % 10, rank /= 10;
    digit[4] = rank % 11, rank /= 11;
    digit[3] = rank % 12, rank /= 12;
    digit[2] = rank % 13, rank /= 13;
    digit[1] = rank % 14, rank /= 14;
    digit[0] = rank;
    // Each digit counts free cells: step over the taken ones, lowest first.
    std::uint8_t taken[kPatternTiles];
    for (int i = 0; i < kPatternTiles; ++i) {
        unsigned cell = digit[i];
        int k = 0;
        for (; k < i && taken[k] <= cell; ++k) ++cell;
        for (int j = i; j > k; --j) taken[j] = taken[j - 1];
        taken[k] = static_cast<std::uint8_t>(cell);
        q[i] = static_cast<std::uint8_t>(cell);
    }
}

// Each 5-row move as where it sends the tile of each cell.
struct Moves {
    int count = 0;
    std::array<std::array<std::uint8_t, kExactCells>, 14> to{};
    std::array<std::uint32_t, 14> touched{};  // the cells the move changes
};
Moves MakeMoves(const Model& m) {
    Moves mv;
    mv.count = m.moves;
    for (int k = 0; k < m.moves; ++k) {
        auto& to = mv.to[static_cast<std::size_t>(k)];
        for (int c = 0; c < kExactCells; ++c)
            to[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
        // The tile at ring cell TurnSource(i) comes to ring cell i.
        const auto& ring = m.ring[static_cast<std::size_t>(k >> 1)];
        for (int i = 0; i < 6; ++i) {
            const std::uint8_t src = ring[static_cast<std::size_t>(TurnSource(i, (k & 1) != 0))];
            to[src] = ring[static_cast<std::size_t>(i)];
            mv.touched[static_cast<std::size_t>(k)] |= 1u << ring[static_cast<std::size_t>(i)];
        }
    }
    return mv;
}

void Set(std::vector<std::uint8_t>& nib, std::uint32_t rank, std::uint8_t v) {
    std::uint8_t& b = nib[rank >> 1];
    const int shift = (rank & 1) * 4;
    b = static_cast<std::uint8_t>((b & ~(0xF << shift)) | (v << shift));
}

// Breadth first from the seven tiles at home. A layer is found either from
// the one before (while that is the smaller) or by asking every placement
// not yet reached whether a move leads into the layer before: the late
// layers are most of the table, and found this way most placements stop at
// their first move instead of trying all fourteen.
std::optional<PatternTable> BuildPattern(const std::array<std::uint8_t, 7>& tiles, const Moves& mv,
                                         const std::atomic<bool>& stop) {
    auto nib = std::make_shared<std::vector<std::uint8_t>>(kPlacements / 2, 0xFF);
    PatternTable t;
    t.tiles = tiles;
    t.nibbles = *nib;
    t.storage = nib;
    Set(*nib, Rank(t.tiles.data()), 0);
    std::uint64_t reached = 1, layer = 1;
    for (std::uint8_t d = 0; layer > 0 && d + 1 < kUnset; ++d) {
        const bool fromLayer = layer < kPlacements - reached;
        layer = 0;
        for (std::uint32_t r = 0; r < kPlacements; ++r) {
            if ((r & 0xFFFF) == 0 && stop.load(std::memory_order_relaxed)) return std::nullopt;
            if (t.At(r) != (fromLayer ? d : kUnset)) continue;
            std::uint8_t q[kPatternTiles], n[kPatternTiles];
            Unrank(r, q);
            std::uint32_t occupied = 0;
            for (std::uint8_t c : q) occupied |= 1u << c;
            for (int k = 0; k < mv.count; ++k) {
                if ((occupied & mv.touched[static_cast<std::size_t>(k)]) == 0) continue;
                for (int i = 0; i < kPatternTiles; ++i)
                    n[i] = mv.to[static_cast<std::size_t>(k)][q[i]];
                const std::uint32_t nr = Rank(n);
                if (fromLayer) {
                    if (t.At(nr) != kUnset) continue;
                    Set(*nib, nr, static_cast<std::uint8_t>(d + 1));
                    ++layer;
                } else if (t.At(nr) == d) {
                    Set(*nib, r, static_cast<std::uint8_t>(d + 1));
                    ++layer;
                    break;
                }
            }
        }
        reached += layer;
    }
    return t;
}

// The symmetries that give a table a lookup of its own: one that maps the
// pattern onto the pattern of an earlier one looks up the same entries.
struct Lookups {
    int count = 0;
    std::array<std::array<std::uint8_t, kPatternTiles>, 6> source{};  // tile of the board, per slot
    std::array<std::uint8_t, 6> symmetry{};
};
Lookups MakeLookups(const std::array<std::uint8_t, 7>& tiles) {
    Lookups l;
    std::array<std::uint32_t, 6> sets{};
    for (std::uint8_t k = 0; k < 6; ++k) {
        std::uint32_t set = 0;
        for (std::uint8_t t : tiles) set |= 1u << kSym.inverse[k][t];
        bool seen = false;
        for (int j = 0; j < l.count; ++j) seen = seen || sets[static_cast<std::size_t>(j)] == set;
        if (seen) continue;
        sets[static_cast<std::size_t>(l.count)] = set;
        l.symmetry[static_cast<std::size_t>(l.count)] = k;
        for (int i = 0; i < kPatternTiles; ++i)
            l.source[static_cast<std::size_t>(l.count)][static_cast<std::size_t>(i)] =
                kSym.inverse[k][tiles[static_cast<std::size_t>(i)]];
        ++l.count;
    }
    return l;
}

struct Heuristic {
    const ExactTables& x;
    std::array<Lookups, 2> lookups{MakeLookups(x.patterns[0].tiles),
                                   MakeLookups(x.patterns[1].tiles)};

    // The bound for the board with `at` cell -> tile and `where` tile ->
    // cell; it stops counting once past `enough`. The board conjugated by a
    // symmetry k has tile t at map(where[inverse(t)]); its inverse board has
    // it at map(at[inverse(t)]).
    int Bound(const std::uint8_t* at, const std::uint8_t* where, int enough) const {
        int h = 0;
        for (std::size_t p = 0; p < 2; ++p) {
            const Lookups& l = lookups[p];
            for (int j = 0; j < l.count; ++j) {
                const auto& map = kSym.map[l.symmetry[static_cast<std::size_t>(j)]];
                const auto& src = l.source[static_cast<std::size_t>(j)];
                std::uint8_t q[kPatternTiles], qi[kPatternTiles];
                for (int i = 0; i < kPatternTiles; ++i) {
                    q[i] = map[where[src[static_cast<std::size_t>(i)]]];
                    qi[i] = map[at[src[static_cast<std::size_t>(i)]]];
                }
                h = std::max({h, x.patterns[p].At(Rank(q)), x.patterns[p].At(Rank(qi))});
                if (h > enough) return h;
            }
        }
        return h;
    }
};

class Ida {
public:
    Ida(const ExactTables& x, const Model& m, const Table& near, std::int64_t budget, int maxLength,
        const std::atomic<bool>& stop)
        : heuristic_{x}, m_(m), near_(near), budget_(budget), maxLength_(maxLength), stop_(stop) {}

    ExactAnswer Solve(const State& start) {
        ExactAnswer a;
        state_ = start;
        hash_ = HashOf(start);
        for (int c = 0; c < kExactCells; ++c)
            where_[state_[static_cast<std::size_t>(c)]] = static_cast<std::uint8_t>(c);
        if (const int d = near_.Distance(state_, hash_); d >= 0) {
            if (d > maxLength_) return a;
            a.way.emplace();
            Descend(m_, near_, state_, hash_, d, *a.way);
            a.nodes = 1;
            return a;
        }
        int bound = std::max(near_.depth + 1, heuristic_.Bound(state_.data(), where_.data(), 99));
        for (; bound <= maxLength_; ++bound) {
            path_.clear();
            const int r = Dfs(bound, kNoMove);
            if (r > 0) {
                a.way = path_;
                break;
            }
            if (r < 0) break;
        }
        a.nodes = nodes_;
        return a;
    }

private:
    void Apply(int mv) {
        m_.Apply(state_, hash_, mv);
        for (std::uint8_t c : m_.ring[static_cast<std::size_t>(mv >> 1)]) where_[state_[c]] = c;
    }

    // 1 found (the way in path_), 0 none within `remaining`, -1 out of budget.
    int Dfs(int remaining, std::uint8_t last) {
        if (++nodes_ > budget_) return -1;
        if ((nodes_ & 0x3FF) == 0 && stop_.load(std::memory_order_relaxed)) return -1;
        if (remaining <= near_.depth) {
            const int d = near_.Distance(state_, hash_);
            if (d < 0 || d > remaining) return 0;
            Descend(m_, near_, state_, hash_, d, path_);
            return 1;
        }
        if (heuristic_.Bound(state_.data(), where_.data(), remaining) > remaining) return 0;
        for (int mv = 0; mv < m_.moves; ++mv) {
            if (m_.Redundant(last, mv)) continue;
            Apply(mv);
            path_.push_back(static_cast<std::uint8_t>(mv));
            const int r = Dfs(remaining - 1, static_cast<std::uint8_t>(mv));
            if (r != 0) return r;
            path_.pop_back();
            Apply(mv ^ 1);
        }
        return 0;
    }

    Heuristic heuristic_;
    const Model& m_;
    const Table& near_;
    std::int64_t budget_;
    int maxLength_;
    const std::atomic<bool>& stop_;
    std::int64_t nodes_ = 0;
    State state_{};
    std::uint64_t hash_ = 0;
    std::array<std::uint8_t, kExactCells> where_{};
    Way path_;
};

}  // namespace

const std::array<std::uint8_t, 7>& PatternTiles(int which) {
    return which == 0 ? kPatternA : kPatternB;
}

std::optional<PatternTable> BuildPatternTable(int which, const std::atomic<bool>& stop) {
    return BuildPattern(PatternTiles(which), MakeMoves(Model(kExactRows)), stop);
}

int LowerBound(const ExactTables& x, const State& s) {
    std::array<std::uint8_t, kExactCells> where{};
    for (int c = 0; c < kExactCells; ++c)
        where[s[static_cast<std::size_t>(c)]] = static_cast<std::uint8_t>(c);
    return Heuristic{x}.Bound(s.data(), where.data(), 99);
}

ExactAnswer SolveExact(const ExactTables& x, const Model& m, const Table& near, const State& start,
                       std::int64_t nodeBudget, const std::atomic<bool>& stop, int maxLength) {
    return Ida(x, m, near, nodeBudget, maxLength, stop).Solve(start);
}

}  // namespace vuvoza::solver
