// The game played in a real X window: started as a player starts it, driven
// only by X input events (xdotool), and checked only by what reaches the
// screen and the settings file it writes.
//
// Every check of a picture is exact. The expected pictures are composed with
// the drawing layer from the sprite sheet and the board this test tracks with
// its own model (tests/e2e/solver.h); the boards the game deals are read off
// the screen by matching each cell against the sheet.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "assets/assets.h"
#include "game/game.h"
#include "game/kept_game.h"
#include "render/arrow_steps.h"
#include "render/layout.h"
#include "render/pictures.h"
#include "render/sheet.h"
#include "tests/e2e/expected_pictures.h"
#include "tests/e2e/screen_reader.h"
#include "tests/e2e/solver.h"
#include "tests/e2e/x_session.h"
#include "tests/game/fake_seam.h"

namespace vuvoza::e2e {
namespace {

using namespace std::chrono_literals;

// Generous: the game may be the sanitizer build on a loaded machine.
constexpr auto kPatience = 20s;

struct Selection {
    int slot, row;
};

// The pointer mapping, from the game's geometry: the group under client
// position (mx, my), or nothing.
std::optional<Selection> GroupUnder(int mx, int my, int lastRow) {
    const int row = static_cast<int>(std::floor((my + 9.0 * lastRow - 74) / 18));
    const int slot = static_cast<int>(std::floor((mx + 12.0 * row - 98) / 12));
    if (!IsValidGroup(slot, row, lastRow)) return std::nullopt;
    return Selection{slot, row};
}

// The turn of the group `sel` names.
Move TurnOf(Selection sel, bool clockwise) {
    return Move{
        GroupAddress{static_cast<std::int16_t>(sel.slot), static_cast<std::int16_t>(sel.row)},
        clockwise};
}

// A point inside the pointer cell of (slot, row), away from its edges.
Point PointerCell(int slot, int row, int lastRow) {
    return {12 * (slot - row) + 98 + 5, 18 * row - 9 * lastRow + 74 + 8};
}

// Above the board: no group is ever selected there.
constexpr Point kParked{2, 2};

QImage ToImage(const Surface& s) {
    QImage img(s.width(), s.height(), QImage::Format_RGB32);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) img.setPixel(x, y, 0xFF000000u | s.at(x, y));
    return img;
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Waits until the file holds `text`: the game writes its settings on a worker
// thread, a moment after the change that asks for them.
bool FileHolds(const std::filesystem::path& p, const std::string& text) {
    return WaitFor([&] { return ReadFile(p).find(text) != std::string::npos; }, kPatience, 10ms);
}

class E2E : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        x_ = new XSession(800, 600);
        QString error;
        std::optional<Surface> s = LoadSpriteSheet(QStringLiteral(":/chara.gif"), &error);
        if (s) sheet_ = new Surface(std::move(*s));
        sheetError_ = new std::string(error.toStdString());
    }
    static void TearDownTestSuite() {
        delete x_;
        delete sheet_;
        delete sheetError_;
        x_ = nullptr;
        sheet_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(x_->ok()) << "Xvfb did not start (is the xvfb package installed?)";
        ASSERT_NE(sheet_, nullptr) << *sheetError_;
        char tmpl[] = "/tmp/vuvoza-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        home_ = tmpl;
        std::filesystem::create_directories(home_ / ".config");
        std::filesystem::create_directories(home_ / "run");
        chmod((home_ / "run").c_str(), 0700);
    }

    void TearDown() override {
        game_.Kill();
        // Kept when something failed: the screenshots are in there, and what
        // the game said is shown with the failure.
        if (HasFailure())
            std::fprintf(stderr, "The game's stderr:\n%s\n", ReadFile(GameLog()).c_str());
        else
            std::filesystem::remove_all(home_);
    }

    // Everything the game writes on stderr, over all its starts in the test.
    std::filesystem::path GameLog() const { return home_ / "stderr"; }

    // For a start that waited in vain with the game still running.
    std::string Threads() const { return "; the game's threads:\n" + ThreadStacks(game_.pid()); }

    std::string EndedAtStart() {
        return "the game ended at start with status " +
               std::to_string(game_.Wait(0ms).value_or(-1));
    }

    std::filesystem::path SettingsFile() const {
        return home_ / ".config" / "Vuvoza" / "Vuvoza.conf";
    }

