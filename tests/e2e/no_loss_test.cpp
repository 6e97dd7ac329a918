// Nothing the player did is lost, under openbox on a private Xvfb: a solve
// quit at once, the turns played while a killed game's lock file lies about,
// and a better record another game on the same home wrote since.
//
// The games are checked only through the screen and the settings file, as a
// player would find them when the next game starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/e2e/openbox_session.h"
#include "tests/e2e/play.h"
#include "tests/e2e/scenario_support.h"
#include "tests/e2e/solver.h"

namespace vuvoza::e2e {
namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 800, kHeight = 600;
constexpr GroupAddress kSomeGroup{0, 1};

// The line of `key` in the settings text (without its key), or nothing.
// The value of "Section/Key" in the settings text, or nothing.
std::optional<std::string> ValueOf(const std::string& settings, const std::string& name) {
    const std::string section = "[" + name.substr(0, name.find('/')) + "]";
    const std::string key = name.substr(name.find('/') + 1) + "=";
    std::istringstream in(settings);
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("[")) inSection = line == section;
        if (inSection && line.starts_with(key)) return line.substr(key.size());
    }
    return std::nullopt;
}

// The move counter of the kept game of 4 rows in the settings text, or -1.
// The entry reads <version>:<last row>:<cells>:<counter>:...
int KeptCounter(const std::string& settings) {
    const std::optional<std::string> entry = ValueOf(settings, "Game/Kept4");
    if (!entry) return -1;
    std::istringstream fields(*entry);
    std::string field;
    for (int k = 0; k < 4; ++k)
        if (!std::getline(fields, field, ':')) return -1;
    return field.empty() ? -1 : std::atoi(field.c_str());
}

// The turns of the stored 4-row record, or -1 when there is none.
int RecordTurns(const std::string& settings) {
    const std::optional<std::string> record = ValueOf(settings, "Records/4");
    return record ? std::atoi(record->c_str()) : -1;
}

// The game window that has the focus, once the manager framed and centred it
// and gave it the focus, other than `other`; play's client area is found on it.
unsigned long FramedAndFocused(OpenboxDesktop& desktop, Play& play, unsigned long other = 0) {
    unsigned long game = 0;
    EXPECT_TRUE(WaitFor(
        [&] {
            game = desktop.ActiveWindow();
            const std::optional<Rect16> f = desktop.FrameOf(game);
            return game != 0 && game != other && desktop.Client("Vuvoza") && f &&
                   std::abs(2 * f->x + f->w - kWidth) <= 1 &&
                   std::abs(2 * f->y + f->h - kHeight) <= 1;
        },
        kPatience))
        << "the game window was never framed, centred and focused";
    play.Locate();
    return game;
}

std::optional<int> QuitAtOnce(OpenboxDesktop& desktop, Play& play) {
    EXPECT_TRUE(desktop.Keys("ctrl+q"));
    return play.process().Wait(10s);
}

// The solving turn's swing is still on the screen when Ctrl+Q comes.
TEST(NoLoss, ASolveQuitAtOnceIsRecorded) {
    Scenario<OpenboxDesktop> scenario(kWidth, kHeight);
    ASSERT_NO_FATAL_FAILURE(scenario.Start());
    Play& play = scenario.play();
    ASSERT_NO_FATAL_FAILURE(play.Launch());
    FramedAndFocused(scenario.desktop, play);
    ASSERT_FALSE(testing::Test::HasFailure());
    ASSERT_TRUE(scenario.desktop.MoveTo(play.OnScreen({2, 2})));
    BoardCells board;
    ASSERT_NO_FATAL_FAILURE(play.DealFourRows(board));
    ASSERT_TRUE(play.SettingsHold("Kept4=")) << play.Settings();
    int moves = 0;
    ASSERT_NO_FATAL_FAILURE(play.SolveByPointer(board, moves));
    const std::optional<int> status = QuitAtOnce(scenario.desktop, play);
    ASSERT_TRUE(status) << "Ctrl+Q did not end the game";
    EXPECT_EQ(*status, 0);
    const std::string settings = play.Settings();
    EXPECT_EQ(RecordTurns(settings), moves) << settings;
    EXPECT_FALSE(ValueOf(settings, "Game/Kept4")) << settings;
}

