// Whole headless games: the core's turns and deals drive the real drawing,
// and a fake platform supplies the clock and the pump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "game/game.h"
#include "game/seam.h"
#include "render/pictures.h"
#include "synthetic_sheet.h"

namespace vuvoza {
namespace {

using testing::kBackground;
using testing::SameBlock;
using testing::SyntheticSheet;

class FakePlatform : public Platform {
public:
    std::int32_t now = 5000;
    int pointerResets = 0;
    int crosshairs = 0;
    int messages = 0;
    int pumps = 0;
    std::deque<double> randoms;
    // Actions to run inside the pump, keyed by the pump's 1-based number.
    std::map<int, std::function<void()>> atPump;
    std::function<void()> onMessage;

    void SetDefaultPointer() override { ++pointerResets; }
    void SetCrosshairPointer() override { ++crosshairs; }
    void ShowCompletionMessage() override {
        ++messages;
        if (onMessage) onMessage();
    }
    bool ProcessEvents(std::int32_t due) override {
        if (auto it = atPump.find(++pumps); it != atPump.end()) it->second();
        if (TickDiff(due, now) > 0) now = due;
        return true;
    }
    std::int32_t GetTickCount() override { return now; }
    double RandomValue() override {
        if (randoms.empty()) return 0.25;
        const double r = randoms.front();
        randoms.pop_front();
        return r;
    }
};

class HeadlessGame : public ::testing::Test {
protected:
    void SetUp() override {
        pics.window.onChange = [this](const Rect& r) { shown.push_back(r); };
    }

    Rect View() const { return {g.groupViewX, g.groupViewY, kActionWidth, kActionHeight}; }
    int CountShown(const Rect& r) const {
        return static_cast<int>(std::count(shown.begin(), shown.end(), r));
    }
    bool WindowShowsBack() const {
        return SameBlock(pics.window, 0, 0, pics.picBack, 0, 0, kClientWidth, kClientHeight);
    }

    Pictures pics{SyntheticSheet(), kBackground};
    FakePlatform platform;
    Game g{pics, platform};
    std::vector<Rect> shown;
};

// From the title to a completed board: deal solved, lift a group, turn it one
// way and back, and let the completion drop it into a whole board again.
TEST_F(HeadlessGame, TurnAndTurnBackCompletesAndDropsTheGroup) {
    g.lastRow = 4;
    pics.DrawTitle();
    const Surface title = pics.picBack;

    g.NewBoard();
    EXPECT_NE(pics.picBack, title);
    EXPECT_EQ(shown.back(), (Rect{0, 0, kClientWidth, kClientHeight}));
    EXPECT_TRUE(WindowShowsBack());
    const Surface solved = pics.picBack;

    g.Select(1, 2);
    const Surface lifted = pics.picBack;
    shown.clear();
    // A repaint in the middle of the animation shows the view as it stands.
    platform.atPump[4] = [this] {
        pics.Form_Paint(g);
        EXPECT_TRUE(SameBlock(pics.window, g.groupViewX, g.groupViewY, pics.picAction, 0, 0,
                              kActionWidth, kActionHeight));
        EXPECT_NE(g.turnAngle, 0.0f);
    };
    g.turnClockwise = kFalse;
    g.TurnGroup();
    EXPECT_EQ(g.inPlaceCount, 22);
    EXPECT_EQ(CountShown(View()), 13 + 1) << "13 frames and the repaint's view";
    EXPECT_EQ(CountShown({kCounterX, CounterY(4), kCounterWidth, kCounterHeight}), 1);
    EXPECT_TRUE(
        SameBlock(pics.window, kCounterX + 34, CounterY(4), pics.picChara, sheet::DigitRegion(1)));
    // The turn changed only the counter's last digit: the group stays cut out.
    Surface liftedAfterOne = lifted;
    BitBlt(liftedAfterOne, kCounterX + 34, CounterY(4), 10, 16, pics.picChara, 38, 0,
           RasterOp::SRCCOPY);
    EXPECT_EQ(pics.picBack, liftedAfterOne);

    platform.onMessage = [this] { EXPECT_EQ(g.selSlot, 1) << "the message comes before the drop"; };
    g.turnClockwise = kTrue;
    g.TurnGroup();
    EXPECT_EQ(platform.messages, 1);
    EXPECT_EQ(g.selSlot, -1);
    EXPECT_EQ(g.phase, Ready);
    // The board is whole again, with the counter at 0002, and so is the window.
    Surface expected = solved;
    BitBlt(expected, kCounterX + 34, CounterY(4), 10, 16, pics.picChara, 48, 0, RasterOp::SRCCOPY);
    EXPECT_EQ(pics.picBack, expected);
    EXPECT_EQ(shown.back(), View());
    EXPECT_TRUE(WindowShowsBack());
    // With nothing selected a paint shows the board alone.
    pics.window.Fill(kBlack);
    pics.Form_Paint(g);
    EXPECT_TRUE(WindowShowsBack());
}

// A scrambled deal draws nothing until it presents the finished board once;
// the randoms come from the platform.
TEST_F(HeadlessGame, ShuffleDrawsTheDealtBoardInOneCopy) {
    g.lastRow = 6;
    for (int t = 0; t < 30; ++t)
        platform.randoms.insert(platform.randoms.end(), {t / 30.0, t % 2 ? 0.7 : 0.2});
    shown.clear();
    g.Shuffle();
    EXPECT_TRUE(platform.randoms.empty());
    EXPECT_LT(g.inPlaceCount, 28);
    EXPECT_EQ(shown, (std::vector<Rect>{{0, 0, kClientWidth, kClientHeight}}));
    Pictures fresh(SyntheticSheet(), kBackground);
    fresh.ComposeBoard(g);
    fresh.DrawCounter(g, kFalse);
    EXPECT_EQ(pics.picBack, fresh.picBack);
    EXPECT_TRUE(WindowShowsBack());
    EXPECT_EQ(platform.pointerResets, 1);
}

// A pointer move during a turn drops the animated group and lifts another:
// the board keeps exactly one group cut out, and the old turn's tiles stay.
TEST_F(HeadlessGame, SelectionChangeDuringATurnKeepsTheBoardConsistent) {
    g.lastRow = 6;
    g.NewBoard();
    g.inPlaceCount = 0;  // as on a scrambled board, so no completion interferes
    g.Select(4, 3);
    platform.atPump[3] = [this] { g.Select(5, 4); };
    g.turnClockwise = kTrue;
    g.TurnGroup();
    EXPECT_EQ(g.selSlot, 5);
    pics.LiftGroup(g, kTrue);
    Pictures fresh(SyntheticSheet(), kBackground);
    fresh.ComposeBoard(g);
    fresh.DrawCounter(g, kFalse);
    EXPECT_EQ(pics.picBack, fresh.picBack);
}

}  // namespace
}  // namespace vuvoza
