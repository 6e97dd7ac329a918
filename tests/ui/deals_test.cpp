// Deal kinds, deal codes and restart through the window: the Deal menu's
// stored choice, a prepared deal dealt whole, a code dealt and copied, bad
// codes refused, and a deal started again.
#include <QActionGroup>
#include <QClipboard>
#include <QInputDialog>
#include <QMenu>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include "game/deal_code.h"
#include "game/deal_kind.h"
#include "tests/ui/window_support.h"
#include "ui/deal_code_text.h"
#include "ui/records_dialog.h"
#include "ui/translation.h"

using namespace Qt::StringLiterals;
using namespace vuvoza;
using namespace vuvoza::testing;

namespace {

// A message box of the window's, other than the completion message.
QMessageBox* OpenMessageBox(MainWindow& w) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(top);
            box && box->isVisible() && box != Parts(w).platform().completionMessage())
            return box;
    return nullptr;
}

bool WaitForDeal(const MainWindow& w, std::uint64_t shownBefore) {
    return QTest::qWaitFor(
        [&] {
            return Parts(w).game().dealsShown() != shownBefore && !Parts(w).game().isAnimating();
        },
        20000);
}

// The board a deal's own turns lead to.
Position Dealt(const PlayedDeal& deal) {
    Position p = SolvedPosition(deal.position.lastRow);
    for (std::size_t i = 0; i < deal.dealTurns; ++i) ApplyDealTurn(p, deal.position.turns[i]);
    return p;
}

}  // namespace

class DealsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ClearStore(); }

    // Classic is the default and what an unreadable value means; a choice is
    // stored and read back; on 6 and 7 rows the distances say they deal as
    // any.
    void theDealMenuKeepsItsChoice() {
        QFETCH(QByteArray, stored);
        QFETCH(int, checked);
        if (!stored.isEmpty()) WriteStore("[Property]\nDeal=" + stored + "\n");
        auto w = Open();
        const QList<QAction*> items = Parts(w).dealMenu()->actions();
        QCOMPARE(items.size(), 2 + kMaxDealDistance);
        for (int i = 0; i < items.size(); ++i) QCOMPARE(items[i]->isChecked(), i == checked);
        QVERIFY(items[0]->actionGroup()->isExclusive());

        items[14]->trigger();  // 13 turns
        QVERIFY(Parts(w).settings().WaitWritten(std::chrono::seconds(5)));
        QVERIFY(StoreContents().contains("Deal=13"));
        QVERIFY(items[14]->isChecked() && !items[checked]->isChecked());
        Parts(w).session().ChooseRows(4);
        const QString onFour = items[14]->text();
        Parts(w).session().ChooseRows(6);
        QVERIFY(items[14]->text() != onFour);
        QCOMPARE(items[0]->text(), QStringLiteral("Classic(&C)"));
        w.reset();
        auto again = Open();
        QVERIFY(Parts(again).dealMenu()->actions()[14]->isChecked());
    }
    void theDealMenuKeepsItsChoice_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("checked");
        QTest::newRow("nothing stored") << QByteArray() << 0;
        QTest::newRow("classic") << QByteArray("classic") << 0;
        QTest::newRow("any") << QByteArray("any") << 1;
        QTest::newRow("5") << QByteArray("5") << 6;
        QTest::newRow("garbage") << QByteArray("banana") << 0;
        QTest::newRow("14") << QByteArray("14") << 0;
    }

    // A chosen distance is dealt whole when ready, as a Shuffle deals: a
    // shortest way of exactly that many turns as its own, counter 0, the
    // board before it one Undo away, the shuffle pending.
    void aDistanceIsDealtWholeAsAShuffle() {
        QFETCH(int, kind);
        auto w = Open();
        DealUnsolved(*w, 3);
        const Position before = Parts(w).game().position();
        Parts(w).dealMenu()->actions()[kind]->trigger();
        const std::uint64_t shown = Parts(w).game().dealsShown();
        Parts(w).action(Command::Shuffle)->trigger();
        QVERIFY(WaitForDeal(*w, shown));
        QVERIFY(!Parts(w).session().isPreparingDeal());
        QCOMPARE(w->windowTitle(), QStringLiteral("Vuvoza"));
        const Game& g = Parts(w).game();
        QCOMPARE(g.position().moveCount, 0);
        QVERIFY(!g.isSolved());
        QVERIFY(g.isShufflePending());
        QVERIFY(g.deal().shuffled);
        QCOMPARE(Dealt(g.deal()).cells, g.position().cells);
        if (kind > 1) QCOMPARE(g.deal().dealTurns, std::size_t(kind - 1));
        QVERIFY(IsReachableArrangement(g.position().cells, g.lastRow()));
        if (kind > 1)
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return Parts(w).session().shortest() ==
                           std::optional<KnownShortest>(KnownShortest{kind - 1, true});
                },
                10000));
        Parts(w).action(Command::Undo)->trigger();
        QCOMPARE(g.position(), before);
    }
    void aDistanceIsDealtWholeAsAShuffle_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("any") << 1;
        QTest::newRow("1 turn") << 2;
        QTest::newRow("13 turns") << 14;
    }

    // A deal that takes longer than a moment (the first 5-row distance deal
    // builds the exact tables, seconds) says so in the title until it is
    // dealt; the board meanwhile stays as it was.
    void aLongerDealSaysSoInTheTitle() {
        auto w = Open();
        DealUnsolved(*w, 4);
        const Position before = Parts(w).game().position();
        Parts(w).dealMenu()->actions()[14]->trigger();  // 13 turns
        const std::uint64_t shown = Parts(w).game().dealsShown();
        Parts(w).action(Command::Shuffle)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), u"Vuvoza: 問題を用意しています…"_s, 2000);
        QCOMPARE(Parts(w).game().position(), before);
        QVERIFY(WaitForDeal(*w, shown));
        QCOMPARE(w->windowTitle(), u"Vuvoza"_s);
        QCOMPARE(Parts(w).game().deal().dealTurns, std::size_t(13));
    }

    // The board of a code at its own size, at counter 0, undone like a
    // Shuffle; its code is what Copy deal code puts on the clipboard, by the
    // menu and by Ctrl+C.
    void aCodeIsDealtAndCopied() {
        QFETCH(QString, code);
        QFETCH(int, lastRow);
        auto w = Open();
        DealUnsolved(*w, 6);
        const Position before = Parts(w).game().position();
        const std::uint64_t shown = Parts(w).game().dealsShown();
        Parts(w).PlayCodeText(code);
        QVERIFY(WaitForDeal(*w, shown));
        const Game& g = Parts(w).game();
        QCOMPARE(g.lastRow(), lastRow);
        const std::optional<CodedDeal> coded = DecodeDealCode(code.toStdString());
        QVERIFY(coded);
        QCOMPARE(g.position().cells, coded->cells);
        QCOMPARE(Dealt(g.deal()).cells, coded->cells);
        QCOMPARE(g.position().moveCount, 0);
        QVERIFY(g.isShufflePending());

        QGuiApplication::clipboard()->clear();
        QTest::keyClick(Parts(w).board(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), code.trimmed().toUpper());
        QGuiApplication::clipboard()->clear();
        Parts(w).action(Command::CopyDealCode)->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), code.trimmed().toUpper());

        Parts(w).action(Command::Undo)->trigger();
        QCOMPARE(g.position(), before);
        QCOMPARE(g.lastRow(), 6);
    }
    void aCodeIsDealtAndCopied_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("lastRow");
        QTest::newRow("4 rows") << QStringLiteral("42JCK1S") << 3;
        QTest::newRow("4 rows, small letters, spaces") << QStringLiteral(" 42jck1s ") << 3;
        QTest::newRow("5 rows") << QStringLiteral("510T7C3VG7D") << 4;
        QTest::newRow("6 rows") << QStringLiteral("614D3ND9TYDJACC9") << 5;
        QTest::newRow("7 rows") << QStringLiteral("704SBE7GTFKKP0YH4F2E0D") << 6;
    }

    // A bad code is refused with a message box that says what is wrong, in
    // the catalogue's words, and nothing else changes.
    void aBadCodeIsRefused() {
        QFETCH(QString, code);
        QFETCH(int, error);
        QTranslator english;
        QVERIFY(LoadCatalogue(english, Catalogue::English));
        QCoreApplication::installTranslator(&english);
        auto w = Open();
        DealUnsolved(*w, 4);
        const PlayedDeal before = Parts(w).game().deal();
        QVERIFY(Parts(w).settings().WaitWritten(std::chrono::seconds(5)));
        const QByteArray storedBefore = StoreContents();
        Parts(w).PlayCodeText(code);
        QVERIFY(!Parts(w).session().isPreparingDeal());
        QMessageBox* box = OpenMessageBox(*w);
        QVERIFY(box);
        DealCodeRefusal why;
        QVERIFY(!DecodeDealCode(code.toStdString(), &why));
        QCOMPARE(int(why.error), error);
        // The catalogue holds every reason as the core words it.
        QCOMPARE(box->informativeText(), QString::fromStdString(DescribeRefusal(why)));
        QCOMPARE(box->informativeText(), RefusalText(why));
        box->close();
        QTest::qWait(50);
        QCOMPARE(Parts(w).game().deal(), before);
        QVERIFY(Parts(w).settings().WaitWritten(std::chrono::seconds(5)));
        QCOMPARE(StoreContents(), storedBefore);
        QCoreApplication::removeTranslator(&english);
    }
    void aBadCodeIsRefused_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("error");
        using E = DealCodeError;
        QTest::newRow("empty") << QString() << int(E::Empty);
        QTest::newRow("only spaces") << QStringLiteral("   ") << int(E::Empty);
        QTest::newRow("U is no character") << QStringLiteral("42JCU1S") << int(E::BadCharacter);
        QTest::newRow("a dash") << QStringLiteral("42J-CK1S") << int(E::BadCharacter);
        QTest::newRow("too short") << QStringLiteral("42JCK1") << int(E::WrongLength);
        QTest::newRow("too long") << QStringLiteral("42JCK1SS") << int(E::WrongLength);
        QTest::newRow("one mistyped") << QStringLiteral("42JCK1T") << int(E::CheckFailed);
        QTest::newRow("two swapped") << QStringLiteral("42JKC1S") << int(E::CheckFailed);
    }

    // Restart: the deal as dealt, counter 0, one Undo away from the board
    // it left; Ctrl+R and the menu alike; nothing to restart on a fresh deal.
    void restartDealsTheDealAgain() {
        QFETCH(bool, byKey);
        auto w = Open();
        DealUnsolved(*w, 4);
        const Game& g = Parts(w).game();
        const Position dealt = g.position();
        QAction* restart = Parts(w).action(Command::Restart);
        QVERIFY(!restart->isEnabled());
        for (const GroupTurn t :
             {GroupTurn{{0, 1}, true}, GroupTurn{{1, 2}, false}, GroupTurn{{0, 2}, true}}) {
            Parts(w).session().Play(t);
            QVERIFY(WaitForRest(*w));
        }
        Parts(w).action(Command::Undo)->trigger();
        QVERIFY(WaitForRest(*w));
        const Position played = g.position();
        QCOMPARE(played.moveCount, 2);
        QVERIFY(restart->isEnabled());
        if (byKey)
            QTest::keyClick(Parts(w).board(), Qt::Key_R, Qt::ControlModifier);
        else
            restart->trigger();
        QCOMPARE(g.position(), dealt);
        QVERIFY(!g.canRedo());
        QVERIFY(!restart->isEnabled());
        Parts(w).action(Command::Undo)->trigger();
        QCOMPARE(g.position(), played);
        QCOMPARE(g.deal().redo.size(), std::size_t(1));
    }
    void restartDealsTheDealAgain_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("menu") << false;
        QTest::newRow("Ctrl+R") << true;
    }

    // The completion's line adds the deal's shortest way: exact on 4 and 5
    // rows, the best known on 6 and 7 (the hint's way played out, never
    // longer than the deal's own way back, itself at most as long as its
    // turns).
    void theCompletionLineGivesTheShortestWay() {
        QTranslator english;
        QVERIFY(LoadCatalogue(english, Catalogue::English));
        QCoreApplication::installTranslator(&english);
        {
            auto w = Open();
            Parts(w).session().ChooseRows(7);
            const std::uint64_t classic = Parts(w).game().dealsShown();
            Parts(w).action(Command::Shuffle)->trigger();
            QVERIFY(Parts(w).game().dealsShown() != classic);
            QVERIFY(
                QTest::qWaitFor([&] { return Parts(w).session().shortest().has_value(); }, 10000));
            QVERIFY(!Parts(w).session().shortest()->exact);
            QVERIFY(Parts(w).session().shortest()->turns <= int(Parts(w).game().deal().dealTurns));

            Parts(w).session().ChooseRows(4);
            Parts(w).dealMenu()->actions()[3]->trigger();  // 2 turns
            const std::uint64_t shown = Parts(w).game().dealsShown();
            Parts(w).action(Command::Shuffle)->trigger();
            QVERIFY(WaitForDeal(*w, shown));
            QCOMPARE(Parts(w).session().shortest(), std::optional<KnownShortest>({2, true}));
            const std::vector<GroupTurn> turns = Parts(w).game().deal().position.turns;
            for (auto t = turns.rbegin(); t != turns.rend(); ++t)
                Parts(w).session().Play({t->group, !t->clockwise});
            QMessageBox* box = WaitForCompletion(*w);
            QVERIFY(box);
            QCOMPARE(box->informativeText(),
                     u"Solved in 2 turns: a new record. Shortest way: 2."_s);
            QVERIFY(LineBeneathIsOneLine(*box));
            box->accept();
            QTRY_VERIFY(!Parts(w).platform().completionMessage());
            // The record is the distance's own, beside its deal's shortest.
            QCOMPARE(Parts(w).settings().Value("Records/4"), std::nullopt);
            QVERIFY(Parts(w).settings().Value("Records/4-2").value_or("").starts_with("2:"));
            QCOMPARE(Parts(w).settings().Value("RecordWays/4-2"), std::optional<std::string>("2"));
            const QList<QStringList> rows = RecordsDialog::Rows(Parts(w).settings());
            QCOMPARE(rows.size(), 5);
            QCOMPARE(rows[0][1], u"—"_s);
            QCOMPARE(rows[4].first(), u"4 rows, 2 turns from home"_s);
            QCOMPARE(rows[4].last(), u"2 turns"_s);
        }
        QCoreApplication::removeTranslator(&english);
    }

    // Play a deal code opens a dialog with the clipboard's first line in it;
    // accepting it deals the code.
    void theCodeDialogTakesTheClipboard() {
        auto w = Open();
        QGuiApplication::clipboard()->setText(QStringLiteral("42JCK1S\nmore"));
        QTest::keyClick(Parts(w).board(), Qt::Key_V, Qt::ControlModifier);
        QInputDialog* dialog = w->findChild<QInputDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->textValue(), QStringLiteral("42JCK1S"));
        const std::uint64_t shown = Parts(w).game().dealsShown();
        dialog->accept();
        QVERIFY(WaitForDeal(*w, shown));
        QCOMPARE(Parts(w).session().dealCode(), std::optional<std::string>("42JCK1S"));
    }
};

int main(int argc, char* argv[]) {
    return RunWindowTests<DealsTest>(argc, argv);
}

#include "deals_test.moc"
