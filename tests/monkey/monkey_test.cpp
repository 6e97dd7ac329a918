// A monkey in front of the game window: tens of thousands of random inputs,
// many of them while a turn is animating, with the game's invariants checked
// after every one.
//
// The inputs are real Qt events (QTest) sent to the window, plus the menu
// commands. They are driven by a chain of queued calls rather than a timer:
// a queued call is delivered by the turn animation's own event pumping, so
// the chain carries on inside a running turn exactly as a player's input
// would, and a timer would not (Qt never re-enters a timer's slot).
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

#include "about/frmAbout.h"
#include "assets/assets.h"
#include "game/game.h"
#include "render/pictures.h"
#include "tests/e2e/solver.h"
#include "ui/frmmain.h"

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
    Monkey(frmMain& w, std::uint64_t seed, int inputs)
        : w_(w),
          g_(w.game()),
          rng_(seed),
          seed_(seed),
          total_(inputs),
          fresh_(w.pictures().picChara, w.pictures().background()),
          title_(w.pictures().picChara, w.pictures().background()) {
        title_.DrawTitle();
    }

    void Start() {
        QMetaObject::invokeMethod(
            w_.client(), [this] { Step(); }, Qt::QueuedConnection);
    }

    int done() const { return done_; }
    int duringTurns() const { return duringTurns_; }
    int completions() const { return completions_; }
    int maxDepth() const { return maxDepth_; }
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
        s << "#" << done_ << " depth " << depth_ << " phase " << g_.phase << ": " << what;
        recent_.push_back(s.str());
        if (recent_.size() > 40) recent_.pop_front();
    }

    void Step() {
        if (!failure_.empty() || quitting_) return;
        ++depth_;
        maxDepth_ = std::max(maxDepth_, depth_);
        // The next input is queued before this one runs, so that a turn this
        // one starts finds it waiting in its event pump.
        // Counted before it runs: the inputs of a turn it starts come after it.
        const bool last = ++done_ >= total_;
        // While a completed turn winds down, the monkey waits between inputs
        // rather than spend hundreds of pointer moves on it.
        if (!last && g_.inPlaceCount == 28 && g_.phase == Turning)
            QTimer::singleShot(10, w_.client(), [this] { Step(); });
        else if (!last)
            QMetaObject::invokeMethod(
                w_.client(), [this] { Step(); }, Qt::QueuedConnection);
        if (g_.phase == Turning) ++duringTurns_;
        if (last) {
            // The last input ends the game, often in the middle of a turn.
            Log("Quit");
            quitting_ = true;
            w_.Mn_qit()->trigger();
        } else {
            OneInput();
            ++progress_;
            Check();
        }
        --depth_;
    }

    QPoint RandomPoint() { return {Pick(232) - 20, Pick(192) - 20}; }

    // A point in the pointer cell of a random group of the board, so that
    // presses find a selection often.
    QPoint GroupPoint() {
        const GroupAddress a = ShuffleEntry(1 + Pick(GroupCount(g_.lastRow)));
        return {12 * (a.slot - a.row) + 98 + Pick(12), 18 * a.row - 9 * g_.lastRow + 74 + Pick(18)};
    }

    Qt::MouseButton RandomButton() {
        static constexpr Qt::MouseButton kButtons[] = {Qt::LeftButton, Qt::RightButton,
                                                       Qt::MiddleButton};
        return kButtons[Pick(3)];
    }

    void OneInput() {
        QWidget* client = w_.client();
        // A modal message box blocks the game window, and the player can only
        // dismiss it: so does the monkey.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++completions_;
            if (box->text() != QStringLiteral("完成しました") ||
                box->windowTitle() != QStringLiteral("Vuvoza [完成]"))
                Fail("completion message with text '" + box->text().toStdString() +
                     "' and title '" + box->windowTitle().toStdString() + "'");
            if (g_.inPlaceCount != 28) Fail("completion message on an unsolved board");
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
        if (g_.inPlaceCount == 28 && g_.phase == Turning && !Chance(0.02)) r = 8 + Pick(36);
        const bool solvable =
            g_.lastRow == kMinLastRow && g_.phase != NoBoard && g_.inPlaceCount < 28;
        // Random turns hardly ever solve a board: now and then the monkey
        // plays a 4-row board out, one turn of a shortest solution per input
        // for a while, so that completions (and the message) happen too.
        if (r < 3 && solvable) solveRun_ = 15;
        if (solveRun_ > 0 && solvable) {
            --solveRun_;
            BoardCells b{};
            for (int row = 0; row < kRows; ++row)
                for (int c = 0; c <= row; ++c) b[row][c] = g_.Board[row][c];
            const auto solution = e2e::Solve(b, kMinLastRow, 16);
            if (!solution || solution->empty()) return Fail("no solution for a 4-row board");
            const e2e::Move m = solution->front();
            const QPoint p(12 * (m.group.slot - m.group.row) + 98 + 6,
                           18 * m.group.row - 9 * g_.lastRow + 74 + 9);
            Log("solving turn: " + std::string(m.clockwise ? "right" : "left") + " press at " +
                Str(p));
            QTest::mouseMove(w_.client(), p);
            QTest::mousePress(w_.client(), m.clockwise ? Qt::RightButton : Qt::LeftButton, {}, p);
            QTest::mouseRelease(w_.client(), m.clockwise ? Qt::RightButton : Qt::LeftButton, {}, p);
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
            w_.Mn_sfl()->trigger();
        } else if (r < 95) {
            const int i = Pick(4);
            Log("Layers item " + std::to_string(i));
            w_.Mn_lvl(i)->trigger();
        } else if (r < 97) {
            QMenu* menu = Chance(0.5) ? w_.Mn_mnu() : w_.Mn_lay();
            Log(std::string("open and close the ") + (menu == w_.Mn_mnu() ? "Game" : "Layers") +
                " menu");
            menu->popup(w_.mapToGlobal(QPoint(0, 0)));
            menu->close();
        } else if (r < 98) {
            Log("paint");
            client->repaint();
        } else {
            if (frmAbout* about = frmAbout::Current(); about && Chance(0.6)) {
                Log("close About");
                QTest::keyClick(about, Chance(0.5) ? Qt::Key_Escape : Qt::Key_Return);
            } else {
                Log("open About");
                w_.Mn_ver()->trigger();
            }
        }
    }

    QPoint pointer() const { return w_.client()->mapFromGlobal(QCursor::pos()); }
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
        for (int i = 0; i < 4; ++i) checked += w_.Mn_lvl(i)->isChecked();
        if (g_.lastRow < kMinLastRow || g_.lastRow > kMaxLastRow || checked != 1 ||
            !w_.Mn_lvl(g_.lastRow - kMinLastRow)->isChecked())
            return Fail("Layers check marks do not match lastRow " + std::to_string(g_.lastRow));

        if (g_.phase == NoBoard) {
            if (!(w_.pictures().picBack == title_.picBack))
                Fail("picBack is not the title screen before a deal");
            return;
        }

        std::array<int, 49> seen{};
        int inPlace = 0;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c <= r; ++c) {
                const TileNumber v = g_.Board[r][c];
                if (v < 0 || v >= 49 || v % 7 > v / 7)
                    return Fail("cell (" + std::to_string(r) + ", " + std::to_string(c) +
                                ") holds " + std::to_string(v));
                ++seen[static_cast<std::size_t>(v)];
                inPlace += v == HomeNumber(r, c);
                if (r > g_.lastRow && v != HomeNumber(r, c))
                    return Fail("cell (" + std::to_string(r) + ", " + std::to_string(c) +
                                ") below the board is not at home");
            }
        }
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c <= r; ++c)
                if (seen[static_cast<std::size_t>(HomeNumber(r, c))] != 1)
                    return Fail("the Board is not a permutation of the home numbers");
        if (inPlace != g_.inPlaceCount)
            return Fail("inPlaceCount " + std::to_string(g_.inPlaceCount) + " but " +
                        std::to_string(inPlace) + " cells are in place");

        if (g_.selSlot >= 0) {
            if (!IsValidGroup(g_.selSlot, g_.selRow, g_.lastRow))
                return Fail("invalid group (" + std::to_string(g_.selSlot) + ", " +
                            std::to_string(g_.selRow) + ") selected");
            for (int i = 0; i < 6; ++i) {
                const Cell c = RingCell(g_.selSlot, g_.selRow, i);
                if (g_.Ring[i] != g_.Board[c.row][c.col])
                    return Fail("the Ring does not hold the selected group");
            }
        }

        // The board picture, composed afresh, with exactly the selected group cut out.
        fresh_.ComposeBoard(g_);
        fresh_.DrawCounter(g_, kFalse);
        if (g_.selSlot >= 0)
            for (const Cell c : LiftWalk(g_.selSlot, g_.selRow))
                fresh_.CutHole(fresh_.picBack, CellX(c.col, c.row), CellY(c.row, g_.lastRow));
        if (!(w_.pictures().picBack == fresh_.picBack)) {
            for (int y = 0; y < kBackHeight; ++y)
                for (int x = 0; x < kBackWidth; ++x)
                    if (w_.pictures().picBack.at(x, y) != fresh_.picBack.at(x, y))
                        return Fail("picBack differs from the board composed afresh at (" +
                                    std::to_string(x) + ", " + std::to_string(y) + ")");
        }
    }

    frmMain& w_;
    Game& g_;
    std::mt19937_64 rng_;
    std::uint64_t seed_;
    int total_;
    Pictures fresh_;
    Pictures title_;
    int done_ = 0;
    int depth_ = 0;
    int maxDepth_ = 0;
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
    auto window = std::make_unique<frmMain>(std::move(*sheet));
    window->platform().Seed(seed ^ 0x9E3779B97F4A7C15u);  // not the inputs' own stream
    window->show();
    Monkey monkey(*window, seed, inputs);
    QObject::connect(window.get(), &frmMain::unloaded, qApp, [] { QCoreApplication::exit(0); });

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

    std::printf("monkey: %d inputs in %.1f s, %d during turns, %d completions, nesting up to %d\n",
                monkey.done(), secs, monkey.duringTurns(), monkey.completions(), monkey.maxDepth());
    EXPECT_EQ(monkey.failure(), "");
    EXPECT_EQ(monkey.done(), inputs) << "seed " << seed;
    // Without inputs during turns this test would miss the re-entrant paths.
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
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vuvoza"));
    QApplication::setApplicationName(QStringLiteral("Vuvoza"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
