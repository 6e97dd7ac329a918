// The menu bar beside the board on real desktops: the keys come back to the
// board when a menu closes, a click that closes a menu turns nothing, a
// command chosen from an open menu closes it, and (where the game places its
// windows) the Records window opens beside the game rather than over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "game/board.h"
#include "tests/e2e/openbox_session.h"
#include "tests/e2e/play.h"
#include "tests/e2e/scenario_support.h"
#include "tests/e2e/solver.h"
#include "tests/e2e/sway_session.h"
#include "tests/e2e/x_session.h"

namespace vuvoza::e2e {
namespace {

// How a menu is opened: by its access key, or (where a compositor grants a
// popup only to a pointer's press, as sway does for a virtual keyboard) by a
// click on its title in the bar just above the client area.
enum class OpenBy { Keys, Pointer };

// On a 4-row board: the top group is selected, Escape out of the Game menu
// and Delete turns it; by keys also: a click on a group beside the open
// Layers menu closes the menu and turns nothing, and a size key in the open
// Layers menu deals and closes it.
void MenusLeaveTheBoardItsInput(Desktop& desktop, Play& play, OpenBy by) {
    const auto open = [&](const std::string& keys, int titleX) {
        if (by == OpenBy::Keys) return desktop.Keys(keys);
        return desktop.MoveTo({play.origin().x + titleX, play.origin().y - 10}) && desktop.Click(1);
    };
    const auto openGame = [&] { return open("alt+g", 14); };
    const auto openLayers = [&] { return open("alt+l", 60); };
    ASSERT_TRUE(desktop.Keys("4"));
    ASSERT_TRUE(desktop.MoveTo(play.OnScreen({2, 2})));
    BoardCells board;
    ASSERT_NO_FATAL_FAILURE(play.ShuffleFourRows(board));
    GroupAddress g{0, 1};
    int moves = 0;
    const auto shows = [&](const std::string& what) {
        play.ExpectClient(play.Expected(board, 3, moves, g), what);
    };
    const auto menuOver = [&] {
        return WaitFor([&] { return play.Client() != play.Expected(board, 3, moves, g); },
                       kPatience);
    };
    ASSERT_TRUE(desktop.MoveTo(play.OnScreen(PointerCell(g.slot, g.row, 3))));
    ASSERT_NO_FATAL_FAILURE(shows("the group under the pointer lifted"));

    ASSERT_TRUE(openGame());
    ASSERT_TRUE(menuOver()) << "the Game menu did not drop down";
    ASSERT_TRUE(desktop.Keys("Escape"));
    if (by == OpenBy::Pointer) {
        ASSERT_TRUE(desktop.MoveTo(play.OnScreen(PointerCell(g.slot, g.row, 3))));
    }
    ASSERT_NO_FATAL_FAILURE(shows("the menu closed"));
    ASSERT_TRUE(desktop.Keys("Delete"));
    board = Apply(board, Move{g, false});
    ++moves;
    ASSERT_NO_FATAL_FAILURE(shows("Delete after Escape out of a menu"));

    // The bottom right group lies clear of the narrow Layers menu. (With the
    // pointer on its way there, a pass over the bar's Game title would drop
    // the Game menu over the board instead: by keys only.)
    if (by == OpenBy::Keys) {
        g = {2, 2};
        ASSERT_TRUE(desktop.MoveTo(play.OnScreen(PointerCell(g.slot, g.row, 3))));
        ASSERT_NO_FATAL_FAILURE(shows("the bottom right group lifted"));
        ASSERT_TRUE(openLayers());
        ASSERT_TRUE(menuOver()) << "the Layers menu did not drop down";
        ASSERT_TRUE(desktop.Click(1));
        ASSERT_NO_FATAL_FAILURE(shows("the click closed the menu and turned nothing"));
        ASSERT_TRUE(desktop.Keys("Delete"));
        board = Apply(board, Move{g, false});
        ++moves;
        ASSERT_NO_FATAL_FAILURE(shows("one turn after the menu-closing click"));
        ASSERT_TRUE(desktop.MoveTo(play.OnScreen({2, 2})));
    }

    if (by == OpenBy::Pointer) return;
    ASSERT_TRUE(openLayers());
    ASSERT_TRUE(WaitFor([&] { return play.Client() != play.Expected(board, 3, moves); }, kPatience))
        << "the Layers menu did not drop down";
    ASSERT_TRUE(desktop.Keys("5"));
    EXPECT_NE(play.ReadDealtBoard(4), SolvedBoard()) << "the menu stayed over the new deal";
}

bool Overlap(const Rect16& a, const Rect16& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(Menus, LeaveTheBoardItsInputUnderOpenbox) {
    // Room for the Keys window beside the game; the game kept at 1x, where
    // the title logo finds it.
    constexpr int kWidth = 1280, kHeight = 1024;
    Scenario<OpenboxDesktop> scenario(kWidth, kHeight);
    ASSERT_NO_FATAL_FAILURE(scenario.Start());
    OpenboxDesktop& desktop = scenario.desktop;
    Play& play = scenario.play();
    std::optional<unsigned long> game;
    std::filesystem::create_directories(play.SettingsFile().parent_path());
    std::ofstream(play.SettingsFile()) << "[Property]\nZoom=1\n";
    ASSERT_NO_FATAL_FAILURE(play.Start());
    ASSERT_TRUE(WaitFor([&] { return (game = desktop.Client("Vuvoza")).has_value(); }, kPatience));
    // Where the manager centres it once framed.
    ASSERT_TRUE(WaitFor([&] { return desktop.FrameOf(*game).has_value(); }, kPatience));
    ASSERT_NO_FATAL_FAILURE(play.Locate());
    ASSERT_TRUE(WaitFor([&] { return desktop.ActiveWindow() == *game; }, kPatience));
    ASSERT_NO_FATAL_FAILURE(MenusLeaveTheBoardItsInput(desktop, play, OpenBy::Keys));

    // Statistics and Keys open beside the game, wholly on the screen.
    for (const auto& [keys, title] :
         {std::pair{"alt+g t", "Vuvoza [統計]"}, std::pair{"F1", "Vuvoza [キー操作]"}}) {
        ASSERT_TRUE(WaitFor([&] { return desktop.ActiveWindow() == *game; }, kPatience));
        ASSERT_TRUE(desktop.Keys(keys));
        ASSERT_TRUE(play.WaitWindow(title)) << "no window " << title;
        const std::optional<unsigned long> window = desktop.Client(title);
        ASSERT_TRUE(window);
        std::optional<Rect16> at, by;
        EXPECT_TRUE(WaitFor(
            [&] {
                at = desktop.FrameOf(*window);
                by = desktop.FrameOf(*game);
                return at && by && !Overlap(*at, *by) && at->x >= 0 && at->y >= 0 &&
                       at->x + at->w <= kWidth && at->y + at->h <= kHeight;
            },
            kPatience))
            << title << " at (" << (at ? at->x : -1) << ", " << (at ? at->y : -1) << ")";
        ASSERT_TRUE(desktop.Keys("Escape"));
        ASSERT_TRUE(play.WaitWindow(title, false));
    }
}

TEST(Menus, LeaveTheBoardItsInputOnSway) {
    Scenario<SwayDesktop> scenario(800, 600);
    ASSERT_NO_FATAL_FAILURE(scenario.Start());
    Play& play = scenario.play();
    ASSERT_NO_FATAL_FAILURE(play.Start());
    ASSERT_NO_FATAL_FAILURE(MenusLeaveTheBoardItsInput(scenario.desktop, play, OpenBy::Pointer));
}

}  // namespace
}  // namespace vuvoza::e2e
