// Full screen on real desktops, openbox on Xvfb and sway: F11 shows the board
// at the largest whole zoom the screen holds, centred on black below the menu
// bar, a click on it turns the group under the pointer, and Escape brings the
// window back as it was.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "render/layout.h"
#include "tests/e2e/openbox_session.h"
#include "tests/e2e/play.h"
#include "tests/e2e/scenario_support.h"
#include "tests/e2e/solver.h"
#include "tests/e2e/sway_session.h"

namespace vuvoza::e2e {
namespace {

using namespace std::chrono_literals;

constexpr GroupAddress kTop{0, 1};

// Where `client`, each pixel a zoom x zoom block, lies on `screen`: centred
// across, and below the menu bar centred in the rest of the height, with
// black all around it down to the screen's edges. Nothing if it does not.
std::optional<Point> FindCentred(const Surface& screen, const Surface& client, int zoom) {
    const int w = client.width() * zoom, h = client.height() * zoom;
    const int x0 = (screen.width() - w) / 2;
    const auto black = [&](int left, int top, int right, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (screen.at(x, y) != kBlack) return false;
        return true;
    };
    for (int y0 = 0; y0 + h <= screen.height(); ++y0) {
        bool same = true;
        for (int y = 0; same && y < h; ++y)
            for (int x = 0; same && x < w; ++x)
                same = screen.at(x0 + x, y0 + y) == client.at(x / zoom, y / zoom);
        if (!same) continue;
        // The menu bar ends where the black above the picture begins: as
        // much of it as below, give or take the odd pixel.
        const int bar = 2 * y0 + h - screen.height() + 1;
        if (bar < 0 || !black(0, bar, screen.width(), y0) ||
            !black(0, y0 + h, screen.width(), screen.height()) || !black(0, y0, x0, y0 + h) ||
            !black(x0 + w, y0, screen.width(), y0 + h))
            return std::nullopt;
        return Point{x0, y0};
    }
    return std::nullopt;
}

// The shared scenario, on a dealt 4-row board: F11, the board centred at
// `zoom`, a left click on the top group through the full screen's mapping,
// Escape, and the window's client area as before with the turn made.
void PlayFullScreen(Desktop& desktop, Play& play, int zoom) {
    ASSERT_TRUE(desktop.Keys("4"));
    play.ExpectClient(play.Expected(SolvedBoard(), 3, 0), "solved 4-row board after the 4 key");
    BoardCells board;
    ASSERT_NO_FATAL_FAILURE(play.ShuffleFourRows(board));

    ASSERT_TRUE(desktop.Keys("F11"));
    std::optional<Point> corner;
    const auto shown = [&](const Surface& want) {
        return WaitFor(
            [&] { return (corner = FindCentred(desktop.GrabAll(), want, zoom)).has_value(); },
            kPatience, 50ms);
    };
    ASSERT_TRUE(shown(play.Expected(board, 3, 0))) << "no centred board at " << zoom << "x";
    std::printf("full screen at %dx, the board's corner at (%d, %d)\n", zoom, corner->x, corner->y);
    const Point cell = PointerCell(kTop.slot, kTop.row, 3);
    ASSERT_TRUE(desktop.MoveTo({corner->x + cell.x * zoom, corner->y + cell.y * zoom}));
    EXPECT_TRUE(shown(play.Expected(board, 3, 0, kTop))) << "the top group not lifted";
    ASSERT_TRUE(desktop.Click(1));
    board = Apply(board, Move{kTop, false});
    EXPECT_TRUE(shown(play.Expected(board, 3, 1, kTop))) << "the top group not turned";

    ASSERT_TRUE(desktop.Keys("Escape"));
    ASSERT_TRUE(desktop.MoveTo(play.OnScreen(cell)));
    play.ExpectClient(play.Expected(board, 3, 1, kTop), "the window again, at 1x");
}

TEST(WindowManager, FullScreenUnderOpenbox) {
    constexpr int kWidth = 800, kHeight = 600;
    Scenario<OpenboxDesktop> scenario(kWidth, kHeight);
    ASSERT_NO_FATAL_FAILURE(scenario.Start());
    OpenboxDesktop& desktop = scenario.desktop;
    Play& play = scenario.play();
    ASSERT_NO_FATAL_FAILURE(play.Start());
    std::optional<unsigned long> game;
    ASSERT_TRUE(WaitFor([&] { return (game = desktop.Client("Vuvoza")).has_value(); }, kPatience));
    // Centred once framed: only then is the client area where it stays.
    std::optional<Rect16> before;
    ASSERT_TRUE(WaitFor(
        [&] {
            before = desktop.FrameOf(*game);
            return before && std::abs(2 * before->x + before->w - kWidth) <= 1;
        },
        kPatience));
    ASSERT_NO_FATAL_FAILURE(play.Locate());
    // 600 lines less the menu bar hold 3x.
    ASSERT_NO_FATAL_FAILURE(PlayFullScreen(desktop, play, 3));
    const std::optional<Rect16> after = desktop.FrameOf(*game);
    ASSERT_TRUE(after);
    EXPECT_EQ(std::tuple(after->x, after->y, after->w, after->h),
              std::tuple(before->x, before->y, before->w, before->h));
    ASSERT_TRUE(desktop.Keys("alt+g q"));
    EXPECT_TRUE(play.process().Wait(10s));
}

TEST(Wayland, FullScreenOnSway) {
    Scenario<SwayDesktop> scenario(800, 600);
    ASSERT_NO_FATAL_FAILURE(scenario.Start());
    SwayDesktop& desktop = scenario.desktop;
    Play& play = scenario.play();
    ASSERT_NO_FATAL_FAILURE(play.Start());
    const std::optional<Rect> before = desktop.WindowRect("org.vuvoza.Vuvoza");
    ASSERT_TRUE(before);
    ASSERT_NO_FATAL_FAILURE(PlayFullScreen(desktop, play, 3));
    const std::optional<Rect> after = desktop.WindowRect("org.vuvoza.Vuvoza");
    ASSERT_TRUE(after);
    EXPECT_EQ(std::tuple(after->x, after->y, after->w, after->h),
              std::tuple(before->x, before->y, before->w, before->h));
    ASSERT_TRUE(desktop.Command("[app_id=\"org.vuvoza.Vuvoza\"] kill"));
    EXPECT_TRUE(play.process().Wait(10s));
}

}  // namespace
}  // namespace vuvoza::e2e
