// Exact distances and the deals made with them, against the tests' own model
// of the puzzle (tests/e2e/solver.h): a breadth-first search over every
// 4-row board and a ball of 5-row boards round home, which share nothing
// with the solver's tables and searches.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <thread>

#include "game/deal_kind.h"
#include "game/seam.h"
#include "solver/deal_maker.h"
#include "solver/distance.h"
#include "solver/way_home.h"
#include "tests/e2e/solver.h"

namespace vuvoza {
namespace {

const std::atomic<bool> kGoOn{false};

ExactDistances& Shared() {
    static ExactDistances* exact = [] {
        auto* x = new ExactDistances;
        x->Prepare(3, kGoOn);
        x->Prepare(4, kGoOn);
        return x;
    }();
    return *exact;
}

const e2e::Distances4& Oracle4() {
    static const e2e::Distances4 table;
    return table;
}

const e2e::Ball5& Oracle5() {
    static const e2e::Ball5 ball(5);
    return ball;
}

BoardCells Replay(const std::vector<GroupTurn>& turns, BoardCells b = SolvedBoard()) {
    for (const GroupTurn& t : turns) b = e2e::Apply(b, {t.group, t.clockwise});
    return b;
}

struct Seeded {
    std::mt19937_64 rng;
    explicit Seeded(std::uint64_t seed) : rng(seed) {}
    RandomValues values() {
        return [this] { return UnitInterval(rng()); };
    }
};

// What every prepared deal must be: a board at counter 0 whose turns lead
// to it from home, and a way home as long as the shortest it states.
void ExpectWhole(const PreparedDeal& d, int lastRow) {
    const Position& p = d.position;
    EXPECT_EQ(p.lastRow, lastRow);
    EXPECT_EQ(p.moveCount, 0);
    EXPECT_TRUE(IsReachableArrangement(p.cells, lastRow));
    EXPECT_FALSE(WithinOneTurnOfHome(p.cells, lastRow));
    int inPlace = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c <= r; ++c) inPlace += p.cells[r][c] == HomeNumber(r, c);
    EXPECT_EQ(p.inPlace, inPlace);
    EXPECT_EQ(Replay(p.turns), p.cells);
    if (d.shortest) {
        EXPECT_EQ(static_cast<int>(p.turns.size()), *d.shortest);
    }
}

// --- 4 rows -------------------------------------------------------------------

TEST(FourRows, DistancesAreTheBreadthFirstSearchsForEveryBoard) {
    ExactDistances& exact = Shared();
    EXPECT_EQ(exact.Counts4(), Oracle4().Counts());
    Seeded s(1);
    for (int i = 0; i < 2000; ++i) {
        const Position p = i % 2 ? AnyDeal(3, s.values()) : ShuffleDeal(3, s.values());
        const int d = Oracle4().Of(p.cells);
        EXPECT_EQ(exact.ShortestLength(p.cells, 3, kGoOn), d);
        EXPECT_EQ(exact.LowerBound(p.cells, 3, kGoOn), d);
        const auto way = exact.ShortestWay(p.cells, 3, kGoOn);
        ASSERT_TRUE(way);
        EXPECT_EQ(static_cast<int>(way->size()), d);
        EXPECT_EQ(Replay(*way, p.cells), SolvedBoard());
        EXPECT_EQ(exact.Closer(p.cells, 3, d, kGoOn), false);
        EXPECT_EQ(exact.Closer(p.cells, 3, d + 1, kGoOn), true);
    }
}

TEST(FourRows, EveryDistanceDealsExactlyThatFar) {
    Seeded s(2);
    for (int d = 1; d <= kMaxDealDistance; ++d)
        for (int i = 0; i < 30; ++i) {
            const auto deal = PrepareDeal(DealKind::Distance(d), 3, s.values(), Shared(), kGoOn);
            ASSERT_TRUE(deal);
            EXPECT_EQ(Oracle4().Of(deal->position.cells), d);
            EXPECT_EQ(deal->shortest, d);
            if (d >= 2) ExpectWhole(*deal, 3);
        }
}

// Drawn alike from every reachable board: the distances of 3,000 seeded
// deals against those of all 1,814,400 boards.
TEST(FourRows, AnyDealsDrawEveryBoardAlike) {
    const std::vector<std::int64_t> counts = Oracle4().Counts();
    Seeded s(3);
    std::vector<int> dealt(counts.size(), 0);
    double sum = 0;
    constexpr int kDeals = 3000;
    for (int i = 0; i < kDeals; ++i) {
        const auto deal = PrepareDeal(DealKind::Any(), 3, s.values(), Shared(), kGoOn);
        ASSERT_TRUE(deal);
        ExpectWhole(*deal, 3);
        const int d = Oracle4().Of(deal->position.cells);
        EXPECT_EQ(deal->shortest, d);
        EXPECT_GE(d, 2);
        ++dealt[static_cast<std::size_t>(d)];
        sum += d;
    }
    EXPECT_NEAR(sum / kDeals, 10.36, 0.2);
    // Pearson's test over 8 and less, 9, ..., 13: at most 20.5 with
    // probability 0.999 for five degrees of freedom.
    double chi = 0;
    for (int from : {2, 9, 10, 11, 12, 13}) {
        const int to = from == 2 ? 8 : from;
        double expected = 0, seen = 0;
        for (int d = from; d <= to; ++d) {
            expected +=
                static_cast<double>(counts[static_cast<std::size_t>(d)]) * kDeals / (1814400.0 - 7);
            seen += dealt[static_cast<std::size_t>(d)];
        }
        chi += (seen - expected) * (seen - expected) / expected;
    }
    EXPECT_LT(chi, 20.5);
}

// --- 5 rows -------------------------------------------------------------------

// The ball round home confirms distances up to 10 exactly, and that boards
// past 10 lie past 10; their deal's turns show they lie no farther.
void ExpectDistance5(const Position& p, int d) {
    EXPECT_LE(static_cast<int>(p.turns.size()), d);
    EXPECT_EQ(Replay(p.turns), p.cells);
    if (d <= 10)
        EXPECT_EQ(Oracle5().DistanceUpTo(p.cells, d), d);
    else
        EXPECT_FALSE(Oracle5().DistanceUpTo(p.cells, 10));
}

TEST(FiveRows, EveryDistanceDealsExactlyThatFar) {
    Seeded s(4);
    for (int d = 1; d <= kMaxDealDistance; ++d)
        for (int i = 0; i < 2; ++i) {
            const auto deal = PrepareDeal(DealKind::Distance(d), 4, s.values(), Shared(), kGoOn);
            ASSERT_TRUE(deal);
            SCOPED_TRACE(d);
            if (d >= 2) ExpectWhole(*deal, 4);
            EXPECT_EQ(deal->shortest, d);
            ExpectDistance5(deal->position, d);
        }
}

TEST(FiveRows, AnyDealsComeWithAShortestWay) {
    Seeded s(5);
    for (int i = 0; i < 8; ++i) {
        const auto deal = PrepareDeal(DealKind::Any(), 4, s.values(), Shared(), kGoOn);
        ASSERT_TRUE(deal && deal->shortest);
        ExpectWhole(*deal, 4);
        ExpectDistance5(deal->position, *deal->shortest);
        EXPECT_LE(Shared().LowerBound(deal->position.cells, 4, kGoOn), deal->shortest);
    }
}

// --- Every size ---------------------------------------------------------------

TEST(Deals, ClassicIsTheShuffleAndADistanceOnSixOrSevenRowsIsAny) {
    for (int lastRow = kMinLastRow; lastRow <= kMaxLastRow; ++lastRow) {
        Seeded a(6), b(6);
        const auto classic = PrepareDeal(DealKind::Classic(), lastRow, a.values(), Shared(), kGoOn);
        ASSERT_TRUE(classic);
        EXPECT_EQ(classic->position, ShuffleDeal(lastRow, b.values()));
        EXPECT_FALSE(classic->shortest) << "left for ShortestWayOf";
        if (DealsDistance(lastRow)) continue;
        const auto d = PrepareDeal(DealKind::Distance(5), lastRow, a.values(), Shared(), kGoOn);
        ASSERT_TRUE(d);
        ExpectWhole(*d, lastRow);
        EXPECT_EQ(d->position.cells, AnyDeal(lastRow, b.values()).cells);
        EXPECT_FALSE(d->shortest);
    }
}

TEST(Deals, TheShortestWayIsExactOnFourAndFiveRowsAndTheSearchsOnSixAndSeven) {
    Seeded s(7);
    for (int lastRow = kMinLastRow; lastRow <= kMaxLastRow; ++lastRow) {
        const Position p = ShuffleDeal(lastRow, s.values());
        // The way back the deal's turns give, as a search of the hint's might.
        std::vector<GroupTurn> back;
        for (auto t = p.turns.rbegin(); t != p.turns.rend(); ++t)
            back.push_back({t->group, !t->clockwise});
        const BestKnownSearch search = [&](const Position& asked, const std::atomic<bool>&) {
            EXPECT_EQ(asked, p);
            return std::optional(back);
        };
        const auto best = ShortestWayOf(p, Shared(), kGoOn, search);
        ASSERT_TRUE(best);
        EXPECT_EQ(best->turns, static_cast<int>(best->way.size()));
        EXPECT_EQ(Replay(best->way, p.cells), SolvedBoard());
        EXPECT_EQ(Replay(TurnsFromHome(best->way)), p.cells);
        if (ExactDistances::Covers(lastRow)) {
            EXPECT_TRUE(best->exact);
            EXPECT_EQ(best->turns, Shared().ShortestLength(p.cells, lastRow, kGoOn));
            if (lastRow == 3) {
                EXPECT_EQ(best->turns, Oracle4().Of(p.cells));
            }
        } else {
            EXPECT_FALSE(best->exact);
            EXPECT_EQ(best->way, back);
            EXPECT_FALSE(ShortestWayOf(p, Shared(), kGoOn)) << "no search, no way";
        }
    }
}

TEST(Deals, ACodedDealComesWithAShortestWayOnFourAndFiveRows) {
    for (const char* code :
         {"42JCK1S", "510T7C3VG7D", "614D3ND9TYDJACC9", "704SBE7GTFKKP0YH4F2E0D"}) {
        const std::optional<CodedDeal> coded = DecodeDealCode(code);
        ASSERT_TRUE(coded);
        const auto deal = PrepareCodedDeal(*coded, Shared(), kGoOn);
        ASSERT_TRUE(deal);
        ExpectWhole(*deal, coded->lastRow);
        EXPECT_EQ(deal->position.cells, coded->cells);
        if (!ExactDistances::Covers(coded->lastRow)) {
            EXPECT_FALSE(deal->shortest);
            continue;
        }
        ASSERT_TRUE(deal->shortest);
        EXPECT_EQ(deal->shortest, Shared().ShortestLength(coded->cells, coded->lastRow, kGoOn));
        if (coded->lastRow == 3) {
            EXPECT_EQ(deal->shortest, Oracle4().Of(coded->cells));
        }
    }
}

TEST(Deals, NoWayForWhatIsNoBoardOrNotCovered) {
    BoardCells swapped = SolvedBoard();
    std::swap(swapped[2][0], swapped[2][2]);
    for (int lastRow : {3, 4}) {
        EXPECT_FALSE(Shared().ShortestWay(swapped, lastRow, kGoOn)) << lastRow;
        EXPECT_FALSE(Shared().ShortestLength(swapped, lastRow, kGoOn)) << lastRow;
        EXPECT_FALSE(Shared().Closer(swapped, lastRow, 5, kGoOn)) << lastRow;
    }
    BoardCells turned = SolvedBoard();
    Turn(turned, {4, 3}, true);
    EXPECT_FALSE(Shared().ShortestWay(turned, 3, kGoOn)) << "a 5-row group on 4 rows";
    EXPECT_EQ(Shared().ShortestLength(turned, 4, kGoOn), 1);
    EXPECT_FALSE(Shared().ShortestWay(turned, 5, kGoOn)) << "6 rows are not covered";
    EXPECT_FALSE(Shared().Prepare(6, kGoOn));
}

// Any board of any size, from one turn out to drawn alike: the way leads
// home, and the same board always gets the same way.
TEST(SomeWayHome, BringsEveryBoardHome) {
    Seeded s(9);
    for (int lastRow = kMinLastRow; lastRow <= kMaxLastRow; ++lastRow) {
        EXPECT_TRUE(SomeWayHome(SolvedBoard(), lastRow).empty());
        for (int i = 0; i < 300; ++i) {
            const Position p =
                i % 3 ? AnyDeal(lastRow, s.values()) : ShuffleDeal(lastRow, s.values());
            const std::vector<GroupTurn> way = SomeWayHome(p.cells, lastRow);
            ASSERT_EQ(Replay(way, p.cells), SolvedBoard()) << "rows " << lastRow + 1;
            for (const GroupTurn& t : way) ASSERT_TRUE(IsValidGroup(t.group, lastRow));
            EXPECT_EQ(SomeWayHome(p.cells, lastRow), way);
        }
        BoardCells one = SolvedBoard();
        Turn(one, ShuffleEntry(GroupCount(lastRow)), true);
        EXPECT_EQ(Replay(SomeWayHome(one, lastRow), one), SolvedBoard());
    }
}

// A stop set before, or while the tables are built, ends the work with
// nothing, and leaves nothing half built for the next call.
TEST(Deals, AStopEndsPreparationWithNothing) {
    const std::atomic<bool> stopped{true};
    ExactDistances fresh;
    Seeded s(8);
    EXPECT_FALSE(fresh.Prepare(3, stopped));
    EXPECT_FALSE(fresh.Ready(3));
    EXPECT_FALSE(PrepareDeal(DealKind::Distance(13), 4, s.values(), fresh, stopped));
    EXPECT_FALSE(PrepareDeal(DealKind::Any(), 4, s.values(), fresh, stopped));
    EXPECT_FALSE(fresh.Ready(4));
    std::atomic<bool> stop{false};
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stop = true;
    });
    EXPECT_FALSE(fresh.Prepare(4, stop)) << "5 rows take seconds to build";
    later.join();
    EXPECT_FALSE(fresh.Ready(4));
    EXPECT_TRUE(fresh.Prepare(3, kGoOn));
    const auto deal = PrepareDeal(DealKind::Distance(13), 3, s.values(), fresh, kGoOn);
    ASSERT_TRUE(deal);
    EXPECT_EQ(Oracle4().Of(deal->position.cells), 13);
}

}  // namespace
}  // namespace vuvoza
