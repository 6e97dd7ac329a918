#include "solver/phases.h"

#include <algorithm>

namespace vuvoza::solver {

namespace {

constexpr std::uint8_t kOff = 0xFF;

std::size_t Index(std::size_t n, std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    return ((static_cast<std::size_t>(a) * n + b) * n + c) * n + d;
}

// The triangle's six symmetries for a last row, as cell maps. A cell's
// distances to the three sides, (row - col, col, lastRow - row), are
// permuted by each; the first two of kOrders keep the bottom row's distance
// last, so they carry the bottom row onto itself.
constexpr int kOrders[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {0, 2, 1}, {1, 2, 0}, {2, 1, 0}};

std::array<std::uint8_t, kCells> SymmetryMap(int lastRow, int k) {
    std::array<std::uint8_t, kCells> map{};
    for (int r = 0; r <= lastRow; ++r)
        for (int c = 0; c <= r; ++c) {
            const int d[3] = {r - c, c, lastRow - r};
            const int nr = lastRow - d[kOrders[k][2]];
            const int nc = d[kOrders[k][1]];
            map[static_cast<std::size_t>(CellIndex(r, c))] =
                static_cast<std::uint8_t>(CellIndex(nr, nc));
        }
    return map;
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
        : p_(p), e_(e), m_(m), budget_(budget), ways_(ways), stop_(stop) {}

    // Up to `ways` first-phase ways of the fewest turns, in move order, and
    // up to as many of one turn more: a longer first phase can leave a
    // shorter rest.
    std::int64_t nodes() const { return nodes_; }

    std::vector<Way> Solve(const State& start) {
        state_ = start;
        for (int c = 0; c < p_.cells; ++c)
            where_[state_[static_cast<std::size_t>(c)]] = static_cast<std::uint8_t>(c);
        int bound = Bound(99);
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
    // The bound, or as soon as it is past `enough` a value past it.
    int Bound(int enough) const {
        const auto n = static_cast<std::size_t>(p_.cells);
        int h = 0;
        for (const PhaseTables::Lookup& l : e_.lookups) {
            const auto& to = p_.toTable[l.symmetry];
            const auto& t = l.tiles;
            h = std::max<int>(h, p_.distance[l.table][Index(n, to[where_[t[0]]], to[where_[t[1]]],
                                                            to[where_[t[2]]], to[where_[t[3]]])]);
            if (h > enough) return h;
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
        const int h = Bound(remaining);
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

    const PhaseTables& p_;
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
    for (const auto& d : distance) n += d.capacity();
    return n;
}

PhaseTables BuildPhaseTables(const Model& big, int bigLastRow, const Model& small) {
    PhaseTables p;
    p.cells = CellIndex(bigLastRow + 1, 0);
    const auto n = static_cast<std::size_t>(p.cells);
    const auto to = MoveTargets(big, p.cells);
    std::array<std::array<std::uint8_t, kCells>, 6> map{};
    for (int k = 0; k < 6; ++k) {
        map[static_cast<std::size_t>(k)] = SymmetryMap(bigLastRow, k);
        for (int c = 0; c < p.cells; ++c)
            p.toTable[static_cast<std::size_t>(k)][map[static_cast<std::size_t>(k)][c]] =
                static_cast<std::uint8_t>(c);
    }
    // The fours of the bottom row built so far, each sorted, and their tables.
    std::vector<std::array<std::uint8_t, 4>> built;
    auto table = [&](const std::array<std::uint8_t, 4>& four) {
        const auto at = std::find(built.begin(), built.end(), four);
        if (at != built.end()) return static_cast<std::uint8_t>(at - built.begin());
        std::vector<std::uint8_t> d(n * n * n * n, kOff);
        std::vector<std::array<std::uint8_t, 4>> layer{four};
        d[Index(n, four[0], four[1], four[2], four[3])] = 0;
        for (std::uint8_t dist = 1; !layer.empty(); ++dist) {
            std::vector<std::array<std::uint8_t, 4>> next;
            for (const auto& q : layer)
                for (const auto& t : to) {
                    const std::array<std::uint8_t, 4> moved{t[q[0]], t[q[1]], t[q[2]], t[q[3]]};
                    std::uint8_t& e = d[Index(n, moved[0], moved[1], moved[2], moved[3])];
                    if (e != kOff) continue;
                    e = dist;
                    next.push_back(moved);
                }
            layer.swap(next);
        }
        built.push_back(four);
        p.distance.push_back(std::move(d));
        return static_cast<std::uint8_t>(built.size() - 1);
    };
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
        // The two symmetries that carry the bottom row onto this edge: the
        // bottom row's distance goes to the one that is 0 on the edge.
        const int zero = 2 - k;
        std::vector<int> onto;
        for (int s = 0; s < 6; ++s)
            if (kOrders[s][zero] == 2) onto.push_back(s);
        const std::size_t count = e.tiles.size();
        for (std::size_t a = 0; a < count; ++a)
            for (std::size_t b = a + 1; b < count; ++b)
                for (std::size_t c = b + 1; c < count; ++c)
                    for (std::size_t d = c + 1; d < count; ++d) {
                        // This four as a four of the bottom row, by either
                        // symmetry; the smaller of the two has the table.
                        std::optional<std::pair<std::array<std::uint8_t, 4>, int>> best;
                        for (int s : onto) {
                            const auto& back = p.toTable[static_cast<std::size_t>(s)];
                            std::array<std::uint8_t, 4> four{back[e.tiles[a]], back[e.tiles[b]],
                                                             back[e.tiles[c]], back[e.tiles[d]]};
                            std::sort(four.begin(), four.end());
                            if (!best || four < best->first) best.emplace(four, s);
                        }
                        const auto& sym = map[static_cast<std::size_t>(best->second)];
                        PhaseTables::Lookup l{
                            table(best->first), static_cast<std::uint8_t>(best->second), {}};
                        for (std::size_t i = 0; i < 4; ++i) l.tiles[i] = sym[best->first[i]];
                        e.lookups.push_back(l);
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
                                  const Phase7Budget& b, const std::atomic<bool>& stop) {
    struct First {
        Way way;
        int edge;
        State rest;
    };
    std::vector<First> firsts;
    std::int64_t spent = 0;
    for (int e = 0; e < 3; ++e) {
        const PhaseTables::Edge& edge = p7.edges[static_cast<std::size_t>(e)];
        EdgeSearch search(p7, edge, m7, b.edge7Nodes, b.ways7, stop);
        for (Way& w : search.Solve(start)) {
            State s = start;
            std::uint64_t unused = 0;
            for (std::uint8_t mv : w) m7.Apply(s, unused, mv);
            firsts.push_back({std::move(w), e, RestOf(p7, edge, s)});
        }
        spent += search.nodes();
    }
    struct Pair {
        int estimate;
        std::size_t first;
        Way way;
        int edge;
        State rest;
    };
    std::vector<Pair> pairs;
    for (std::size_t f = 0; f < firsts.size(); ++f) {
        const First& first = firsts[f];
        for (int e = 0; e < 3; ++e) {
            const PhaseTables::Edge& edge = p6.edges[static_cast<std::size_t>(e)];
            EdgeSearch search(p6, edge, m6, b.edge6Nodes, b.ways6, stop);
            for (Way& w : search.Solve(first.rest)) {
                State s = first.rest;
                std::uint64_t unused = 0;
                for (std::uint8_t mv : w) m6.Apply(s, unused, mv);
                const State rest = RestOf(p6, edge, s);
                const int estimate =
                    static_cast<int>(first.way.size() + w.size()) + LowerBound(x, rest);
                pairs.push_back({estimate, f, std::move(w), e, rest});
            }
            spent += search.nodes();
        }
    }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const Pair& a, const Pair& c) { return a.estimate < c.estimate; });
    std::optional<Way> best;
    int bestLength = shorterThan;
    for (const Pair& pair : pairs) {
        if (pair.estimate >= bestLength || spent > b.allNodes) break;
        const First& first = firsts[pair.first];
        const int left = bestLength - 1 - static_cast<int>(first.way.size() + pair.way.size());
        ExactAnswer a = SolveExact(x, m5, near5, pair.rest, b.restNodes, stop, left);
        spent += a.nodes;
        if (!a.way) continue;
        const PhaseTables::Edge& e7 = p7.edges[static_cast<std::size_t>(first.edge)];
        const PhaseTables::Edge& e6 = p6.edges[static_cast<std::size_t>(pair.edge)];
        Way way = first.way;
        for (std::uint8_t mv : pair.way) way.push_back(e7.move[mv]);
        for (std::uint8_t mv : *a.way) way.push_back(e7.move[e6.move[mv]]);
        bestLength = static_cast<int>(way.size());
        best = std::move(way);
    }
    return best;
}

}  // namespace vuvoza::solver
