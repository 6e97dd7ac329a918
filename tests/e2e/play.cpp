#include "tests/e2e/play.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "render/pictures.h"
#include "render/sheet.h"
#include "tests/e2e/expected_pictures.h"
#include "tests/e2e/screen_reader.h"
#include "tests/e2e/solver.h"

namespace vuvoza::e2e {

using namespace std::chrono_literals;

namespace {

QImage ToImage(const Surface& s) {
    QImage img(s.width(), s.height(), QImage::Format_RGB32);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) img.setPixel(x, y, 0xFF000000u | s.at(x, y));
    return img;
}

}  // namespace

Point PointerCell(int slot, int row, int lastRow) {
    return {12 * (slot - row) + 98 + 5, 18 * row - 9 * lastRow + 74 + 8};
}

Play::Play(Desktop& desktop, const Surface& sheet, std::filesystem::path home)
    : desktop_(desktop), sheet_(sheet), home_(std::move(home)) {}

std::filesystem::path Play::SettingsFile() const {
    return home_ / ".config" / "Vuvoza" / "Vuvoza.conf";
}

std::string Play::Settings() const {
    std::ifstream in(SettingsFile());
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Play::SettingsHold(const std::string& text) const {
    return WaitFor([&] { return Settings().find(text) != std::string::npos; }, kPatience, 10ms);
}

void Play::Start() {
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(Locate());
}

void Play::Launch() {
    std::filesystem::create_directories(home_ / ".config");
    std::filesystem::create_directories(home_ / "run");
    chmod((home_ / "run").c_str(), 0700);
    std::map<std::string, std::string> env = desktop_.GameEnvironment();
    env["HOME"] = home_.string();
    env["XDG_CONFIG_HOME"] = (home_ / ".config").string();
    env["XDG_RUNTIME_DIR"] = (home_ / "run").string();
    // A desktop may add options of its own for the sanitizer build's leak check.
    env["LSAN_OPTIONS"] = (env.count("LSAN_OPTIONS") ? env["LSAN_OPTIONS"] + ":" : "") +
                          "print_suppressions=0:suppressions=" VUVOZA_LSAN_SUPPRESSIONS;
    PinSourceTexts(env);
    NoSessionBus(env);
    SharedTableCache(env);
    game_ = Process({VUVOZA_GAME_PATH}, env);
    ASSERT_TRUE(game_.started());
}

void Play::Locate() {
    std::vector<Point> logo;
    ASSERT_TRUE(WaitFor(
        [&] {
            logo = FindRegion(desktop_.GrabAll(), sheet_, sheet::kTitleLogo);
            return logo.size() == 1 || !game_.Running();
        },
        kPatience, 20ms))
        << "no title logo on the screen";
    ASSERT_TRUE(game_.Running()) << "the game ended at start";
    origin_ = {logo[0].x - 40, logo[0].y - 60};
    background_ = Client().at(0, 0);
}

Surface Play::Client() {
    return Crop(desktop_.GrabAll(), origin_.x, origin_.y, kClientWidth, kClientHeight);
}

Surface Play::ExpectedTitle() const {
    return e2e::ExpectedTitle(sheet_, background_);
}

Surface Play::Expected(const BoardCells& board, int lastRow, int moves,
                       std::optional<GroupAddress> sel) const {
    return ExpectedBoard(sheet_, background_, board, lastRow, moves, sel);
}

void Play::ExpectClient(const Surface& want, const std::string& what) {
    Surface got;
    if (WaitFor([&] { return (got = Client()) == want; }, kPatience, 10ms)) return;
    const std::string stem = (home_ / ("fail-" + std::to_string(++failures_))).string();
    ToImage(got).save(QString::fromStdString(stem + "-screen.png"));
    ToImage(want).save(QString::fromStdString(stem + "-expected.png"));
    ToImage(desktop_.GrabAll()).save(QString::fromStdString(stem + "-desktop.png"));
    const auto d = FirstDifference(got, want);
    ADD_FAILURE() << what << ": the window differs from the expected picture at client ("
                  << (d ? d->x : -1) << ", " << (d ? d->y : -1) << "); saved as " << stem
                  << "-*.png";
}

BoardCells Play::ReadDealtBoard(int lastRow) {
    std::optional<BoardCells> b;
    const bool read = WaitFor(
        [&] {
            const Surface c = Client();
            b = ReadBoard(c, sheet_, lastRow);
            // The solved board still on the screen reads as a whole board too, until
            // the key that deals has reached the game; a deal that comes out solved
            // by chance (about once in a hundred thousand) fails here rather than guess.
            return b && *b != SolvedBoard() && ReadCounter(c, sheet_, lastRow) == 0 &&
                   c == Expected(*b, lastRow, 0);
        },
        kPatience, 10ms);
    EXPECT_TRUE(read) << "no whole board of " << lastRow + 1
                      << " rows could be read off the screen";
    return b.value_or(SolvedBoard());
}

bool Play::WaitWindow(const std::string& title, bool shown) {
    return WaitFor(
        [&] {
            const std::vector<std::string> t = desktop_.WindowTitles();
            return (std::find(t.begin(), t.end(), title) != t.end()) == shown;
        },
        kPatience, 20ms);
}

void Play::DealFourRows(BoardCells& board) {
    ExpectClient(ExpectedTitle(), "title screen");
    ASSERT_TRUE(desktop_.Keys("4"));
    ExpectClient(Expected(SolvedBoard(), 3, 0), "solved 4-row board after the 4 key");
    ASSERT_NO_FATAL_FAILURE(ShuffleFourRows(board));
}

void Play::ShuffleFourRows(BoardCells& board) {
    for (;;) {
        const Surface before = Client();
        ASSERT_TRUE(desktop_.Keys("BackSpace"));
        // The last deal reads as a fresh one too until the key has dealt.
        ASSERT_TRUE(WaitFor([&] { return Client() != before; }, kPatience))
            << "Backspace dealt nothing";
        board = ReadDealtBoard(3);
        ASSERT_NE(board, SolvedBoard());
        if (!Solve(board, 3, 2)) return;
    }
}

void Play::TurnByButton(BoardCells& board, int lastRow, int& moves, GroupAddress group,
                        bool clockwise) {
    ASSERT_TRUE(desktop_.MoveTo(OnScreen(PointerCell(group.slot, group.row, lastRow))));
    ExpectClient(Expected(board, lastRow, moves, group), "group lifted under the pointer");
    ASSERT_TRUE(desktop_.Click(clockwise ? 3 : 1));
    board = Apply(board, Move{group, clockwise});
    ++moves;
}

void Play::SolveByPointer(BoardCells& board, int& moves) {
    const std::optional<std::vector<Move>> solution = Solve(board, 3, 16);
    ASSERT_TRUE(solution) << "no solution within 16 turns for\n" << Describe(board, 3);
    for (std::size_t k = 0; k < solution->size(); ++k) {
        const Move& m = (*solution)[k];
        ASSERT_NO_FATAL_FAILURE(TurnByButton(board, 3, moves, m.group, m.clockwise));
        if (k + 1 < solution->size())
            ExpectClient(Expected(board, 3, moves, m.group), "after turn " + std::to_string(moves));
    }
    ASSERT_EQ(board, SolvedBoard());
}

void Play::AboutThenSize(int lastRow, const std::function<void()>& whileOpen) {
    const std::string about = "Vuvoza [ﾊﾞｰｼﾞｮﾝ情報]";
    ASSERT_TRUE(desktop_.Keys("alt+question"));
    ASSERT_TRUE(WaitWindow(about)) << "no About dialog";
    if (whileOpen) whileOpen();
    ASSERT_TRUE(desktop_.Keys("Escape"));
    EXPECT_TRUE(WaitWindow(about, false));
    EXPECT_TRUE(WaitFor([&] { return desktop_.Focused("Vuvoza"); }, kPatience))
        << "the keyboard never came back to the game";
    ASSERT_TRUE(desktop_.Keys(std::to_string(lastRow + 1)));
    ExpectClient(Expected(SolvedBoard(), lastRow, 0),
                 std::to_string(lastRow + 1) + "-row board after the About dialog");
    EXPECT_TRUE(SettingsHold("Layers=" + std::to_string(lastRow))) << Settings();
}

}  // namespace vuvoza::e2e