    // Starts the game on the fresh home, finds its client area and gives its
    // window the keyboard focus (there is no window manager to do that). At
    // a desktop scale of `dpi` / 96 the client area is the bottom of the
    // window; at 96 it is found by the title logo, so that the first picture
    // is known to be at its place.
    void StartGame(int dpi = 96) {
        std::map<std::string, std::string> env{
            {"DISPLAY", x_->displayName()},
            {"HOME", home_.string()},
            {"XDG_CONFIG_HOME", (home_ / ".config").string()},
            {"XDG_RUNTIME_DIR", (home_ / "run").string()},
            {"QT_QPA_PLATFORM", "xcb"},
            {"LSAN_OPTIONS", "print_suppressions=0:suppressions=" VUVOZA_LSAN_SUPPRESSIONS}};
        // What the desktop's Xft.dpi says; Qt takes it from here too.
        if (dpi != 96) env["QT_FONT_DPI"] = std::to_string(dpi);
        PinSourceTexts(env);
        NoSessionBus(env);
        SharedTableCache(env);
        posix_spawn_file_actions_t log;
        posix_spawn_file_actions_init(&log);
        posix_spawn_file_actions_addopen(&log, 2, GameLog().c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        game_ = Process({VUVOZA_GAME_PATH}, env, &log);
        posix_spawn_file_actions_destroy(&log);
        ASSERT_TRUE(game_.started());
        // The game rounds the desktop's scale to a whole number.
        scale_ = (dpi + 48) / 96;
        std::vector<unsigned long> windows;
        if (scale_ == 1) {
            std::vector<Point> logo;
            ASSERT_TRUE(WaitFor(
                [&] {
                    logo = FindRegion(x_->GrabAll(), *sheet_, sheet::kTitleLogo);
                    return logo.size() == 1 || !game_.Running();
                },
                kPatience, 20ms))
                << "no title logo on the screen" << Threads();
            ASSERT_TRUE(game_.Running()) << EndedAtStart();
            origin_ = {logo[0].x - 40, logo[0].y - 60};
        }
        ASSERT_TRUE(WaitFor(
            [&] {
                return !(windows = x_->FindMappedWindows("Vuvoza")).empty() || !game_.Running();
            },
            kPatience))
            << "no game window mapped" << Threads();
        ASSERT_TRUE(game_.Running()) << EndedAtStart();
        if (scale_ > 1) {
            // A window is mapped before its first paint: the background read
            // off an unpainted client area would spoil every later picture,
            // so wait for the title logo at its place inside the window.
            std::vector<Point> logo;
            ASSERT_TRUE(WaitFor(
                [&] {
                    const std::optional<Rect> g = x_->Geometry(windows[0]);
                    if (!g) return !game_.Running();
                    origin_ = {g->x, g->y + g->h - kClientHeight * scale_};
                    logo = FindRegion(Client(), *sheet_, sheet::kTitleLogo);
                    return (logo.size() == 1 && logo[0].x == 40 && logo[0].y == 60) ||
                           !game_.Running();
                },
                kPatience, 20ms))
                << "no title logo in the window" << Threads();
            ASSERT_TRUE(game_.Running()) << EndedAtStart();
        }
        window_ = windows[0];
        ASSERT_TRUE(x_->Xdotool({"windowfocus", "--sync", std::to_string(windows[0])}));
        background_ = Client().at(0, 0);
    }

    // The client area in the game's own pixels. Zoomed, every one of them
    // must be a uniform zoom x zoom block on the screen: a block that is not
    // comes back in a colour no picture has, so no comparison can pass.
    Surface Client() const {
        const int z = scale_;
        const Surface screen = x_->Grab(origin_.x, origin_.y, kClientWidth * z, kClientHeight * z);
        if (z == 1) return screen;
        Surface out(kClientWidth, kClientHeight);
        for (int y = 0; y < kClientHeight; ++y)
            for (int x = 0; x < kClientWidth; ++x) {
                const Pixel p = screen.at(x * z, y * z);
                bool uniform = true;
                for (int dy = 0; dy < z; ++dy)
                    for (int dx = 0; dx < z; ++dx)
                        uniform &= screen.at(x * z + dx, y * z + dy) == p;
                out.set(x, y, uniform ? p : kNotAColour);
            }
        return out;
    }

    // One or more key names separated by blanks, sent in one xdotool run.
    void Key(const std::string& keys) {
        std::vector<std::string> args{"key"};
        std::istringstream in(keys);
        for (std::string k; in >> k;) args.push_back(k);
        ASSERT_TRUE(x_->Xdotool(args));
    }
    // To client pixel `client`: scaled, the top left of its block.
    // A zoom step grows or shrinks the window about its centre: the client
    // area is found again from the window's geometry once it has the zoom's
    // size and stands still.
    void FollowZoom(int zoom) {
        std::optional<Rect> g, was;
        ASSERT_TRUE(WaitFor(
            [&] {
                was = g;
                g = x_->Geometry(window_);
                return g && was && g->w == kClientWidth * zoom && was->w == g->w &&
                       was->x == g->x && was->y == g->y;
            },
            kPatience, 50ms))
            << "the window never took the size of " << zoom << "x";
        scale_ = zoom;
        origin_ = {g->x, g->y + g->h - kClientHeight * zoom};
    }

    void MoveTo(Point client) { MoveToDevicePixel({client.x * scale_, client.y * scale_}); }
    void MoveToDevicePixel(Point d) {
        ASSERT_TRUE(x_->Xdotool(
            {"mousemove", std::to_string(origin_.x + d.x), std::to_string(origin_.y + d.y)}));
    }
    void Click(int xButton) { ASSERT_TRUE(x_->Xdotool({"click", std::to_string(xButton)})); }

    Surface ExpectedTitle() const { return e2e::ExpectedTitle(*sheet_, background_); }

    // The window as it must look with `board` dealt, the counter at `moves`
    // and `sel` lifted at rest.
    Surface Expected(const BoardCells& board, int lastRow, int moves,
                     std::optional<Selection> sel = std::nullopt) const {
        std::optional<GroupAddress> group;
        if (sel)
            group = GroupAddress{static_cast<std::int16_t>(sel->slot),
                                 static_cast<std::int16_t>(sel->row)};
        return ExpectedBoard(*sheet_, background_, board, lastRow, moves, group);
    }

    // Waits until the client area shows `want` exactly; on failure saves both
    // pictures next to the test's home and says where they differ.
    void ExpectClient(const Surface& want, const std::string& what) {
        Surface got;
        if (WaitFor([&] { return (got = Client()) == want; }, kPatience, 10ms)) return;
        const std::string stem = (home_ / ("fail-" + std::to_string(++failures_))).string();
        ToImage(got).save(QString::fromStdString(stem + "-screen.png"));
        ToImage(want).save(QString::fromStdString(stem + "-expected.png"));
        const auto d = FirstDifference(got, want);
        ADD_FAILURE() << what << ": the window differs from the expected picture at client ("
                      << (d ? d->x : -1) << ", " << (d ? d->y : -1) << "); saved as " << stem
                      << "-*.png";
    }

    // Waits for a freshly dealt board without a lifted group and reads it.
    BoardCells ReadDealtBoard(int lastRow) {
        std::optional<BoardCells> b;
        const bool read = WaitFor(
            [&] {
                const Surface c = Client();
                b = ReadBoard(c, *sheet_, lastRow);
                // The solved board still on the screen reads as a whole board too, until
                // the key that deals has reached the game; a deal that comes out solved
                // by chance (about once in a hundred thousand) fails here rather than guess.
                return b && *b != SolvedBoard() && ReadCounter(c, *sheet_, lastRow) == 0 &&
                       c == Expected(*b, lastRow, 0);
            },
            kPatience, 10ms);
        EXPECT_TRUE(read) << "no whole board of " << lastRow + 1
                          << " rows could be read off the screen";
        return b.value_or(SolvedBoard());
    }

    std::optional<int> WaitExit(std::chrono::milliseconds within) { return game_.Wait(within); }

    // Game > Quit from the keyboard: the game must end with status 0.
    void QuitFromTheMenu() {
        Key("alt+g");
        EXPECT_TRUE(WaitFor([&] { return x_->PopupMapped(); }, kPatience));
        Key("q");
        const auto st = WaitExit(10s);
        ASSERT_TRUE(st) << "Quit did not end the game";
        EXPECT_EQ(*st, 0);
    }

    // Presses H and follows the turn it makes: the group is the one under
    // the pointer the game placed, the direction whichever of the two the
    // screen then shows, at rest with the counter at moves + 1. False (with
    // a failure) if the screen shows neither.
    bool PressHint(BoardCells& board, int lastRow, int& moves) {
        Key("h");
        std::optional<Selection> sel;
        std::optional<BoardCells> after;
        const bool turned = WaitFor(
            [&] {
                const auto at = x_->PointerPosition();
                if (!at) return false;
                sel = GroupUnder(at->first - origin_.x, at->second - origin_.y, lastRow);
                if (!sel) return false;
                const Surface now = Client();
                for (bool cw : {false, true}) {
                    const Move m{GroupAddress{static_cast<std::int16_t>(sel->slot),
                                              static_cast<std::int16_t>(sel->row)},
                                 cw};
                    const BoardCells b = Apply(board, m);
                    if (now == Expected(b, lastRow, moves + 1, sel)) {
                        after = b;
                        return true;
                    }
                }
                return false;
            },
            kPatience, 10ms);
        EXPECT_TRUE(turned) << "H made no turn of the group under the pointer from\n"
                            << Describe(board, lastRow);
        if (!turned) return false;
        board = *after;
        ++moves;
        return true;
    }

    // The completion message is up: dismiss it and check that no second one
    // follows.
    void DismissCompletionOnce() {
        std::vector<unsigned long> box;
        ASSERT_TRUE(WaitFor([&] { return !(box = x_->FindMappedWindows("Vuvoza [完成]")).empty(); },
                            kPatience))
            << "no completion message";
        EXPECT_EQ(box.size(), 1u);
        ASSERT_TRUE(x_->Xdotool({"windowfocus", "--sync", std::to_string(box[0])}));
        Key("Return");
        EXPECT_TRUE(
            WaitFor([&] { return x_->FindMappedWindows("Vuvoza [完成]").empty(); }, kPatience));
        usleep(600 * 1000);
        EXPECT_TRUE(x_->FindMappedWindows("Vuvoza [完成]").empty())
            << "a second completion message";
    }

    static void ExpectPermutationOfHome(const BoardCells& b, int lastRow) {
        std::vector<int> seen(49, 0);
        for (int r = 0; r <= lastRow; ++r)
            for (int c = 0; c <= r; ++c) ++seen[static_cast<std::size_t>(b[r][c])];
        for (int r = 0; r <= lastRow; ++r)
            for (int c = 0; c <= r; ++c)
                EXPECT_EQ(seen[static_cast<std::size_t>(HomeNumber(r, c))], 1);
    }

    static XSession* x_;
    static Surface* sheet_;
    static std::string* sheetError_;
    std::filesystem::path home_;
    Process game_;
    static constexpr Pixel kNotAColour = 0x1000000;
    Point origin_;
    unsigned long window_ = 0;
    int scale_ = 1;  // device pixels per game pixel: the desktop's scale times the zoom
    Pixel background_ = 0;
    int failures_ = 0;
};

XSession* E2E::x_ = nullptr;
Surface* E2E::sheet_ = nullptr;
std::string* E2E::sheetError_ = nullptr;

TEST_F(E2E, TitleMenuDealAndAFourRowGameSolvedWithTheMouse) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ExpectClient(ExpectedTitle(), "title screen");
    EXPECT_FALSE(std::filesystem::exists(SettingsFile())) << "the setting was written at start";

