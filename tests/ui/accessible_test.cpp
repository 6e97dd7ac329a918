// The board as a screen reader reads it: the tree after a deal, a hint and a
// turn, on completion, and the names in English. (What the tree tells as it
// changes needs a screen reader listening: the end-to-end tests.)
#include <QAccessible>
#include <QTranslator>

#include "tests/ui/window_support.h"
#include "ui/board_accessible.h"
#include "ui/translation.h"

using namespace Qt::StringLiterals;
using namespace vuvoza;
using namespace vuvoza::testing;

namespace {

QString GroupName(const Game& g) {
    QStringList tiles;
    for (const TileNumber t : RingTiles(g.position(), *g.selection()))
        tiles << QString::number(ShownNumber(t));
    return u"選んだ組: "_s + tiles.join(u", "_s);
}

}  // namespace

class AccessibleTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ClearStore(); }

    void tilesCounterAndGroupThroughAGame() {
        auto w = Open();
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(Parts(w).board());
        QVERIFY(board != nullptr);
        QCOMPARE(board->role(), QAccessible::Table);
        QCOMPARE(board->text(QAccessible::Name), u"タイトル画面"_s);
        QCOMPARE(board->childCount(), 0);

        PointAt(*w, {2, 2});
        DealUnsolved(*w, 3);
        const Game& g = Parts(w).game();
        QCOMPARE(board->text(QAccessible::Name), u"4 段の盤"_s);
        QCOMPARE(board->childCount(), 2 + 10);
        QAccessibleInterface* counter = board->child(0);
        QCOMPARE(counter->text(QAccessible::Name), u"手数"_s);
        QCOMPARE(counter->valueInterface()->currentValue().toInt(), 0);
        // Row by row, each tile by what it shows and where it belongs.
        int index = 2, away = 0;
        for (int row = 0; row <= 3; ++row)
            for (int col = 0; col <= row; ++col, ++index) {
                const TileNumber t = g.position().cells[row][col];
                QAccessibleInterface* tile = board->child(index);
                QCOMPARE(tile->role(), QAccessible::Cell);
                QCOMPARE(tile->text(QAccessible::Name), TileName(t, row, col));
                QVERIFY(tile->rect().intersects(board->rect()));
                if (t != HomeNumber(row, col)) ++away;
            }
        QCOMPARE(away, kCells - g.position().inPlace);
        QCOMPARE(board->focusChild(), nullptr);

        // A hint turns a group: it is selected and focused, the counter
        // counts.
        QTest::keyClick(Parts(w).board(), Qt::Key_H);
        // The answer comes from the solver's worker, and is told on arrival.
        QTRY_COMPARE(g.position().moveCount, 1);
        QVERIFY(g.selection().has_value());
        QCOMPARE(board->focusChild(), board->child(1));
        QCOMPARE(board->child(1)->text(QAccessible::Name), GroupName(g));
        QVERIFY(board->child(1)->state().focused);
        QCOMPARE(counter->valueInterface()->currentValue().toInt(), 1);
        QVERIFY(WaitForRest(*w));

        // A turn by the button, on the selected group, renames it.
        const QString before = board->child(1)->text(QAccessible::Name);
        Parts(w).ButtonPressed(Qt::LeftButton);
        QCOMPARE(counter->valueInterface()->currentValue().toInt(), 2);
        QVERIFY(board->child(1)->text(QAccessible::Name) != before);
        QVERIFY(WaitForRest(*w));
    }

    void completionIsTold() {
        auto w = Open();
        PointAt(*w, {2, 2});
        DealUnsolved(*w, 3);
        for (const GroupTurn& t : HintedWay(Parts(w).game().position(), 40)) {
            Parts(w).session().Select(t.group);
            Parts(w).session().Play(t);
            QVERIFY(WaitForRest(*w));
        }
        QMessageBox* box = WaitForCompletion(*w);
        QVERIFY(box != nullptr);
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(Parts(w).board());
        QCOMPARE(board->text(QAccessible::Description), u"完成しました"_s);
        box->accept();
    }

    void namesInEnglish_data() {
        QTest::addColumn<int>("tile");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("name");
        QTest::newRow("home") << int(HomeNumber(4, 1)) << 4 << 1 << u"12, home"_s;
        QTest::newRow("away") << int(HomeNumber(4, 1)) << 2 << 0 << u"12, belongs to row 5"_s;
        QTest::newRow("top tile away")
            << int(HomeNumber(0, 0)) << 6 << 6 << u"1, belongs to row 1"_s;
    }
    void namesInEnglish() {
        QFETCH(int, tile);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, name);
        QTranslator english;
        QVERIFY(LoadCatalogue(english, Catalogue::English));
        QCoreApplication::installTranslator(&english);
        const QString got = TileName(static_cast<TileNumber>(tile), row, col);
        QCoreApplication::removeTranslator(&english);
        QCOMPARE(got, name);
    }
};

int main(int argc, char* argv[]) {
    return RunWindowTests<AccessibleTest>(argc, argv);
}

#include "accessible_test.moc"
