// The hint's solver against the tests' own model of the puzzle
// (tests/e2e/solver.h), which runs on the core's turn rather than the
// solver's own permutations and shares none of its tables: shortest
// distances, hinted ways home, the history it reads, determinism, and a
// build and hints on two threads at once.
#include "solver/solver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "solver/phases.h"
#include "solver/tables.h"
#include "tests/e2e/solver.h"
#include "tests/game/fake_seam.h"
#include "tests/solver/probe.h"

namespace vuvoza {
namespace {

using testing::FakeSeam;

// The board the history makes of the solved one.
BoardCells Replay(const std::vector<GroupTurn>& history) {
    BoardCells b = SolvedBoard();
    for (const GroupTurn& t : history) b = e2e::Apply(b, {t.group, t.clockwise});
    return b;
}

void PlayerTurn(Position& g, GroupAddress a, bool clockwise) {
    ApplyPlayerTurn(g, {a, clockwise});
}

// Turns given as letters of the dealing list ('a' its first group) and '+'
// clockwise or '-' counter-clockwise, made by the player.
void Play(Position& g, const std::string& turns) {
    for (std::size_t i = 0; i + 1 < turns.size(); i += 2)
        PlayerTurn(g, ShuffleEntry(turns[i] - 'a' + 1), turns[i + 1] == '+');
}

void RandomTurns(Position& g, std::mt19937& rng, int count) {
    for (int i = 0; i < count; ++i)
        PlayerTurn(g,
                   ShuffleEntry(
                       static_cast<int>(rng() % static_cast<unsigned>(GroupCount(g.lastRow))) + 1),
                   rng() % 2 == 0);
}

const std::atomic<bool> kGoOn{false};

int RowsOf(const Position& g) {
    return g.lastRow + 1;
}

// The hint once every table of the size is built.
std::optional<GroupTurn> HintFor(Solver& solver, const Position& g,
                                 std::int64_t exactNodeBudget = Solver::kExactNodeBudget) {
    solver.BuildTables(RowsOf(g), kGoOn);
    return solver.Hint(g.cells, RowsOf(g), g.turns, kGoOn, exactNodeBudget);
}

// Presses the hint until home (or `limit` presses); the number of presses.
int HintHome(Position& g, Solver& solver, int limit) {
    int presses = 0;
    while (g.inPlace != kCells && presses < limit) {
        const std::optional<GroupTurn> h = HintFor(solver, g);
        if (!h) break;
        EXPECT_TRUE(IsValidGroup(h->group, g.lastRow));
        PlayerTurn(g, h->group, h->clockwise);
        ++presses;
    }
    return presses;
}

// The inverse of the history with neighbouring turns of one group merged:
// the bound no hinted way may exceed.
int SimplifiedWayBack(const std::vector<GroupTurn>& history) {
    std::vector<std::pair<GroupAddress, int>> stack;  // thirds counter-clockwise, 1 or 2
    for (const GroupTurn& t : history) {
        const int thirds = t.clockwise ? 2 : 1;
        if (!stack.empty() && stack.back().first == t.group) {
            const int sum = (stack.back().second + thirds) % 3;
            if (sum == 0)
                stack.pop_back();
            else
                stack.back().second = sum;
        } else {
            stack.push_back({t.group, thirds});
        }
    }
    return static_cast<int>(stack.size());
}

// The 5-row exact tables take seconds to build under the sanitizers: the
// tests that need them share one solver, whose tables the test command
// builds once for all its processes.
// The test command's one cache, which it fills before the tests that read
// it; none for a run of this program alone.
std::string TestCache() {
    const char* home = std::getenv("VUVOZA_TEST_CACHE_HOME");
    return home ? std::string(home) + "/vuvoza" : std::string();
}

Solver& Shared() {
    static Solver solver(TestCache());
    return solver;
}

testing::SolverProbe& Probe() {
    static testing::SolverProbe probe(TestCache());
    return probe;
}

struct SolverTest : ::testing::Test {
    FakeSeam seam;
    Game game{seam, seam};
    Position g;
    // Building the tables takes seconds: every test shares them but the one
    // about a solver without them.
    Solver& solver = Shared();