// A game killed between creating its lock file and filling it leaves the
// file empty; the kernel's lock on it went with the game.
TEST(NoLoss, ALockFileLeftEmptyHoldsUpNothing) {
    Scenario<OpenboxDesktop> scenario(kWidth, kHeight);
    ASSERT_NO_FATAL_FAILURE(scenario.Start());
    Play& play = scenario.play();
    std::filesystem::create_directories(play.SettingsFile().parent_path());
    std::ofstream(play.SettingsFile().string() + ".lock").close();
    ASSERT_NO_FATAL_FAILURE(play.Launch());
    FramedAndFocused(scenario.desktop, play);
    ASSERT_FALSE(testing::Test::HasFailure());
    ASSERT_TRUE(scenario.desktop.MoveTo(play.OnScreen({2, 2})));
    BoardCells board;
    ASSERT_NO_FATAL_FAILURE(play.DealFourRows(board));
    int moves = 0;
    ASSERT_NO_FATAL_FAILURE(play.TurnByButton(board, 3, moves, kSomeGroup, true));
    play.ExpectClient(play.Expected(board, 3, moves, kSomeGroup), "after the first turn");
    // At once: no one holds the lock, whatever its file holds.
    EXPECT_TRUE(WaitFor([&] { return KeptCounter(play.Settings()) == 1; }, kPatience))
        << play.Settings();
    // The turn just before a Quit is written by the Quit.
    ASSERT_NO_FATAL_FAILURE(play.TurnByButton(board, 3, moves, kSomeGroup, true));
    const std::optional<int> status = QuitAtOnce(scenario.desktop, play);
    ASSERT_TRUE(status) << "Ctrl+Q did not end the game";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(KeptCounter(play.Settings()), 2) << play.Settings();
}

// A solves in more turns, then B, started later on the same home, in fewer,
// and chooses a zoom A chose otherwise before; A's next writes keep both.
TEST(NoLoss, WhatAnotherGameWroteSinceStays) {
    OpenboxDesktop desktop(kWidth, kHeight);
    ASSERT_TRUE(desktop.ok()) << desktop.problem();
    std::string error;
    const std::optional<Surface> sheet = GameSheet(&error);
    ASSERT_TRUE(sheet) << error;
    ScratchHome home;
    Play a(desktop, *sheet, home.path()), b(desktop, *sheet, home.path());

    ASSERT_NO_FATAL_FAILURE(a.Launch());
    const unsigned long windowA = FramedAndFocused(desktop, a);
    ASSERT_FALSE(testing::Test::HasFailure());
    ASSERT_TRUE(desktop.MoveTo(a.OnScreen({2, 2})));
    BoardCells boardA;
    ASSERT_NO_FATAL_FAILURE(a.DealFourRows(boardA));
    // Three third turns of a group each: more turns than B's solution can take.
    int movesA = 0;
    for (int k = 0; k < 18; ++k) {
        ASSERT_NO_FATAL_FAILURE(a.TurnByButton(boardA, 3, movesA, kSomeGroup, true));
        a.ExpectClient(a.Expected(boardA, 3, movesA, kSomeGroup), "A's padding turns");
    }
    ASSERT_NO_FATAL_FAILURE(a.SolveByPointer(boardA, movesA));
    const std::string done = "Vuvoza [完成]";
    ASSERT_TRUE(a.WaitWindow(done));
    EXPECT_TRUE(WaitFor([&] { return RecordTurns(a.Settings()) == movesA; }, kPatience))
        << a.Settings();
    ASSERT_TRUE(desktop.Keys("Return"));
    ASSERT_TRUE(a.WaitWindow(done, false));
    // A zoom chosen by A, then taken back: the window comes back to its place.
    ASSERT_TRUE(desktop.MoveTo(a.OnScreen({2, 2})));
    ASSERT_TRUE(desktop.Keys("ctrl+equal"));
    ASSERT_TRUE(a.SettingsHold("Zoom=2")) << a.Settings();
    ASSERT_TRUE(desktop.Keys("ctrl+minus"));
    ASSERT_TRUE(a.SettingsHold("Zoom=1")) << a.Settings();
    a.ExpectClient(a.Expected(SolvedBoard(), 3, movesA), "A back at 1x");

    ASSERT_NO_FATAL_FAILURE(b.Launch());
    FramedAndFocused(desktop, b, windowA);
    ASSERT_FALSE(testing::Test::HasFailure());
    ASSERT_TRUE(desktop.MoveTo(b.OnScreen({2, 2})));
    // The stored size is B's already: the 4 key would do nothing.
    b.ExpectClient(b.ExpectedTitle(), "B's title screen");
    ASSERT_TRUE(desktop.Keys("BackSpace"));
    BoardCells boardB = b.ReadDealtBoard(3);
    int movesB = 0;
    ASSERT_NO_FATAL_FAILURE(b.SolveByPointer(boardB, movesB));
    ASSERT_LT(movesB, movesA);
    ASSERT_TRUE(b.WaitWindow(done));
    EXPECT_TRUE(WaitFor([&] { return RecordTurns(b.Settings()) == movesB; }, kPatience))
        << b.Settings();
    ASSERT_TRUE(desktop.Keys("Return"));
    ASSERT_TRUE(b.WaitWindow(done, false));
    ASSERT_TRUE(desktop.Keys("ctrl+equal"));
    ASSERT_TRUE(b.SettingsHold("Zoom=2")) << b.Settings();
    const std::optional<int> statusB = QuitAtOnce(desktop, b);
    ASSERT_TRUE(statusB) << "Ctrl+Q did not end game B";
    EXPECT_EQ(*statusB, 0);

    ASSERT_TRUE(WaitFor([&] { return desktop.ActiveWindow() == windowA; }, kPatience))
        << "A never had the focus back";
    // The solved board takes no turn: A deals again and turns once.
    ASSERT_TRUE(desktop.MoveTo(a.OnScreen({2, 2})));
    ASSERT_TRUE(desktop.Keys("BackSpace"));
    boardA = a.ReadDealtBoard(3);
    movesA = 0;
    ASSERT_NO_FATAL_FAILURE(a.TurnByButton(boardA, 3, movesA, kSomeGroup, true));
    a.ExpectClient(a.Expected(boardA, 3, movesA, kSomeGroup), "A's turn after B");
    // The kept game is A's write after B's.
    ASSERT_TRUE(WaitFor([&] { return KeptCounter(a.Settings()) == 1; }, kPatience)) << a.Settings();
    const std::optional<int> statusA = QuitAtOnce(desktop, a);
    ASSERT_TRUE(statusA) << "Ctrl+Q did not end game A";
    const std::string settings = a.Settings();
    EXPECT_EQ(RecordTurns(settings), movesB) << settings;
    EXPECT_EQ(ValueOf(settings, "Property/Zoom"), "2") << settings;
}

