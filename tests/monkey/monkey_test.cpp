// A monkey in front of the game window: tens of thousands of random inputs,
// many of them while a turn is animating, with the game's invariants checked
// after every one.
//
// The inputs are real Qt events (QTest) sent to the window, plus the menu
// commands. They are driven by a chain of queued calls, one input per pass of
// the event loop, so that they fall between the animation's frames as a
// player's input does, only many more of them.
//
// VUVOZA_MONKEY_SEED picks the run (the seed is printed at start, and again
// on failure); VUVOZA_MONKEY_INPUTS how many inputs it makes. The sequence of
// inputs and the game's deals follow from the seed; where the inputs fall
// relative to the animation's frames follows from the clock, as it does for a
// player.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <sstream>
#include <thread>

#include "about/about_dialog.h"
#include "assets/assets.h"
#include "game/game.h"
#include "render/pictures.h"
#include "tests/e2e/solver.h"
#include "tests/support/open_window.h"
#include "tests/support/window_parts.h"
#include "tests/ui/test_screen.h"
#include "ui/main_window.h"

namespace vuvoza {
namespace {

using e2e::BoardCells;

std::uint64_t SeedFromEnvironment() {
    if (const char* s = std::getenv("VUVOZA_MONKEY_SEED"); s && *s)
        return std::strtoull(s, nullptr, 10);
    return std::random_device{}() ^
           static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

int InputsFromEnvironment() {
    if (const char* s = std::getenv("VUVOZA_MONKEY_INPUTS"); s && *s) return std::atoi(s);
    return 20000;
}

struct KeyInput {
    Qt::Key key;
    bool keypad;
};

// The game's keys, then others it must ignore or treat as "any other key",
// then the hint, the zoom keys (zooming when the modifier drawn is Ctrl) and
// modifiers pressed alone.
constexpr std::array<KeyInput, 38> kKeys = {{
    {Qt::Key_4, false},       {Qt::Key_5, false},        {Qt::Key_6, false},
    {Qt::Key_7, false},       {Qt::Key_4, true},         {Qt::Key_5, true},
    {Qt::Key_6, true},        {Qt::Key_7, true},         {Qt::Key_Backspace, false},
    {Qt::Key_Delete, false},  {Qt::Key_PageDown, false}, {Qt::Key_Left, false},
    {Qt::Key_Up, false},      {Qt::Key_Right, false},    {Qt::Key_Down, false},
    {Qt::Key_Delete, true},   {Qt::Key_PageDown, true},  {Qt::Key_Left, true},
    {Qt::Key_Space, false},   {Qt::Key_Return, false},   {Qt::Key_Escape, false},
    {Qt::Key_Tab, false},     {Qt::Key_A, false},        {Qt::Key_Z, false},
    {Qt::Key_0, false},       {Qt::Key_8, true},         {Qt::Key_Home, false},
    {Qt::Key_PageUp, false},  {Qt::Key_F1, false},       {Qt::Key_Insert, false},
    {Qt::Key_H, false},       {Qt::Key_Equal, false},    {Qt::Key_Plus, false},
    {Qt::Key_Plus, true},     {Qt::Key_Minus, false},    {Qt::Key_Shift, false},
    {Qt::Key_Control, false}, {Qt::Key_Alt, false},
}};

class Monkey {
public:
    Monkey(MainWindow& w, std::uint64_t seed, int inputs)
        : w_(w),
          g_(Parts(w).game()),
          rng_(seed),
          seed_(seed),
          total_(inputs),
          fresh_(Parts(w).pictures().spriteSheet, Parts(w).pictures().background()),
          title_(Parts(w).pictures().spriteSheet, Parts(w).pictures().background()) {
        title_.DrawTitle();
    }

    void Start() {
        QMetaObject::invokeMethod(
            Parts(w_).board(), [this] { Step(); }, Qt::QueuedConnection);
    }

    int done() const { return done_; }
    int duringTurns() const { return duringTurns_; }
    int completions() const { return completions_; }
    const std::string& failure() const { return failure_; }
    std::atomic<int>& progress() { return progress_; }
    std::string Recent() const {
        std::string s;
        for (const auto& r : recent_) s += "  " + r + "\n";
        return s;
    }

private:
    template <class T>
    T Pick(T n) {
        return static_cast<T>(
            std::uniform_int_distribution<long long>(0, static_cast<long long>(n) - 1)(rng_));
    }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

    void Log(std::string what) {
        std::ostringstream s;
        s << "#" << done_ << " phase " << static_cast<int>(g_.phase()) << ": " << what;
        recent_.push_back(s.str());
        if (recent_.size() > 40) recent_.pop_front();
    }

    void Step() {
        if (!failure_.empty() || quitting_) return;
        // Counted before it runs: the inputs of a turn it starts come after it.
        const bool last = ++done_ >= total_;
        // While a completed turn winds down, the monkey waits between inputs
        // rather than spend hundreds of pointer moves on it.
        if (!last && g_.isSolved() && g_.isAnimating())
            QTimer::singleShot(10, Parts(w_).board(), [this] { Step(); });
        else if (!last)
            QMetaObject::invokeMethod(
                Parts(w_).board(), [this] { Step(); }, Qt::QueuedConnection);
        if (g_.isAnimating()) ++duringTurns_;
        if (last) {
            // The last input ends the game, often in the middle of a turn.
            Log("Quit");
            quitting_ = true;
            Parts(w_).action(Command::Quit)->trigger();
        } else {
            OneInput();
            ++progress_;
            Check();
        }
    }

    QPoint RandomPoint() { return {Pick(232) - 20, Pick(192) - 20}; }

    // A point in the pointer cell of a random group of the board, so that
    // presses find a selection often.
    QPoint GroupPoint() {
        const GroupAddress a = ShuffleEntry(1 + Pick(GroupCount(g_.lastRow())));
        const Point o = PointerCellOrigin(a, g_.lastRow());
        return {o.x + Pick(12), o.y + Pick(18)};
    }

    Qt::MouseButton RandomButton() {
        static constexpr Qt::MouseButton kButtons[] = {Qt::LeftButton, Qt::RightButton,
                                                       Qt::MiddleButton};
        return kButtons[Pick(3)];
    }

    void OneInput() {
        QWidget* client = Parts(w_).board();
        // A modal message box blocks the game window, and the player can only
        // dismiss it: so does the monkey.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++completions_;
            if (box->text() != QStringLiteral("完成しました") ||
                box->windowTitle() != QStringLiteral("Vuvoza [完成]"))
                Fail("completion message with text '" + box->text().toStdString() +
                     "' and title '" + box->windowTitle().toStdString() + "'");
            if (!g_.isSolved()) Fail("completion message on an unsolved board");
            Log("dismiss the completion message");
            QTest::keyClick(box, Chance(0.5) ? Qt::Key_Return : Qt::Key_Escape);
            return;
        }
        int r = Pick(100);
        // A solved board whose turn is still animating brings the completion
        // message when the turn ends, unless a new board or a further turn
        // comes first; at the monkey's pace one nearly always would. Mostly
        // only move the pointer then (which must change nothing), and let
        // anything through now and then.
        if (g_.isSolved() && g_.isAnimating() && !Chance(0.02)) r = 8 + Pick(36);
        const bool solvable =
            g_.lastRow() == kMinLastRow && g_.phase() != Phase::NoBoard && !g_.isSolved();
        // Random turns hardly ever solve a board: now and then the monkey
        // plays a 4-row board out, one turn of a shortest solution per input
        // for a while, so that completions (and the message) happen too.
        if (r < 3 && solvable) solveRun_ = 15;
        if (solveRun_ > 0 && solvable) {
            --solveRun_;
            const BoardCells b = g_.position().cells;
            const auto solution = e2e::Solve(b, kMinLastRow, 16);
            if (!solution || solution->empty()) return Fail("no solution for a 4-row board");
            const e2e::Move m = solution->front();
            const Point centre = PointerCellCentre(m.group, g_.lastRow());
            const QPoint p(centre.x, centre.y);
            Log("solving turn: " + std::string(m.clockwise ? "right" : "left") + " press at " +
                Str(p));
            QTest::mouseMove(Parts(w_).board(), p);
            QTest::mousePress(Parts(w_).board(), m.clockwise ? Qt::RightButton : Qt::LeftButton, {},
                              p);
            QTest::mouseRelease(Parts(w_).board(), m.clockwise ? Qt::RightButton : Qt::LeftButton,
                                {}, p);
        } else if (r < 28) {
            const QPoint p = RandomPoint();
            Log("move to " + Str(p));
            QTest::mouseMove(client, p);
        } else if (r < 44) {
            const QPoint p = GroupPoint();
            Log("move into a group cell at " + Str(p));
            QTest::mouseMove(client, p);
        } else if (r < 58) {
            const Qt::MouseButton b = RandomButton();
            Log("press and release button " + std::to_string(b) + " at " + Str(pointer()));
            QTest::mousePress(client, b, {}, pointer());
            QTest::mouseRelease(client, b, {}, pointer());
        } else if (r < 63) {
            const Qt::MouseButton b = RandomButton();
            Log("double click " + std::to_string(b) + " at " + Str(pointer()));
            QTest::mouseDClick(client, b, {}, pointer());
        } else if (r < 91) {
            const KeyInput k = kKeys[Pick(kKeys.size())];
            Qt::KeyboardModifiers mods = k.keypad ? Qt::KeypadModifier : Qt::NoModifier;
            // Alt with a letter could reach the menu bar's access keys and
            // leave a menu open; the menus have inputs of their own below.
            static constexpr Qt::KeyboardModifier kMods[] = {Qt::NoModifier, Qt::ShiftModifier,
                                                             Qt::ControlModifier, Qt::AltModifier};
            const Qt::KeyboardModifier extra =
                kMods[Pick(k.key >= Qt::Key_A && k.key <= Qt::Key_Z ? 3 : 4)];
            mods |= extra;
            Log("key " + QKeySequence(k.key).toString().toStdString() +
                (k.keypad ? " (keypad)" : "") + " modifiers " + std::to_string(mods.toInt()));
            QTest::keyClick(client, k.key, mods);
        } else if (r < 93) {
            Log("Shuffle");
            Parts(w_).action(Command::Shuffle)->trigger();
        } else if (r < 95) {
            const int i = Pick(4);
            Log("Layers item " + std::to_string(i));
            Parts(w_).action(SizeCommand(i + kMinLastRow))->trigger();
        } else if (r < 97) {
            QMenu* menu = Chance(0.5) ? Parts(w_).gameMenu() : Parts(w_).layersMenu();
            Log(std::string("open and close the ") +
                (menu == Parts(w_).gameMenu() ? "Game" : "Layers") + " menu");
            menu->popup(w_.mapToGlobal(QPoint(0, 0)));
            menu->close();
        } else if (r < 98) {
            Log("paint");
            client->repaint();
        } else {
            if (AboutDialog* about = vuvoza::testing::OpenWindow<vuvoza::AboutDialog>();
                about && Chance(0.6)) {
                Log("close About");
                QTest::keyClick(about, Chance(0.5) ? Qt::Key_Escape : Qt::Key_Return);
            } else {
                Log("open About");
                Parts(w_).action(Command::About)->trigger();
            }
        }
    }

    QPoint pointer() const { return Parts(w_).board()->mapFromGlobal(QCursor::pos()); }
    static std::string Str(QPoint p) {
        std::ostringstream s;  // not "(" + std::string: g++ 12 warns falsely (-Wrestrict) at -O2
        s << '(' << p.x() << ", " << p.y() << ')';
        return s.str();
    }

    void Fail(const std::string& what) {
        if (!failure_.empty()) return;
        std::ostringstream s;
        s << what << "\n  after input " << done_ << " of seed " << seed_
          << " (VUVOZA_MONKEY_SEED=" << seed_ << "); the last inputs:\n"
          << Recent();
        failure_ = s.str();
    }

    void Check() {
        int checked = 0;
        for (int i = kMinLastRow; i <= kMaxLastRow; ++i)
            checked += Parts(w_).action(SizeCommand(i))->isChecked();
        if (g_.lastRow() < kMinLastRow || g_.lastRow() > kMaxLastRow || checked != 1 ||
            !Parts(w_).action(SizeCommand(g_.lastRow()))->isChecked())
            return Fail("Layers check marks do not match lastRow " + std::to_string(g_.lastRow()));

        if (g_.phase() == Phase::NoBoard) {
            if (!(Parts(w_).pictures().boardPicture == title_.boardPicture))
                Fail("boardPicture is not the title screen before a deal");
            return;
        }

        const Position& p = g_.position();
        std::array<int, 49> seen{};
        int inPlace = 0;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c <= r; ++c) {
                const TileNumber v = p.cells[r][c];
                if (v < 0 || v >= 49 || v % 7 > v / 7)
                    return Fail("cell (" + std::to_string(r) + ", " + std::to_string(c) +
                                ") holds " + std::to_string(v));
                ++seen[static_cast<std::size_t>(v)];
                inPlace += v == HomeNumber(r, c);
                if (r > g_.lastRow() && v != HomeNumber(r, c))
                    return Fail("cell (" + std::to_string(r) + ", " + std::to_string(c) +
                                ") below the board is not at home");
            }
        }
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c <= r; ++c)
                if (seen[static_cast<std::size_t>(HomeNumber(r, c))] != 1)
                    return Fail("the board is not a permutation of the home numbers");
        if (inPlace != p.inPlace)
            return Fail("the in-place count is " + std::to_string(p.inPlace) + " but " +
                        std::to_string(inPlace) + " cells are in place");

