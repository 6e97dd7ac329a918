#include "solver/phases.h"

#include <algorithm>

namespace vuvoza::solver {

namespace {

constexpr std::uint8_t kOff = 0xFF;

std::size_t TripleIndex(int cells, std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    const auto n = static_cast<std::size_t>(cells);
    return (static_cast<std::size_t>(a) * n + b) * n + c;
}

// Where each move sends the tile of each cell.
std::vector<std::array<std::uint8_t, kCells>> MoveTargets(const Model& m, int cells) {
    std::vector<std::array<std::uint8_t, kCells>> to(static_cast<std::size_t>(m.moves));
    for (int k = 0; k < m.moves; ++k) {
        auto& t = to[static_cast<std::size_t>(k)];
        for (int c = 0; c < cells; ++c)
            t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
        const auto& ring = m.ring[static_cast<std::size_t>(k >> 1)];
        for (int i = 0; i < 6; ++i)
            t[ring[static_cast<std::size_t>(TurnSource(i, (k & 1) != 0))]] =
                ring[static_cast<std::size_t>(i)];
    }
    return to;
}

class EdgeSearch {
public:
    EdgeSearch(const PhaseTables& p, const PhaseTables::Edge& e, const Model& m,
               std::int64_t budget, int ways, const std::atomic<bool>& stop)
        : cells_(p.cells), e_(e), m_(m), budget_(budget), ways_(ways), stop_(stop) {}

    // Up to `ways` first-phase ways of the fewest turns, in move order, and
    // up to as many of one turn more: a longer first phase can leave a
    // shorter rest.
    std::int64_t nodes() const { return nodes_; }

    std::vector<Way> Solve(const State& start) {
        state_ = start;
        for (int c = 0; c < cells_; ++c)
            where_[state_[static_cast<std::size_t>(c)]] = static_cast<std::uint8_t>(c);
        int bound = Bound();
        for (; bound < 20 && found_.empty() && nodes_ <= budget_; ++bound) {
            path_.clear();
            Dfs(bound, kNoMove);
        }
        if (found_.empty() || extra_ == 0) return found_;
        std::vector<Way> fewest;
        fewest.swap(found_);
        path_.clear();
        exact_ = bound;
        Dfs(bound, kNoMove);
        fewest.insert(fewest.end(), found_.begin(), found_.end());
        return fewest;
    }
    int extra_ = 1;
    int exact_ = -1;  // with a value, only ways of exactly this length count

private:
    int Bound() const {
        int h = 0;
        for (std::size_t t = 0; t < e_.triples.size(); ++t) {
            const auto& tr = e_.triples[t];
            h = std::max<int>(
                h,
                e_.distance[t][TripleIndex(cells_, where_[tr[0]], where_[tr[1]], where_[tr[2]])]);
        }
        return h;
    }

    void Apply(int mv) {
        std::uint64_t unused = 0;
        m_.Apply(state_, unused, mv);
        for (std::uint8_t c : m_.ring[static_cast<std::size_t>(mv >> 1)]) where_[state_[c]] = c;
    }

    // False once enough ways are found or the budget is spent.
    bool Dfs(int remaining, std::uint8_t last) {
        if (++nodes_ > budget_ || stop_.load(std::memory_order_relaxed)) return false;
        const int h = Bound();
        if (h == 0 && (exact_ < 0 || static_cast<int>(path_.size()) == exact_)) {
            found_.push_back(path_);
            return static_cast<int>(found_.size()) < ways_;
        }
        if (h > remaining) return true;
        for (int mv = 0; mv < m_.moves; ++mv) {
            if (m_.Redundant(last, mv)) continue;
            Apply(mv);
            path_.push_back(static_cast<std::uint8_t>(mv));
            const bool more = Dfs(remaining - 1, static_cast<std::uint8_t>(mv));
            path_.pop_back();
            Apply(mv ^ 1);
            if (!more) return false;
        }
        return true;
    }

