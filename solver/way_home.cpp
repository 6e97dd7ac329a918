#include "solver/way_home.h"

#include <array>
#include <cstdint>
#include <optional>

#include "solver/ways.h"

namespace vuvoza {

namespace {

using solver::Model;
using solver::State;
using solver::Way;

using Triple = std::array<std::uint8_t, 3>;

// Per move, the cell each cell's tile goes to.
std::array<std::array<std::uint8_t, kCells>, 2 * kGroups> Destinations(const Model& m) {
    std::array<std::array<std::uint8_t, kCells>, 2 * kGroups> to{};
    for (int mv = 0; mv < m.moves; ++mv) {
        auto& t = to[static_cast<std::size_t>(mv)];
        for (int c = 0; c < kCells; ++c)
            t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
        const auto& ring = m.ring[static_cast<std::size_t>(mv >> 1)];
        for (int i = 0; i < 6; ++i)
            t[ring[static_cast<std::size_t>(TurnSource(i, (mv & 1) != 0))]] =
                ring[static_cast<std::size_t>(i)];
    }
    return to;
}

Way Inverse(const Way& w) {
    Way inverse;
    for (auto mv = w.rbegin(); mv != w.rend(); ++mv)
        inverse.push_back(static_cast<std::uint8_t>(*mv ^ 1));
    return inverse;
}

// Pushes a turn onto a way, merged with the turns of the same group it
// meets: a turn and its opposite are nothing, two alike are the opposite
// turn once.
void Push(Way& way, std::uint8_t mv) {
    for (;;) {
        if (way.empty() || (way.back() >> 1) != (mv >> 1)) {
            way.push_back(mv);
            return;
        }
        const std::uint8_t last = way.back();
        way.pop_back();
        if (last == (mv ^ 1)) return;
        mv = static_cast<std::uint8_t>(mv ^ 1);
    }
}

class Cycles {
public:
    explicit Cycles(int lastRow) : m_(lastRow + 1), to_(Destinations(m_)) {
        FindBase();
        Spread();
    }

    bool ok() const { return found_; }

    // The turns that move the tile at a to b, b's to c and c's to a.
    Way Cycle(Triple t) const {
        const Way& s = setup_[Index(t)];
        Way w = Inverse(s);
        w.insert(w.end(), base_.begin(), base_.end());
        w.insert(w.end(), s.begin(), s.end());
        return w;
    }

private:
    static std::size_t Index(Triple t) {
        return (static_cast<std::size_t>(t[0]) * kCells + t[1]) * kCells + t[2];
    }

