// Cells, ring order, validity and the group list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "game/game.h"
#include "tests/game/fake_seam.h"

namespace vuvoza {
namespace {

using testing::FakeSeam;

// The two triangles written out cell by cell, in ring order, from the
// geometry rather than the digit strings.
std::vector<Cell> TriangleInRingOrder(int slot, int row) {
    const int k = slot / 2;
    auto c = [](int r, int col) {
        return Cell{static_cast<std::int16_t>(r), static_cast<std::int16_t>(col)};
    };
    if (slot % 2 == 0)
        return {c(row + 1, k + 1), c(row + 1, k + 2), c(row, k + 1),
                c(row - 1, k),     c(row, k),         c(row + 1, k)};
    return {c(row + 2, k + 2), c(row + 1, k + 2), c(row, k + 2),
            c(row, k + 1),     c(row, k),         c(row + 1, k + 1)};
}

TEST(RingOrder, MatchesTheTrianglesForEveryGroup) {
    for (int k = 1; k <= kGroups; ++k) {
        const GroupAddress g = ShuffleEntry(k);
        const auto expected = TriangleInRingOrder(g.slot, g.row);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(RingCell(g.slot, g.row, i), expected[i])
                << "group (" << g.slot << ", " << g.row << ") index " << i;
    }
}

// Ring order runs counter-clockwise on screen from the bottom: on-screen
// angles around the group's centre (y down) must strictly grow.
TEST(RingOrder, RunsCounterClockwiseFromTheBottom) {
    for (int k = 1; k <= kGroups; ++k) {
        const GroupAddress g = ShuffleEntry(k);
        double cx = 0, cy = 0;
        std::vector<std::pair<double, double>> centres;
        for (int i = 0; i < 6; ++i) {
            const Cell c = RingCell(g.slot, g.row, i);
            centres.emplace_back(24.0 * c.col - 12.0 * c.row, 18.0 * c.row);
            cx += centres.back().first / 6;
            cy += centres.back().second / 6;
        }
        double previous = -1;
        for (int i = 0; i < 6; ++i) {
            // atan2 of (dx, dy): 0 straight below, growing counter-clockwise on screen.
            double a = std::atan2(centres[i].first - cx, centres[i].second - cy);
            if (a < -1e-9) a += 2 * M_PI;
            if (i == 0) {
                EXPECT_NEAR(a, 0.0, 1e-9);
            }
            EXPECT_GT(a, previous) << "group (" << g.slot << ", " << g.row << ") index " << i;
            previous = a;
        }
    }
}

class Validity : public ::testing::TestWithParam<int> {};

TEST_P(Validity, GroupListPrefixIsExactlyTheValidGroups) {
    const int lastRow = GetParam();
    const int n = GroupCount(lastRow);
    std::set<std::pair<int, int>> prefix;
    for (int k = 1; k <= n; ++k) {
        const GroupAddress g = ShuffleEntry(k);
        EXPECT_TRUE(IsValidGroup(g.slot, g.row, lastRow)) << "entry " << k;
        prefix.insert({g.slot, g.row});
        for (int i = 0; i < 6; ++i) {
            const Cell c = RingCell(g.slot, g.row, i);
            EXPECT_TRUE(c.col >= 0 && c.col <= c.row && c.row <= lastRow) << "entry " << k;
        }
    }
    EXPECT_EQ(static_cast<int>(prefix.size()), n) << "entries repeat";
    for (int slot = -20; slot <= 20; ++slot)
        for (int row = -10; row <= 10; ++row)
            EXPECT_EQ(IsValidGroup(slot, row, lastRow), prefix.count({slot, row}) == 1)
                << "(" << slot << ", " << row << ")";
}

INSTANTIATE_TEST_SUITE_P(EveryBoardSize, Validity, ::testing::Values(3, 4, 5, 6));

TEST(Validity, NamedCases) {
    EXPECT_TRUE(IsValidGroup(0, 1, 3));
    EXPECT_FALSE(IsValidGroup(0, 0, 6));
    EXPECT_FALSE(IsValidGroup(-1, 3, 6));
    EXPECT_FALSE(IsValidGroup(1, 2, 3)) << "no inverted group on 4 rows";
    EXPECT_TRUE(IsValidGroup(8, 5, 6));
    EXPECT_TRUE(IsValidGroup(5, 4, 6));
    EXPECT_FALSE(IsValidGroup(1, 5, 6));
    EXPECT_FALSE(IsValidGroup(0, 6, 6));
}

struct LoadCase {
    int slot, row;
    std::array<TileNumber, 6> ring;
    friend void PrintTo(const LoadCase& c, std::ostream* os) {
        *os << "(" << c.slot << ", " << c.row << ")";
    }
};

class SolvedLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(SolvedLoad, LoadsTheRingInRingOrder) {
    FakeSeam seam;
    Game g{seam, seam};
    g.ResetBoard();
    g.Select(GetParam().slot, GetParam().row);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(g.Ring[i], GetParam().ring[i]) << "index " << i;
}

INSTANTIATE_TEST_SUITE_P(Groups, SolvedLoad,
                         ::testing::Values(LoadCase{0, 1, {15, 16, 8, 0, 7, 14}},
                                           LoadCase{1, 2, {30, 23, 16, 15, 14, 22}}));

TEST(TransferRing, LoadThenStoreChangesNothing) {
    FakeSeam seam;
    Game g{seam, seam};
    g.ResetBoard();
    g.Select(2, 3);
    std::swap(g.Ring[0], g.Ring[3]);
    g.TransferRing(kTrue);  // an unsolved board to start from
    const int before = g.inPlaceCount;
    TileNumber board[kRows][kRows];
    std::copy(&g.Board[0][0], &g.Board[0][0] + kRows * kRows, &board[0][0]);
    for (int k = 1; k <= kGroups; ++k) {
        const GroupAddress a = ShuffleEntry(k);
        g.Select(a.slot, a.row);
        g.TransferRing(kTrue);
        EXPECT_EQ(g.inPlaceCount, before);
        EXPECT_TRUE(std::equal(&g.Board[0][0], &g.Board[0][0] + kRows * kRows, &board[0][0]));
    }
}

TEST(TransferRing, StoreAdjustsTheCountPerCell) {
    FakeSeam seam;
    Game g{seam, seam};
    g.ResetBoard();
    g.Select(0, 1);
    TileNumber loaded[6];
    std::copy(g.Ring, g.Ring + 6, loaded);
    for (int i = 0; i < 6; ++i) g.Ring[i] = loaded[(i + 2) % 6];
    g.TransferRing(kTrue);
    EXPECT_EQ(g.inPlaceCount, 22);
    std::copy(loaded, loaded + 6, g.Ring);
    g.TransferRing(kTrue);
    EXPECT_EQ(g.inPlaceCount, 28);
}

TEST(Reset, SolvesAllSevenRowsWhateverTheSize) {
    FakeSeam seam;
    Game g{seam, seam};
    g.lastRow = 3;
    for (auto& row : g.Board)
        for (auto& cell : row) cell = 5;
    g.ResetBoard();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c <= r; ++c) EXPECT_EQ(g.Board[r][c], 7 * r + c);
    EXPECT_EQ(g.inPlaceCount, 28);
}

}  // namespace
}  // namespace vuvoza
