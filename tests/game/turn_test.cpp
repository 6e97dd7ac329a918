// TurnGroup: the permutation, counting, the frame loop and its re-entrant cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "game/game.h"
#include "tests/game/fake_seam.h"

namespace vuvoza {
namespace {

using testing::FakeSeam;
using testing::Turn;

// A solved 7-row board on the table, no group selected, as after a deal.
struct TurnTest : ::testing::Test {
    FakeSeam host;
    Game g{host, host};
    TurnTest() {
        g.NewBoard();
        host.calls.clear();
    }
};

TEST_F(TurnTest, UndisturbedTurnDrawsThirteenFramesOnSchedule) {
    g.Select(2, 3);
    host.calls.clear();
    const std::int32_t start = host.now;
    Turn(g, false);

    const double magnitudes[] = {1.5708, 1.1781, 0.8836, 0.6627, 0.4970, 0.3728, 0.2796,
                                 0.2097, 0.1573, 0.1179, 0.0885, 0.0663, 0.0};
    ASSERT_EQ(host.frames(), 13);
    for (int f = 0; f < 13; ++f) {
        EXPECT_NEAR(std::fabs(host.frameAngles[f]), magnitudes[f], 5e-5) << "frame " << f;
        EXPECT_LE(host.frameAngles[f], 0.0f) << "a counter-clockwise turn starts negative";
        EXPECT_EQ(host.frameTicks[f], start + 30 * f);
    }
    EXPECT_EQ(host.frameAngles.back(), 0.0f);
    EXPECT_EQ(host.now, start + 390);
    EXPECT_EQ(g.phase, Ready);
    EXPECT_EQ(g.turnAngle, 0.0f);
    EXPECT_EQ(g.moveCount, 1);
    EXPECT_EQ(host.calls.front(), "DrawCounter(-1)");
}

// A dealing turn stops before the animation, with the Ring and the angle as
// the turn left them.
TEST_F(TurnTest, DirectionsPermuteTheRingAndSetTheStartingAngle) {
    g.phase = Shuffling;
    g.Select(0, 1);  // 15, 16, 8, 0, 7, 14
    g.turnClockwise = kFalse;
    g.TurnGroup();
    EXPECT_EQ(std::vector<TileNumber>(g.Ring, g.Ring + 6),
              (std::vector<TileNumber>{7, 14, 15, 16, 8, 0}));
    EXPECT_EQ(g.turnAngle, -2.0943952f);
    g.ResetBoard();
    g.Select(0, 1);
    g.turnClockwise = kTrue;
    g.TurnGroup();
    EXPECT_EQ(std::vector<TileNumber>(g.Ring, g.Ring + 6),
              (std::vector<TileNumber>{8, 0, 7, 14, 15, 16}));
    EXPECT_EQ(g.turnAngle, 2.0943952f);
}

TEST_F(TurnTest, OppositeTurnSolvesAndRunsTheCompletionSequence) {
    g.shufflePending = kTrue;
    g.Select(1, 4);
    Turn(g, true);
    EXPECT_EQ(g.inPlaceCount, 22);
    EXPECT_EQ(host.messages, 0);
    host.calls.clear();
    Turn(g, false);
    EXPECT_EQ(g.inPlaceCount, 28);
    EXPECT_EQ(g.moveCount, 2);
    const std::vector<std::string> tail(host.calls.end() - 3, host.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"SetDefaultPointer", "ShowCompletionMessage",
                                              "LiftGroup(-1)"}));
    EXPECT_EQ(g.selSlot, -1);
    EXPECT_EQ(g.shufflePending, kFalse);
    EXPECT_EQ(g.phase, Ready);
}

TEST_F(TurnTest, ThreeTurnsRestoreTheBoard) {
    g.Select(4, 4);
    for (int i = 0; i < 3; ++i) Turn(g, true);
    EXPECT_EQ(testing::Recount(g), 28);
    EXPECT_EQ(g.moveCount, 3);
    EXPECT_EQ(host.messages, 1) << "the third turn solves the board";
}

TEST_F(TurnTest, CountStopsAt9999AndStillRedraws) {
    g.Select(0, 1);
    g.moveCount = 9998;
    Turn(g, true);
    EXPECT_EQ(g.moveCount, 9999);
    host.calls.clear();
    Turn(g, true);
    EXPECT_EQ(g.moveCount, 9999);
    EXPECT_EQ(host.count("DrawCounter(-1)"), 1);
}