    // Opening the Game menu deals the solved board of the stored size (none: 7 rows).
    Key("alt+g");
    EXPECT_TRUE(WaitFor([&] { return x_->PopupMapped(); }, kPatience)) << "Alt+G opened no menu";
    Key("Escape");
    Key("Escape");  // leaves the menu bar's keyboard mode
    EXPECT_TRUE(WaitFor([&] { return !x_->PopupMapped(); }, kPatience));
    ExpectClient(Expected(SolvedBoard(), 6, 0), "solved 7-row board after Alt+G");

    Key("4");
    ExpectClient(Expected(SolvedBoard(), 3, 0), "solved 4-row board after the 4 key");
    EXPECT_TRUE(FileHolds(SettingsFile(), "Layers=3")) << ReadFile(SettingsFile());

    MoveTo(kParked);
    Key("BackSpace");
    BoardCells board = ReadDealtBoard(3);
    ExpectPermutationOfHome(board, 3);
    ASSERT_NE(board, SolvedBoard());

    const std::optional<std::vector<Move>> solution = Solve(board, 3, 16);
    ASSERT_TRUE(solution) << "no solution within 16 turns for\n" << Describe(board, 3);
    std::printf("dealt:\n%ssolving in %zu turns\n", Describe(board, 3).c_str(), solution->size());

