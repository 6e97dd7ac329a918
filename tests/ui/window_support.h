// What the game window's tests share: the store in the scratch directory
// that XDG_CONFIG_HOME names for the test run, a window opened on a pattern
// sheet, and ways to deal, point and wait as a player would.
#pragma once

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPoint>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/layout.h"
#include "solver/solver.h"
#include "store/user_dirs.h"
#include "tests/support/window_parts.h"
#include "tests/ui/test_screen.h"
#include "ui/main_window.h"

namespace vuvoza::testing {

inline QString ConfigDir() {
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Vuvoza");
}
inline QString ConfigFile() {
    return ConfigDir() + QStringLiteral("/Vuvoza.conf");
}

// The store and the history of solves both.
inline void ClearStore() {
    QDir(ConfigDir()).removeRecursively();
    QDir(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Vuvoza")).removeRecursively();
}

inline void WriteStore(const QByteArray& contents) {
    ClearStore();
    QDir().mkpath(ConfigDir());
    QFile f(ConfigFile());
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write the test store");
    f.write(contents);
}

inline QByteArray StoreContents() {
    QFile f(ConfigFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// These tests look at what the window does, not at the art: any sheet with
// distinct pixels shows whether the screen gets exactly the game's picture.
inline Surface PatternSheet() {
    Surface s(240, 168);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) s.set(x, y, Rgb(x, y, x ^ y));
    return s;
}

// The window on the test's time: a steady clock that stands still unless a
// test sets its own, so that what a test stores never hangs on how long it
// ran (a kept game's time is written when it changes).
inline std::unique_ptr<MainWindow> Open() {
    auto w = std::make_unique<MainWindow>(PatternSheet());
    Parts(w).session().SetClocks(
        {[] { return 0.0; }, [] { return std::string("2027-01-02T10:15:30+01:00"); }});
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get())) qFatal("the window was never exposed");
    return w;
}

// A scrambled board of lastRow + 1 rows, dealt again in the unlikely case
// that the random turns happen to solve it (a solved board selects nothing).
// The size is the game's alone: nothing is stored.
inline void DealUnsolved(MainWindow& w, int lastRow) {
    Parts(w).session().ChooseRows(lastRow + 1);
    do Parts(w).action(Command::Shuffle)->trigger();
    while (Parts(w).game().isSolved());
}

// The selected group as (slot, row), or (-1, -1) for none.
inline QPoint Selected(const MainWindow& w) {
    const std::optional<GroupAddress> g = Parts(w).game().selection();
    return g ? QPoint(g->slot, g->row) : QPoint(-1, -1);
}

// Places the system pointer over client pixel p; the platform reports it
// back as a movement (after a detour, as placing it where it already is
// reports nothing).
inline void PointAt(MainWindow& w, QPoint p) {
    QCursor::setPos(Parts(w).board()->mapToGlobal(p) + QPoint(1, 1));
    QCoreApplication::processEvents();
    QCursor::setPos(Parts(w).board()->mapToGlobal(p));
    QCoreApplication::processEvents();
}

// The pointer cell under the system pointer, as (slot, row), whatever it
// names; (-99, -99) with the pointer off the client area.
inline QPoint CellUnderPointer(const MainWindow& w) {
    const QPoint local = Parts(w).board()->mapFromGlobal(QCursor::pos());
    if (!Parts(w).board()->rect().contains(local)) return {-99, -99};
    const GroupAddress g =
        PointerCell(double(local.x()) / Parts(w).zoom(), double(local.y()) / Parts(w).zoom(),
                    Parts(w).game().lastRow());
    return {g.slot, g.row};
}

// A movement over client pixel p as the board reports it, without the system
// pointer: the way the game learns its own pointer position where it cannot
// place the pointer.
inline void MoveOver(MainWindow& w, QPointF p) {
    const QPointF local = p * Parts(w).zoom();
    QMouseEvent move(QEvent::MouseMove, local, Parts(w).board()->mapToGlobal(local), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Parts(w).board(), &move);
}

inline QPoint InWindow(MainWindow& w, QPoint clientPos) {
    return Parts(w).board()->mapTo(&w, clientPos);
}

// Lets the running animation play out; false if it did not end in time.
inline bool WaitForRest(const MainWindow& w) {
    return QTest::qWaitFor([&] { return !Parts(w).game().isAnimating(); }, 3000);
}

// The completion message once it is open, or null after a wait.
inline QMessageBox* WaitForCompletion(MainWindow& w) {
    const bool open =
        QTest::qWaitFor([&] { return Parts(w).platform().completionMessage() != nullptr; }, 3000);
    return open ? Parts(w).platform().completionMessage() : nullptr;
}

// Whether the completion message's line beneath its text is there and fits
// on one line.
inline bool LineBeneathIsOneLine(const QMessageBox& box) {
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    if (!label || !label->isVisible()) return false;
    const QRect text = label->contentsRect();
    return text.width() >= label->fontMetrics().horizontalAdvance(label->text()) &&
           text.height() < 2 * label->fontMetrics().lineSpacing();
}

// A scrambled deal as Shuffle leaves it, but a third of a turn of one group
// from home, then completed: by the player in `turns` turns of that group,
// home only after the last, or else by the hint. The completion message once
// it is open, or null after a wait.
enum class By { Player, Hint };
inline QMessageBox* CompleteShuffledDeal(MainWindow& w, int turns, By by = By::Player) {
    Session& s = Parts(w).session();
    const Game& g = Parts(w).game();
    Parts(w).action(Command::Shuffle)->trigger();  // a shuffle pending until a completion
    const GroupAddress a{0, 1};
    Position away = SolvedPosition(g.lastRow());
    ApplyDealTurn(away, {a, true});
    s.ShowPosition(away);
    if (by == By::Hint) {
        Parts(w).action(Command::Hint)->trigger();
    } else {
        int thirds = 1;  // clockwise from home
        for (int i = 1; i <= turns; ++i) {
            const bool clockwise = (i < turns) == (thirds == 1);
            thirds += clockwise ? 1 : -1;
            s.Play({a, clockwise});
        }
    }
    return WaitForCompletion(w);
}

// The turns the hint plays from `start`, worked out on a copy of the
// position away from the window, by a solver with the tables the window's
// has: those the cache holds (all of them in the test command, which fills
// it first), and the table near home, which takes milliseconds to build.
inline std::vector<GroupTurn> HintedWay(Position copy, int presses) {
    Solver solver(TableCacheDirectory());
    const std::atomic<bool> goOn{false};
    std::vector<GroupTurn> way;
    while (static_cast<int>(way.size()) < presses && !copy.solved()) {
        const std::optional<GroupTurn> h =
            solver.Hint(copy.cells, copy.lastRow + 1, copy.turns, goOn);
        if (!h) break;
        way.push_back(*h);
        ApplyPlayerTurn(copy, *h);
    }
    return way;
}

// main() of a window test: the store and the history live in a scratch
// directory before Qt first looks for them.
template <typename Test>
int RunWindowTests(int argc, char* argv[]) {
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    // The hint's tables: the test command's one cache, built once for every
    // test process, or this run's own.
    qputenv("XDG_CACHE_HOME",
            qEnvironmentVariable("VUVOZA_TEST_CACHE_HOME", home.path() + QStringLiteral("/cache"))
                .toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    UseTestScreen(home.path());
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace vuvoza::testing