TEST_F(TurnTest, LateFrameShortensTheNextWaitsInsteadOfShiftingTheSchedule) {
    g.Select(0, 2);
    const std::int32_t start = host.now;
    host.DelayAt(3, 50);  // the pump after the third frame overruns to start + 110
    Turn(g, false);
    ASSERT_EQ(host.frames(), 13);
    EXPECT_EQ(host.frameTicks[3], start + 110) << "drawn late";
    EXPECT_EQ(host.frameTicks[4], start + 120) << "back on the original schedule";
    EXPECT_EQ(host.now, start + 390);
}

class TickWrap : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(TickWrap, TurnAcrossTheWrapKeepsItsSchedule) {
    FakeSeam host;
    Game g{host, host};
    g.NewBoard();
    host.now = GetParam();
    g.Select(0, 1);
    Turn(g, true);
    ASSERT_EQ(host.frames(), 13);
    for (int f = 1; f < 13; ++f)
        EXPECT_EQ(TickDiff(host.frameTicks[f], host.frameTicks[f - 1]), 30);
    EXPECT_EQ(TickDiff(host.now, GetParam()), 390);
}

// Past 2^31 (signed) and past 2^32 (unsigned, -1 as a signed value).
INSTANTIATE_TEST_SUITE_P(Wraps, TickWrap, ::testing::Values(INT32_MAX - 100, std::int32_t{-100}));

TEST_F(TurnTest, SecondPressDuringTheAnimationTurnsAgainFromTheFullAngle) {
    g.Select(2, 2);
    host.At(5, [&] { Turn(g, false); });
    Turn(g, false);
    EXPECT_EQ(g.moveCount, 2);
    EXPECT_EQ(host.count("DrawCounter(-1)"), 2);
    ASSERT_EQ(host.frames(), 5 + 13);
    EXPECT_NEAR(host.frameAngles[5], -1.5708, 5e-5);
    EXPECT_EQ(g.phase, Ready);
    // Two counter-clockwise thirds equal one clockwise third.
    BoardCells expected = SolvedBoard();
    vuvoza::Turn(expected, {2, 2}, true);
    EXPECT_TRUE(std::equal(&g.Board[0][0], &g.Board[0][0] + 49, &expected[0][0]));
}

TEST_F(TurnTest, NewBoardDuringTheAnimationEndsItWithoutAMessage) {
    g.Select(0, 1);
    host.At(3, [&] { g.NewBoard(); });  // dealt solved: inPlaceCount 28
    Turn(g, true);
    EXPECT_EQ(host.frames(), 3);
    EXPECT_EQ(g.inPlaceCount, 28);
    EXPECT_EQ(host.messages, 0);
    EXPECT_EQ(g.phase, Ready);
    EXPECT_EQ(g.moveCount, 0);
}

TEST_F(TurnTest, SelectionChangeDuringTheAnimationEndsItAfterTheFrame) {
    g.Select(0, 1);
    host.At(4, [&] { g.Select(2, 3); });
    Turn(g, true);
    EXPECT_EQ(host.frames(), 4);
    EXPECT_EQ(g.phase, Ready);
    EXPECT_EQ(g.inPlaceCount, 22);
}

TEST_F(TurnTest, FullTurnOfANewBoardInsideTheOldLoopsWait) {
    g.Select(0, 1);
    host.At(2, [&] {
        g.NewBoard();  // solved; the old loop must now end
        g.Select(0, 2);
        Turn(g, true);   // a whole turn of its own: 13 frames, nested
        Turn(g, false);  // and back: solved, inside that nested turn's own end
    });
    Turn(g, false);
    EXPECT_EQ(host.frames(), 2 + 13 + 13);
    EXPECT_EQ(host.messages, 1) << "only the inner, completed turn announces";
    EXPECT_EQ(g.phase, Ready);
    EXPECT_EQ(g.moveCount, 2);
}

TEST_F(TurnTest, NestedTurnThatUnsolvesSuppressesTheMessage) {
    g.Select(0, 1);
    host.At(2, [&] { Turn(g, true); });  // solved again...
    host.At(6, [&] { Turn(g, true); });  // ...and unsolved before the loop ends
    Turn(g, false);
    EXPECT_EQ(host.messages, 0);
    EXPECT_EQ(g.inPlaceCount, 22);
    EXPECT_EQ(g.moveCount, 3);
}

TEST_F(TurnTest, NestedTurnThatSolvesBringsTheMessageAtTheEndOfTheRunningLoop) {
    g.Select(0, 1);
    host.At(2, [&] { Turn(g, true); });
    Turn(g, false);
    EXPECT_EQ(host.messages, 1);
    EXPECT_EQ(host.frames(), 2 + 13);
    EXPECT_EQ(host.calls.back(), "LiftGroup(-1)");
}