    int cells_;
    const PhaseTables::Edge& e_;
    const Model& m_;
    std::int64_t budget_;
    int ways_;
    const std::atomic<bool>& stop_;
    std::int64_t nodes_ = 0;
    State state_{};
    std::array<std::uint8_t, kCells> where_{};
    Way path_;
    std::vector<Way> found_;
};

}  // namespace

std::size_t PhaseTables::bytes() const {
    std::size_t n = 0;
    for (const Edge& e : edges)
        for (const auto& d : e.distance) n += d.capacity();
    return n;
}

PhaseTables BuildPhaseTables(const Model& big, int bigLastRow, const Model& small) {
    PhaseTables p;
    p.cells = CellIndex(bigLastRow + 1, 0);
    const auto to = MoveTargets(big, p.cells);
    const std::size_t entries = static_cast<std::size_t>(p.cells) * p.cells * p.cells;
    for (int k = 0; k < 3; ++k) {
        PhaseTables::Edge& e = p.edges[static_cast<std::size_t>(k)];
        e.toRest.fill(kOff);
        for (int r = 0; r <= bigLastRow; ++r)
            for (int c = 0; c <= r; ++c) {
                const auto cell = static_cast<std::uint8_t>(CellIndex(r, c));
                // The bottom row, the left side, the right side; the rest is
                // the triangle above, right of or left of it.
                const bool onEdge = k == 0 ? r == bigLastRow : k == 1 ? c == 0 : c == r;
                if (onEdge) {
                    e.tiles.push_back(cell);
                    continue;
                }
                const int rr = k == 0 ? r : r - 1, rc = k == 1 ? c - 1 : c;
                const auto rest = static_cast<std::uint8_t>(CellIndex(rr, rc));
                e.toRest[cell] = rest;
                e.fromRest[rest] = cell;
            }
        const std::size_t n = e.tiles.size();
        for (std::size_t a = 0; a < n; ++a)
            for (std::size_t b = a + 1; b < n; ++b)
                for (std::size_t c = b + 1; c < n; ++c)
                    e.triples.push_back({e.tiles[a], e.tiles[b], e.tiles[c]});
        for (const auto& tr : e.triples) {
            std::vector<std::uint8_t> d(entries, kOff);
            std::vector<std::array<std::uint8_t, 3>> layer{tr};
            d[TripleIndex(p.cells, tr[0], tr[1], tr[2])] = 0;
            for (std::uint8_t dist = 1; !layer.empty(); ++dist) {
                std::vector<std::array<std::uint8_t, 3>> next;
                for (const auto& q : layer)
                    for (const auto& t : to) {
                        const std::array<std::uint8_t, 3> n3{t[q[0]], t[q[1]], t[q[2]]};
                        std::uint8_t& at = d[TripleIndex(p.cells, n3[0], n3[1], n3[2])];
                        if (at != kOff) continue;
                        at = dist;
                        next.push_back(n3);
                    }
                layer.swap(next);
            }
            e.distance.push_back(std::move(d));
        }
        // A smaller group is the larger board's group on the same cells; a
        // shift of the triangle keeps the ring's sense, so the direction stays.
        for (int gs = 0; gs < small.groups; ++gs) {
            std::uint32_t cells = 0;
            for (std::uint8_t c : small.ring[static_cast<std::size_t>(gs)])
                cells |= 1u << e.fromRest[c];
            for (int gb = 0; gb < big.groups; ++gb) {
                std::uint32_t mine = 0;
                for (std::uint8_t c : big.ring[static_cast<std::size_t>(gb)]) mine |= 1u << c;
                if (mine != cells) continue;
                for (int dir = 0; dir < 2; ++dir)
                    e.move[static_cast<std::size_t>(2 * gs + dir)] =
                        static_cast<std::uint8_t>(2 * gb + dir);
            }
        }
    }
    return p;
}

namespace {

// The board left once the edge is home, on the smaller board's cells.
State RestOf(const PhaseTables& p, const PhaseTables::Edge& e, const State& s) {
    State rest = kSolved;
    for (int c = 0; c < p.cells; ++c)
        if (e.toRest[static_cast<std::size_t>(c)] != kOff)
            rest[e.toRest[static_cast<std::size_t>(c)]] = e.toRest[s[static_cast<std::size_t>(c)]];
    return rest;
}

// Brings each edge home by the ways the first phase finds, solves each rest
// with `rest(restBoard, turnsLeft, spent)` and keeps the shortest whole way.
template <typename Rest>
std::optional<Way> ByEdges(const PhaseTables& p, const Model& m, const State& start,
                           int shorterThan, const PhaseBudget& b, const std::atomic<bool>& stop,
                           Rest rest) {
    std::optional<Way> best;
    int bestLength = shorterThan;
    std::int64_t spent = 0;
    for (const PhaseTables::Edge& e : p.edges) {
        if (spent > b.allNodes) break;
        EdgeSearch search(p, e, m, b.edgeNodes, b.edgeWays, stop);
        const std::vector<Way> firsts = search.Solve(start);
        spent += search.nodes();
        for (const Way& first : firsts) {
            if (spent > b.allNodes) break;
            const int left = bestLength - 1 - static_cast<int>(first.size());
            if (left < 0) continue;
            State s = start;
            std::uint64_t unused = 0;
            for (std::uint8_t mv : first) m.Apply(s, unused, mv);
            const std::optional<Way> tail = rest(RestOf(p, e, s), left, spent);
            if (!tail) continue;
            Way way = first;
            for (std::uint8_t mv : *tail) way.push_back(e.move[mv]);
            bestLength = static_cast<int>(way.size());
            best = std::move(way);
        }
    }
    return best;
}

}  // namespace

std::optional<Way> SolveByPhases(const PhaseTables& p, const Model& m6, const ExactTables& x,
                                 const Model& m5, const Table& near5, const State& start,
                                 int shorterThan, const PhaseBudget& b,
                                 const std::atomic<bool>& stop) {
    return ByEdges(p, m6, start, shorterThan, b, stop,
                   [&](const State& rest, int left, std::int64_t& spent) -> std::optional<Way> {
                       ExactAnswer a = SolveExact(x, m5, near5, rest, b.restNodes, stop, left);
                       spent += a.nodes;
                       return std::move(a.way);
                   });
}

std::optional<Way> SolveByPhases7(const PhaseTables& p7, const Model& m7, const PhaseTables& p6,
                                  const Model& m6, const ExactTables& x, const Model& m5,
                                  const Table& near5, const State& start, int shorterThan,
                                  const PhaseBudget& b, const PhaseBudget& rest,
                                  const std::atomic<bool>& stop) {
    return ByEdges(p7, m7, start, shorterThan, b, stop,
                   [&](const State& r, int left, std::int64_t& spent) -> std::optional<Way> {
                       // The 6-row search counts its own nodes; charge its whole
                       // budget, which keeps the sum a function of the board.
                       spent += rest.allNodes;
                       if (r == kSolved) return Way{};
                       return SolveByPhases(p6, m6, x, m5, near5, r, left + 1, rest, stop);
                   });
}

}  // namespace vuvoza::solver
