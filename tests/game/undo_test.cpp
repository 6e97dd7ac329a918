// Undo and Redo: through turns, across deals and sizes, through the
// completion and mid-animation; the kept deal offered on the title screen.
#include <gtest/gtest.h>

#include <vector>

#include "game/game.h"
#include "tests/game/fake_seam.h"

namespace vuvoza {
namespace {

using testing::DealtPosition;
using testing::FakeSeam;

struct UndoTest : ::testing::Test {
    FakeSeam host;
    Game g{host, host};

    // Plays t to its end, as the frame timer would.
    void PlayOut(GroupTurn t, TurnBy by = TurnBy::Player) {
        g.Play(t, by);
        host.RunTimer(g);
    }
    void UndoOut() {
        g.Undo();
        host.RunTimer(g);
    }
    void RedoOut() {
        g.Redo();
        host.RunTimer(g);
    }
    // A scrambled 7-row deal after the solved first deal, and the positions
    // after each of `turns` player turns on it, the deal's own first.
    std::vector<Position> ShuffleAndPlay(int turns) {
        g.LeaveTitle();
        g.Shuffle();
        std::vector<Position> seen{g.position()};
        for (int k = 1; k <= turns; ++k) {
            PlayOut({ShuffleEntry(k), k % 2 == 0});
            seen.push_back(g.position());
        }
        return seen;
    }
};

TEST_F(UndoTest, UndoAndRedoStepThroughTheTurnsAndANewTurnDropsTheRedo) {
    const std::vector<Position> seen = ShuffleAndPlay(3);
    ASSERT_FALSE(g.isSolved());
    for (int k = 3; k >= 1; --k) {
        host.frameAngles.clear();
        UndoOut();
        EXPECT_EQ(g.position(), seen[k - 1]) << "after undoing turn " << k;
        EXPECT_EQ(g.position().moveCount, k - 1);
        EXPECT_EQ(g.selection(), ShuffleEntry(k)) << "the undone group is selected";
        ASSERT_EQ(host.frames(), 13) << "animated as a turn";
        // Turn k was clockwise for even k: taken back counter-clockwise, and
        // a counter-clockwise turn's angles are negative.
        EXPECT_EQ(host.frameAngles.front() < 0, k % 2 == 0) << "the opposite turn";
    }
    for (int k = 1; k <= 2; ++k) {
        RedoOut();
        EXPECT_EQ(g.position(), seen[k]) << "after redoing turn " << k;
    }
    EXPECT_TRUE(g.canRedo());
    PlayOut({ShuffleEntry(9), true});
    EXPECT_FALSE(g.canRedo()) << "a new turn is a new branch";
    EXPECT_EQ(g.position().moveCount, 3);
}

TEST_F(UndoTest, UndoGoesBackAcrossDealsAndSizesAndStopsAtTheFirstDeal) {
    g.LeaveTitle();
    const Position first = g.position();
    EXPECT_FALSE(g.canUndo()) << "the first, solved deal is where undo stops";
    g.Shuffle();
    PlayOut({ShuffleEntry(1), true});
    PlayOut({ShuffleEntry(2), false});
    const Position played = g.position();
    ASSERT_TRUE(g.SetSize(3));
    const Position small = g.position();
    ASSERT_FALSE(small.solved()) << "the pending shuffle scrambles the new size";

    host.calls.clear();
    g.Undo();
    EXPECT_EQ(g.position(), played);
    EXPECT_EQ(g.lastRow(), 6);
    EXPECT_EQ(g.selection(), std::nullopt) << "shown as a deal shows a board";
    EXPECT_EQ(host.count("StartFrameTimer"), 0) << "a deal has no animation";
    EXPECT_EQ(host.count("ShowBoard"), 1);

    UndoOut();
    UndoOut();
    EXPECT_EQ(g.position().moveCount, 0);
    g.Undo();  // back across the Shuffle
    EXPECT_EQ(g.position(), first);
    EXPECT_FALSE(g.canUndo());
    g.Undo();
    EXPECT_EQ(g.position(), first);

    // And forward again, to the end.
    while (g.canRedo()) RedoOut();
    EXPECT_EQ(g.position(), small);
    EXPECT_EQ(g.lastRow(), 3);

    // A deal after going back drops the deals ahead.
    g.Undo();
    g.Shuffle();
    EXPECT_FALSE(g.canRedo());
}

TEST_F(UndoTest, UndoAfterTheCompletionMakesTheBoardPlayableAndItCompletesAgain) {
    constexpr GroupTurn kAway{{4, 5}, true};
    g.LeaveTitle();
    g.Shuffle();
    g.SetPosition(DealtPosition(6, {kAway}));
    PlayOut({kAway.group, false});
    ASSERT_TRUE(g.isCompletionOpen());
    EXPECT_FALSE(g.canUndo()) << "not while the message is open";
    g.DismissCompletion();
    EXPECT_FALSE(g.isShufflePending());
    EXPECT_FALSE(testing::DealToKeep(g)) << "a solved board keeps nothing";

    UndoOut();
    EXPECT_FALSE(g.isSolved());
    EXPECT_EQ(g.position().moveCount, 0);
    EXPECT_TRUE(g.isShufflePending()) << "played as before it was completed";
    EXPECT_TRUE(testing::DealToKeep(g));
    g.Select(GroupAddress{0, 1});
    EXPECT_EQ(g.selection(), (GroupAddress{0, 1})) << "playable again";

    RedoOut();
    EXPECT_TRUE(g.isSolved());
    EXPECT_TRUE(g.isCompletionOpen()) << "solving it again shows the message again";
    EXPECT_EQ(host.messages, 2);
}

TEST_F(UndoTest, UndoMidAnimationTakesBackTheRunningTurn) {
    const std::vector<Position> seen = ShuffleAndPlay(1);
    g.Play({ShuffleEntry(3), true});
    host.Slot(g);
    host.Slot(g);
    host.frameAngles.clear();
    g.Undo();
    EXPECT_EQ(g.position(), seen[1]);
    host.RunTimer(g);
    EXPECT_EQ(g.phase(), Phase::Ready);
    ASSERT_FALSE(host.frameAngles.empty());
    EXPECT_LT(host.frameAngles.front(), 0.0f) << "swings back counter-clockwise";
    EXPECT_EQ(host.frameAngles.back(), 0.0f);

    // A turn of another group undone while one runs: that group's own.
    g.Play({ShuffleEntry(4), false});
    host.Slot(g);
    g.Undo();
    EXPECT_EQ(g.selection(), ShuffleEntry(4));
    g.Undo();
    EXPECT_EQ(g.selection(), ShuffleEntry(1));
    host.RunTimer(g);
    EXPECT_EQ(g.position(), seen[0]);
}

TEST_F(UndoTest, AHintMarksTheDealAndTheMarkOutlivesUndo) {
    ShuffleAndPlay(1);
    EXPECT_FALSE(g.deal().hinted);
    PlayOut({ShuffleEntry(2), true}, TurnBy::Hint);
    EXPECT_TRUE(g.deal().hinted);
    UndoOut();
    EXPECT_TRUE(g.deal().hinted) << "a hint seen is a hint used";
    g.Shuffle();
    EXPECT_FALSE(g.deal().hinted);
}

TEST_F(UndoTest, TheKeptDealComesBackWithTheFirstDealOfItsSize) {
    // A 5-row game, played and partly undone, as another run left it.
    FakeSeam otherHost;
    Game other{otherHost, otherHost, 4};
    other.LeaveTitle();
    other.Shuffle();
    for (int k = 1; k <= 3; ++k) {
        other.Play({ShuffleEntry(k), true});
        otherHost.RunTimer(other);
    }
    other.Undo();
    otherHost.RunTimer(other);
    const PlayedDeal kept = *testing::DealToKeep(other);
    ASSERT_EQ(kept.redo.size(), 1u);

    // The first deal of its size: on the title screen of that size, by the
    // size from the title of another, or by the size after playing another.
    enum class First { LeaveTitle, SizeFromTitle, SizeLater };
    for (const First first : {First::LeaveTitle, First::SizeFromTitle, First::SizeLater}) {
        FakeSeam h;
        Game next{h, h, first == First::LeaveTitle ? 4 : 6};
        next.OfferKeptDeal(kept);
        EXPECT_FALSE(testing::DealToKeep(next)) << "the title screen keeps nothing of its own";
        switch (first) {
            case First::LeaveTitle: next.LeaveTitle(); break;
            case First::SizeFromTitle: EXPECT_TRUE(next.SetSize(4)); break;
            case First::SizeLater:
                next.LeaveTitle();
                EXPECT_EQ(next.lastRow(), 6) << "the title's size has no kept game";
                EXPECT_TRUE(next.isSolved());
                EXPECT_TRUE(next.SetSize(4));
                break;
        }
        EXPECT_EQ(next.deal(), kept) << "at its own size, with its history";
        EXPECT_EQ(testing::DealToKeep(next), kept);
        EXPECT_TRUE(next.canRedo());
        next.Undo();
        h.RunTimer(next);
        next.Undo();
        h.RunTimer(next);
        EXPECT_EQ(next.position().moveCount, 0);
        EXPECT_EQ(next.canUndo(), first == First::SizeLater)
            << "the kept deal is where undo stops, or the board played before it";
        EXPECT_TRUE(next.SetSize(5) && next.SetSize(4));
        EXPECT_NE(next.deal(), kept) << "it comes back once";
    }

    // Backspace on the title deals anew; Undo brings the kept game back.
    FakeSeam h;
    Game next{h, h, 4};
    next.OfferKeptDeal(kept);
    next.Shuffle();
    EXPECT_EQ(next.lastRow(), 4);
    EXPECT_NE(next.deal(), kept);
    next.Undo();
    EXPECT_EQ(next.deal(), kept);
    EXPECT_TRUE(next.isShufflePending());
}

TEST_F(UndoTest, OnlyAScrambledUnsolvedBoardIsKept) {
    EXPECT_FALSE(testing::DealToKeep(g)) << "title screen";
    g.LeaveTitle();
    EXPECT_FALSE(testing::DealToKeep(g)) << "the solved first deal";
    g.Shuffle();
    ASSERT_TRUE(testing::DealToKeep(g));
    EXPECT_EQ(testing::DealToKeep(g)->dealTurns, g.position().turns.size());
    EXPECT_TRUE(testing::DealToKeep(g)->shuffled);
}

}  // namespace
}  // namespace vuvoza