        const std::optional<GroupAddress> sel = g_.selection();
        if (sel && !IsValidGroup(*sel, g_.lastRow()))
            return Fail("invalid group (" + std::to_string(sel->slot) + ", " +
                        std::to_string(sel->row) + ") selected");

        // The board picture, composed afresh, with exactly the selected group cut out.
        fresh_.ShowBoard(p);
        if (sel)
            for (const Cell c : LiftWalk(*sel))
                fresh_.CutHole(fresh_.boardPicture, CellOrigin(c.row, c.col, g_.lastRow()));
        if (!(Parts(w_).pictures().boardPicture == fresh_.boardPicture)) {
            for (int y = 0; y < kBoardPictureHeight; ++y)
                for (int x = 0; x < kBoardPictureWidth; ++x)
                    if (Parts(w_).pictures().boardPicture.at(x, y) != fresh_.boardPicture.at(x, y))
                        return Fail("boardPicture differs from the board composed afresh at (" +
                                    std::to_string(x) + ", " + std::to_string(y) + ")");
        }
    }

    MainWindow& w_;
    const Game& g_;
    std::mt19937_64 rng_;
    std::uint64_t seed_;
    int total_;
    Pictures fresh_;
    Pictures title_;
    int done_ = 0;
    int duringTurns_ = 0;
    int completions_ = 0;
    int solveRun_ = 0;
    bool quitting_ = false;
    std::string failure_;
    std::deque<std::string> recent_;
    std::atomic<int> progress_{0};
};

