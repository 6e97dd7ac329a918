// The clock, the pause and the history at the window: the clock's pictures
// against the board without it, the paused board hidden and brought back as
// it was, the time kept across a restart and stopped while the window is
// away, and a solve's history line. The time is the test's own steady clock.
#include <QApplication>
#include <QPalette>
#include <QTest>
#include <cmath>
#include <string>

#include "render/clock.h"
#include "store/history.h"
#include "tests/ui/window_support.h"

using namespace vuvoza;
using namespace vuvoza::testing;
using namespace Qt::StringLiterals;
using namespace std::string_literals;

namespace {

// A scrambled 7-row board a few turns from home, nothing selected.
Position ScrambledBoard() {
    Position p = SolvedPosition(kMaxLastRow);
    for (const GroupTurn t : {GroupTurn{{0, 1}, true}, GroupTurn{{2, 3}, false},
                              GroupTurn{{4, 4}, true}, GroupTurn{{1, 2}, true}})
        ApplyDealTurn(p, t);
    return p;
}

Pixel Workspace() {
    return QApplication::palette().color(QPalette::Dark).rgb() & 0xFFFFFFu;
}

}  // namespace

class ClockTest : public QObject {
    Q_OBJECT

    double now_ = 1000;

    std::unique_ptr<MainWindow> OpenTimed() {
        auto w = Open();
        w->activateWindow();
        if (!QTest::qWaitFor([&] { return w->isActiveWindow(); }, 2000))
            qFatal("the window never became active");
        Parts(w).session().SetClocks(
            {[this] { return now_; }, [] { return "2027-01-02T10:15:30+01:00"s; }});
        return w;
    }

    // A scrambled deal on screen, nothing selected, its time running.
    static void Deal(MainWindow& w) {
        Parts(w).action(Command::Shuffle)->trigger();
        Parts(w).session().ShowPosition(ScrambledBoard());
        Parts(w).session().Select(std::nullopt);
    }

private slots:
    void init() { ClearStore(); }

    // Off by default, the picture as without a clock; on, the clock's box
    // alone is added, and it follows the whole seconds, hours too.
    void clockFramesOnTheBoard() {
        auto w = OpenTimed();
        QVERIFY(!Parts(w).clockShown());
        QVERIFY(!Parts(w).action(Command::Clock)->isChecked());
        Deal(*w);
        const Surface without = Parts(w).pictures().window;
        now_ += 5;
        QTest::qWait(250);
        QCOMPARE(Parts(w).pictures().window, without);

        Parts(w).action(Command::Clock)->trigger();
        QVERIFY(Parts(w).clockShown());
        QCOMPARE(Parts(w).settings().Value("Property/Clock"), std::optional<std::string>("true"));
        const Rect area = ClockArea(kMaxLastRow);
        for (const double seconds : {5.0, 83.9, 3599.0, 3600.0, 4000.5}) {
            now_ = 1000 + seconds;
            const int whole = static_cast<int>(seconds);
            Surface expected = without;
            DrawClock(expected, {area.x, area.y}, Parts(w).pictures().spriteSheet, whole);
            QTRY_COMPARE(Parts(w).pictures().window, expected);
        }

        Parts(w).action(Command::Clock)->trigger();
        QCOMPARE(Parts(w).pictures().window, without);
        QCOMPARE(Parts(w).settings().Value("Property/Clock"), std::optional<std::string>("false"));
    }

