// The game on a real Wayland compositor (sway, headless), started the way a
// Wayland session starts it: no X server to fall back on, no platform forced.
// Keys come from a virtual keyboard, the pointer from a virtual pointer made
// only once the keyboard part is done, so the first arrow press meets a
// pointer that has never been over the window.
#include <gtest/gtest.h>

#include <cstdlib>

#include "render/layout.h"
#include "render/pictures.h"
#include "tests/e2e/play.h"
#include "tests/e2e/scenario_support.h"
#include "tests/e2e/solver.h"
#include "tests/e2e/sway_session.h"

namespace vuvoza::e2e {
namespace {

using namespace std::chrono_literals;

constexpr GroupAddress kTop{0, 1}, kBottomLeft{0, 2}, kBottomRight{2, 2};

TEST(Wayland, PlayedNativelyOnSway) {
    const Stopwatch watch("the Wayland scenario");
    Scenario<SwayDesktop> scenario(800, 600);
    ASSERT_NO_FATAL_FAILURE(scenario.Start());
    SwayDesktop& desktop = scenario.desktop;
    Play& play = scenario.play();
    ASSERT_NO_FATAL_FAILURE(play.Start());
    BoardCells board{};
    ASSERT_NO_FATAL_FAILURE(play.DealFourRows(board));
    int moves = 0;

    // The pointer's place is unknown: the first arrow selects the first group.
    ASSERT_TRUE(desktop.Keys("Down"));
    play.ExpectClient(play.Expected(board, 3, moves, kTop), "group (0, 1) after the first arrow");
    ASSERT_TRUE(desktop.Keys("Delete"));
    board = Apply(board, Move{kTop, false});
    play.ExpectClient(play.Expected(board, 3, ++moves, kTop), "after Delete");
    ASSERT_TRUE(desktop.Keys("Next"));
    board = Apply(board, Move{kTop, true});
    play.ExpectClient(play.Expected(board, 3, ++moves, kTop), "after Page Down");

    // Both buttons; then the arrows go on from the real pointer, each press
    // onto a group: Right from (0, 2) to (2, 2), Up to (0, 1), Down to (0, 2),
    // the left one of the two below, and Left from there names none.
    ASSERT_NO_FATAL_FAILURE(play.TurnByButton(board, 3, moves, kBottomRight, false));
    play.ExpectClient(play.Expected(board, 3, moves, kBottomRight), "after the left button");
    ASSERT_NO_FATAL_FAILURE(play.TurnByButton(board, 3, moves, kBottomRight, true));
    play.ExpectClient(play.Expected(board, 3, moves, kBottomRight), "after the right button");
    ASSERT_TRUE(desktop.MoveTo(play.OnScreen(PointerCell(0, 2, 3))));
    play.ExpectClient(play.Expected(board, 3, moves, kBottomLeft), "group (0, 2) pointed at");
    ASSERT_TRUE(desktop.Keys("Right"));
    play.ExpectClient(play.Expected(board, 3, moves, kBottomRight), "group (2, 2) after Right");
    ASSERT_TRUE(desktop.Keys("Up"));
    play.ExpectClient(play.Expected(board, 3, moves, kTop), "group (0, 1) after Up");
    ASSERT_TRUE(desktop.Keys("Down"));
    play.ExpectClient(play.Expected(board, 3, moves, kBottomLeft), "group (0, 2) after Down");
    ASSERT_TRUE(desktop.Keys("Left"));
    play.ExpectClient(play.Expected(board, 3, moves, kBottomLeft), "still (0, 2) after Left");

    ASSERT_NO_FATAL_FAILURE(play.SolveByPointer(board, moves));
    ASSERT_TRUE(play.WaitWindow("Vuvoza [完成]")) << "no completion message";
    ASSERT_TRUE(desktop.Keys("Return"));
    EXPECT_TRUE(play.WaitWindow("Vuvoza [完成]", false));
    play.ExpectClient(play.Expected(SolvedBoard(), 3, moves), "completed board, group dropped");

    // The About dialog opens from its access key and closes with Escape; then
    // the keys reach the game again.
    ASSERT_NO_FATAL_FAILURE(play.AboutThenSize(4));

    // Closing the window, as the compositor asks it to.
    ASSERT_TRUE(desktop.Command("[app_id=\"org.vuvoza.Vuvoza\"] kill"));
    const std::optional<int> st = play.process().Wait(10s);
    ASSERT_TRUE(st) << "closing the window did not end the game";
    EXPECT_EQ(*st, 0);
}

// Zoom steps on a 1280 x 800 output: the window stays on it at every zoom,
// 4x included, which the compositor would otherwise grow past the right and
// bottom edges from where it placed the 1x window, and keeps its centre, which
// a step out would otherwise leave at the top left of the larger window.
TEST(Wayland, ZoomStepsKeepTheWindowOnTheOutput) {
    constexpr int kWidth = 1280, kHeight = 800;
    Scenario<SwayDesktop> scenario(kWidth, kHeight);
    ASSERT_NO_FATAL_FAILURE(scenario.Start());
    SwayDesktop& desktop = scenario.desktop;
    Play& play = scenario.play();
    ASSERT_NO_FATAL_FAILURE(play.Launch());
    std::optional<Rect> rect;
    std::optional<std::pair<int, int>> opened;
    const auto centre = [&] { return std::pair{rect->x + rect->w / 2, rect->y + rect->h / 2}; };
    const auto settled = [&](int zoom) {
        return WaitFor(
            [&] {
                const std::optional<Rect> was = rect;
                rect = desktop.WindowRect("org.vuvoza.Vuvoza");
                const bool steady = rect && rect->w / kClientWidth == zoom && was &&
                                    was->x == rect->x && was->y == rect->y && was->w == rect->w &&
                                    was->h == rect->h;
                // The window is shown anew at its new size and the compositor
                // places it then: on a busy machine the new size can stand
                // still at the old place for a while before that.
                return steady && (!opened || (std::abs(centre().first - opened->first) <= 2 &&
                                              std::abs(centre().second - opened->second) <= 2));
            },
            kPatience, 100ms);
    };
    // 800 lines: the first start opens at 2x. The border adds a few pixels
    // across; the zoom is what the width says.
    ASSERT_TRUE(settled(2)) << "not at 2x: " << (rect ? rect->w : -1) << " wide";
    opened = centre();
    for (const auto& [keys, zoom] : {std::pair{"ctrl+equal", 3},
                                     {"ctrl+equal", 4},
                                     {"ctrl+minus", 3},
                                     {"ctrl+0", 1},
                                     {"ctrl+equal", 2}}) {
        ASSERT_TRUE(desktop.Keys(keys));
        ASSERT_TRUE(settled(zoom))
            << "not at " << zoom << "x with the centre kept after " << keys << ": "
            << (rect ? rect->w : -1) << " x " << (rect ? rect->h : -1) << " at ("
            << (rect ? rect->x : -1) << ", " << (rect ? rect->y : -1) << ")";
        std::printf("sway %dx: %d x %d at (%d, %d)\n", zoom, rect->w, rect->h, rect->x, rect->y);
        EXPECT_TRUE(rect->x >= 0 && rect->y >= 0 && rect->x + rect->w <= kWidth &&
                    rect->y + rect->h <= kHeight)
            << zoom << "x: " << rect->w << " x " << rect->h << " at (" << rect->x << ", " << rect->y
            << ")";
    }
    ASSERT_TRUE(desktop.Command("[app_id=\"org.vuvoza.Vuvoza\"] kill"));
    EXPECT_TRUE(play.process().Wait(10s));
}

// A key the keyboard cannot send is refused, and the keyboard goes on: the
// session's one keyboard must outlive a misspelt name.
TEST(Wayland, KeysRefusedOnSwayLeaveTheKeyboardWorking) {
    SwayDesktop desktop(320, 240);
    ASSERT_TRUE(desktop.ok()) << desktop.problem();
    for (const char* keys : {"NoSuchKeysym", "super+a", "ctrl+", "Cyrillic_a", "a NoSuchKeysym"})
        EXPECT_FALSE(desktop.Keys(keys)) << keys;
    EXPECT_TRUE(desktop.Keys("ctrl+alt+shift+F11 question Delete"));
}

}  // namespace
}  // namespace vuvoza::e2e