    int moves = 0;
    for (std::size_t k = 0; k < solution->size(); ++k) {
        const Move& m = (*solution)[k];
        const Selection sel{m.group.slot, m.group.row};
        MoveTo(PointerCell(sel.slot, sel.row, 3));
        ExpectClient(Expected(board, 3, moves, sel), "group lifted under the pointer");
        Click(m.clockwise ? 3 : 1);  // X button 3 is the right one
        board = Apply(board, m);
        ++moves;
        if (k + 1 < solution->size())
            ExpectClient(Expected(board, 3, moves, sel), "after turn " + std::to_string(moves));
    }
    ASSERT_EQ(board, SolvedBoard());

    std::vector<unsigned long> box;
    ASSERT_TRUE(
        WaitFor([&] { return !(box = x_->FindMappedWindows("Vuvoza [完成]")).empty(); }, kPatience))
        << "no completion message box after the solving turn";
    // Its text, "完成しました", is drawn by Qt's message box in a system font:
    // not something this test can compare exactly, so only the title is checked.
    ASSERT_TRUE(x_->Xdotool({"windowfocus", "--sync", std::to_string(box[0])}));
    Key("Return");
    EXPECT_TRUE(WaitFor([&] { return x_->FindMappedWindows("Vuvoza [完成]").empty(); }, kPatience));

    ExpectClient(Expected(SolvedBoard(), 3, moves), "completed board, group dropped");
    // The first solve of the size, without a hint: its record, written at
    // once.
    EXPECT_TRUE(FileHolds(SettingsFile(), "[Records]\n4=" + std::to_string(moves) + ":"))
        << ReadFile(SettingsFile());
    const Surface done = Client();
    EXPECT_EQ(ReadCounter(done, *sheet_, 3), moves);
    EXPECT_EQ(ReadBoard(done, *sheet_, 3), SolvedBoard());

    // A completed board cannot be played: pointing and pressing change nothing.
    MoveTo(PointerCell(0, 2, 3));
    Click(1);
    usleep(600 * 1000);
    EXPECT_EQ(Client(), done);

    ASSERT_NO_FATAL_FAILURE(QuitFromTheMenu());
}