    // A scrambled deal of the game's own, into g.
    void Deal(int lastRow, unsigned seed) {
        game.SetSize(lastRow);
        seam.rng.seed(seed);
        game.Shuffle();
        g = game.position();
    }
};

// --- 4 rows -----------------------------------------------------------------

const e2e::Distances4& Distances4() {
    static const e2e::Distances4 table;
    return table;
}

// The tests' own 4-row table, which the hint on 4 rows is measured against:
// every even arrangement is reached, and the hardest lie 13 turns out.
TEST(Oracle, FourRowDistancesCoverEveryBoard) {
    const std::vector<std::int64_t> counts = Distances4().Counts();
    std::int64_t total = 0;
    for (std::int64_t c : counts) {
        EXPECT_GT(c, 0);
        total += c;
    }
    EXPECT_EQ(total, 1814400) << "every even arrangement of the ten tiles is reachable";
    ASSERT_EQ(counts.size(), 14u) << "the hardest 4-row board is 13 turns from home";
    EXPECT_EQ(counts[13], 2107);
}

struct KnownBoard {
    const char* turns;
    int distance;
};

class FourRowBoards : public SolverTest, public ::testing::WithParamInterface<KnownBoard> {};

// A turn changes the distance by at most one, so a way home in as many
// presses as the distance is one on which every press came one closer.
TEST_P(FourRowBoards, HintsFollowAShortestWayHome) {
    const KnownBoard& k = GetParam();
    g = SolvedPosition(3);
    Play(g, k.turns);
    const std::optional<std::vector<e2e::Move>> shortest = e2e::Solve(g.cells, 3, 14);
    ASSERT_TRUE(shortest);
    ASSERT_EQ(static_cast<int>(shortest->size()), k.distance);
    // Also where the history is not the board's: exact either way.
    for (bool forgetHistory : {false, true}) {
        Position copy = g;
        if (forgetHistory) copy.turns.clear();
        EXPECT_EQ(HintHome(copy, solver, 20), k.distance) << "history forgotten: " << forgetHistory;
        EXPECT_EQ(copy.inPlace, kCells);
        EXPECT_FALSE(HintFor(solver, copy)) << "no hint on a solved board";
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryDistance, FourRowBoards,
    ::testing::Values(KnownBoard{"c+c-", 0}, KnownBoard{"c+", 1}, KnownBoard{"b+a-", 2},
                      KnownBoard{"b-b+a-c-a+", 3},
                      KnownBoard{"a+a+c-b+c+b-c+c+b+c-c+b+b+c-c-b+", 4},
                      KnownBoard{"a-b-a+c-c-b+c+c+a-b-c-c-c-c-c+", 5},
                      KnownBoard{"c-b+c-b+a-b-", 6}, KnownBoard{"c+a-b+c-b-c+b+", 7},
                      KnownBoard{"c+a+a+c-b+c+b-c+b-b-b+", 8},
                      KnownBoard{"b-b-a+c-b-b-a+c-c-b+b+a+a+c+b+c+a+a-b+c+", 9},
                      KnownBoard{"b+a+c+a-c-c-c+a+c-a-b+a+b-b+c+a-a+b+a-", 10},
                      KnownBoard{"c-b-b-c+c-c-c-a-b-c+a-c+b-a+b-a+a+b+a+c+a+a+a-", 11},
                      KnownBoard{"a+c-c+a+a-c-a-a-b+c-b+c-a-b+a-c-c-b+b-a-b-b-c-", 12},
                      KnownBoard{"b+a-b-a+c+c-b-b-c+b+b-a-b-a+b+a-b-b+c-a+c+c-b-a-", 13}),
    [](const auto& p) { return "distance" + std::to_string(p.param.distance); });

TEST_F(SolverTest, FourRowDealsAreSolvedInTheirShortestDistance) {
    const e2e::Distances4& distances = Distances4();
    for (unsigned seed = 0; seed < 40; ++seed) {
        Deal(3, seed);
        std::mt19937 rng(seed);
        if (seed % 2) RandomTurns(g, rng, 3);
        const int shortest = distances.Of(g.cells);
        ASSERT_GE(shortest, 0);
        EXPECT_EQ(HintHome(g, solver, 20), shortest) << "seed " << seed;
        EXPECT_EQ(g.inPlace, kCells);
    }
}

// --- 5 rows: exact -----------------------------------------------------------

// A board 14 turns from home and every board on a shortest way from it, as
// the turns that make them: the first 2k letters give the board k turns out.
// Found by the solver's own exact search over random boards (none of the
// 5-row boards is known to lie farther out).
constexpr char kFourteenOut[] = "g-c+b+a-f-g-e+c+g-a-c+g-c-a+";

// The number of boards at each distance up to 5 is a fact of the puzzle the
// tests' own breadth-first search must meet before it can check anything.
TEST(Oracle, FiveRowBallHasTheKnownLayers) {
    const e2e::Ball5 ball(5);
    EXPECT_EQ(ball.Counts(), (std::vector<std::int64_t>{1, 14, 168, 2016, 24092, 286275}));
}

// Every distance 0..14 once, each board hinted home in exactly its
// distance, with the history and without it. The tests' own search, which
// meets a ball of radius 5 round home from the board's side, confirms each
// distance up to 10 exactly and that the boards past 10 lie past 10: a
// search of its kind for 14 would cover tens of millions of boards.
TEST(FiveRows, HintsFollowAShortestWayFromEveryDistance) {
    Solver& solver = Shared();
    const e2e::Ball5 ball(5);
    const std::string turns = kFourteenOut;
    for (int k = 0; k <= 14; ++k) {
        Position g = SolvedPosition(4);
        Play(g, turns.substr(0, 2 * static_cast<std::size_t>(k)));
        if (k <= 10)
            EXPECT_EQ(ball.DistanceUpTo(g.cells, k), k) << "distance " << k;
        else
            EXPECT_FALSE(ball.DistanceUpTo(g.cells, 10)) << "distance " << k;
        EXPECT_EQ(Probe().ShortestLength5(g.cells), k);
        EXPECT_LE(Probe().LowerBound(g.cells, 5), k);
        std::optional<GroupTurn> first;
        for (bool forgetHistory : {false, true}) {
            Position copy = g;
            if (forgetHistory) copy.turns.clear();
            // Without a budget: the farthest boards need more than a press's.
            int presses = 0;
            while (copy.inPlace != kCells && presses <= k) {
                const std::optional<GroupTurn> h = HintFor(solver, copy, INT64_MAX);
                ASSERT_TRUE(h) << "distance " << k;
                if (presses == 0 && !forgetHistory) first = h;
                if (presses == 0 && forgetHistory) {
                    EXPECT_EQ(h, first) << "the board alone decides";
                }
                PlayerTurn(copy, h->group, h->clockwise);
                ++presses;
            }
            EXPECT_EQ(copy.inPlace, kCells);
            EXPECT_EQ(presses, k) << "distance " << k << ", history forgotten: " << forgetHistory;
        }
        // A budget too small for any search leaves the way back, which still
        // brings the board home.
        if (k > 0) {
            Position copy = g;
            const std::optional<int> back = Probe().WayBackLength(copy.cells, 5, copy.turns);
            ASSERT_TRUE(back);
            int presses = 0;
            while (copy.inPlace != kCells && presses <= *back) {
                const std::optional<GroupTurn> h = HintFor(solver, copy, 1);
                ASSERT_TRUE(h);
                PlayerTurn(copy, h->group, h->clockwise);
                ++presses;
            }
            EXPECT_EQ(copy.inPlace, kCells);
            EXPECT_LE(presses, *back);
        }
    }
}

// Fresh deals and deals the player has turned: the budgeted hint, asked
// press by press, lands on the exact search's shortest way.
TEST_F(SolverTest, FiveRowDealsAreSolvedInTheirShortestDistance) {
    Solver& built = Shared();
    for (unsigned seed = 0; seed < 8; ++seed) {
        Deal(4, 500 + seed);
        std::mt19937 rng(seed);
        if (seed % 2) RandomTurns(g, rng, 10);
        const std::optional<int> shortest = Probe().ShortestLength5(g.cells);
        ASSERT_TRUE(shortest);
        EXPECT_EQ(HintHome(g, built, 20), *shortest) << "seed " << seed;
        EXPECT_EQ(g.inPlace, kCells);
    }
}

// --- A build and hints at once ---------------------------------------------

// Hints asked on one thread while another builds the 5-row tables: none
// waits for the build, each answers (with the fallback until the tables are
// published), and once they are the hint is the one a solver built first
// gives.
TEST_F(SolverTest, HintsDuringABuildUseWhatIsPublished) {
    Deal(4, 21);
    Solver fresh;
    EXPECT_TRUE(fresh.Hint(g.cells, 5, g.turns, kGoOn)) << "without the exact tables";
    EXPECT_FALSE(fresh.Ready(5));
    std::atomic<bool> done{false};
    bool built = false;
    std::thread builder([&] {
        built = fresh.BuildTables(5, kGoOn);
        done = true;
    });
    while (!done) EXPECT_TRUE(fresh.Hint(g.cells, 5, g.turns, kGoOn));
    builder.join();
    EXPECT_TRUE(built);
    EXPECT_TRUE(fresh.Ready(5));
    EXPECT_EQ(fresh.Hint(g.cells, 5, g.turns, kGoOn), HintFor(Shared(), g));
}

// A stop set during a build ends it without its tables, and a hint asked
// with the stop set answers nothing; the solver is left usable (the
// sanitizers see that nothing is left behind). How long the stop takes is
// the benchmark's question.
TEST(Stop, EndsABuildAndAHint) {
    for (int rows : {5, 7}) {
        for (int i = 0; i < 2; ++i) {
            Solver solver;
            std::atomic<bool> stop{false};
            std::thread builder([&] { EXPECT_FALSE(solver.BuildTables(rows, stop)); });
            std::this_thread::sleep_for(std::chrono::milliseconds(20 * i));
            stop = true;
            builder.join();
            EXPECT_FALSE(solver.Ready(rows));
            Position g = SolvedPosition(rows - 1);
            Play(g, "a+b-");
            EXPECT_FALSE(solver.Hint(g.cells, rows, g.turns, stop));
            EXPECT_TRUE(solver.Hint(g.cells, rows, g.turns, kGoOn));
        }
    }
}

// --- The first phases' tables ------------------------------------------------

// Each edge's bound is looked up through the symmetry that carries the edge
// onto the bottom row, whose tables alone are built. On every board one or
// two turns from home (the tests' own turns) it must be 0 exactly where the
// edge's tiles are home, never more than the turns made, and 2 only where
// no single turn brings them home: a wrong symmetry breaks all three.
TEST(PhaseTables, EdgeBoundsCountFromTheEdgesOwnHome) {
    for (int rows : {6, 7}) {
        const int lastRow = rows - 1;
        const solver::Model big(rows), small(rows - 1);
        const solver::PhaseTables p = *solver::BuildPhaseTables(big, rows, small, kGoOn);
        std::vector<e2e::Move> moves;
        for (int k = 1; k <= GroupCount(lastRow); ++k)
            for (bool clockwise : {false, true}) moves.push_back({ShuffleEntry(k), clockwise});
        auto home = [&](const BoardCells& b, int edge) {
            const std::optional<solver::State> s = solver::StateOf(b, rows);
            for (std::uint8_t c : p.edges[static_cast<std::size_t>(edge)].tiles)
                if ((*s)[c] != c) return false;
            return true;
        };
        auto bound = [&](const BoardCells& b, int edge) {
            return solver::EdgeBound(p, edge, *solver::StateOf(b, rows));
        };
        for (int edge = 0; edge < 3; ++edge) {
            EXPECT_EQ(bound(SolvedBoard(), edge), 0);
            int seen = 0;
            for (const e2e::Move& a : moves) {
                const BoardCells one = e2e::Apply(SolvedBoard(), a);
                EXPECT_EQ(bound(one, edge), home(one, edge) ? 0 : 1);
                for (const e2e::Move& b : moves) {
                    const BoardCells two = e2e::Apply(one, b);
                    const int h = bound(two, edge);
                    ASSERT_LE(h, 2) << rows << " rows, edge " << edge;
                    ASSERT_EQ(h == 0, home(two, edge)) << rows << " rows, edge " << edge;
                    if (h < 2) continue;
                    ++seen;
                    for (const e2e::Move& c : moves)
                        ASSERT_FALSE(home(e2e::Apply(two, c), edge))
                            << rows << " rows, edge " << edge;
                }
            }
            EXPECT_GT(seen, 0) << "some two turns move the edge's tiles beyond one turn";
        }
    }
}

// --- 5 to 7 rows ------------------------------------------------------------

// On 6 and 7 rows the hint needs the 5-row tables too: those tests share them.
class LargerBoards : public SolverTest, public ::testing::WithParamInterface<int> {
protected:
    Solver& Sized() { return Shared(); }
};

TEST_P(LargerBoards, HintsReachHomeWithinTheWayBack) {
    const int lastRow = GetParam() - 1;
    for (unsigned seed = 0; seed < 12; ++seed) {
        Deal(lastRow, 1000 + seed);
        std::mt19937 rng(seed);
        RandomTurns(g, rng, static_cast<int>(seed % 4) * 3);
        const int bound = SimplifiedWayBack(g.turns);
        const std::optional<int> back = Probe().WayBackLength(g.cells, RowsOf(g), g.turns);
        ASSERT_TRUE(back);
        EXPECT_LE(*back, bound);
        const int presses = HintHome(g, Sized(), bound + 1);
        EXPECT_EQ(g.inPlace, kCells) << "seed " << seed;
        EXPECT_LE(presses, *back) << "seed " << seed;
        EXPECT_EQ(Replay(g.turns), g.cells);
    }
}

// Boards a few turns from home lie within the exact search's reach: the
// hinted way is as short as the other model's shortest.
TEST_P(LargerBoards, NearHomeTheHintIsOnAShortestWay) {
    const int lastRow = GetParam() - 1;
    for (unsigned seed = 0; seed < 6; ++seed) {
        g = SolvedPosition(lastRow);
        std::mt19937 rng(seed);
        // With the history hidden on odd seeds: the search alone must find
        // the way.
        RandomTurns(g, rng, 4 + static_cast<int>(seed % 3));
        if (seed % 2) g.turns.clear();
        const std::optional<std::vector<e2e::Move>> shortest = e2e::Solve(g.cells, lastRow, 6);
        ASSERT_TRUE(shortest);
        const int presses = HintHome(g, Sized(), 10);
        EXPECT_EQ(g.inPlace, kCells);
        EXPECT_EQ(presses, static_cast<int>(shortest->size())) << "seed " << seed;
    }
}

// The hint is a function of the board and the history alone: the solver
// asked after every turn, and asked again after it worked out another game's
// hints (which leaves nothing of the first game in it), agree. One solver
// plays both parts: a second would build every table again.
TEST_P(LargerBoards, HintDependsOnlyOnBoardAndHistory) {
    const int lastRow = GetParam() - 1;
    Deal(lastRow, 77);
    std::mt19937 rng(5);
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(HintFor(Sized(), g));
        RandomTurns(g, rng, 1);
    }
    const std::optional<GroupTurn> eager = HintFor(Sized(), g);
    FakeSeam otherSeam;
    Game other{otherSeam, otherSeam, lastRow};
    other.Shuffle();
    ASSERT_TRUE(HintFor(Sized(), other.position()));
    const std::optional<GroupTurn> fresh = HintFor(Sized(), g);
    ASSERT_TRUE(eager);
    EXPECT_EQ(eager, fresh);
}

// The player's own turns are not walked back: after ten of them the hinted
// way is shorter than the way back the history gives.
TEST_P(LargerBoards, HintsDoNotWalkThePlayersTurnsBack) {
    for (unsigned seed = 0; seed < 6; ++seed) {
        Deal(GetParam() - 1, 300 + seed);
        std::mt19937 rng(seed);
        RandomTurns(g, rng, 10);
        const std::optional<int> back = Probe().WayBackLength(g.cells, GetParam(), g.turns);
        ASSERT_TRUE(back);
        const int presses = HintHome(g, Shared(), *back);
        EXPECT_EQ(g.inPlace, kCells) << "seed " << seed;
        EXPECT_LT(presses, *back) << "seed " << seed;
    }
}

// A board without its history (set up by hand) is still hinted home: the
// phases look at the board alone.
TEST_P(LargerBoards, ABoardWithoutHistoryIsHintedHome) {
    Deal(GetParam() - 1, 3);
    g.turns.clear();
    EXPECT_FALSE(Probe().WayBackLength(g.cells, GetParam(), g.turns));
    HintHome(g, Shared(), 60);
    EXPECT_EQ(g.inPlace, kCells);
}

// 5 rows has its exact tests above.
INSTANTIATE_TEST_SUITE_P(Sizes, LargerBoards, ::testing::Values(6, 7),
                         [](const auto& p) { return std::to_string(p.param) + "rows"; });

TEST_F(SolverTest, NoHintWithoutAWayItCanFind) {
    g = SolvedPosition(6);
    EXPECT_FALSE(HintFor(solver, g)) << "solved";
    Position blank;  // no arrangement of tiles at all
    blank.cells = {};
    EXPECT_FALSE(HintFor(solver, blank));
    EXPECT_FALSE(solver.Hint(SolvedBoard(), 8, {}, kGoOn)) << "no such size";
    EXPECT_FALSE(solver.Hint(SolvedBoard(), 3, {}, kGoOn)) << "no such size";
}

// --- The way back -----------------------------------------------------------

// The way back follows Undo: taken back to any earlier turn and on with
// other turns, it is the way back a fresh one gives for the same history, on
// histories short enough to be shortened and long enough not to be, and it
// leads home.
TEST(WayBack, FollowsAnUndoAsIfFresh) {
    constexpr int kRows6 = 6;
    solver::Tables tables(TestCache());
    const solver::Table& near = *tables.Near(kRows6, kGoOn);
    const solver::Model& m = tables.ModelOf(kRows6);
    const solver::NearBudget& b = tables.BudgetOf(kRows6);
    std::mt19937 rng(11);
    Position g = SolvedPosition(kRows6 - 1);
    RandomTurns(g, rng, 400);
    const std::vector<GroupTurn>& history = g.turns;
    auto prefix = [&](std::size_t n) { return std::span(history).first(n); };
    solver::WayBack followed;
    for (std::size_t n = 1; n <= history.size(); n += 1 + rng() % 5) {
        followed.Advance(m, near, b, kRows6, prefix(n));
        // Undo a few turns, play others, and come back by Redo.
        const std::size_t undone = std::min<std::size_t>(n, 1 + rng() % 4);
        std::vector<GroupTurn> other(history.begin(),
                                     history.begin() + static_cast<long>(n - undone));
        followed.Advance(m, near, b, kRows6, other);
        other.push_back({ShuffleEntry(1 + static_cast<int>(rng() % 13)), rng() % 2 == 0});
        followed.Advance(m, near, b, kRows6, other);
        followed.Advance(m, near, b, kRows6, prefix(n));
        if (n % 7 != 1) continue;
        solver::WayBack fresh;
        fresh.Advance(m, near, b, kRows6, prefix(n));
        const solver::Way way = followed.Current();
        ASSERT_EQ(way, fresh.Current()) << n << " turns";
        BoardCells board = SolvedBoard();
        for (std::size_t i = 0; i < n; ++i) Turn(board, history[i].group, history[i].clockwise);
        solver::State s = *solver::StateOf(board, kRows6);
        std::uint64_t h = 0;
        for (std::uint8_t mv : way) m.Apply(s, h, mv);
        EXPECT_EQ(s, solver::kSolved) << n << " turns";
    }
}

// --- The history the core records -------------------------------------------

struct HistoryCase {
    const char* name;
    // Runs after the first slot of a player's turn of (0, 1).
    void (*during)(Game&);
    int turnsAfterTheDeal;  // entries after the latest deal's
};

class History : public SolverTest, public ::testing::WithParamInterface<HistoryCase> {};

TEST_P(History, RecordsEveryStoredTurnSinceTheLatestDeal) {
    const HistoryCase& c = GetParam();
    Deal(6, 9);
    game.Play({{0, 1}, false});
    seam.Slot(game);
    c.during(game);
    seam.RunTimer(game);
    g = game.position();
    const int dealt = GroupCount(6) + 9;
    EXPECT_EQ(static_cast<int>(g.turns.size()), dealt + c.turnsAfterTheDeal);
    EXPECT_EQ(Replay(g.turns), g.cells);
    const int presses = HintHome(g, solver, 60);
    EXPECT_EQ(g.inPlace, kCells);
    EXPECT_LE(presses, dealt + c.turnsAfterTheDeal);
}

INSTANTIATE_TEST_SUITE_P(Cases, History,
                         ::testing::Values(HistoryCase{"alone", [](Game&) {}, 1},
                                           HistoryCase{"turnDuringTheAnimation",
                                                       [](Game& g) {
                                                           g.Play({{0, 1}, true});
                                                       },
                                                       2},
                                           HistoryCase{"turnOfAnotherGroup",
                                                       [](Game& g) {
                                                           g.Play({{2, 3}, true});
                                                       },
                                                       2},
                                           HistoryCase{"newBoard", [](Game& g) { g.Shuffle(); }, 0},
                                           HistoryCase{"newBoardAndItsTurn",
                                                       [](Game& g) {
                                                           g.Shuffle();
                                                           g.Play({{4, 3}, false});
                                                       },
                                                       1}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vuvoza
