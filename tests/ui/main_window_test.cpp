// The game window driven as the player drives it: the window and its menus,
// pointer and buttons, painting, the completion message and shutdown, under
// the offscreen platform.
#include <QAction>
#include <QActionGroup>
#include <QDate>
#include <QEnterEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <tuple>

#include "about/about_dialog.h"
#include "tests/support/open_window.h"
#include "tests/ui/window_support.h"
#include "ui/keys_window.h"
#include "ui/records_dialog.h"

using namespace Qt::StringLiterals;
using namespace vuvoza;
using namespace vuvoza::testing;

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ClearStore(); }

    void window() {
        auto w = Open();
        QCOMPARE(w->windowTitle(), QStringLiteral("Vuvoza"));
        QCOMPARE(Parts(w).board()->geometry().size(), QSize(192, 152));
        QCOMPARE(Parts(w).board()->geometry().top(), w->menuBar()->geometry().bottom() + 1);
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!w->windowIcon().isNull());
        QCOMPARE(w->frameGeometry().center(), w->screen()->availableGeometry().center());
        QCOMPARE(QApplication::focusWidget(), Parts(w).board());
        QCOMPARE(Parts(w).board()->cursor().shape(), Qt::ArrowCursor);
    }

    void menus() {
        auto w = Open();
        const QList<QAction*> bar = w->menuBar()->actions();
        QCOMPARE(bar.size(), 3);
        QCOMPARE(bar[0]->text(), QStringLiteral("Game(&G)"));
        QCOMPARE(bar[1]->text(), QStringLiteral("Layers(&L)"));
        QCOMPARE(bar[2]->text(), QStringLiteral("(&?)"));
        QCOMPARE(bar[2], Parts(w).action(Command::About));
        QVERIFY(bar[2]->menu() == nullptr);
        QVERIFY(bar[2]->shortcut().isEmpty());
        QVERIFY(Parts(w).action(Command::ColourSafeTiles)->isCheckable());
        QVERIFY(Parts(w).action(Command::FullScreen)->isCheckable());

        // Each size once: its digit, with no key beside it that says the same.
        const QList<QAction*> layers = Parts(w).layersMenu()->actions();
        QCOMPARE(layers.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(layers[i], Parts(w).action(SizeCommand(i + 3)));
            QCOMPARE(layers[i]->iconText(), QString::number(i + 4));
            QVERIFY(layers[i]->shortcut().isEmpty());
            QVERIFY(layers[i]->isCheckable());
            // Radio dots instead of check marks would come with an exclusive group.
            QVERIFY(layers[i]->actionGroup() && !layers[i]->actionGroup()->isExclusive());
        }
    }

    // The key a Game menu item shows, pressed on the board, does what
    // choosing the item does, from the same game: a deal turned twice and
    // taken back once, the pointer on a group.
    void menuKeysDoWhatTheItemsDo() {
        const auto outcome = [](int item, bool byKey) {
            ClearStore();
            auto w = Open();
            Parts(w).platform().Seed(7);
            DealUnsolved(*w, 6);
            PointAt(*w, {90, 40});
            for (int turn = 0; turn < 2; ++turn) {
                Parts(w).ButtonPressed(Qt::LeftButton);
                if (!WaitForRest(*w)) qFatal("the turn never ended");
            }
            Parts(w).action(Command::Undo)->trigger();
            QAction* a = Parts(w).gameMenu()->actions()[item];
            const Game& g = Parts(w).game();
            const int moves = g.position().moveCount;
            if (byKey)
                QTest::keyClick(Parts(w).board(), a->shortcut()[0].key(),
                                a->shortcut()[0].keyboardModifiers());
            else
                a->trigger();
            if (a == Parts(w).action(Command::Hint) &&
                !QTest::qWaitFor([&] { return g.position().moveCount != moves; }, 5000))
                qFatal("the hint never came");
            if (!WaitForRest(*w)) qFatal("the turn never ended");
            return std::tuple(g.phase(), g.position(), g.lastRow(), Parts(w).zoom(), Selected(*w),
                              OpenWindow<KeysWindow>() != nullptr, w->isVisible());
        };
        QList<std::pair<int, QString>> keyed;  // the item and the key it shows
        {
            const auto w = Open();
            const QList<QAction*> items = Parts(w).gameMenu()->actions();
            for (int i = 0; i < items.size(); ++i)
                if (!items[i]->shortcut().isEmpty())
                    keyed.append({i, items[i]->shortcut().toString()});
        }
        QVERIFY(!keyed.isEmpty());
        for (const auto& [item, key] : keyed)
            QVERIFY2(outcome(item, true) == outcome(item, false), qPrintable(key));
    }

    // F1 opens one Keys window, beside which the game goes on; it lists the
    // mouse and then every command that has keys, each with its keys.
    // Undo and Redo by their keys, and the menu items following what there
    // is to take back; a size change undone brings the size back everywhere.
    void undoAndRedo() {
        auto w = Open();
        QAction* undo = Parts(w).action(Command::Undo);
        QAction* redo = Parts(w).action(Command::Redo);
        QVERIFY(!undo->isEnabled() && !redo->isEnabled());
        const auto key = [&](Qt::Key k, Qt::KeyboardModifiers m) {
            QTest::keyClick(Parts(w).board(), k, m);
            QVERIFY(WaitForRest(*w));
        };
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Parts(w).game().phase(), Phase::NoBoard);  // nothing to take back, nothing dealt

        DealUnsolved(*w, 6);
        const Position dealt = Parts(w).game().position();
        PointAt(*w, {90, 40});
        Parts(w).ButtonPressed(Qt::RightButton);
        QVERIFY(WaitForRest(*w));
        const Position turned = Parts(w).game().position();
        QVERIFY(undo->isEnabled() && !redo->isEnabled());

        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Parts(w).game().position(), dealt);
        QVERIFY(redo->isEnabled());
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Parts(w).game().position(), turned);
        key(Qt::Key_Z, Qt::ControlModifier);
        key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Parts(w).game().position(), turned);
        QVERIFY(!redo->isEnabled());

        key(Qt::Key_5, {});
        QCOMPARE(Parts(w).game().lastRow(), 4);
        QVERIFY(Parts(w).action(Command::Size5)->isChecked());
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Parts(w).game().position(), turned);
        QVERIFY(Parts(w).action(Command::Size7)->isChecked());
        QVERIFY(!Parts(w).action(Command::Size5)->isChecked());
        QVERIFY(Parts(w).settings().WaitWritten(std::chrono::seconds(5)));
        QCOMPARE(Parts(w).settings().Value("Property/Layers"), std::optional<std::string>("6"));
        // As after a deal: the group under the resting pointer.
        QCOMPARE(Selected(*w), QPoint(0, 1));

        // Back to the first deal after the title screen, where undo stops.
        while (undo->isEnabled()) undo->trigger();
        QCOMPARE(Parts(w).game().position(), dealt);
        QVERIFY(redo->isEnabled());
    }

    void keysWindow() {
        auto w = Open();
        QTest::keyClick(Parts(w).board(), Qt::Key_F1);
        QPointer<KeysWindow> keys = vuvoza::testing::OpenWindow<KeysWindow>();
        QVERIFY(keys);
        QVERIFY(keys->isVisible());
        QVERIFY(!keys->isModal());
        QCOMPARE(keys->parentWidget(), w.get());
        QCOMPARE(Parts(w).game().phase(), Phase::NoBoard);
        Parts(w).action(Command::Keys)->trigger();
        QCOMPARE(vuvoza::testing::OpenWindow<KeysWindow>(), keys.data());

        const QList<KeysWindow::Row> rows = KeysWindow::Rows();
        QStringList inputs;
        for (const KeysWindow::Row& r : rows) {
            QVERIFY2(!r.effect.isEmpty(), qPrintable(r.input));
            inputs << r.input;
        }
        for (const QString& key :
             {u"Backspace"_s, u"Ctrl+Q"_s, u"H"_s, u"F1"_s, u"Del"_s, u"PgDown"_s, u"Left"_s,
              u"Ctrl++, Ctrl+=, Ctrl+Num++"_s, u"4, Num+4"_s, u"7, Num+7"_s})
            QVERIFY2(inputs.contains(key), qPrintable(key + u" in "_s + inputs.join(u" | "_s)));
        QCOMPARE(inputs.constLast(), u"Ctrl+Q"_s);
        QCOMPARE(inputs.mid(0, 5),
                 QStringList({u"ポインタを組の上へ"_s, u"左ボタン"_s, u"右ボタン"_s, u"中ボタン"_s,
                              u"ダブルクリック"_s}));
        // Every row is on the window.
        QStringList shown;
        for (const QLabel* l : keys->findChildren<QLabel*>()) shown << l->text();
        for (const KeysWindow::Row& r : rows)
            QVERIFY(shown.contains(r.input) && shown.contains(r.effect));

        QTest::keyClick(keys, Qt::Key_Escape);
        QCOMPARE(vuvoza::testing::OpenWindow<KeysWindow>(), nullptr);
        QTRY_VERIFY(keys.isNull());
    }

    // The Layers menu as drawn: only the current size carries a mark, the
    // other items show their digit and nothing beside it (no empty boxes),
    // and no item shows its digit a second time as its key.
    void layersMenuMarksOnlyTheCurrentSize() {
        auto w = Open();
        Parts(w).action(Command::Size5)->trigger();
        QCursor::setPos(w->mapToGlobal(QPoint(-50, -50)));  // no item under the pointer
        QMenu* menu = Parts(w).layersMenu();
        menu->popup(w->mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        const QImage shot = menu->grab().toImage();
        menu->hide();
        QCOMPARE(shot.devicePixelRatio(), 1.0);
        const int digit = menu->fontMetrics().horizontalAdvance(u'4');
        // Inside the menu's frame, and the outline Fusion draws over the items'
        // outer pixels.
        const int frame = menu->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu) + 1;
        const QRect inside =
            QRect(QPoint(0, 0), shot.size()).adjusted(frame, frame, -frame, -frame);
        for (int i = 0; i < 4; ++i) {
            QRect item = menu->actionGeometry(Parts(w).action(SizeCommand(i + 3))) & inside;
            const QRgb background = shot.pixel(item.right() - 1, item.center().y());
            // The other half, where an item shows its key, is empty: the
            // number is the key, and shows once.
            const QRect keyHalf = item.adjusted(item.width() / 2 + 1, 0, 0, 0);
            for (int y = keyHalf.top(); y <= keyHalf.bottom(); ++y)
                for (int x = keyHalf.left(); x <= keyHalf.right(); ++x)
                    QVERIFY2(shot.pixel(x, y) == background,
                             qPrintable(QStringLiteral("item %1: ink at x %2").arg(i + 4).arg(x)));
            item.setRight(item.left() + item.width() / 2);
            int left = item.right(), right = item.left();
            for (int y = item.top(); y <= item.bottom(); ++y)
                for (int x = item.left(); x <= item.right(); ++x)
                    if (shot.pixel(x, y) != background) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            const int ink = right - left + 1;
            if (i == 1)
                QVERIFY2(ink > 2 * digit,
                         qPrintable(QStringLiteral("checked item: ink %1 px wide").arg(ink)));
            else
                QVERIFY2(ink <= digit + 1,
                         qPrintable(QStringLiteral("item %1: ink %2 px wide from x %3, digit %4")
                                        .arg(i + 4)
                                        .arg(ink)
                                        .arg(left)
                                        .arg(digit)));
        }
    }

    // --- Pointer ------------------------------------------------------------

    void pointerMapping_data() {
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QPoint>("group");  // (-1, -1): none

        const QPoint none(-1, -1);
        QTest::newRow("7 rows (90,40)") << 6 << QPointF(90, 40) << QPoint(0, 1);
        QTest::newRow("7 rows (98,40) invalid") << 6 << QPointF(98, 40) << none;
        QTest::newRow("4 rows centre") << 3 << QPointF(96, 76) << QPoint(0, 1);
        QTest::newRow("4 rows (100,94)") << 3 << QPointF(100, 94) << QPoint(2, 2);
        QTest::newRow("above the board") << 6 << QPointF(96, 0) << none;
        // Truncation would give slot 0, the valid group (0, 1).
        QTest::newRow("floor, not truncation") << 6 << QPointF(80, 40) << none;
        QTest::newRow("negative position") << 6 << QPointF(-0.5, -0.5) << none;
        QTest::newRow("far outside") << 6 << QPointF(1e9, -1e9) << none;
        QTest::newRow("fractional pointer") << 6 << QPointF(89.5, 40.75) << QPoint(0, 1);
        // The pointer cell of (2, 3) on 7 rows: x 86..97, y 74..91.
        QTest::newRow("cell (2,3) top left") << 6 << QPointF(86, 74) << QPoint(2, 3);
        QTest::newRow("cell (2,3) bottom right") << 6 << QPointF(97.9, 91.9) << QPoint(2, 3);
        QTest::newRow("left of cell (2,3)") << 6 << QPointF(85.9, 74) << QPoint(1, 3);
        QTest::newRow("above cell (2,3)") << 6 << QPointF(86, 73.9) << QPoint(1, 2);
        QTest::newRow("below cell (2,3)") << 6 << QPointF(97.9, 92) << QPoint(3, 4);
        QTest::newRow("lowest 7-row group") << 6 << QPointF(96, 120) << QPoint(4, 5);
    }

    void pointerMapping() {
        QFETCH(int, lastRow);
        QFETCH(QPointF, at);
        QFETCH(QPoint, group);
        auto w = Open();
        DealUnsolved(*w, lastRow);
        Parts(w).PointerMovedTo(at);
        QCOMPARE(Selected(*w), group);
        QCOMPARE(Parts(w).board()->cursor().shape(),
                 group.x() >= 0 ? Qt::CrossCursor : Qt::ArrowCursor);
    }

    void nothingSelectedOnUnplayableBoards_data() {
        QTest::addColumn<bool>("dealt");
        QTest::newRow("title screen") << false;
        QTest::newRow("solved board") << true;
    }

    void nothingSelectedOnUnplayableBoards() {
        QFETCH(bool, dealt);
        auto w = Open();
        if (dealt) emit Parts(w).gameMenu()->aboutToShow();
        PointAt(*w, {90, 40});
        Parts(w).PointerMovedTo({90, 40});
        QCOMPARE(Selected(*w), QPoint(-1, -1));
        QCOMPARE(Parts(w).board()->cursor().shape(), Qt::ArrowCursor);
    }

    void moveWithinCellKeepsTheTurnGoing() {
        auto w = Open();
        DealUnsolved(*w, 6);
        Parts(w).PointerMovedTo({90, 40});
        Parts(w).ButtonPressed(Qt::LeftButton);
        Parts(w).PointerMovedTo({95, 45});
        QVERIFY(Parts(w).game().isAnimating());
        QVERIFY(Parts(w).game().turnAngle() != 0.0f);
        Parts(w).PointerMovedTo({120, 80});
        QCOMPARE(Parts(w).game().turnAngle(), 0.0f);
        QVERIFY(WaitForRest(*w));
    }

    // --- Buttons ------------------------------------------------------------

    void buttons_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("dbl");
        QTest::addColumn<int>("turns");
        QTest::addColumn<bool>("clockwise");
        QTest::newRow("left") << Qt::LeftButton << false << 1 << false;
        QTest::newRow("right") << Qt::RightButton << false << 1 << true;
        QTest::newRow("middle") << Qt::MiddleButton << false << 1 << false;
        QTest::newRow("left double") << Qt::LeftButton << true << 2 << false;
        QTest::newRow("right double") << Qt::RightButton << true << 2 << true;
    }

    void buttons() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, dbl);
        QFETCH(int, turns);
        QFETCH(bool, clockwise);
        auto w = Open();
        DealUnsolved(*w, 6);
        PointAt(*w, {90, 40});
        QCOMPARE(Selected(*w), QPoint(0, 1));
        const QPoint at = InWindow(*w, {90, 40});
        // The QWindow overloads send what the platform sends: press, release,
        // double click, release.
        if (dbl)
            QTest::mouseDClick(w->windowHandle(), button, {}, at);
        else
            QTest::mouseClick(w->windowHandle(), button, {}, at);
        const Position& p = Parts(w).game().position();
        QCOMPARE(p.moveCount, turns);
        QCOMPARE(p.turns.back().clockwise, clockwise);
        QVERIFY(WaitForRest(*w));
        QCOMPARE(Parts(w).game().turnAngle(), 0.0f);
    }

    void tripleClickTurnsThreeTimes() {
        auto w = Open();
        DealUnsolved(*w, 6);
        PointAt(*w, {90, 40});
        const QPoint at = InWindow(*w, {90, 40});
        QTest::mouseDClick(w->windowHandle(), Qt::RightButton, {}, at);
        QTest::mouseClick(w->windowHandle(), Qt::RightButton, {}, at);
        QCOMPARE(Parts(w).game().position().moveCount, 3);
        QVERIFY(WaitForRest(*w));
    }

    // The first press of the pair misses every group, the second lands on
    // (0, 1): the turn goes the way of its own button, not that of the last
    // turn (a left one here).
    void doubleClickTurnsByItsOwnButton() {
        auto w = Open();
        DealUnsolved(*w, 6);
        QWindow* win = w->windowHandle();
        const QPoint miss = InWindow(*w, {84, 45}), hit = InWindow(*w, {88, 45});
        QTest::mouseMove(win, hit);
        QTest::mouseClick(win, Qt::LeftButton, {}, hit);
        QCOMPARE(Parts(w).game().position().turns.back().clockwise, false);
        // Timed by hand: QTest spaces its own presses so that they never pair.
        const QPoint global = win->mapToGlobal(QPoint());
        ulong t = 1'000'000;
        auto send = [&](QPoint at, QEvent::Type type, Qt::MouseButtons held) {
            qt_handleMouseEvent(win, at, at + global, held, Qt::RightButton, type, {},
                                int(t += 20));
            QCoreApplication::processEvents();
        };
        QTest::mouseMove(win, miss);
        send(miss, QEvent::MouseButtonPress, Qt::RightButton);
        send(miss, QEvent::MouseButtonRelease, Qt::NoButton);
        QCOMPARE(Parts(w).game().position().moveCount, 1);
        QTest::mouseMove(win, hit);
        QCOMPARE(Selected(*w), QPoint(0, 1));
        send(hit, QEvent::MouseButtonPress, Qt::RightButton);  // reported as a double click
        send(hit, QEvent::MouseButtonRelease, Qt::NoButton);
        QCOMPARE(Parts(w).game().position().moveCount, 2);
        QCOMPARE(Parts(w).game().position().turns.back().clockwise, true);
        QVERIFY(WaitForRest(*w));
    }

    void buttonsWithoutATurn_data() {
        QTest::addColumn<bool>("title");
        QTest::addColumn<bool>("dbl");
        QTest::newRow("press on the title") << true << false;
        QTest::newRow("double click on the title") << true << true;
        QTest::newRow("press with nothing selected") << false << false;
    }

    void buttonsWithoutATurn() {
        QFETCH(bool, title);
        QFETCH(bool, dbl);
        auto w = Open();
        // On no group, also for the deal: it selects under a resting pointer.
        PointAt(*w, {2, 2});
        if (!title) DealUnsolved(*w, 6);
        const Position before = Parts(w).game().position();
        const QPoint at = InWindow(*w, {2, 2});
        if (dbl)
            QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, at);
        const Game& g = Parts(w).game();
        QCOMPARE(g.phase(), Phase::Ready);
        QCOMPARE(g.position().moveCount, 0);
        QCOMPARE(Selected(*w), QPoint(-1, -1));
        // On the title screen the first deal is the solved board.
        QCOMPARE(g.position().inPlace, title ? kCells : before.inPlace);
    }

    // --- Input at machine speed ---------------------------------------------

    // Backspace, a one-pixel nudge of the pointer and Delete, thousands of
    // times, all queued before the first is handled, as a replayed session
    // delivers them: each deal ends the turn before, and the board stays
    // whole.
    void inputStormKeepsTheBoardWhole() {
        auto w = Open();
        DealUnsolved(*w, 6);
        QWidget* c = Parts(w).board();
        constexpr int kRounds = 4000;
        for (int i = 0; i < kRounds; ++i) {
            const QPointF p(90 + i % 2, 40);  // both in the cell of (0, 1)
            QCoreApplication::postEvent(
                c, new QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier));
            QCoreApplication::postEvent(
                c, new QMouseEvent(QEvent::MouseMove, p, c->mapToGlobal(p), Qt::NoButton,
                                   Qt::NoButton, Qt::NoModifier));
            QCoreApplication::postEvent(
                c, new QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier));
        }
        QCoreApplication::processEvents();
        QVERIFY(WaitForRest(*w));

        const Game& g = Parts(w).game();
        const Position& p = g.position();
        QCOMPARE(g.turnAngle(), 0.0f);
        QCOMPARE(p.moveCount, 1);
        QCOMPARE(Selected(*w), QPoint(0, 1));
        int home = 0;
        QList<int> tiles;
        for (int r = 0; r < kRows; ++r)
            for (int col = 0; col <= r; ++col) {
                home += p.cells[r][col] == HomeNumber(r, col);
                tiles << p.cells[r][col];
            }
        QCOMPARE(home, int(p.inPlace));
        std::sort(tiles.begin(), tiles.end());
        for (int r = 0, i = 0; r < kRows; ++r)
            for (int col = 0; col <= r; ++col, ++i) QCOMPARE(tiles[i], int(HomeNumber(r, col)));
        // And it plays on.
        QTest::keyClick(c, Qt::Key_Delete);
        QCOMPARE(p.moveCount, 2);
        QVERIFY(WaitForRest(*w));
    }

    // --- Zoom ---------------------------------------------------------------

    void zoomKeys_data() {
        QTest::addColumn<QString>("keys");  // i in, o out, r back to 1x (all with Ctrl)
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("stored");  // whether the store holds the zoom afterwards
        QTest::newRow("in") << "i" << 2 << true;
        QTest::newRow("in twice") << "ii" << 3 << true;
        QTest::newRow("in, out") << "io" << 1 << true;
        QTest::newRow("out at 1x") << "o" << 1 << false;
        QTest::newRow("back to 1x") << "iir" << 1 << true;
        QTest::newRow("back at 1x") << "r" << 1 << false;
        // The test screen (tests/ui/test_screen.h) holds the largest (the scale tests
        // have a screen that does not).
        QTest::newRow("no further than 4x") << "iiiii" << 4 << true;
    }

    void zoomKeys() {
        QFETCH(QString, keys);
        QFETCH(int, zoom);
        QFETCH(bool, stored);
        auto w = Open();
        DealUnsolved(*w, 6);
        PointAt(*w, {90, 40});
        for (QChar k : keys) {
            if (k == u'i') QTest::keyClick(Parts(w).board(), Qt::Key_Equal, Qt::ControlModifier);
            if (k == u'o') QTest::keyClick(Parts(w).board(), Qt::Key_Minus, Qt::ControlModifier);
            if (k == u'r') QTest::keyClick(Parts(w).board(), Qt::Key_0, Qt::ControlModifier);
        }
        QCOMPARE(Parts(w).zoom(), zoom);
        QCOMPARE(Parts(w).board()->size(), QSize(192, 152) * zoom);
        QCOMPARE(w->width(), 192 * zoom);
        QCOMPARE(Parts(w).board()->geometry().bottom(), w->height() - 1);
        QVERIFY(w->screen()->availableGeometry().contains(w->frameGeometry()));
        QVERIFY(Parts(w).settings().WaitWritten(std::chrono::seconds(20)));
        QCOMPARE(StoreContents().contains(QByteArray("Zoom=") + QByteArray::number(zoom)), stored);
        // Nothing of the game changed, and the selection has followed the
        // pointer, which now points elsewhere on the board: the same place
        // once more changes nothing.
        QCOMPARE(Parts(w).game().position().moveCount, 0);
        const QPoint before = Selected(*w);
        Parts(w).PointerMovedTo(QPointF(Parts(w).board()->mapFromGlobal(QCursor::pos())) / zoom);
        QCOMPARE(Selected(*w), before);
        // The window grew about its centre: the pointer that was on (0, 1)
        // now names another cell.
        if (zoom == 2) QCOMPARE(before, QPoint(1, 2));
    }

    // Zoomed, the game still works in its own pixels: a client pixel is a
    // zoom x zoom block on the screen, and the pointer is divided back.
    void zoomedPictureAndPointer() {
        auto w = Open();
        DealUnsolved(*w, 6);
        Parts(w).Zoom(zoom::Step::In);
        PointAt(*w, {2 * 90, 2 * 40});
        QCOMPARE(Selected(*w), QPoint(0, 1));
        const QImage shot = Parts(w).board()->grab().toImage();
        QCOMPARE(shot.size(), QSize(384, 304));
        const Surface& s = Parts(w).pictures().window;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) != (0xFF000000u | s.at(x / 2, y / 2)))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) differs").arg(x).arg(y)));
        // A right click on the group turns it; a step is one cell of the zoomed board.
        QTest::mouseClick(w->windowHandle(), Qt::RightButton, {}, InWindow(*w, {180, 80}));
        QCOMPARE(Parts(w).game().position().moveCount, 1);
        const QPoint before = QCursor::pos();
        QTest::keyClick(Parts(w).board(), Qt::Key_Down);
        QCoreApplication::processEvents();
        QCOMPARE(QCursor::pos(), before + QPoint(0, 36));
        QCOMPARE(Selected(*w), QPoint(1, 2));
        QVERIFY(WaitForRest(*w));
    }

    // --- Menus and the first deal -------------------------------------------

    void menusDealLazily_data() {
        QTest::addColumn<int>("which");  // 0 Game, 1 Layers
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Game by mouse") << 0 << false;
        QTest::newRow("Layers by mouse") << 1 << false;
        QTest::newRow("Game by Alt+G") << 0 << true;
        QTest::newRow("Layers by Alt+L") << 1 << true;
    }

    void menusDealLazily() {
        QFETCH(int, which);
        QFETCH(bool, byKey);
        auto w = Open();
        QMenu* menu = which == 0 ? Parts(w).gameMenu() : Parts(w).layersMenu();
        // The board must be dealt by the time the menu is about to drop down.
        bool sawBoardFirst = false;
        connect(menu, &QMenu::aboutToShow, menu,
                [&] { sawBoardFirst = Parts(w).game().phase() == Phase::Ready; });
        if (byKey)
            QTest::keyClick(Parts(w).board(), which == 0 ? Qt::Key_G : Qt::Key_L, Qt::AltModifier);
        else
            QTest::mouseClick(w->menuBar(), Qt::LeftButton, {},
                              w->menuBar()->actionGeometry(menu->menuAction()).center());
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(sawBoardFirst);
        QCOMPARE(Parts(w).game().phase(), Phase::Ready);
        QVERIFY(Parts(w).game().isSolved());
        QCOMPARE(Parts(w).game().position().moveCount, 0);
        menu->close();
        QCoreApplication::processEvents();

        // Opening it again later deals nothing.
        DealUnsolved(*w, 6);
        const Position before = Parts(w).game().position();
        emit Parts(w).gameMenu()->aboutToShow();
        emit Parts(w).layersMenu()->aboutToShow();
        QCOMPARE(Parts(w).game().position(), before);
    }

    void aboutDealsNothing() {
        auto w = Open();
        Parts(w).action(Command::About)->trigger();
        QCOMPARE(Parts(w).game().phase(), Phase::NoBoard);
        QVERIFY(OpenWindow<AboutDialog>());
        OpenWindow<AboutDialog>()->close();
        QCoreApplication::processEvents();
    }

    void shuffleFromTheTitle() {
        auto w = Open();
        Parts(w).action(Command::Shuffle)->trigger();
        QCOMPARE(Parts(w).game().phase(), Phase::Ready);
        QVERIFY(Parts(w).game().isShufflePending());
    }

    // --- Painting -----------------------------------------------------------

    void paintShowsTheWindowSurface_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1") << qreal(1);
        QTest::newRow("2") << qreal(2);
        QTest::newRow("3") << qreal(3);
    }

    // Nearest neighbour at every ratio: each client pixel becomes a solid
    // ratio x ratio block of exactly its colour.
    void paintShowsTheWindowSurface() {
        QFETCH(qreal, ratio);
        auto w = Open();
        DealUnsolved(*w, 6);
        Parts(w).PointerMovedTo({90, 40});
        const int n = int(ratio);
        QImage shot(192 * n, 152 * n, QImage::Format_RGB32);
        shot.setDevicePixelRatio(ratio);
        shot.fill(Qt::magenta);
        Parts(w).board()->render(&shot);
        const Surface& s = Parts(w).pictures().window;
        for (int y = 0; y < 152 * n; ++y)
            for (int x = 0; x < 192 * n; ++x)
                if (shot.pixel(x, y) != (0xFF000000u | s.at(x / n, y / n)))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) differs").arg(x).arg(y)));
    }

    // The message comes once the completing turn's last frame is drawn; the
    // board takes nothing while it is open, and its dismissal drops the
    // group.
    void completionMessage() {
        auto w = Open();
        Session& s = Parts(w).session();
        const Game& g = Parts(w).game();
        const GroupAddress a{0, 1};
        Position away = SolvedPosition(6);
        ApplyDealTurn(away, {a, true});
        s.ShowPosition(away);
        Parts(w).PointerMovedTo({90, 40});
        QCOMPARE(Selected(*w), QPoint(0, 1));
        Parts(w).ButtonPressed(Qt::LeftButton);  // back: solved
        QVERIFY(g.isSolved());
        QVERIFY2(!Parts(w).platform().completionMessage(), "not before the last frame");

        QMessageBox* box = WaitForCompletion(*w);
        QVERIFY(box);
        QVERIFY(!g.isAnimating());
        QCOMPARE(box->windowTitle(), QStringLiteral("Vuvoza [完成]"));
        QCOMPARE(box->text(), QStringLiteral("完成しました"));
        QCOMPARE(box->icon(), QMessageBox::Information);
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        QFont bold = box->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // The title in a title bar's bold face, beside an icon and three
        // buttons about as wide as a line is high, and padding.
        const int titleWidth = metrics.horizontalAdvance(box->windowTitle()) + 5 * metrics.height();
        QVERIFY2(box->width() >= titleWidth,
                 qPrintable(QStringLiteral("%1 < %2").arg(box->width()).arg(titleWidth)));
        QCOMPARE(Parts(w).board()->cursor().shape(), Qt::ArrowCursor);

        Parts(w).ButtonPressed(Qt::RightButton);
        Parts(w).action(Command::Shuffle)->trigger();
        QCOMPARE(g.position().moveCount, 1);
        QVERIFY(g.isSolved());
        QCOMPARE(Selected(*w), QPoint(0, 1));  // lifted until dismissed

        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(!Parts(w).platform().completionMessage());
        QCOMPARE(Selected(*w), QPoint(-1, -1));
        QVERIFY(!g.isShufflePending());
        QVERIFY(g.takesInput());
        QCOMPARE(Parts(w).board()->cursor().shape(), Qt::ArrowCursor);
    }

    // --- Records --------------------------------------------------------------

    // The completion adds one line to the message; an unhinted solve in
    // fewer turns than the size's record (or with none, or a bad one
    // stored) becomes its record, with today's date, and nothing else is
    // written.
    void records_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("turns");
        QTest::addColumn<bool>("hinted");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("record");  // the size's record after, as stored
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QTest::newRow("the first record, 7 rows")
            << QByteArray() << 3 << false << u"3 手で完成、新記録です"_s << u"3:"_s + today;
        QTest::newRow("fewer turns, 4 rows")
            << QByteArray("[Property]\nLayers=3\n[Records]\n4=10:2025-05-05\n7=2:2025-01-01\n") << 4
            << false << u"4 手で完成、新記録です（前の記録 10 手）"_s << u"4:"_s + today;
        QTest::newRow("a tie, 5 rows")
            << QByteArray("[Property]\nLayers=4\n[Records]\n5=5:2025-05-05\n") << 5 << false
            << u"5 手で完成、記録に並びました（2025-05-05）"_s << u"5:2025-05-05"_s;
        QTest::newRow("more turns, 6 rows")
            << QByteArray("[Property]\nLayers=5\n[Records]\n6=1:2025-05-05\n") << 2 << false
            << u"2 手で完成。記録は 1 手（2025-05-05）"_s << u"1:2025-05-05"_s;
        QTest::newRow("a bad record is none")
            << QByteArray("[Records]\n7=1:2025-02-29\n") << 9 << false
            << u"9 手で完成、新記録です"_s << u"9:"_s + today;
        QTest::newRow("hinted, fewer turns")
            << QByteArray("[Records]\n7=10:2025-05-05\n") << 1 << true
            << u"1 手で完成。ヒントを使った完成は記録されません。記録は 10 手（2025-05-05）"_s
            << u"10:2025-05-05"_s;
        QTest::newRow("hinted, no record yet")
            << QByteArray() << 1 << true << u"1 手で完成。ヒントを使った完成は記録されません"_s
            << QString();
    }

    void records() {
        QFETCH(QByteArray, file);
        QFETCH(int, turns);
        QFETCH(bool, hinted);
        QFETCH(QString, line);
        QFETCH(QString, record);
        if (!file.isEmpty()) WriteStore(file);
        auto w = Open();
        const std::string key = "Records/" + std::to_string(Parts(w).game().rows());
        QMessageBox* box = CompleteShuffledDeal(*w, turns, hinted ? By::Hint : By::Player);
        QVERIFY(box);
        QCOMPARE(Parts(w).game().position().moveCount, turns);
        QCOMPARE(Parts(w).game().deal().hinted, hinted);
        QCOMPARE(box->text(), u"完成しました"_s);
        QCOMPARE(box->informativeText(), line);
        QVERIFY(LineBeneathIsOneLine(*box));
        QCOMPARE(QString::fromStdString(Parts(w).settings().Value(key).value_or("")), record);
        box->accept();
        w->close();
        QVERIFY(Parts(w).settings().WaitWritten(std::chrono::seconds(5)));
        const bool written = !record.isEmpty() && !file.contains(record.toLatin1());
        // The deal counts as played whatever its record; the records section
        // is written only for a new one.
        const auto records = [](const QByteArray& text) {
            const qsizetype from = text.indexOf("[Records]");
            if (from < 0) return QByteArray();
            const qsizetype to = text.indexOf("\n[", from + 1);
            return text.mid(from, to < 0 ? -1 : to - from).trimmed();
        };
        if (written)
            QVERIFY(StoreContents().contains(record.toLatin1()));
        else
            QCOMPARE(records(StoreContents()), records(file));
        QVERIFY(StoreContents().contains("[Played]"));
    }

    // Undoing the completing turn and completing again in more turns judges
    // the counter as it then stands: a worse solve changes no record.
    void recordsCountTheCounterAtCompletion() {
        auto w = Open();
        QMessageBox* box = CompleteShuffledDeal(*w, 3);
        QVERIFY(box);
        box->accept();
        QTRY_VERIFY(!Parts(w).platform().completionMessage());
        const std::string key = "Records/" + std::to_string(Parts(w).game().rows());
        const std::optional<std::string> first = Parts(w).settings().Value(key);
        QVERIFY(first && first->starts_with("3:"));
        Session& s = Parts(w).session();
        const Game& g = Parts(w).game();
        s.Undo();
        QVERIFY(WaitForRest(*w));
        const GroupTurn last = g.deal().redo.back();
        s.Play({last.group, !last.clockwise});
        s.Play(last);
        s.Play(last);
        QTRY_VERIFY(Parts(w).platform().completionMessage());
        QCOMPARE(g.position().moveCount, 5);
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QCOMPARE(Parts(w).platform().completionMessage()->informativeText(),
                 u"5 手で完成。記録は 3 手（"_s + today + u"）"_s);
        QCOMPARE(Parts(w).settings().Value(key), first);
    }

    // A hinted turn taken back still marks the deal: solved by the player
    // after it, the board sets no record.
    void recordsHintTakenBack() {
        auto w = Open();
        Session& s = Parts(w).session();
        const Game& g = Parts(w).game();
        Parts(w).action(Command::Shuffle)->trigger();
        const GroupTurn first{{0, 1}, true}, second{{1, 2}, true};
        Position away = SolvedPosition(g.lastRow());
        ApplyDealTurn(away, first);
        ApplyDealTurn(away, second);
        s.ShowPosition(away);
        Parts(w).action(Command::Hint)->trigger();
        QTRY_COMPARE(g.position().moveCount, 1);
        QVERIFY(WaitForRest(*w));
        Parts(w).action(Command::Undo)->trigger();
        QCOMPARE(g.position(), away);
        s.Play({second.group, false});
        s.Play({first.group, false});
        QMessageBox* box = WaitForCompletion(*w);
        QVERIFY(box);
        QCOMPARE(box->informativeText(), u"2 手で完成。ヒントを使った完成は記録されません"_s);
        QCOMPARE(Parts(w).settings().Value("Records/7"), std::nullopt);
    }

    // Game → Statistics: a modeless window with the table of the four sizes,
    // beside which the game goes on, showing a new record and its time at
    // once.
    void recordsDialog() {
        WriteStore("[Records]\n5=12:2026-01-02\n6=0:2026-01-02\n7=x\n");
        auto w = Open();
        double now = 100;
        Parts(w).session().SetClocks(
            {[&now] { return now; }, [] { return std::string("2027-01-02T10:15:30+01:00"); }});
        Parts(w).action(Command::Records)->trigger();
        QPointer<RecordsDialog> d = OpenWindow<RecordsDialog>();
        QVERIFY(d);
        QVERIFY(d->isVisible());
        QCOMPARE(d->windowModality(), Qt::NonModal);
        QCOMPARE(d->parentWidget(), w.get());
        QTableWidget* table = d->table();
        const auto cells = [table] {
            QStringList all;
            for (int r = 0; r < table->rowCount(); ++r)
                for (int c = 0; c < table->columnCount(); ++c) all << table->item(r, c)->text();
            return all.join(u'|');
        };
        QCOMPARE(table->horizontalHeaderItem(0)->text(), u"大きさ"_s);
        QCOMPARE(table->horizontalHeaderItem(1)->text(), u"最少手数"_s);
        QCOMPARE(table->horizontalHeaderItem(2)->text(), u"日付"_s);
        QCOMPARE(table->horizontalHeaderItem(3)->text(), u"その問題の最短"_s);
        QCOMPARE(table->horizontalHeaderItem(4)->text(), u"最短時間"_s);
        QCOMPARE(cells(), u"4 段|—|—|—|—|5 段|12 手|2026-01-02|—|—|6 段|—|—|—|—|7 段|—|—|—|—"_s);
        // Every cell in view, with no scroll bar.
        for (int r = 0; r < table->rowCount(); ++r)
            for (int c = 0; c < table->columnCount(); ++c)
                QVERIFY(
                    table->viewport()->rect().contains(table->visualItemRect(table->item(r, c))));

        // A third of a turn from home, solved by two more after 75 seconds.
        Parts(w).action(Command::Shuffle)->trigger();
        Position away = SolvedPosition(Parts(w).game().lastRow());
        ApplyDealTurn(away, {{0, 1}, true});
        Parts(w).session().ShowPosition(away);
        now += 75;
        Parts(w).session().Play({{0, 1}, true});
        Parts(w).session().Play({{0, 1}, true});
        QMessageBox* box = WaitForCompletion(*w);
        QVERIFY(box);
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QCOMPARE(cells(), u"4 段|—|—|—|—|5 段|12 手|2026-01-02|—|—|6 段|—|—|—|—|7 段|2 手|"_s +
                              today + u"|—|01:15"_s);
        box->accept();
        Parts(w).action(Command::Records)->trigger();
        QCOMPARE(OpenWindow<RecordsDialog>(), d.data());
        QTest::keyClick(d, Qt::Key_Escape);
        QTRY_VERIFY(!d);
        QCOMPARE(OpenWindow<RecordsDialog>(), nullptr);
    }

    // --- Shutdown -----------------------------------------------------------

    // Input already queued behind Quit is delivered before the event loop
    // ends: none of it may act, least of all write a board size. The menus'
    // first deal needs the title screen; a double click and a pointer move
    // need a dealt board with a group selected.
    void nothingAfterQuit_data() {
        QTest::addColumn<int>("input");
        QTest::addColumn<bool>("dealt");
        const char* names[] = {"size key 5",   "keypad 4",     "Backspace",    "arrow",
                               "button press", "double click", "pointer move", "Game menu",
                               "Layers menu",  "Shuffle",      "Layers item",  "About"};
        for (int i = 0; i < int(std::size(names)); ++i)
            QTest::newRow(names[i]) << i << (i == 5 || i == 6);
    }

    void nothingAfterQuit() {
        QFETCH(int, input);
        QFETCH(bool, dealt);
        auto w = Open();
        const Game& g = Parts(w).game();
        if (dealt) {
            DealUnsolved(*w, 6);
            Parts(w).PointerMovedTo({90, 40});
        }
        const auto state = [&] { return std::tuple(g.phase(), g.position(), Selected(*w)); };
        const auto before = state();
        // The deal is kept before Quit; nothing after it changes the store.
        QVERIFY(Parts(w).settings().WaitWritten(std::chrono::seconds(20)));
        const QByteArray stored = StoreContents();
        QCOMPARE(stored.isEmpty(), !dealt);
        Parts(w).action(Command::Quit)->trigger();
        switch (input) {
            case 0: Parts(w).KeyPressed({Qt::Key_5, {}, 5}); break;
            case 1: Parts(w).KeyPressed({Qt::Key_4, Qt::KeypadModifier, {}}); break;
            case 2: Parts(w).KeyPressed({Qt::Key_Backspace, {}, {}}); break;
            case 3: Parts(w).KeyPressed({Qt::Key_Down, {}, {}}); break;
            case 4: Parts(w).ButtonPressed(Qt::LeftButton); break;
            case 5: Parts(w).DoubleClicked(Qt::LeftButton); break;
            case 6: Parts(w).PointerMovedTo({100, 94}); break;
            case 7: emit Parts(w).gameMenu()->aboutToShow(); break;
            case 8: emit Parts(w).layersMenu()->aboutToShow(); break;
            case 9: Parts(w).action(Command::Shuffle)->trigger(); break;
            case 10: Parts(w).action(Command::Size4)->trigger(); break;
            case 11: Parts(w).action(Command::About)->trigger(); break;
        }
        QCoreApplication::processEvents();
        QVERIFY(state() == before);
        QVERIFY(Parts(w).settings().WaitWritten(std::chrono::seconds(20)));
        QCOMPARE(StoreContents(), stored);
        QCOMPARE(QFileInfo::exists(ConfigFile()), dealt);
        QVERIFY(!OpenWindow<AboutDialog>());
    }

    void quitEndsARunningTurn_data() {
        QTest::addColumn<bool>("closeButton");
        QTest::newRow("Quit") << false;
        QTest::newRow("close button") << true;
    }

    void quitEndsARunningTurn() {
        QFETCH(bool, closeButton);
        auto w = Open();
        DealUnsolved(*w, 6);
        Parts(w).PointerMovedTo({90, 40});
        QSignalSpy closed(w.get(), &MainWindow::closed);
        Parts(w).ButtonPressed(Qt::LeftButton);
        QTest::qWait(60);
        QVERIFY(Parts(w).game().isAnimating());
        if (closeButton)
            w->windowHandle()->close();
        else
            Parts(w).action(Command::Quit)->trigger();
        QCOMPARE(closed.count(), 1);
        // Abandoned, not finished: the angle never reaches 0.
        const float angle = Parts(w).game().turnAngle();
        QVERIFY(angle != 0.0f);
        QVERIFY(!Parts(w).game().isAnimating());
        QTest::qWait(100);
        QCOMPARE(Parts(w).game().turnAngle(), angle);
    }

    // Ctrl+Q quits from every window of the game that can have the keyboard:
    // the completion message (which goes first), the Keys and Records windows
    // and the About dialog, each the active window. The solve is recorded all
    // the same.
    void ctrlQQuitsFromEveryWindow_data() {
        QTest::addColumn<int>("window");
        QTest::newRow("completion message") << 0;
        QTest::newRow("Keys window") << 1;
        QTest::newRow("Records window") << 2;
        QTest::newRow("About dialog, opened twice") << 3;
    }

    void ctrlQQuitsFromEveryWindow() {
        QFETCH(int, window);
        auto w = Open();
        QSignalSpy closed(w.get(), &MainWindow::closed);
        QPointer<QWidget> active;
        if (window == 0) {
            active = CompleteShuffledDeal(*w, 2);
        } else {
            if (window == 1) QTest::keyClick(Parts(w).board(), Qt::Key_F1);
            if (window == 2) Parts(w).action(Command::Records)->trigger();
            for (int times = 0; window == 3 && times < 2; ++times)
                Parts(w).action(Command::About)->trigger();
            active = window == 1   ? static_cast<QWidget*>(OpenWindow<KeysWindow>())
                     : window == 2 ? static_cast<QWidget*>(OpenWindow<RecordsDialog>())
                                   : OpenWindow<AboutDialog>();
        }
        QVERIFY(active);
        active->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), active.data());
        QTest::keyClick(active, Qt::Key_Q, Qt::ControlModifier);
        QTRY_COMPARE(closed.count(), 1);
        QVERIFY(!w->isVisible());
        QTRY_VERIFY(!Parts(w).platform().completionMessage());
        if (window == 0) {
            QVERIFY(Parts(w).settings().WaitWritten(std::chrono::seconds(5)));
            QVERIFY(StoreContents().contains("[Records]"));
        }
    }
};

int main(int argc, char* argv[]) {
    return RunWindowTests<MainWindowTest>(argc, argv);
}

#include "main_window_test.moc"
