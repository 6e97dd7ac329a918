// Deal kinds: their stored form, the classic shuffle as the game deals it,
// and boards drawn alike from every reachable board.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <utility>

#include "game/deal_kind.h"
#include "game/game.h"
#include "tests/game/fake_seam.h"

namespace vuvoza {
namespace {

using testing::FakeSeam;

TEST(DealKindText, ReadsWhatItWritesAndClassicForAnythingElse) {
    struct Row {
        const char* text;
        DealKind kind;
    };
    const Row rows[] = {
        {"classic", DealKind::Classic()},
        {"any", DealKind::Any()},
        {"1", DealKind::Distance(1)},
        {"9", DealKind::Distance(9)},
        {"13", DealKind::Distance(13)},
        // Unreadable, out of range, or spelled as it is never written.
        {"", DealKind::Classic()},
        {"0", DealKind::Classic()},
        {"14", DealKind::Classic()},
        {"100", DealKind::Classic()},
        {"-1", DealKind::Classic()},
        {"05", DealKind::Classic()},
        {" 5", DealKind::Classic()},
        {"5 ", DealKind::Classic()},
        {"1x", DealKind::Classic()},
        {"Any", DealKind::Classic()},
        {"anything", DealKind::Classic()},
    };
    for (const Row& r : rows) EXPECT_EQ(ParseDealKind(r.text), r.kind) << '"' << r.text << '"';
    std::vector<DealKind> kinds{DealKind::Classic(), DealKind::Any()};
    for (int d = 1; d <= kMaxDealDistance; ++d) kinds.push_back(DealKind::Distance(d));
    for (DealKind k : kinds) EXPECT_EQ(ParseDealKind(FormatDealKind(k)), k) << FormatDealKind(k);
}

TEST(DealKindText, ADistanceDealsAsAnyOnSixAndSevenRows) {
    for (int lastRow = kMinLastRow; lastRow <= kMaxLastRow; ++lastRow) {
        EXPECT_EQ(DealtKind(DealKind::Distance(7), lastRow),
                  lastRow <= 4 ? DealKind::Distance(7) : DealKind::Any());
        EXPECT_EQ(DealtKind(DealKind::Classic(), lastRow), DealKind::Classic());
        EXPECT_EQ(DealtKind(DealKind::Any(), lastRow), DealKind::Any());
    }
}

// The same values deal the same board, turns and all, as the game's own
// Shuffle: the window may deal classic boards either way.
TEST(ShuffleDeal, DealsAsTheGameShuffles) {
    for (int lastRow = kMinLastRow; lastRow <= kMaxLastRow; ++lastRow)
        for (std::uint64_t seed = 0; seed < 50; ++seed) {
            FakeSeam seam;
            Game g{seam, seam, lastRow};
            seam.rng.seed(seed);
            g.Shuffle();
            std::mt19937_64 rng(seed);
            const Position p = ShuffleDeal(lastRow, [&] { return UnitInterval(rng()); });
            EXPECT_EQ(p, g.position()) << "rows " << lastRow + 1 << ", seed " << seed;
        }
}

// Values that would shuffle nothing: the first try comes out solved and is
// drawn again, from fresh values.
TEST(ShuffleDeal, DealsAgainWhatComesOutSolved) {
    std::deque<double> values;
    // Each turn of group 1 counter-clockwise, three at a time: 12 turns.
    for (int t = 0; t < 12; ++t) values.insert(values.end(), {0.0, 0.9});
    int draws = 0;
    std::mt19937_64 rng(3);
    const Position p = ShuffleDeal(kMinLastRow, [&] {
        ++draws;
        if (values.empty()) return UnitInterval(rng());
        const double v = values.front();
        values.pop_front();
        return v;
    });
    EXPECT_FALSE(p.solved());
    EXPECT_EQ(draws, 48);
    EXPECT_EQ(p.turns.size(), 12u);
}

class AnyDealOn : public ::testing::TestWithParam<int> {};

TEST_P(AnyDealOn, DealsAReachableBoardNeverOneTurnFromHome) {
    const int lastRow = GetParam();
    const int tiles = TriangleCells(lastRow + 1);
    std::mt19937_64 rng(lastRow);
    int draws = 0;
    const RandomValues random = [&] {
        ++draws;
        return UnitInterval(rng());
    };
    std::vector<int> atHome(static_cast<std::size_t>(tiles), 0);
    constexpr int kDeals = 2000;
    for (int i = 0; i < kDeals; ++i) {
        draws = 0;
        const Position p = AnyDeal(lastRow, random);
        ASSERT_TRUE(IsReachableArrangement(p.cells, lastRow));
        EXPECT_FALSE(WithinOneTurnOfHome(p.cells, lastRow));
        EXPECT_EQ(draws, tiles - 1) << "one try, almost surely";
        EXPECT_TRUE(p.turns.empty());
        EXPECT_EQ(p.moveCount, 0);
        EXPECT_EQ(p.lastRow, lastRow);
        EXPECT_EQ(p.inPlace, testing::Recount(p));
        for (int k = 0; k < tiles; ++k) {
            const Cell c = CellAtReadingIndex(k);
            atHome[static_cast<std::size_t>(k)] +=
                p.cells[c.row][c.col] == HomeNumber(c.row, c.col);
        }
    }
    // Each tile is home in one deal of `tiles`: 2000 / tiles on average,
    // far from 0 and from every deal on every cell.
    for (int k = 0; k < tiles; ++k) {
        EXPECT_GT(atHome[static_cast<std::size_t>(k)], kDeals / tiles / 3) << "cell " << k;
        EXPECT_LT(atHome[static_cast<std::size_t>(k)], 3 * kDeals / tiles) << "cell " << k;
    }
}

// Values just below 1 leave every tile where it is: the solved board is
// drawn again, and the next try deals.
TEST_P(AnyDealOn, DrawsAgainWhatComesOutSolved) {
    const int lastRow = GetParam();
    const int tiles = TriangleCells(lastRow + 1);
    std::mt19937_64 rng(1);
    int draws = 0;
    const Position p =
        AnyDeal(lastRow, [&] { return ++draws < tiles ? 0.9999999 : UnitInterval(rng()); });
    EXPECT_EQ(draws, 2 * (tiles - 1));
    EXPECT_FALSE(WithinOneTurnOfHome(p.cells, lastRow));
}

INSTANTIATE_TEST_SUITE_P(EverySize, AnyDealOn, ::testing::Range(kMinLastRow, kMaxLastRow + 1));

TEST(Arrangements, TurnsMakeEvenArrangementsOfThePlayedRowsOnly) {
    const auto turned = [](int lastRow, std::vector<GroupTurn> turns) {
        BoardCells b = SolvedBoard();
        for (GroupTurn t : turns) {
            EXPECT_TRUE(IsValidGroup(t.group, lastRow));
            Turn(b, t.group, t.clockwise);
        }
        return b;
    };
    const auto swapped = [](Cell a, Cell b) {
        BoardCells x = SolvedBoard();
        std::swap(x[a.row][a.col], x[b.row][b.col]);
        return x;
    };
    BoardCells threeCycle = SolvedBoard();
    std::swap(threeCycle[0][0], threeCycle[1][0]);
    std::swap(threeCycle[1][0], threeCycle[1][1]);
    BoardCells twice = SolvedBoard();
    twice[0][0] = HomeNumber(1, 0);
    twice[1][0] = HomeNumber(1, 0);
    BoardCells offBoard = SolvedBoard();
    offBoard[0][0] = 6;  // row 0, column 6: no cell
    offBoard[0][6] = 0;
    struct Row {
        const char* what;
        BoardCells cells;
        int lastRow;
        bool reachable;
        bool withinOne;
    };
    const Row rows[] = {
        {"solved", SolvedBoard(), 3, true, true},
        {"one turn", turned(3, {{{0, 1}, true}}), 3, true, true},
        {"one turn back", turned(5, {{{6, 4}, false}}), 5, true, true},
        {"two turns", turned(4, {{{0, 1}, true}, {{1, 2}, false}}), 4, true, false},
        {"a group turned twice", turned(3, {{{0, 2}, true}, {{0, 2}, true}}), 3, true, true},
        {"three tiles in a cycle", threeCycle, 3, true, false},
        {"two tiles swapped", swapped({0, 0}, {1, 0}), 3, false, false},
        {"a tile of row 5 on 4 rows",
         [&] {
             BoardCells b = swapped({0, 0}, {4, 0});
             std::swap(b[1][0], b[1][1]);
             return b;
         }(),
         3, false, false},
        {"two swaps on 7 rows",
         [&] {
             BoardCells b = swapped({6, 6}, {6, 0});
             std::swap(b[2][1], b[5][3]);
             return b;
         }(),
         6, true, false},
        {"a tile twice", twice, 6, false, false},
        {"a tile number of no cell", offBoard, 6, false, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(IsReachableArrangement(r.cells, r.lastRow), r.reachable) << r.what;
        if (r.reachable) {
            EXPECT_EQ(WithinOneTurnOfHome(r.cells, r.lastRow), r.withinOne) << r.what;
        }
    }
}

}  // namespace
}  // namespace vuvoza