TEST(Monkey, RandomInputsKeepTheGameConsistent) {
    const std::uint64_t seed = SeedFromEnvironment();
    const int inputs = InputsFromEnvironment();
    std::printf("monkey seed: %llu (set VUVOZA_MONKEY_SEED to repeat), %d inputs\n",
                static_cast<unsigned long long>(seed), inputs);
    std::fflush(stdout);

    std::optional<Surface> sheet = LoadSpriteSheet();
    ASSERT_TRUE(sheet);
    auto window = std::make_unique<MainWindow>(std::move(*sheet));
    Parts(window).platform().Seed(seed ^ 0x9E3779B97F4A7C15u);  // not the inputs' own stream
    window->show();
    Monkey monkey(*window, seed, inputs);
    QObject::connect(window.get(), &MainWindow::closed, qApp, [] { QCoreApplication::exit(0); });

    // No progress for a long while is a hang: say which run it was and stop.
    std::atomic<bool> finished{false};
    std::thread watchdog([&] {
        int last = -1;
        auto since = std::chrono::steady_clock::now();
        while (!finished) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const int now = monkey.progress();
            if (now != last) {
                last = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(60)) {
                std::fprintf(stderr,
                             "monkey: no input for 60 s after input %d: a hang (seed %llu)\n", now,
                             static_cast<unsigned long long>(seed));
                std::abort();
            }
        }
    });

    const auto start = std::chrono::steady_clock::now();
    monkey.Start();
    QApplication::exec();
    finished = true;
    watchdog.join();
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("monkey: %d inputs in %.1f s, %d during turns, %d completions\n", monkey.done(),
                secs, monkey.duringTurns(), monkey.completions());
    EXPECT_EQ(monkey.failure(), "");
    EXPECT_EQ(monkey.done(), inputs) << "seed " << seed;
    // Without inputs during turns this test would miss what they do to a running animation.
    EXPECT_GT(monkey.duringTurns(), inputs / 20) << "seed " << seed;
    EXPECT_GT(monkey.completions(), 0) << "seed " << seed;
    window.reset();
}

}  // namespace
}  // namespace vuvoza

int main(int argc, char** argv) {
    // The settings go to a directory of this run, not to the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    vuvoza::testing::UseTestScreen(config.path());
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vuvoza"));
    QApplication::setApplicationName(QStringLiteral("Vuvoza"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