TEST_F(TurnTest, ClosingUnwindsEveryLoopWithoutCompletion) {
    g.Select(0, 1);
    host.At(2, [&] { Turn(g, true); });  // would solve
    host.At(4, [&] { host.closing = true; });
    Turn(g, false);
    EXPECT_EQ(host.frames(), 4);
    EXPECT_EQ(host.messages, 0);
}

// Machine-speed input: inside every frame wait a new board is dealt and a
// group of it turned, and each such turn would start a loop inside the wait
// before it.
TEST_F(TurnTest, DealAndTurnInEveryWaitNestNoDeeperThanTheBound) {
    constexpr int kStorm = 2000;
    int left = kStorm;
    int deepest = 0;
    host.everyPump = [&] {
        if (left == 0) return;
        --left;
        g.NewBoard();
        g.Select(0, 1);
        Turn(g, false);
        deepest = std::max(deepest, g.runningTurnLoops());
    };
    g.Select(0, 1);
    Turn(g, false);

    EXPECT_EQ(left, 0);
    EXPECT_EQ(host.maxPumpDepth, kMaxTurnLoops);
    EXPECT_EQ(deepest, kMaxTurnLoops);
    EXPECT_EQ(g.runningTurnLoops(), 0);
    EXPECT_EQ(host.count("DrawCounter(-1)"), kStorm + 1) << "every turn counted and drawn";
    EXPECT_EQ(g.moveCount, 1) << "one turn on the last board";
    EXPECT_EQ(g.inPlaceCount, 22);
    EXPECT_EQ(testing::Recount(g), g.inPlaceCount);
    EXPECT_TRUE(testing::IsPermutationOfHomes(g));
    EXPECT_EQ(g.phase, Ready);
    EXPECT_EQ(g.turnAngle, 0.0f);
    EXPECT_EQ(host.messages, 0);
    // The last turn, left to a running loop, still plays its 13 frames.
    ASSERT_GE(host.frames(), 13);
    const std::vector<float> tail(host.frameAngles.end() - 13, host.frameAngles.end());
    EXPECT_NEAR(tail.front(), -1.5708, 5e-5);
    EXPECT_EQ(tail.back(), 0.0f);
}

TEST_F(TurnTest, TurnAtTheBoundIsAnimatedByTheRunningLoopAndCompletes) {
    int loops = 1;
    int boundFrame = -1;
    bool undone = false;
    host.everyPump = [&] {
        if (loops < kMaxTurnLoops) {
            // One more loop inside this wait, as below the bound.
            ++loops;
            g.NewBoard();
            g.Select(0, 1);
            Turn(g, false);
        } else if (boundFrame < 0) {
            g.NewBoard();
            EXPECT_EQ(g.runningTurnLoops(), kMaxTurnLoops);
            g.Select(2, 3);
            host.calls.clear();
            Turn(g, true);
            boundFrame = host.frames();
            // Made, counted and drawn at once; no frame of its own yet.
            EXPECT_EQ(g.inPlaceCount, 22);
            EXPECT_EQ(g.moveCount, 1);
            EXPECT_EQ(host.calls, std::vector<std::string>{"DrawCounter(-1)"});
            EXPECT_EQ(g.phase, Turning);
        } else if (!undone) {
            undone = true;
            Turn(g, false);  // back: solved, while the bound turn still swings
        }
    };
    g.Select(0, 1);
    Turn(g, false);

    EXPECT_EQ(host.maxPumpDepth, kMaxTurnLoops);
    ASSERT_GT(boundFrame, 0);
    ASSERT_EQ(host.frames(), boundFrame + 1 + 13);
    EXPECT_NEAR(host.frameAngles[boundFrame], 1.5708, 5e-5) << "three quarters of the full angle";
    EXPECT_NEAR(host.frameAngles[boundFrame + 1], -1.5708, 5e-5);
    EXPECT_EQ(host.frameAngles.back(), 0.0f);
    EXPECT_EQ(g.inPlaceCount, 28);
    EXPECT_EQ(g.moveCount, 2);
    EXPECT_EQ(host.messages, 1);
    const std::vector<std::string> tail(host.calls.end() - 3, host.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"SetDefaultPointer", "ShowCompletionMessage",
                                              "LiftGroup(-1)"}));
    EXPECT_EQ(g.selSlot, -1);
    EXPECT_EQ(g.phase, Ready);
    EXPECT_EQ(g.runningTurnLoops(), 0);
}

}  // namespace
}  // namespace vuvoza