TEST_F(E2E, FiveRowGameFromTheKeyboardThenQuitMidTurnAndRestart) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ExpectClient(ExpectedTitle(), "title screen");

    // A size key on the title screen deals that size at once, solved.
    Key("5");
    ExpectClient(Expected(SolvedBoard(), 4, 0), "solved 5-row board after the 5 key");
    MoveTo(kParked);
    Key("BackSpace");
    BoardCells board = ReadDealtBoard(4);
    ExpectPermutationOfHome(board, 4);

    // The pointer, as the game will move it; the selection follows it.
    Point pointer = PointerCell(0, 1, 4);
    MoveTo(pointer);
    int moves = 0;
    auto expectNow = [&](const std::string& what) {
        ExpectClient(Expected(board, 4, moves, GroupUnder(pointer.x, pointer.y, 4)), what);
    };
    expectNow("group (0, 1) lifted");

    struct Step {
        const char* key;
        std::optional<Arrow> arrow;     // a step of the selection
        std::optional<bool> clockwise;  // a turn, if a group is selected
    };
    // From (0, 1): every arrow lands on a group, as the arrow rule names it,
    // the pointer at the same place within the cell: (1, 2), (2, 2), (0, 1),
    // (1, 2), (2, 3), (0, 3), then Left names none and the selection stays,
    // and on by (2, 3) and (1, 2) to (0, 1), above which none lies.
    const Step steps[] = {
        {"Delete", {}, false},       {"Down", Arrow::Down, {}},   {"Next", {}, true},
        {"Right", Arrow::Right, {}}, {"shift+Delete", {}, false}, {"Up", Arrow::Up, {}},
        {"Delete", {}, false},       {"Down", Arrow::Down, {}},   {"Down", Arrow::Down, {}},
        {"Next", {}, true},          {"Left", Arrow::Left, {}},   {"Next", {}, true},
        {"Left", Arrow::Left, {}},   {"Right", Arrow::Right, {}}, {"Delete", {}, false},
        {"Up", Arrow::Up, {}},       {"Up", Arrow::Up, {}},       {"Up", Arrow::Up, {}},
        {"Next", {}, true},          {"space", {}, {}},
    };
    for (const Step& s : steps) {
        Key(s.key);
        const auto sel = GroupUnder(pointer.x, pointer.y, 4);
        ASSERT_TRUE(sel) << "the selection left the groups before " << s.key;
        const GroupAddress at{static_cast<std::int16_t>(sel->slot),
                              static_cast<std::int16_t>(sel->row)};
        if (s.arrow) {
            if (const std::optional<GroupAddress> to = ArrowStep(at, *s.arrow, 4)) {
                const Point from = PointerCellOrigin(at, 4), onto = PointerCellOrigin(*to, 4);
                pointer = {pointer.x - from.x + onto.x, pointer.y - from.y + onto.y};
            }
        } else if (s.clockwise) {
            board = Apply(board, TurnOf(*sel, *s.clockwise));
            ++moves;
        }
        expectNow(std::string("after ") + s.key);
    }
    // One turn with the mouse, and the board is still the one the model holds.
    Click(3);
    if (const auto sel = GroupUnder(pointer.x, pointer.y, 4)) {
        board = Apply(board, TurnOf(*sel, true));
        ++moves;
    }
    expectNow("after a right click");
    EXPECT_EQ(moves, 9);
    {
        const Surface c = Client();
        EXPECT_EQ(ReadCounter(c, *sheet_, 4), moves);
    }

    // The keypad's 6: a 6-row board, scrambled, since a shuffle is pending.
    MoveTo(kParked);
    Key("KP_6");
    const BoardCells six = ReadDealtBoard(5);
    ExpectPermutationOfHome(six, 5);
    EXPECT_NE(six, SolvedBoard());
    EXPECT_TRUE(FileHolds(SettingsFile(), "Layers=5")) << ReadFile(SettingsFile());

    // Quit while a turn is animating ends the game cleanly. That the turn is
    // abandoned rather than finished is shown in-process (the ui tests read
    // the angle); a clock here would only measure the machine's load and the
    // sanitizer's exit.
    MoveTo(PointerCell(0, 1, 5));
    ExpectClient(Expected(six, 5, 0, Selection{0, 1}), "group (0, 1) of the 6-row board lifted");
    const Surface rest = Client();
    Key("Next");
    EXPECT_TRUE(WaitFor([&] { return Client() != rest; }, kPatience, 1ms))
        << "the turn did not start";
    Key("alt+g q");
    const auto st = WaitExit(10s);
    ASSERT_TRUE(st) << "Quit during a turn did not end the game";
    EXPECT_EQ(*st, 0);

    // After a restart the stored size is used, and the first deal brings
    // back the game as it was left, the turn Quit cut short made.
    const std::string stored = ReadFile(SettingsFile());
    EXPECT_NE(stored.find("[Property]"), std::string::npos) << stored;
    EXPECT_NE(stored.find("Layers=5"), std::string::npos) << stored;
    EXPECT_NE(stored.find("Kept6=2:5:"), std::string::npos) << stored;
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ExpectClient(ExpectedTitle(), "title screen after the restart");
    MoveTo(kParked);
    Key("alt+l");
    EXPECT_TRUE(WaitFor([&] { return x_->PopupMapped(); }, kPatience)) << "Alt+L opened no menu";
    Key("Escape");
    Key("Escape");
    EXPECT_TRUE(WaitFor([&] { return !x_->PopupMapped(); }, kPatience));
    ExpectClient(Expected(Apply(six, TurnOf({0, 1}, true)), 5, 1),
                 "the kept 6-row game after Alt+L");
    ASSERT_NO_FATAL_FAILURE(QuitFromTheMenu());
    // Only the kept game's time, which ran while it was on screen.
    const auto untimed = [](std::string text) {
        for (std::size_t at = text.find("\nTime"); at != std::string::npos;
             at = text.find("\nTime", at))
            text.erase(at, text.find('\n', at + 1) - at);
        return text;
    };
    EXPECT_EQ(untimed(ReadFile(SettingsFile())), untimed(stored))
        << "the settings changed without a change";
}

