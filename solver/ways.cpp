#include "solver/ways.h"

#include <algorithm>
#include <climits>

namespace vuvoza::solver {

namespace {

constexpr std::uint64_t Mix(std::uint64_t x) {
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// One random key per (cell, tile): a board's hash is the XOR of its cells'
// keys, so a turn updates it with twelve XORs instead of rehashing 28 bytes.
struct Keys {
    std::uint64_t key[kCells][kCells];
};
constexpr Keys MakeKeys() {
    Keys k{};
    std::uint64_t x = 0;
    for (int c = 0; c < kCells; ++c)
        for (int t = 0; t < kCells; ++t) k.key[c][t] = Mix(x += 0x9E3779B97F4A7C15ull);
    return k;
}
constexpr Keys kKeys = MakeKeys();

}  // namespace

std::uint64_t HashOf(const State& s) {
    std::uint64_t h = 0;
    for (std::size_t c = 0; c < s.size(); ++c) h ^= kKeys.key[c][s[c]];
    return h;
}

Model::Model(int rows) : groups(GroupCount(rows - 1)), moves(2 * groups) {
    for (int g = 0; g < groups; ++g) {
        const GroupAddress a = ShuffleEntry(g + 1);
        for (int i = 0; i < 6; ++i) {
            const Cell c = RingCell(a.slot, a.row, i);
            ring[static_cast<std::size_t>(g)][static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(ReadingIndex(c.row, c.col));
        }
    }
    for (std::size_t a = 0; a < static_cast<std::size_t>(groups); ++a)
        for (std::size_t b = 0; b < static_cast<std::size_t>(groups); ++b) {
            bool disjoint = true;
            for (auto x : ring[a])
                for (auto y : ring[b]) disjoint = disjoint && x != y;
            commute[a][b] = disjoint;
        }
}

void Model::Apply(State& s, std::uint64_t& h, int move) const {
    const auto& cells = ring[static_cast<std::size_t>(move >> 1)];
    const bool clockwise = (move & 1) != 0;
    std::uint8_t before[6];
    for (int i = 0; i < 6; ++i) before[i] = s[cells[static_cast<std::size_t>(i)]];
    for (int i = 0; i < 6; ++i) {
        const std::uint8_t c = cells[static_cast<std::size_t>(i)];
        const std::uint8_t t = before[TurnSource(i, clockwise)];
        h ^= kKeys.key[c][s[c]] ^ kKeys.key[c][t];
        s[c] = t;
    }
}

std::int32_t StateSet::Insert(const State& s, std::uint64_t h) {
    if (2 * (states_.size() + 1) > slots_.size()) Rehash(slots_.size() * 2);
    const std::size_t at = states_.size();
    states_.push_back(s);
    Place(at, h);
    return static_cast<std::int32_t>(at);
}

void StateSet::Place(std::size_t at, std::uint64_t h) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = h & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = static_cast<std::uint32_t>(h >> 52) << 20 | static_cast<std::uint32_t>(at + 1);
}

void StateSet::Rehash(std::size_t slots) {
    slots_.assign(slots, 0);
    for (std::size_t at = 0; at < states_.size(); ++at) Place(at, HashOf(states_[at]));
}

namespace {

// Calls next(board, hash, move) for every board one turn from `from`, which
// was reached by move `via` (kNoMove for a start): the same group again only
// gives boards of the last two layers, so its turns are left out. `from` is a
// copy, so that next may add to the set it came from.
template <class Next>
void ForEachNext(const Model& m, const State from, std::uint8_t via, Next next) {
    const int lastGroup = via == kNoMove ? -1 : via >> 1;
    const std::uint64_t fromHash = HashOf(from);
    for (int mv = 0; mv < m.moves; ++mv) {
        if ((mv >> 1) == lastGroup) continue;
        State s = from;
        std::uint64_t h = fromHash;
        m.Apply(s, h, mv);
        next(static_cast<const State&>(s), h, mv);
    }
}

// How many boards `depth` turns can reach at most: every move first, then
// every move but those of the group just turned.
constexpr std::size_t ReachBound(int moves, int depth) {
    const auto m = static_cast<std::size_t>(moves);
    std::size_t total = 1, layer = 1;
    for (int d = 1; d <= depth; ++d) total += layer *= d == 1 ? m : m - 2;
    return total;
}

}  // namespace

std::optional<Table> BuildTable(const Model& m, int depth, const std::atomic<bool>& stop) {
    StateSet set(ReachBound(m.moves, depth));
    std::vector<std::uint8_t> distance;
    distance.reserve(ReachBound(m.moves, depth));
    std::vector<std::uint8_t> via{kNoMove};
    set.Insert(kSolved, HashOf(kSolved));
    distance.push_back(0);
    std::size_t begin = 0, end = 1;
    for (int d = 1; d <= depth; ++d) {
        for (std::size_t i = begin; i < end; ++i) {
            // Often enough that quitting during a build is not held up.
            if (i % 1024 == 0 && stop.load(std::memory_order_relaxed)) return std::nullopt;
            ForEachNext(m, set.state(i), via[i], [&](const State& s, std::uint64_t h, int mv) {
                if (set.Find(s, h) >= 0) return;
                set.Insert(s, h);
                distance.push_back(static_cast<std::uint8_t>(d));
                via.push_back(static_cast<std::uint8_t>(mv));
            });
        }
        begin = end;
        end = set.size();
    }
    set.Fit();
    struct Owned {
        std::vector<State> states;
        std::vector<std::uint32_t> slots;
        std::vector<std::uint8_t> distances;
    };
    auto owned = std::make_shared<Owned>();
    owned->states = set.TakeStates();
    owned->states.shrink_to_fit();
    owned->slots = set.TakeSlots();
    owned->distances.assign((distance.size() + 1) / 2, 0);
    for (std::size_t i = 0; i < distance.size(); ++i) SetNibble(owned->distances, i, distance[i]);
    Table t;
    t.depth = depth;
    t.states = owned->states;
    t.slots = owned->slots;
    t.distances = owned->distances;
    t.storage = std::move(owned);
    return t;
}

// From a board `distance` turns from home (and in the table), the way down
// the table: at each step the first move, in move order, that comes closer.
void Descend(const Model& m, const Table& t, State s, std::uint64_t h, int distance, Way& way) {
    for (int d = distance; d > 0; --d) {
        for (int mv = 0; mv < m.moves; ++mv) {
            State n = s;
            std::uint64_t nh = h;
            m.Apply(n, nh, mv);
            if (t.Distance(n, nh) == d - 1) {
                way.push_back(static_cast<std::uint8_t>(mv));
                s = n;
                h = nh;
                break;
            }
        }
    }
}

// A shortest way home from `start` if one has at most maxLen turns and at
// most t.depth + forwardDepth: breadth first from the start, each new board
// looked up in the table of boards near home. The first layer that meets the
// table holds the shortest way's meeting point, since the table's distances
// are exact; within it the first board in search order with the least total
// wins, so the answer is the same every time.
std::optional<Way> Search(const Model& m, const Table& t, const State& start, int maxLen,
                          int forwardDepth) {
    if (maxLen < 0) return std::nullopt;
    const std::uint64_t startHash = HashOf(start);
    if (const int d = t.Distance(start, startHash); d >= 0) {
        if (d > maxLen) return std::nullopt;
        Way way;
        Descend(m, t, start, startHash, d, way);
        return way;
    }
    StateSet seen;
    std::vector<std::int32_t> parent{-1};
    std::vector<std::uint8_t> via{kNoMove};
    seen.Insert(start, startHash);
    std::size_t begin = 0, end = 1;
    const int depth = std::min(forwardDepth, maxLen);
    for (int f = 1; f <= depth; ++f) {
        // The last layer is only looked up, never expanded: no need to keep it.
        const bool keep = f < depth;
        int best = INT_MAX;
        std::size_t bestFrom = 0;
        std::uint8_t bestMove = 0;
        State bestState{};
        std::uint64_t bestHash = 0;
        for (std::size_t i = begin; i < end; ++i) {
            ForEachNext(m, seen.state(i), via[i], [&](const State& s, std::uint64_t h, int mv) {
                if (keep && seen.Find(s, h) >= 0) return;
                if (const int d = t.Distance(s, h); d >= 0 && f + d < best) {
                    best = f + d;
                    bestFrom = i;
                    bestMove = static_cast<std::uint8_t>(mv);
                    bestState = s;
                    bestHash = h;
                }
                if (keep && best == INT_MAX) {
                    seen.Insert(s, h);
                    parent.push_back(static_cast<std::int32_t>(i));
                    via.push_back(static_cast<std::uint8_t>(mv));
                }
            });
        }
        if (best != INT_MAX) {
            if (best > maxLen) return std::nullopt;
            Way way;
            for (auto at = static_cast<std::int32_t>(bestFrom);
                 parent[static_cast<std::size_t>(at)] >= 0;
                 at = parent[static_cast<std::size_t>(at)])
                way.push_back(via[static_cast<std::size_t>(at)]);
            std::reverse(way.begin(), way.end());
            way.push_back(bestMove);
            Descend(m, t, bestState, bestHash, best - f, way);
            return way;
        }
        begin = end;
        end = seen.size();
    }
    return std::nullopt;
}

namespace {

// Puts `move` in front of `way`, merged into the first turn of its own group
// if every turn before that one commutes with it: a third and its inverse
// cancel, two thirds one way are one third the other. Returns what changed,
// so that it can be taken back.
template <class Turns>
WayBack::Change Prepend(const Model& m, Turns& way, std::uint8_t move) {
    const int g = move >> 1;
    for (std::size_t i = 0; i < way.size(); ++i) {
        const std::uint8_t here = way[i];
        const int h = here >> 1;
        if (h == g) {
            const auto at = static_cast<std::ptrdiff_t>(i);
            if ((here & 1) != (move & 1)) {
                way.erase(way.begin() + at);
                return {WayBack::Change::Erased, static_cast<std::uint32_t>(i), here};
            }
            way[i] ^= 1;
            return {WayBack::Change::Flipped, static_cast<std::uint32_t>(i), here};
        }
        if (!m.commute[static_cast<std::size_t>(g)][static_cast<std::size_t>(h)]) break;
    }
    way.insert(way.begin(), move);
    return {WayBack::Change::Inserted, 0, move};
}

template <class Turns>
void TakeBack(Turns& way, const WayBack::Change& c) {
    const auto at = static_cast<std::ptrdiff_t>(c.at);
    switch (c.kind) {
        case WayBack::Change::Inserted: way.erase(way.begin()); break;
        case WayBack::Change::Erased: way.insert(way.begin() + at, c.turn); break;
        case WayBack::Change::Flipped: way[c.at] ^= 1; break;
        case WayBack::Change::None: break;
    }
}

// Replaces windows of up to `window` turns by shorter ones with the same
// effect until none shortens, checking the windows that touch positions
// lo..hi (the rest of the way must already be as short as windows make it).
// Only the window of full length at each start is searched: if a part of it
// can be shortened, so can the whole.
void Shorten(const Model& m, const Table& t, const NearBudget& b, Way& way, std::size_t lo,
             std::size_t hi) {
    const auto k = static_cast<std::size_t>(b.window);
    const int forward = b.window - 1 - t.depth;
    std::size_t s = lo + 1 > k ? lo + 1 - k : 0;
    while (s <= hi && s + 1 < way.size()) {
        const std::size_t len = std::min(k, way.size() - s);
        // The board the window's inverse makes of home: the way from there
        // home is the window itself, and the search finds a shortest one.
        State st = kSolved;
        std::uint64_t h = HashOf(st);
        for (std::size_t j = s + len; j-- > s;) m.Apply(st, h, way[j] ^ 1);
        std::optional<Way> shorter = Search(m, t, st, static_cast<int>(len) - 1, forward);
        if (!shorter) {
            ++s;
            continue;
        }
        const auto at = way.begin() + static_cast<std::ptrdiff_t>(s);
        way.erase(at, at + static_cast<std::ptrdiff_t>(len));
        way.insert(way.begin() + static_cast<std::ptrdiff_t>(s), shorter->begin(), shorter->end());
        // Look again at every window that reaches into the new turns or
        // across the seam after them.
        const std::size_t r = shorter->size();
        const std::size_t shift = len - r;
        hi = std::max(hi > shift ? hi - shift : 0, s + r > 0 ? s + r - 1 : 0);
        s = s + 1 > k ? s + 1 - k : 0;
    }
}

int GroupIndex(GroupAddress a, int groups) {
    for (int g = 0; g < groups; ++g)
        if (ShuffleEntry(g + 1) == a) return g;
    return -1;
}

// Chosen with bench/bench_hint (figures in docs/performance.md), for 4..7
// rows. The table stops where the next layer would cost tens of megabytes;
// the forward depth where one more layer would put the slowest hint past
// 10 ms; the window so that its search goes at most two turns out into the
// table, a few hundred lookups (a window of 9 on 5 rows, three turns out,
// cost up to 20 ms over a history of 26 turns and shortened the ways by 0.02
// turns on average). No 4-row board is more than 13 turns from home, so the
// 4-row reach makes every 4-row hint exact.
constexpr NearBudget kBudgets[] = {{7, 6, 8}, {5, 4, 8}, {4, 3, 7}, {3, 3, 6}};

constexpr bool BudgetsFit() {
    for (int rows = kMinRows; rows <= kMaxRows; ++rows) {
        const NearBudget& b = kBudgets[rows - kMinRows];
        if (ReachBound(2 * GroupCount(rows - 1), b.tableDepth) > StateSet::kMaxStates) return false;
        if (b.window - 1 < b.tableDepth || b.window - 1 > b.tableDepth + b.forwardDepth)
            return false;
    }
    return true;
}
static_assert(BudgetsFit(), "a table too large for its slots, or a window its search cannot cover");

}  // namespace

NearBudget NearBudgetFor(int rows) {
    return kBudgets[std::clamp(rows, kMinRows, kMaxRows) - kMinRows];
}

Way WayBack::Current() const {
    return longWay ? Way(simple.begin(), simple.end()) : way;
}

void WayBack::Advance(const Model& m, const Table& t, const NearBudget& b, int rows_,
                      std::span<const GroupTurn> h) {
    // What the history still shares with the turns taken: an Undo and a
    // different turn take back one step and add one, whatever came before.
    std::size_t shared = 0;
    if (rows == rows_)
        while (shared < steps.size() && shared < h.size() && steps[shared].turn == h[shared])
            ++shared;
    if (shared == 0) {
        *this = WayBack{};
        rows = rows_;
    }
    while (steps.size() > shared) {
        Step& s = steps.back();
        TakeBack(simple, s.simple);
        broken = s.wasBroken;
        longWay = s.wasLong;
        way = std::move(s.wayBefore);
        steps.pop_back();
    }
    for (std::size_t i = steps.size(); i < h.size(); ++i) {
        Step& s = steps.emplace_back(Step{h[i], {}, broken, longWay, {}});
        if (broken) continue;
        const int g = GroupIndex(h[i].group, m.groups);
        if (g < 0) {
            broken = true;
            continue;
        }
        // The way back from the board after this turn starts by undoing it.
        const auto undo = static_cast<std::uint8_t>(2 * g + (h[i].clockwise ? 0 : 1));
        s.simple = Prepend(m, simple, undo);
        if (longWay) {
            if (simple.size() > kShortAgain) continue;
            // Short enough again to be worth shortening, all at once.
            longWay = false;
            way.assign(simple.begin(), simple.end());
            if (!way.empty()) Shorten(m, t, b, way, 0, way.size() - 1);
            continue;
        }
        s.wayBefore = way;
        const std::size_t at = Prepend(m, way, undo).at;
        Shorten(m, t, b, way, at, at);
        if (way.size() > simple.size()) {
            way.assign(simple.begin(), simple.end());
            if (!way.empty()) Shorten(m, t, b, way, 0, way.size() - 1);
        }
        if (way.size() > kLongWay) {
            longWay = true;
            way.clear();
        }
    }
}

std::optional<State> StateOf(const BoardCells& board, int rows) {
    State s{};
    std::uint32_t seen = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c <= r; ++c) {
            const int v = board[r][c];
            if (v < 0 || v >= 7 * kRows || v % 7 > v / 7) return std::nullopt;
            const int home = ReadingIndex(v / 7, v % 7);
            if (r >= rows && home != ReadingIndex(r, c)) return std::nullopt;
            seen |= 1u << home;
            s[static_cast<std::size_t>(ReadingIndex(r, c))] = static_cast<std::uint8_t>(home);
        }
    if (seen != (1u << kCells) - 1) return std::nullopt;
    return s;
}

GroupTurn TurnOf(std::uint8_t move) {
    return {ShuffleEntry((move >> 1) + 1), (move & 1) != 0};
}

}  // namespace vuvoza::solver