    // A turn X and a turn or two Y, then X and Y back: where X and Y share
    // one cell, a cycle of three tiles with the rest where they were. On
    // 5 rows and more a pair of single turns has it. The three groups of 4
    // rows share three cells each: there the shortest turns that make one
    // are searched for.
    void FindBase() {
        std::vector<Way> ys;
        for (int b = 0; b < m_.moves; ++b) ys.push_back({static_cast<std::uint8_t>(b)});
        for (int b = 0; b < m_.moves; ++b)
            for (int c = 0; c < m_.moves; ++c)
                if ((b >> 1) != (c >> 1))
                    ys.push_back({static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(c)});
        for (const Way& y : ys)
            for (int a = 0; a < m_.moves && !found_; ++a) {
                Way w{static_cast<std::uint8_t>(a)};
                w.insert(w.end(), y.begin(), y.end());
                w.push_back(static_cast<std::uint8_t>(a ^ 1));
                const Way back = Inverse(y);
                w.insert(w.end(), back.begin(), back.end());
                TryBase(w);
            }
        Way w;
        std::array<std::uint8_t, kCells> where{};
        for (int c = 0; c < kCells; ++c)
            where[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
        for (int depth = 1; depth <= kMostBaseTurns && !found_; ++depth) Search(w, where, depth);
    }

    static constexpr int kMostBaseTurns = 14;

    void Search(Way& w, const std::array<std::uint8_t, kCells>& where, int left) {
        if (found_) return;
        if (left == 0) {
            if (Moved(where) == 3) TryBase(w);
            return;
        }
        for (int mv = 0; mv < m_.moves && !found_; ++mv) {
            if (!w.empty() && (w.back() >> 1) == (mv >> 1)) continue;
            std::array<std::uint8_t, kCells> next = where;
            for (auto& c : next) c = to_[static_cast<std::size_t>(mv)][c];
            w.push_back(static_cast<std::uint8_t>(mv));
            Search(w, next, left - 1);
            if (!found_) w.pop_back();
        }
    }

    static int Moved(const std::array<std::uint8_t, kCells>& where) {
        int moved = 0;
        for (int c = 0; c < kCells; ++c) moved += where[static_cast<std::size_t>(c)] != c;
        return moved;
    }

    void TryBase(const Way& w) {
        std::array<std::uint8_t, kCells> where{};
        for (int c = 0; c < kCells; ++c)
            where[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c);
        for (std::uint8_t mv : w)
            for (auto& c : where) c = to_[mv][c];
        std::vector<std::uint8_t> moved;
        for (int c = 0; c < kCells; ++c)
            if (where[static_cast<std::size_t>(c)] != c)
                moved.push_back(static_cast<std::uint8_t>(c));
        if (moved.size() != 3) return;
        const std::uint8_t p = moved[0], q = where[p], r = where[q];
        base_ = w;
        baseTriple_ = {p, q, r};
        found_ = true;
    }

    // Breadth first over where turns carry the base's three cells: a way to
    // every ordered three of the board's cells.
    void Spread() {
        if (!found_) return;
        setup_.assign(static_cast<std::size_t>(kCells) * kCells * kCells, Way{});
        std::vector<bool> seen(setup_.size(), false);
        std::vector<Triple> layer{baseTriple_};
        seen[Index(baseTriple_)] = true;
        while (!layer.empty()) {
            std::vector<Triple> next;
            for (const Triple& t : layer)
                for (int mv = 0; mv < m_.moves; ++mv) {
                    const auto& to = to_[static_cast<std::size_t>(mv)];
                    const Triple n{to[t[0]], to[t[1]], to[t[2]]};
                    if (seen[Index(n)]) continue;
                    seen[Index(n)] = true;
                    setup_[Index(n)] = setup_[Index(t)];
                    setup_[Index(n)].push_back(static_cast<std::uint8_t>(mv));
                    next.push_back(n);
                }
            layer.swap(next);
        }
    }

    Model m_;
    std::array<std::array<std::uint8_t, kCells>, 2 * kGroups> to_;
    Way base_;
    Triple baseTriple_{};
    bool found_ = false;
    std::vector<Way> setup_;
};

const Cycles& CyclesFor(int lastRow) {
    static const std::array<Cycles, 4> cycles{Cycles(3), Cycles(4), Cycles(5), Cycles(6)};
    return cycles[static_cast<std::size_t>(lastRow - kMinLastRow)];
}

}  // namespace

std::vector<GroupTurn> SomeWayHome(const BoardCells& cells, int lastRow) {
    std::optional<State> start = solver::StateOf(cells, lastRow + 1);
    if (!start || lastRow < kMinLastRow || lastRow > kMaxLastRow) return {};
    const Cycles& cycles = CyclesFor(lastRow);
    const Model m(lastRow + 1);
    State s = *start;
    std::uint64_t h = 0;
    Way way;
    const int n = TriangleCells(lastRow + 1);
    // Each cycle brings the tile of the first cell out of place home and
    // takes no tile away from home: the third cell is out of place too
    // (an even arrangement never has only two).
    for (int a = 0; a < n && cycles.ok(); ++a) {
        while (s[static_cast<std::size_t>(a)] != a) {
            const std::uint8_t home = s[static_cast<std::size_t>(a)];
            int c = -1;
            for (int x = 0; x < n && c < 0; ++x)
                if (x != a && x != home && s[static_cast<std::size_t>(x)] != x) c = x;
            if (c < 0) return {};
            for (std::uint8_t mv :
                 cycles.Cycle({static_cast<std::uint8_t>(a), home, static_cast<std::uint8_t>(c)})) {
                m.Apply(s, h, mv);
                Push(way, mv);
            }
        }
    }
    if (s != solver::kSolved) return {};
    std::vector<GroupTurn> turns;
    for (std::uint8_t mv : way) turns.push_back(solver::TurnOf(mv));
    return turns;
}

}  // namespace vuvoza
