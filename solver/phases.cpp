#include "solver/phases.h"

#include <algorithm>

namespace vuvoza::solver {

namespace {

constexpr std::uint8_t kOff = 0xFF;

std::size_t Index(std::size_t n, std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    return ((static_cast<std::size_t>(a) * n + b) * n + c) * n + d;
}

// The triangle's six symmetries of a board of `rows` rows, as cell maps. A
// cell's distances to the three sides, (row - col, col, last - row), are
// permuted by each; the first two of kOrders keep the bottom row's distance
// last, so they carry the bottom row onto itself.
constexpr int kOrders[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {0, 2, 1}, {1, 2, 0}, {2, 1, 0}};

std::array<std::uint8_t, kCells> SymmetryMap(int rows, int k) {
    std::array<std::uint8_t, kCells> map{};
    const int last = rows - 1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c <= r; ++c) {
            const int d[3] = {r - c, c, last - r};
            const int nr = last - d[kOrders[k][2]];
            const int nc = d[kOrders[k][1]];
            map[static_cast<std::size_t>(ReadingIndex(r, c))] =
                static_cast<std::uint8_t>(ReadingIndex(nr, nc));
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

    std::int64_t nodes() const { return nodes_; }
    // Lets the search run to `budget` nodes in all.
    void Allow(std::int64_t budget) { budget_ = budget; }

    // Takes the board in; its bound, where deepening starts.
    int Begin(const State& start) {
        state_ = start;
        for (int c = 0; c < p_.cells; ++c)
            where_[state_[static_cast<std::size_t>(c)]] = static_cast<std::uint8_t>(c);
        return Bound(99);
    }
    // Up to `ways` ways of at most `bound` turns, in move order. Asked for
    // each bound from Begin's up, the first it gives are of the fewest turns.
    std::vector<Way> Within(int bound) { return Search(bound, -1); }
    // Up to `ways` ways of exactly `length` turns: a longer first phase can
    // leave a shorter rest.
    std::vector<Way> Exactly(int length) { return Search(length, length); }

private:
    // The bound, or as soon as it is past `enough` a value past it.
    int Bound(int enough) const {
        const auto n = static_cast<std::size_t>(p_.cells);
        int h = 0;
        for (const PhaseTables::Lookup& l : e_.lookups) {
            const auto& to = p_.toTable[l.symmetry];
            const auto& t = l.tiles;
            h = std::max(h, p_.Distance(l.table, Index(n, to[where_[t[0]]], to[where_[t[1]]],
                                                       to[where_[t[2]]], to[where_[t[3]]])));
            if (h > enough) return h;
        }
        return h;
    }

    void Apply(int mv) {
        std::uint64_t unused = 0;
        m_.Apply(state_, unused, mv);
        for (std::uint8_t c : m_.ring[static_cast<std::size_t>(mv >> 1)]) where_[state_[c]] = c;
    }

    std::vector<Way> Search(int bound, int exact) {
        found_.clear();
        path_.clear();
        exact_ = exact;
        Dfs(bound, kNoMove);
        return std::move(found_);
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
    int exact_ = -1;  // with a value, only ways of exactly this length count
};

}  // namespace

int EdgeBound(const PhaseTables& p, int k, const State& s) {
    std::array<std::uint8_t, kCells> where{};
    for (int c = 0; c < p.cells; ++c)
        where[s[static_cast<std::size_t>(c)]] = static_cast<std::uint8_t>(c);
    const auto n = static_cast<std::size_t>(p.cells);
    int h = 0;
    for (const PhaseTables::Lookup& l : p.edges[static_cast<std::size_t>(k)].lookups) {
        const auto& to = p.toTable[l.symmetry];
        const auto& t = l.tiles;
        h = std::max(h, p.Distance(l.table, Index(n, to[where[t[0]]], to[where[t[1]]],
                                                  to[where[t[2]]], to[where[t[3]]])));
    }
    return h;
}

std::size_t PhaseTables::bytes() const {
    return packed.size();
}

namespace {

// The tables' layout, with each four's distances built here (`kept` empty)
// or found in `kept`, as a build packs them.
std::optional<PhaseTables> Assemble(const Model& big, int bigRows, const Model& small,
                                    const std::atomic<bool>& stop,
                                    std::span<const std::uint8_t> kept,
                                    std::shared_ptr<const void> storage) {
    PhaseTables p;
    bool stopped = false;
    p.cells = TriangleCells(bigRows);
    const auto n = static_cast<std::size_t>(p.cells);
    const auto to = MoveTargets(big, p.cells);
    std::array<std::array<std::uint8_t, kCells>, 6> map{};
    for (int k = 0; k < 6; ++k) {
        map[static_cast<std::size_t>(k)] = SymmetryMap(bigRows, k);
        for (int c = 0; c < p.cells; ++c)
            p.toTable[static_cast<std::size_t>(k)][map[static_cast<std::size_t>(k)][c]] =
                static_cast<std::uint8_t>(c);
    }
    const std::size_t entries = n * n * n * n;
    const std::size_t tableBytes = (entries + 1) / 2;
    // The fours of the bottom row built so far, each sorted, and their tables.
    std::vector<std::array<std::uint8_t, 4>> built;
    std::vector<std::vector<std::uint8_t>> packed;
    auto table = [&](const std::array<std::uint8_t, 4>& four) {
        const auto at = std::find(built.begin(), built.end(), four);
        if (at != built.end()) return static_cast<std::uint8_t>(at - built.begin());
        if (stopped) return std::uint8_t{0};
        if (!kept.empty()) {
            built.push_back(four);
            return static_cast<std::uint8_t>(built.size() - 1);
        }
        std::vector<std::uint8_t> d(n * n * n * n, kOff);
        std::vector<std::array<std::uint8_t, 4>> layer{four};
        d[Index(n, four[0], four[1], four[2], four[3])] = 0;
        std::size_t reached = 0;
        for (std::uint8_t dist = 1; !layer.empty(); ++dist) {
            std::vector<std::array<std::uint8_t, 4>> next;
            for (const auto& q : layer) {
                // A quit must not wait for the whole build, which under load
                // takes many seconds.
                if ((++reached & 0xFFF) == 0 && stop.load(std::memory_order_relaxed)) {
                    stopped = true;
                    return std::uint8_t{0};
                }
                for (const auto& t : to) {
                    const std::array<std::uint8_t, 4> moved{t[q[0]], t[q[1]], t[q[2]], t[q[3]]};
                    std::uint8_t& e = d[Index(n, moved[0], moved[1], moved[2], moved[3])];
                    if (e != kOff) continue;
                    e = dist;
                    next.push_back(moved);
                }
            }
            layer.swap(next);
        }
        // Every placement of four tiles lies within 14 turns, so an entry
        // fits four bits (15 marks the placements that repeat a cell).
        std::vector<std::uint8_t> half(tableBytes, 0xFF);
        for (std::size_t i = 0; i < entries; ++i) SetNibble(half, i, std::min<int>(d[i], 0xF));
        built.push_back(four);
        packed.push_back(std::move(half));
        return static_cast<std::uint8_t>(built.size() - 1);
    };
    for (int k = 0; k < 3; ++k) {
        PhaseTables::Edge& e = p.edges[static_cast<std::size_t>(k)];
        e.toRest.fill(kOff);
        for (int r = 0; r < bigRows; ++r)
            for (int c = 0; c <= r; ++c) {
                const auto cell = static_cast<std::uint8_t>(ReadingIndex(r, c));
                // The bottom row, the left side, the right side; the rest is
                // the triangle above, right of or left of it.
                const bool onEdge = k == 0 ? r == bigRows - 1 : k == 1 ? c == 0 : c == r;
                if (onEdge) {
                    e.tiles.push_back(cell);
                    continue;
                }
                const int rr = k == 0 ? r : r - 1, rc = k == 1 ? c - 1 : c;
                const auto rest = static_cast<std::uint8_t>(ReadingIndex(rr, rc));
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
    if (stopped) return std::nullopt;
    if (kept.empty()) {
        auto all = std::make_shared<std::vector<std::uint8_t>>();
        all->reserve(packed.size() * tableBytes);
        for (const auto& t : packed) all->insert(all->end(), t.begin(), t.end());
        p.packed = *all;
        p.storage = std::move(all);
    } else {
        if (kept.size() != built.size() * tableBytes) return std::nullopt;
        p.packed = kept;
        p.storage = std::move(storage);
    }
    for (std::size_t i = 0; i < built.size(); ++i)
        p.distance.push_back(p.packed.subspan(i * tableBytes, tableBytes));
    return p;
}

}  // namespace

std::optional<PhaseTables> BuildPhaseTables(const Model& big, int bigRows, const Model& small,
                                            const std::atomic<bool>& stop) {
    return Assemble(big, bigRows, small, stop, {}, nullptr);
}

std::optional<PhaseTables> PhaseTablesFrom(const Model& big, int bigRows, const Model& small,
                                           std::span<const std::uint8_t> packed,
                                           std::shared_ptr<const void> storage) {
    if (packed.empty()) return std::nullopt;
    const std::atomic<bool> goOn{false};
    return Assemble(big, bigRows, small, goOn, packed, std::move(storage));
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

// First phases that leave a 5-row board, the moves of that board as the
// large board's moves, and the turns they take plus the 5-row bound of what
// they leave.
struct Lead {
    int estimate;
    Way way;
    State rest;
    const std::array<std::uint8_t, 2 * kGroups>* outer;  // the 6-row move as the 7-row one
    const std::array<std::uint8_t, 2 * kGroups>* inner;  // the 5-row move as the 6-row one
};

struct First {
    Way way;
    State rest;  // on the smaller board's cells
    const PhaseTables::Edge* edge;
};

// The first phases from `start` on every edge of `p`: per edge up to `ways`
// of the fewest turns, and where that is less than `behind` turns more
// than the nearest edge's as many of one turn more. The edges' searches
// deepen together and leave an edge once it is more than `behind` turns
// behind the nearest one: its last depths would cost the most, for ways
// that rarely win. They share `nodes`, so that a board whose edges are all
// far from home still has its nearest edge brought home rather than three
// searches cut short.
std::vector<First> Firsts(const PhaseTables& p, const Model& m, const State& start,
                          std::int64_t nodes, int ways, int behind, const std::atomic<bool>& stop) {
    std::vector<EdgeSearch> searches;
    std::array<int, 3> root{};
    for (std::size_t k = 0; k < 3; ++k) {
        searches.emplace_back(p, p.edges[k], m, nodes, ways, stop);
        root[k] = searches[k].Begin(start);
    }
    auto used = [&] {
        std::int64_t n = 0;
        for (const EdgeSearch& s : searches) n += s.nodes();
        return n;
    };
    std::array<std::vector<Way>, 3> found;
    int fewest = -1;
    for (int bound = *std::min_element(root.begin(), root.end());
         bound < 20 && (fewest < 0 || bound <= fewest + behind); ++bound) {
        bool open = false;
        for (std::size_t k = 0; k < 3; ++k) {
            if (!found[k].empty() || used() > nodes) continue;
            if (root[k] <= bound) {
                searches[k].Allow(searches[k].nodes() + nodes - used());
                found[k] = searches[k].Within(bound);
            }
            if (found[k].empty()) {
                open = true;
            } else if (fewest < 0) {
                fewest = bound;
            }
        }
        if (!open) break;
    }
    std::vector<First> firsts;
    for (std::size_t k = 0; k < 3; ++k) {
        if (found[k].empty()) continue;
        const int length = static_cast<int>(found[k].front().size());
        if (length < fewest + behind && used() <= nodes) {
            searches[k].Allow(searches[k].nodes() + nodes - used());
            for (Way& w : searches[k].Exactly(length + 1)) found[k].push_back(std::move(w));
        }
        for (Way& w : found[k]) {
            State s = start;
            std::uint64_t unused = 0;
            for (std::uint8_t mv : w) m.Apply(s, unused, mv);
            firsts.push_back({std::move(w), RestOf(p, p.edges[k], s), &p.edges[k]});
        }
    }
    return firsts;
}

// Solves the leads' 5-row rests exactly, the lowest estimate first, until
// the estimate reaches the best whole way or the budget is spent: a good
// total found early bounds every later search to the turns it leaves.
// Sorting costs a bound per lead, which is nothing beside one 5-row search.
std::optional<Way> Finish(std::vector<Lead>& leads, const ExactTables& x, const Model& m5,
                          const Table& near5, int shorterThan, std::int64_t restNodes,
                          std::int64_t allNodes, const std::atomic<bool>& stop) {
    std::int64_t spent = 0;
    std::stable_sort(leads.begin(), leads.end(),
                     [](const Lead& a, const Lead& b) { return a.estimate < b.estimate; });
    std::optional<Way> best;
    int bestLength = shorterThan;
    for (const Lead& lead : leads) {
        if (lead.estimate >= bestLength || spent > allNodes) break;
        const int left = bestLength - 1 - static_cast<int>(lead.way.size());
        const ExactAnswer a = SolveExact(x, m5, near5, lead.rest, restNodes, stop, left);
        spent += a.nodes;
        if (!a.way) continue;
        Way way = lead.way;
        for (std::uint8_t mv : *a.way) {
            const std::uint8_t six = (*lead.inner)[mv];
            way.push_back(lead.outer ? (*lead.outer)[six] : six);
        }
        bestLength = static_cast<int>(way.size());
        best = std::move(way);
    }
    return best;
}

}  // namespace

std::optional<Way> SolveByPhases(const PhaseTables& p, const Model& m6, const ExactTables& x,
                                 const Model& m5, const Table& near5, const State& start,
                                 int shorterThan, const PhaseBudget& b,
                                 const std::atomic<bool>& stop) {
    std::vector<Lead> leads;
    for (First& f : Firsts(p, m6, start, b.edgeNodes, b.edgeWays, b.behind, stop)) {
        const int estimate = static_cast<int>(f.way.size()) + LowerBound(x, f.rest);
        leads.push_back({estimate, std::move(f.way), f.rest, nullptr, &f.edge->move});
    }
    return Finish(leads, x, m5, near5, shorterThan, b.restNodes, b.allNodes, stop);
}

std::optional<Way> SolveByPhases7(const PhaseTables& p7, const Model& m7, const PhaseTables& p6,
                                  const Model& m6, const ExactTables& x, const Model& m5,
                                  const Table& near5, const State& start, int shorterThan,
                                  const Phase7Budget& b, const std::atomic<bool>& stop) {
    std::vector<Lead> leads;
    for (const First& f7 : Firsts(p7, m7, start, b.edge7Nodes, b.ways7, b.behind, stop))
        for (First& f6 : Firsts(p6, m6, f7.rest, b.edge6Nodes, b.ways6, b.behind, stop)) {
            Way way = f7.way;
            for (std::uint8_t mv : f6.way) way.push_back(f7.edge->move[mv]);
            const int estimate = static_cast<int>(way.size()) + LowerBound(x, f6.rest);
            leads.push_back({estimate, std::move(way), f6.rest, &f7.edge->move, &f6.edge->move});
        }
    return Finish(leads, x, m5, near5, shorterThan, b.restNodes, b.allNodes, stop);
}

}  // namespace vuvoza::solver
