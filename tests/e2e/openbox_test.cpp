// The game on X11 under a real window manager (openbox on a private Xvfb):
// placed centred with its frame, given the focus by the manager and getting it
// back after its message box and its About dialog, the dialog kept out of the
// task bar, the window offering no maximise and the dialogs neither minimise
// nor maximise, in the window's frame, as the manager reads them; its class
// the one its menu entry names; input queued behind Quit doing nothing;
// the manager's close honoured while the completion message is up; and the
// window refitted to a screen that shrinks. The test never sets the focus
// itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <tuple>

#include "render/layout.h"
#include "render/pictures.h"
#include "tests/e2e/openbox_session.h"
#include "tests/e2e/play.h"
#include "tests/e2e/scenario_support.h"
#include "tests/e2e/solver.h"

namespace vuvoza::e2e {
namespace {

using namespace std::chrono_literals;

bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// The menu entry's StartupWMClass, as the build wrote it.
std::optional<std::string> StartupWMClass() {
    std::ifstream entry(VUVOZA_DESKTOP_FILE);
    constexpr std::string_view kKey = "StartupWMClass=";
    for (std::string line; std::getline(entry, line);)
        if (line.starts_with(kKey)) return line.substr(kKey.size());
    return std::nullopt;
}

// A dialog's frame as the manager offers it: closed, never minimised or
// maximised, and framed as the game window is (title bar, border and the
// close button on it), whatever type the dialog announces to get there.
void ExpectDialogFrame(OpenboxDesktop& desktop, unsigned long window, unsigned long game,
                       const char* what) {
    const std::vector<std::string> actions = desktop.AtomNames(window, "_NET_WM_ALLOWED_ACTIONS");
    std::string listed;
    for (const std::string& a : actions) listed += " " + a;
    std::printf("%s allows:%s\n", what, listed.c_str());
    EXPECT_FALSE(Has(actions, "_NET_WM_ACTION_MINIMIZE")) << what << ":" << listed;
    EXPECT_FALSE(Has(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ")) << what << ":" << listed;
    EXPECT_FALSE(Has(actions, "_NET_WM_ACTION_MAXIMIZE_VERT")) << what << ":" << listed;
    EXPECT_TRUE(Has(actions, "_NET_WM_ACTION_CLOSE")) << what << ":" << listed;
    const std::vector<unsigned long> extents = desktop.FrameExtents(window);
    EXPECT_EQ(extents.size(), 4U) << what;
    EXPECT_EQ(extents, desktop.FrameExtents(game)) << what << ": not the game window's frame";
}

TEST(WindowManager, PlayedUnderOpenbox) {
    const Stopwatch watch("the window-manager scenario");
    constexpr int kWidth = 800, kHeight = 600;
    Scenario<OpenboxDesktop> scenario(kWidth, kHeight);
    ASSERT_NO_FATAL_FAILURE(scenario.Start());
    OpenboxDesktop& desktop = scenario.desktop;
    Play& play = scenario.play();
    std::optional<unsigned long> game;
    std::optional<Rect16> frame;
    const auto centred = [&](const std::optional<Rect16>& f) {
        return f && std::abs(2 * f->x + f->w - kWidth) <= 1 &&
               std::abs(2 * f->y + f->h - kHeight) <= 1;
    };
    const auto where = [](const std::optional<Rect16>& f) {
        return "frame at (" + std::to_string(f ? f->x : -1) + ", " + std::to_string(f ? f->y : -1) +
               ") size " + std::to_string(f ? f->w : -1) + " x " + std::to_string(f ? f->h : -1);
    };
    // Started, framed and centred with the frame; only then is the client
    // area where it stays.
    const auto start = [&] {
        ASSERT_NO_FATAL_FAILURE(play.Start());
        ASSERT_TRUE(
            WaitFor([&] { return (game = desktop.Client("Vuvoza")).has_value(); }, kPatience));
        EXPECT_TRUE(WaitFor([&] { return centred(frame = desktop.FrameOf(*game)); }, kPatience))
            << where(frame) << " on " << kWidth << " x " << kHeight;
        ASSERT_NO_FATAL_FAILURE(play.Locate());
        play.ExpectClient(play.ExpectedTitle(), "title screen");
    };
    ASSERT_NO_FATAL_FAILURE(start());
    if (frame) std::printf("frame %d x %d at (%d, %d)\n", frame->w, frame->h, frame->x, frame->y);
    // The manager gave the focus: keys reach the game untold.
    EXPECT_TRUE(WaitFor([&] { return desktop.ActiveWindow() == *game; }, kPatience));
    const std::vector<std::string> actions = desktop.AtomNames(*game, "_NET_WM_ALLOWED_ACTIONS");
    std::string listed;
    for (const std::string& a : actions) listed += " " + a;
    std::printf("allowed actions:%s\n", listed.c_str());
    EXPECT_FALSE(Has(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ")) << listed;
    EXPECT_FALSE(Has(actions, "_NET_WM_ACTION_MAXIMIZE_VERT")) << listed;
    EXPECT_FALSE(Has(actions, "_NET_WM_ACTION_RESIZE")) << listed;
    EXPECT_TRUE(Has(actions, "_NET_WM_ACTION_MINIMIZE")) << listed;
    EXPECT_TRUE(Has(actions, "_NET_WM_ACTION_CLOSE")) << listed;
    // The shell groups the window with its launcher by this class.
    EXPECT_EQ(desktop.WindowClass(*game), StartupWMClass());

    ASSERT_TRUE(desktop.MoveTo(play.OnScreen({2, 2})));
    BoardCells board{};
    ASSERT_NO_FATAL_FAILURE(play.DealFourRows(board));
    int moves = 0;
    ASSERT_NO_FATAL_FAILURE(play.SolveByPointer(board, moves));

    // The manager focuses the message box, and the game again once it closes.
    ASSERT_TRUE(play.WaitWindow("Vuvoza [完成]")) << "no completion message";
    const std::optional<unsigned long> box = desktop.Client("Vuvoza [完成]");
    ASSERT_TRUE(box);
    ExpectDialogFrame(desktop, *box, *game, "the message box");
    EXPECT_TRUE(WaitFor([&] { return desktop.ActiveWindow() == *box; }, kPatience));
    ASSERT_TRUE(desktop.Keys("Return"));
    EXPECT_TRUE(play.WaitWindow("Vuvoza [完成]", false));
    play.ExpectClient(play.Expected(SolvedBoard(), 3, moves), "completed board, group dropped");
    EXPECT_TRUE(WaitFor([&] { return desktop.ActiveWindow() == *game; }, kPatience));
    ASSERT_TRUE(desktop.Keys("5"));
    play.ExpectClient(play.Expected(SolvedBoard(), 4, 0), "5-row board after the message box");

    // The About dialog: out of the task bar as the manager reads it, and the
    // focus back on the game when it closes.
    ASSERT_NO_FATAL_FAILURE(play.AboutThenSize(5, [&] {
        const std::optional<unsigned long> about = desktop.Client("Vuvoza [ﾊﾞｰｼﾞｮﾝ情報]");
        ASSERT_TRUE(about);
        ExpectDialogFrame(desktop, *about, *game, "the About dialog");
        EXPECT_TRUE(Has(desktop.AtomNames(*about, "_NET_WM_STATE"), "_NET_WM_STATE_SKIP_TASKBAR"));
        // Centred with its frame, as the game window is.
        std::optional<Rect16> aboutFrame;
        EXPECT_TRUE(
            WaitFor([&] { return centred(aboutFrame = desktop.FrameOf(*about)); }, kPatience))
            << "About dialog " << where(aboutFrame) << " on " << kWidth << " x " << kHeight;
        if (aboutFrame)
            std::printf("About dialog frame %d x %d at (%d, %d)\n", aboutFrame->w, aboutFrame->h,
                        aboutFrame->x, aboutFrame->y);
        EXPECT_TRUE(WaitFor([&] { return desktop.ActiveWindow() == *about; }, kPatience));
    }));
    EXPECT_TRUE(WaitFor([&] { return desktop.ActiveWindow() == *game; }, kPatience));

    // The Keys window, a dialog of the same frame.
    ASSERT_TRUE(desktop.Keys("F1"));
    ASSERT_TRUE(play.WaitWindow("Vuvoza [キー操作]")) << "no Keys window";
    const std::optional<unsigned long> keys = desktop.Client("Vuvoza [キー操作]");
    ASSERT_TRUE(keys);
    ExpectDialogFrame(desktop, *keys, *game, "the Keys window");
    ASSERT_TRUE(desktop.Keys("Escape"));
    EXPECT_TRUE(play.WaitWindow("Vuvoza [キー操作]", false));
    EXPECT_TRUE(WaitFor([&] { return desktop.ActiveWindow() == *game; }, kPatience));

    // Quit with size keys queued right behind it, on the title screen of a
    // first run: the game ends and writes nothing. Whether the keys are still
    // delivered before the game ends depends on timing, so three runs.
    ASSERT_TRUE(desktop.Keys("alt+g q"));
    const std::optional<int> st = play.process().Wait(10s);
    ASSERT_TRUE(st) << "Quit did not end the game";
    EXPECT_EQ(*st, 0);
    for (int run = 0; run < 3; ++run) {
        std::filesystem::remove(play.SettingsFile());
        ASSERT_NO_FATAL_FAILURE(start());
        EXPECT_TRUE(WaitFor([&] { return desktop.ActiveWindow() == *game; }, kPatience));
        ASSERT_TRUE(desktop.x().Xdotool({"key", "--delay", "1", "alt+g", "q", "5", "6", "4"}));
        const std::optional<int> quit = play.process().Wait(10s);
        ASSERT_TRUE(quit) << "Quit did not end the game";
        EXPECT_EQ(*quit, 0);
        EXPECT_FALSE(std::filesystem::exists(play.SettingsFile())) << play.Settings();
    }

    // The manager's close of the game window while the completion message
    // blocks it ends the game; Qt alone drops it, and the game stayed open.
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(desktop.MoveTo(play.OnScreen({2, 2})));
    ASSERT_NO_FATAL_FAILURE(play.DealFourRows(board));
    moves = 0;
    ASSERT_NO_FATAL_FAILURE(play.SolveByPointer(board, moves));
    ASSERT_TRUE(play.WaitWindow("Vuvoza [完成]")) << "no completion message";
    ASSERT_TRUE(desktop.RequestClose(*game));
    const std::optional<int> closed = play.process().Wait(10s);
    ASSERT_TRUE(closed) << "the close request during the completion message was lost";
    EXPECT_EQ(*closed, 0);

    // A screen that shrinks under the zoomed window: it stays on the screen,
    // moved (720 x 540) or at a smaller zoom (640 x 480), and the zoom chosen
    // comes back when the screen has room again. 3x is 578 px wide framed.
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(desktop.Keys("ctrl+equal ctrl+equal"));
    const auto fits = [&](int width, int height, int frameWidth) {
        return WaitFor(
            [&] {
                frame = desktop.FrameOf(*game);
                return frame && frame->w == frameWidth && frame->x >= 0 && frame->y >= 0 &&
                       frame->x + frame->w <= width && frame->y + frame->h <= height;
            },
            kPatience);
    };
    EXPECT_TRUE(fits(kWidth, kHeight, 578)) << "zoomed to 3x: " << where(frame);
    for (const auto& [w, h, frameWidth] :
         {std::tuple{720, 540, 578}, {640, 480, 386}, {800, 600, 578}}) {
        ASSERT_TRUE(desktop.ResizeScreen(w, h));
        EXPECT_TRUE(fits(w, h, frameWidth)) << "screen " << w << " x " << h << ": " << where(frame);
    }
    EXPECT_TRUE(play.SettingsHold("Zoom=3")) << play.Settings();
}

// A first start on a full-HD screen opens at 3x, the largest zoom whose
// window takes at most half the screen's height; each zoom step keeps the
// frame's centre, and a step that would reach past the screen's edge moves
// the window back onto it.
TEST(WindowManager, OpensAtHalfTheScreenAndZoomsAboutItsCentre) {
    constexpr int kWidth = 1920, kHeight = 1080;
    Scenario<OpenboxDesktop> scenario(kWidth, kHeight);
    ASSERT_NO_FATAL_FAILURE(scenario.Start());
    OpenboxDesktop& desktop = scenario.desktop;
    Play& play = scenario.play();
    ASSERT_NO_FATAL_FAILURE(play.Launch());
    std::optional<unsigned long> game;
    ASSERT_TRUE(WaitFor([&] { return (game = desktop.Client("Vuvoza")).has_value(); }, kPatience));
    EXPECT_TRUE(WaitFor([&] { return desktop.ActiveWindow() == *game; }, kPatience));
    // The frame adds a few pixels across; the zoom is what the width says.
    const auto zoomOf = [](const Rect16& f) { return f.w / kClientWidth; };
    std::optional<Rect16> frame;
    const auto settled = [&](int zoom) {
        return WaitFor(
            [&] {
                const std::optional<Rect16> was = frame;
                frame = desktop.FrameOf(*game);
                return frame && zoomOf(*frame) == zoom && was && was->x == frame->x &&
                       was->y == frame->y && was->w == frame->w;
            },
            kPatience, 50ms);
    };
    const auto onScreen = [&] {
        return frame->x >= 0 && frame->y >= 0 && frame->x + frame->w <= kWidth &&
               frame->y + frame->h <= kHeight;
    };
    const auto show = [&](const char* what) {
        std::printf("%s: %d x %d at (%d, %d)\n", what, frame->w, frame->h, frame->x, frame->y);
    };
    ASSERT_TRUE(settled(3)) << "not at 3x: " << (frame ? frame->w : -1) << " wide";
    EXPECT_LE(frame->h, kHeight / 2);
    EXPECT_LE(std::abs(2 * frame->x + frame->w - kWidth), 1);
    EXPECT_LE(std::abs(2 * frame->y + frame->h - kHeight), 1);
    show("opened at 3x");
    EXPECT_EQ(play.Settings().find("Zoom="), std::string::npos) << play.Settings();

    const auto centre = [&] { return Point{2 * frame->x + frame->w, 2 * frame->y + frame->h}; };
    const Point middle = centre();
    for (const auto& [keys, zoom] : {std::pair{"ctrl+equal", 4},
                                     {"ctrl+minus", 3},
                                     {"ctrl+minus", 2},
                                     {"ctrl+minus", 1},
                                     {"ctrl+equal", 2}}) {
        ASSERT_TRUE(desktop.Keys(keys));
        ASSERT_TRUE(settled(zoom)) << "not at " << zoom << "x after " << keys;
        const std::string what = std::string("after ") + keys + ", " + std::to_string(zoom) + "x";
        show(what.c_str());
        // Half a pixel each way from rounding the centre of an odd size.
        EXPECT_LE(std::abs(centre().x - middle.x), 2) << what;
        EXPECT_LE(std::abs(centre().y - middle.y), 2) << what;
        EXPECT_TRUE(onScreen()) << what;
    }

    // Near the bottom right corner, 4x would reach past both edges.
    ASSERT_TRUE(desktop.x().Xdotool({"windowmove", std::to_string(*game), "1500", "800"}));
    ASSERT_TRUE(
        WaitFor([&] { return (frame = desktop.FrameOf(*game)) && frame->x > 1400; }, kPatience));
    ASSERT_TRUE(desktop.Keys("ctrl+equal ctrl+equal"));
    ASSERT_TRUE(settled(4));
    show("4x from the bottom right corner");
    EXPECT_TRUE(onScreen());
    ASSERT_TRUE(desktop.Keys("alt+g q"));
    EXPECT_TRUE(play.process().Wait(10s));
}

// Ctrl+Q ends the game from each of its windows while that window has the
// focus the manager gave it: the completion message, the Keys window and the
// Records window. The solve before the message is kept.
TEST(WindowManager, CtrlQQuitsFromEveryWindow) {
    constexpr int kWidth = 800, kHeight = 600;
    Scenario<OpenboxDesktop> scenario(kWidth, kHeight);
    ASSERT_NO_FATAL_FAILURE(scenario.Start());
    OpenboxDesktop& desktop = scenario.desktop;
    Play& play = scenario.play();
    const auto quitFrom = [&](const std::string& title, const char* opening) {
        ASSERT_NO_FATAL_FAILURE(play.Start());
        std::optional<unsigned long> game;
        ASSERT_TRUE(
            WaitFor([&] { return (game = desktop.Client("Vuvoza")).has_value(); }, kPatience));
        // Framed and centred: only then is the client area where it stays.
        ASSERT_TRUE(WaitFor(
            [&] {
                const std::optional<Rect16> f = desktop.FrameOf(*game);
                return f && std::abs(2 * f->x + f->w - kWidth) <= 1 &&
                       std::abs(2 * f->y + f->h - kHeight) <= 1;
            },
            kPatience));
        ASSERT_TRUE(WaitFor([&] { return desktop.ActiveWindow() == *game; }, kPatience));
        ASSERT_NO_FATAL_FAILURE(play.Locate());
        if (opening) {
            ASSERT_TRUE(desktop.Keys(opening));
        } else {
            ASSERT_TRUE(desktop.Keys("4"));
            play.ExpectClient(play.Expected(SolvedBoard(), 3, 0), "solved 4-row board");
            ASSERT_TRUE(desktop.MoveTo(play.OnScreen({2, 2})));
            ASSERT_TRUE(desktop.Keys("BackSpace"));
            BoardCells board = play.ReadDealtBoard(3);
            ASSERT_NE(board, SolvedBoard());
            int moves = 0;
            ASSERT_NO_FATAL_FAILURE(play.SolveByPointer(board, moves));
        }
        ASSERT_TRUE(play.WaitWindow(title)) << "no " << title;
        std::optional<unsigned long> window;
        ASSERT_TRUE(WaitFor(
            [&] {
                window = desktop.Client(title);
                return window && desktop.ActiveWindow() == *window;
            },
            kPatience))
            << title << " never had the focus";
        ASSERT_TRUE(desktop.Keys("ctrl+q"));
        const std::optional<int> status = play.process().Wait(10s);
        ASSERT_TRUE(status) << "Ctrl+Q in " << title << " did not end the game";
        EXPECT_EQ(*status, 0);
    };
    ASSERT_NO_FATAL_FAILURE(quitFrom("Vuvoza [完成]", nullptr));
    EXPECT_TRUE(play.SettingsHold("4=")) << play.Settings();
    ASSERT_NO_FATAL_FAILURE(quitFrom("Vuvoza [キー操作]", "F1"));
    ASSERT_NO_FATAL_FAILURE(quitFrom("Vuvoza [統計]", "alt+g t"));
}

}  // namespace
}  // namespace vuvoza::e2e