// A game killed after some turns comes back on the next start with every turn
// on disk before the kill, the one in flight perhaps not; Undo then goes back
// across the restart to the deal.
TEST_F(E2E, KilledGameKeepsAllButTheTurnInFlightAndUndoesAcrossTheRestart) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ExpectClient(ExpectedTitle(), "title screen");
    MoveTo(kParked);
    Key("BackSpace");
    BoardCells board = ReadDealtBoard(6);
    struct Played {
        Selection group;
        bool clockwise;
    };
    std::vector<Played> played;
    const auto turn = [&](Played t) {
        board = Apply(board, TurnOf(t.group, t.clockwise));
        played.push_back(t);
    };
    for (const Played t : {Played{{0, 1}, true}, Played{{4, 4}, true}, Played{{1, 2}, false}}) {
        MoveTo(PointerCell(t.group.slot, t.group.row, 6));
        Click(t.clockwise ? 3 : 1);
        turn(t);
        ExpectClient(Expected(board, 6, static_cast<int>(played.size()), t.group), "after a click");
    }
    const auto keptTurns = [&] {
        const std::string file = ReadFile(SettingsFile());
        const std::size_t at = file.find("\nKept7=");
        if (at == std::string::npos) return -1;
        const std::size_t from = at + 7;
        const std::optional<PlayedDeal> d =
            DecodeKeptGame(std::string_view(file).substr(from, file.find('\n', from) - from));
        return d ? static_cast<int>(d->playerTurns()) : -1;
    };
    EXPECT_TRUE(WaitFor([&] { return keptTurns() == 3; }, kPatience, 10ms))
        << ReadFile(SettingsFile());

    // One more turn, and the game killed with it in flight.
    Click(3);
    const BoardCells before = board;
    const BoardCells after = Apply(board, TurnOf({1, 2}, true));
    game_.Kill();

    ASSERT_NO_FATAL_FAILURE(StartGame());
    ExpectClient(ExpectedTitle(), "title screen after the kill");
    MoveTo(kParked);
    Click(1);  // deals, and turns nothing
    Surface got;
    EXPECT_TRUE(WaitFor(
        [&] {
            got = Client();
            return got == Expected(before, 6, 3) || got == Expected(after, 6, 4);
        },
        kPatience, 10ms))
        << "the first deal after the kill is not the game as played";
    if (got == Expected(after, 6, 4)) turn({{1, 2}, true});

    while (!played.empty()) {
        const Played t = played.back();
        played.pop_back();
        Key("ctrl+z");
        board = Apply(board, TurnOf(t.group, !t.clockwise));
        ExpectClient(Expected(board, 6, static_cast<int>(played.size()), t.group), "after Ctrl+Z");
    }
    ASSERT_NO_FATAL_FAILURE(QuitFromTheMenu());
}