// The other order: B solves better first and quits, then A, which read no
// record at its start, solves worse: B's record stays.
TEST(NoLoss, ABetterRecordWrittenBeforeAWorseSolveStays) {
    OpenboxDesktop desktop(kWidth, kHeight);
    ASSERT_TRUE(desktop.ok()) << desktop.problem();
    std::string error;
    const std::optional<Surface> sheet = GameSheet(&error);
    ASSERT_TRUE(sheet) << error;
    ScratchHome home;
    Play a(desktop, *sheet, home.path()), b(desktop, *sheet, home.path());
    ASSERT_NO_FATAL_FAILURE(a.Launch());
    const unsigned long windowA = FramedAndFocused(desktop, a);
    ASSERT_FALSE(testing::Test::HasFailure());
    ASSERT_TRUE(desktop.MoveTo(a.OnScreen({2, 2})));
    BoardCells boardA;
    ASSERT_NO_FATAL_FAILURE(a.DealFourRows(boardA));
    ASSERT_NO_FATAL_FAILURE(b.Launch());
    FramedAndFocused(desktop, b, windowA);
    ASSERT_FALSE(testing::Test::HasFailure());
    ASSERT_TRUE(desktop.MoveTo(b.OnScreen({2, 2})));
    b.ExpectClient(b.ExpectedTitle(), "B's title screen");
    ASSERT_TRUE(desktop.Keys("BackSpace"));
    BoardCells boardB = b.ReadDealtBoard(3);
    int movesB = 0;
    ASSERT_NO_FATAL_FAILURE(b.SolveByPointer(boardB, movesB));
    ASSERT_TRUE(b.WaitWindow("Vuvoza [完成]"));
    EXPECT_TRUE(WaitFor([&] { return RecordTurns(b.Settings()) == movesB; }, kPatience));
    ASSERT_TRUE(desktop.Keys("Return"));
    ASSERT_TRUE(QuitAtOnce(desktop, b));
    ASSERT_TRUE(WaitFor([&] { return desktop.ActiveWindow() == windowA; }, kPatience));
    int movesA = 0;
    for (int k = 0; k < 18; ++k) {
        ASSERT_NO_FATAL_FAILURE(a.TurnByButton(boardA, 3, movesA, kSomeGroup, true));
        a.ExpectClient(a.Expected(boardA, 3, movesA, kSomeGroup), "A's padding turns");
    }
    ASSERT_NO_FATAL_FAILURE(a.SolveByPointer(boardA, movesA));
    ASSERT_TRUE(a.WaitWindow("Vuvoza [完成]"));
    ASSERT_TRUE(desktop.Keys("Return"));
    ASSERT_TRUE(QuitAtOnce(desktop, a));
    EXPECT_EQ(RecordTurns(a.Settings()), movesB);
}

}  // namespace
}  // namespace vuvoza::e2e
