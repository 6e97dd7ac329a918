// What a new player meets: the hint with nothing to solve, a press on the
// solved board, the click that brings the kept game back, and the menus
// sharing the keyboard and the mouse with the board.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolTip>
#include <QtTest>

#include "tests/ui/window_support.h"

using namespace vuvoza;
using namespace vuvoza::testing;
using namespace Qt::StringLiterals;

class FirstStepsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ClearStore(); }

    // Game → Hint can do something only where there is something to solve.
    void hintOnlyWithSomethingToSolve() {
        auto w = Open();
        QAction* hint = Parts(w).action(Command::Hint);
        QVERIFY2(!hint->isEnabled(), "the title screen");
        Parts(w).session().LeaveTitle();
        QVERIFY2(!hint->isEnabled(), "the solved first deal");
        Parts(w).action(Command::Shuffle)->trigger();
        QVERIFY(hint->isEnabled());
        QMessageBox* box = CompleteShuffledDeal(*w, 2);
        QVERIFY(box);
        QVERIFY2(!hint->isEnabled(), "with the message open");
        box->accept();
        QTRY_VERIFY(!Parts(w).platform().completionMessage());
        QVERIFY2(!hint->isEnabled(), "the completed board");
    }

    // A press on the solved board turns nothing and says how to get a puzzle,
    // in the menus' own words; the pictures stay as they are.
    void pressOnTheSolvedBoardTellsHowToDeal() {
        auto w = Open();
        Parts(w).session().LeaveTitle();
        MoveOver(*w, {90, 40});
        const Surface before = Parts(w).pictures().window;
        Parts(w).ButtonPressed(Qt::LeftButton);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), u"Backspace か Game → Shuffle で問題を配ります"_s);
        QCOMPARE(Parts(w).game().position().moveCount, 0);
        QVERIFY(Parts(w).pictures().window == before);
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        Parts(w).action(Command::Shuffle)->trigger();
        Parts(w).ButtonPressed(Qt::LeftButton);
        QTest::qWait(50);
        QVERIFY2(!QToolTip::isVisible(), "a puzzle plays");
    }

    // The click that brings the kept game back selects the group under the
    // resting pointer without turning it, so the next click turns it.
    void clickBringingTheKeptGameBackSelects() {
        Position left;
        {
            auto w = Open();
            DealUnsolved(*w, 3);
            Parts(w).session().Select(GroupAddress{0, 1});
            Parts(w).session().Turn(true);
            QVERIFY(WaitForRest(*w));
            left = Parts(w).game().position();
            w->close();
        }
        auto w = Open();
        Parts(w).SetPointerPlaceable(false);
        const Point centre = PointerCellCentre(GroupAddress{0, 1}, 3);
        MoveOver(*w, QPointF(centre.x, centre.y));
        QCOMPARE(Parts(w).game().phase(), Phase::NoBoard);
        Parts(w).ButtonPressed(Qt::LeftButton);
        QCOMPARE(Parts(w).game().position(), left);
        QVERIFY2(Parts(w).game().selection().has_value(), "the group under the pointer");
        Parts(w).ButtonPressed(Qt::LeftButton);
        QCOMPARE(Parts(w).game().position().moveCount, left.moveCount + 1);
    }

    // A command chosen from an open menu by the key the menu shows beside
    // it closes the menu, as choosing its item does.
    void aKeyChosenInAMenuClosesIt() {
        auto w = Open();
        QTest::keyClick(w.get(), Qt::Key_L, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget() == Parts(w).layersMenu());
        QTest::keyClick(Parts(w).layersMenu(), Qt::Key_5);
        QCOMPARE(Parts(w).game().rows(), 5);
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }
};

int main(int argc, char* argv[]) {
    return RunWindowTests<FirstStepsTest>(argc, argv);
}

#include "first_steps_test.moc"