// The zoom keys on the title screen and in a game: every picture the same as
// at 1x, each pixel a 2 x 2 block, the pointer and its steps in the game's
// pixels; the zoom stored at once. (With no window manager the game places
// its window itself, about the same centre.)
TEST_F(E2E, ZoomedGameWithMouseAndKeys) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ExpectClient(ExpectedTitle(), "title screen");
    Key("ctrl+equal");
    ASSERT_NO_FATAL_FAILURE(FollowZoom(2));
    ExpectClient(ExpectedTitle(), "title screen at 2x, nothing dealt");
    EXPECT_TRUE(FileHolds(SettingsFile(), "Zoom=2")) << ReadFile(SettingsFile());

    MoveTo(kParked);
    Key("BackSpace");
    BoardCells board = ReadDealtBoard(6);
    ExpectPermutationOfHome(board, 6);

    Point pointer = PointerCell(0, 1, 6);
    MoveTo(pointer);
    int moves = 0;
    auto turn = [&](bool clockwise) {
        const auto sel = GroupUnder(pointer.x, pointer.y, 6);
        ASSERT_TRUE(sel);
        board = Apply(board, TurnOf(*sel, clockwise));
        ++moves;
    };
    auto expectNow = [&](const std::string& what) {
        ExpectClient(Expected(board, 6, moves, GroupUnder(pointer.x, pointer.y, 6)), what);
    };
    expectNow("group (0, 1) lifted at 2x");
    Click(3);
    turn(true);
    expectNow("after a right click at 2x");
    // One arrow step is one cell of the zoomed board.
    Key("Down");
    pointer.y += 18;
    expectNow("after Down at 2x");
    Key("Delete");
    turn(false);
    expectNow("after Delete at 2x");
    Key("Right");
    pointer.x += 12;
    Key("Next");
    turn(true);
    expectNow("after Right, Page Down at 2x");

    // Back to 1x: the pointer stays on the screen where it was while the
    // window shrinks about its centre, and the selection follows it.
    Key("ctrl+0");
    const Point screen{origin_.x + 2 * pointer.x, origin_.y + 2 * pointer.y};
    ASSERT_NO_FATAL_FAILURE(FollowZoom(1));
    pointer = {screen.x - origin_.x, screen.y - origin_.y};
    expectNow("back at 1x, the selection under the pointer");
    EXPECT_TRUE(FileHolds(SettingsFile(), "Zoom=1")) << ReadFile(SettingsFile());

    ASSERT_NO_FATAL_FAILURE(QuitFromTheMenu());
}

// At a desktop scale of 2 or 3 every pointer-cell boundary lies between two
// device pixels, exactly where the game's pixels say: at 2 the pointer at
// device pixel 195 of the client area is left of client x 98, at 196 right of
// it. An arrow step from such a fraction of a pixel goes to the next cell,
// not past it. The same at scales that round to those, and at 1.25 (shown at
// 1, whose pictures the title logo's place confirms).
struct DesktopScaleCase {
    int dpi;
    const char* name;
};
void PrintTo(const DesktopScaleCase& c, std::ostream* out) {
    *out << c.dpi << " dpi";
}

class DesktopScale : public E2E, public ::testing::WithParamInterface<DesktopScaleCase> {};

TEST_P(DesktopScale, PointerCellBoundariesAndStepsToTheDevicePixel) {
    ASSERT_NO_FATAL_FAILURE(StartGame(GetParam().dpi));
    ExpectClient(ExpectedTitle(), "title screen");
    MoveTo(kParked);
    Key("BackSpace");
    BoardCells board = ReadDealtBoard(6);
    auto expectSelected = [&](Selection sel, const std::string& what) {
        ExpectClient(Expected(board, 6, 0, sel), what);
    };
    // Cell (2, 3) of 7 rows: client x 86..97, y 74..91.
    const int s = scale_;
    MoveToDevicePixel({98 * s - 1, 82 * s});
    expectSelected({2, 3}, "last device pixel left of client x 98: (2, 3)");
    MoveToDevicePixel({98 * s, 82 * s});
    expectSelected({3, 3}, "first device pixel from client x 98: (3, 3)");
    MoveToDevicePixel({95 * s, 92 * s - 1});
    expectSelected({2, 3}, "last device row above client y 92: (2, 3)");
    MoveToDevicePixel({95 * s, 92 * s});
    expectSelected({3, 4}, "first device row from client y 92: (3, 4)");

    // From the last device pixel before x 98: at a scale of 2 that is client
    // x 97.5, and rounded to 98 first the step went to 110, which is (4, 3).
    MoveToDevicePixel({98 * s - 1, 82 * s});
    expectSelected({2, 3}, "back on (2, 3)");
    Key("Right");
    expectSelected({3, 3}, "after Right from just before the boundary");
    Key("Left");
    expectSelected({2, 3}, "after Left");

    ASSERT_NO_FATAL_FAILURE(QuitFromTheMenu());
}

INSTANTIATE_TEST_SUITE_P(E2E, DesktopScale,
                         ::testing::Values(DesktopScaleCase{120, "Scale125ShownAt1"},
                                           DesktopScaleCase{144, "Scale150ShownAt2"},
                                           DesktopScaleCase{192, "Scale2"},
                                           DesktopScaleCase{288, "Scale3"}),
                         [](const ::testing::TestParamInfo<DesktopScaleCase>& scale) {
                             return std::string(scale.param.name);
                         });