    // Not on the title screen, and a stored value other than true is off.
    void clockChoiceAsStored_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("shown");
        QTest::newRow("true") << QByteArray("[Property]\nClock=true\n") << true;
        QTest::newRow("false") << QByteArray("[Property]\nClock=false\n") << false;
        QTest::newRow("1") << QByteArray("[Property]\nClock=1\n") << false;
        QTest::newRow("garbled") << QByteArray("[Property]\nClock=\"true\"\n") << false;
    }
    void clockChoiceAsStored() {
        QFETCH(QByteArray, file);
        QFETCH(bool, shown);
        WriteStore(file);
        auto w = OpenTimed();
        QCOMPARE(Parts(w).clockShown(), shown);
        // The title screen shows no clock whatever the choice.
        const Rect area = ClockArea(Parts(w).game().lastRow());
        for (int x = area.x; x < area.x + area.w; ++x)
            QCOMPARE(Parts(w).pictures().window.at(x, area.y + 8), Workspace());
    }

    // Paused, no tile is seen or turned and the time stands; P, a click or
    // Escape brings back the very board.
    void pauseHidesAndRestoresTheBoard_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("P") << 0;
        QTest::newRow("a click") << 1;
        QTest::newRow("Escape") << 2;
    }
    void pauseHidesAndRestoresTheBoard() {
        QFETCH(int, way);
        auto w = OpenTimed();
        Parts(w).action(Command::Clock)->trigger();
        Deal(*w);
        Parts(w).session().Select(GroupAddress{0, 1});
        now_ += 12;
        QTest::qWait(250);
        const Surface before = Parts(w).pictures().window;
        const Position position = Parts(w).game().position();

        QTest::keyClick(Parts(w).board(), Qt::Key_P);
        QVERIFY(Parts(w).paused());
        QVERIFY(!Parts(w).session().isTimeRunning());
        // The background with the counter and the clock, nothing else.
        Surface cover(kClientWidth, kClientHeight, Workspace());
        const Point counter = CounterOrigin(kMaxLastRow);
        const Rect clock = ClockArea(kMaxLastRow);
        for (const Rect r : {Rect{counter.x, counter.y, kCounterWidth, kCounterHeight}, clock})
            Blit(cover, r.x, r.y, r.w, r.h, Parts(w).pictures().boardPicture, r.x, r.y,
                 RasterOp::Copy);
        QCOMPARE(Parts(w).pictures().window, cover);
        // Pointing, turning keys, the board's commands and time change
        // nothing.
        QVERIFY(!Parts(w).action(Command::Shuffle)->isEnabled());
        QVERIFY(Parts(w).action(Command::Clock)->isEnabled());
        MoveOver(*w, {120, 80});
        QTest::keyClick(Parts(w).board(), Qt::Key_Delete);
        QTest::keyClick(Parts(w).board(), Qt::Key_Left);
        now_ += 30;
        QTest::qWait(250);
        QCOMPARE(Parts(w).pictures().window, cover);
        QCOMPARE(Parts(w).game().position(), position);
        QCOMPARE(Parts(w).session().playSeconds(), 12.0);
        // The clock taken off and put back meanwhile shows no group either:
        // (0, 1) reaches over the clock.
        Parts(w).action(Command::Clock)->trigger();
        for (int y = clock.y; y < clock.y + clock.h; ++y)
            for (int x = clock.x; x < clock.x + clock.w; ++x) cover.set(x, y, Workspace());
        QCOMPARE(Parts(w).pictures().window, cover);
        Parts(w).action(Command::Clock)->trigger();
        Blit(cover, clock.x, clock.y, clock.w, clock.h, Parts(w).pictures().boardPicture, clock.x,
             clock.y, RasterOp::Copy);
        QCOMPARE(Parts(w).pictures().window, cover);

        if (way == 0) QTest::keyClick(Parts(w).board(), Qt::Key_P);
        if (way == 1) Parts(w).ButtonPressed(Qt::LeftButton);
        if (way == 2) QTest::keyClick(Parts(w).board(), Qt::Key_Escape);
        QVERIFY(!Parts(w).paused());
        QVERIFY(Parts(w).action(Command::Shuffle)->isEnabled());
        QCOMPARE(Parts(w).game().position(), position);
        QCOMPARE(Parts(w).pictures().window, before);
        QVERIFY(Parts(w).session().isTimeRunning());
    }

    // Only a deal whose time runs can be paused: not the title screen, nor a
    // solved board.
    void nothingToPause() {
        auto w = OpenTimed();
        QTest::keyClick(Parts(w).board(), Qt::Key_P);
        QVERIFY(!Parts(w).paused());
        QCOMPARE(Parts(w).game().phase(), Phase::NoBoard);
        Parts(w).session().LeaveTitle();
        QVERIFY(Parts(w).game().isSolved());
        QTest::keyClick(Parts(w).board(), Qt::Key_P);
        QVERIFY(!Parts(w).paused());
        Parts(w).action(Command::Pause)->trigger();
        QVERIFY(!Parts(w).paused());
    }

    // The time goes with the kept game and comes back with it at the next
    // start; the solved board's time is the one written in the history.
    void timeKeptAcrossARestart() {
        {
            auto w = OpenTimed();
            Deal(*w);
            Parts(w).session().Play({{2, 3}, true});
            now_ += 42.25;
            w->close();
            QVERIFY(Parts(w).settings().WaitWritten(std::chrono::seconds(5)));
        }
        QVERIFY(StoreContents().contains("Time7=42.3\n"));
        auto w = OpenTimed();
        Parts(w).session().LeaveTitle();
        QVERIFY(Parts(w).game().isDealToKeep());
        QCOMPARE(std::lround(Parts(w).session().playSeconds() * 10), 423);
        now_ += 10;
        QCOMPARE(std::lround(Parts(w).session().playSeconds() * 10), 523);
    }

    // Minimised or behind another window the time stands, and with the clock
    // shown the board is paused too.
    void timeStopsWhileAway_data() {
        QTest::addColumn<bool>("clock");
        QTest::newRow("clock hidden") << false;
        QTest::newRow("clock shown") << true;
    }
    void timeStopsWhileAway() {
        QFETCH(bool, clock);
        auto w = OpenTimed();
        if (clock) Parts(w).action(Command::Clock)->trigger();
        Deal(*w);
        now_ += 3;
        w->showMinimized();
        QTRY_VERIFY(!Parts(w).session().isTimeRunning());
        now_ += 100;
        QCOMPARE(Parts(w).session().playSeconds(), 3.0);
        QCOMPARE(Parts(w).paused(), clock);
        w->showNormal();
        w->activateWindow();
        if (clock) {
            QTRY_VERIFY(w->isActiveWindow());
            QVERIFY(!Parts(w).session().isTimeRunning());  // until the player comes back to it
            QTest::keyClick(Parts(w).board(), Qt::Key_P);
        }
        QTRY_VERIFY(Parts(w).session().isTimeRunning());
        now_ += 1;
        QCOMPARE(Parts(w).session().playSeconds(), 4.0);
    }

    // A solve adds its line: the size, the classic deal, the turns, the time
    // and the hint, in memory at once and on disk soon. With the clock shown
    // the completion line says the time.
    void aSolveIsRemembered_data() {
        QTest::addColumn<bool>("clock");
        QTest::newRow("clock hidden") << false;
        QTest::newRow("clock shown") << true;
    }
    void aSolveIsRemembered() {
        QFETCH(bool, clock);
        auto w = OpenTimed();
        if (clock) Parts(w).action(Command::Clock)->trigger();
        Parts(w).action(Command::Shuffle)->trigger();
        Position away = SolvedPosition(Parts(w).game().lastRow());
        ApplyDealTurn(away, {{0, 1}, true});
        Parts(w).session().ShowPosition(away);
        now_ += 7.5;
        Parts(w).session().Play({{0, 1}, false});
        QMessageBox* box = WaitForCompletion(*w);
        QVERIFY(box);
        QCOMPARE(box->informativeText(),
                 clock ? u"1 手で完成、新記録です 時間 00:07"_s : u"1 手で完成、新記録です"_s);
        QVERIFY(LineBeneathIsOneLine(*box));
        QCOMPARE(Parts(w).history().entries().size(), std::size_t{1});
        const HistoryEntry& e = Parts(w).history().entries().back();
        QCOMPARE(e.rows, 7);
        QCOMPARE(e.kind, "classic"s);
        QCOMPARE(e.code.size(), std::size_t{22});  // the 7-row deal's code
        QCOMPARE(e.turns, 1);
        QCOMPARE(e.seconds, 7.5);
        QVERIFY(!e.hinted);
        QCOMPARE(e.shortest, std::nullopt);
        QCOMPARE(e.when, "2027-01-02T10:15:30+01:00"s);
        QVERIFY(Parts(w).history().WaitWritten(std::chrono::seconds(5)));
        const HistoryRead read = ReadHistory(HistoryPath());
        QCOMPARE(read.entries, Parts(w).history().entries());
    }
};

int main(int argc, char* argv[]) {
    return RunWindowTests<ClockTest>(argc, argv);
}

#include "clock_test.moc"