TEST_F(E2E, HintKeyPlaysAShortestWayOnFourRowsAndTheWayBackOnSeven) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ExpectClient(ExpectedTitle(), "title screen");
    Key("4");
    ExpectClient(Expected(SolvedBoard(), 3, 0), "solved 4-row board after the 4 key");
    MoveTo(kParked);
    Key("BackSpace");
    BoardCells board = ReadDealtBoard(3);
    ASSERT_NE(board, SolvedBoard());
    const std::optional<std::vector<Move>> shortest = Solve(board, 3, 16);
    ASSERT_TRUE(shortest);
    std::printf("4 rows dealt:\n%sshortest way: %zu turns\n", Describe(board, 3).c_str(),
                shortest->size());

    // As many presses as the shortest way, each one turn, and home.
    int moves = 0;
    for (std::size_t k = 0; k < shortest->size(); ++k)
        ASSERT_TRUE(PressHint(board, 3, moves)) << "press " << k + 1;
    EXPECT_EQ(board, SolvedBoard());
    ASSERT_NO_FATAL_FAILURE(DismissCompletionOnce());
    ExpectClient(Expected(SolvedBoard(), 3, moves), "completed 4-row board");
    EXPECT_EQ(ReadCounter(Client(), *sheet_, 3), static_cast<int>(shortest->size()));

    // On the completed board H does nothing.
    const Surface done = Client();
    Key("h");
    usleep(600 * 1000);
    EXPECT_EQ(Client(), done);

    // 7 rows: three turns of the player's own, then H until home, within the
    // deal's 30 turns and those three.
    Key("7");
    ExpectClient(Expected(SolvedBoard(), 6, 0), "solved 7-row board after the 7 key");
    MoveTo(kParked);
    Key("BackSpace");
    board = ReadDealtBoard(6);
    ASSERT_NE(board, SolvedBoard());
    moves = 0;
    const Move own[] = {{{0, 1}, false}, {{2, 3}, true}, {{4, 5}, false}};
    for (const Move& m : own) {
        const Selection sel{m.group.slot, m.group.row};
        MoveTo(PointerCell(sel.slot, sel.row, 6));
        ExpectClient(Expected(board, 6, moves, sel), "group lifted under the pointer");
        Click(m.clockwise ? 3 : 1);
        board = Apply(board, m);
        ++moves;
        ExpectClient(Expected(board, 6, moves, sel),
                     "after the player's turn " + std::to_string(moves));
    }
    // The way back the game recorded: the deal's turns and the player's three.
    const int limit = GroupCount(6) + 9 + 3;
    int hints = 0;
    while (board != SolvedBoard() && hints < limit) {
        ASSERT_TRUE(PressHint(board, 6, moves)) << "hint " << hints + 1;
        ++hints;
    }
    std::printf("7 rows: home after 3 turns of the player's and %d hints\n", hints);
    ASSERT_EQ(board, SolvedBoard()) << "not home within " << limit << " hints";
    ASSERT_NO_FATAL_FAILURE(DismissCompletionOnce());
    ExpectClient(Expected(SolvedBoard(), 6, moves), "completed 7-row board");

    // Without a window manager nobody hands the focus back from the box.
    const std::vector<unsigned long> windows = x_->FindMappedWindows("Vuvoza");
    ASSERT_FALSE(windows.empty());
    ASSERT_TRUE(x_->Xdotool({"windowfocus", "--sync", std::to_string(windows[0])}));
    ASSERT_NO_FATAL_FAILURE(QuitFromTheMenu());
}

// The display server going away under a running game: Qt ends the game with
// status 1, and the sanitizer build adds no leak report (what the libraries
// Qt was drawing with keep belongs to them) that would turn it into 134.
TEST(DisplayServerDeath, GameEndsWithQtsStatusAndNoLeakReport) {
    QString error;
    const std::optional<Surface> sheet = LoadSpriteSheet(QStringLiteral(":/chara.gif"), &error);
    ASSERT_TRUE(sheet) << error.toStdString();
    char tmpl[] = "/tmp/vuvoza-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::filesystem::path home = tmpl;
    const std::filesystem::path log = home / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Process game;
    {
        XSession x(640, 480);
        ASSERT_TRUE(x.ok()) << "Xvfb did not start (is the xvfb package installed?)";
        std::map<std::string, std::string> env{
            {"DISPLAY", x.displayName()},
            {"HOME", home.string()},
            {"XDG_CONFIG_HOME", (home / "config").string()},
            {"QT_QPA_PLATFORM", "xcb"},
            {"LSAN_OPTIONS", "suppressions=" VUVOZA_LSAN_SUPPRESSIONS}};
        NoSessionBus(env);
        SharedTableCache(env);
        game = Process({VUVOZA_GAME_PATH}, env, &actions);
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_TRUE(game.started());
        // Painted, menu bar and all: the fonts are in use.
        ASSERT_TRUE(WaitFor(
            [&] {
                return FindRegion(x.GrabAll(), *sheet, sheet::kTitleLogo).size() == 1 ||
                       !game.Running();
            },
            kPatience, 20ms));
        ASSERT_TRUE(game.Running()) << ReadFile(log);
    }  // the server ends here
    EXPECT_EQ(game.Wait(kPatience), 1) << ReadFile(log);
    EXPECT_EQ(ReadFile(log).find("LeakSanitizer"), std::string::npos) << ReadFile(log);
    if (!HasFailure()) std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace vuvoza::e2e

int main(int argc, char** argv) {
    // The test itself only decodes the sheet and composes pictures; the game
    // it starts gets the xcb platform through its own environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
