// The keyboard: the key table read from the command table, on three
// layouts, with its order and conditions, the pointer steps, and the hint.
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include "desktop/key_place.h"
#include "tests/ui/window_support.h"

using namespace Qt::StringLiterals;
using namespace vuvoza;
using namespace vuvoza::testing;

class KeysTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ClearStore(); }

    // Every key the menus and the Keys window show runs its own command,
    // pressed as shown and with Shift or Alt added to a key that wants no
    // modifier (Shift+Delete turns as Delete does); no key is shown twice.
    void everyShownKeyRunsItsCommand() {
        QStringList shown;
        for (const CommandRow& row : kCommands) {
            for (const KeyBinding& b : row.keys) {
                if (b.key == Qt::Key_unknown) continue;
                const QKeyCombination k = ShownKey(b)[0];
                const QString name = ShownKey(b).toString();
                QVERIFY2(!shown.contains(name), qPrintable(name));
                shown << name;
                // A main-keyboard digit arrives with its place, as on X11.
                std::optional<int> place;
                if (b.key >= Qt::Key_0 && b.key <= Qt::Key_9 && b.pad != Pad::Keypad)
                    place = b.key - Qt::Key_0;
                QList<Qt::KeyboardModifiers> ways{k.keyboardModifiers()};
                if (b.chord == Chord::Any)
                    ways << (k.keyboardModifiers() | Qt::ShiftModifier)
                         << (k.keyboardModifiers() | Qt::AltModifier)
                         << (k.keyboardModifiers() | Qt::ControlModifier | Qt::AltModifier);
                for (const Qt::KeyboardModifiers m : ways) {
                    const KeyDecision d = DecideKey({k.key(), m, place}, true);
                    const QString what = QKeySequence(QKeyCombination(m, k.key())).toString();
                    QVERIFY2(d.command == row.command, qPrintable(what));
                    QCOMPARE(d.leavesTitle, row.leavesTitle);
                    QVERIFY(!d.stepsInPlace);
                }
            }
        }
        QVERIFY(shown.contains(u"Ctrl+Q"_s));
    }

    // Keys the menus do not show: the keypad without Num Lock, a chord with
    // a modifier more than shown, and keys that run nothing.
    void decisions_data() {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<int>("place");  // -1: none
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("command");  // -1: none, the selection follows the pointer
        const Qt::KeyboardModifiers none, pad(Qt::KeypadModifier), ctrl(Qt::ControlModifier);
        QTest::newRow("keypad 4 without Num Lock")
            << int(Qt::Key_Left) << pad << -1 << false << int(Command::StepLeft);
        QTest::newRow("keypad Del without Num Lock")
            << int(Qt::Key_Delete) << pad << -1 << true << int(Command::TurnCounterClockwise);
        QTest::newRow("Ctrl+Shift+Y")
            << int(Qt::Key_Y) << (ctrl | Qt::ShiftModifier) << -1 << false << int(Command::Redo);
        QTest::newRow("Delete, nothing selected")
            << int(Qt::Key_Delete) << none << -1 << false << -1;
        QTest::newRow("Page Down, nothing selected")
            << int(Qt::Key_PageDown) << none << -1 << false << -1;
        QTest::newRow("Ctrl+Alt+- is no zoom")
            << int(Qt::Key_Minus) << (ctrl | Qt::AltModifier) << -1 << false << -1;
        QTest::newRow("French Alt+6 is the 6 key")
            << int(Qt::Key_Minus) << Qt::KeyboardModifiers(Qt::AltModifier) << 6 << false
            << int(Command::Size6);
        QTest::newRow("Q alone") << int(Qt::Key_Q) << none << -1 << false << -1;
    }

    void decisions() {
        QFETCH(int, qtKey);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(int, place);
        QFETCH(bool, selected);
        QFETCH(int, command);
        const KeyDecision d =
            DecideKey({qtKey, mods, place < 0 ? std::nullopt : std::optional(place)}, selected);
        QCOMPARE(d.command ? int(*d.command) : -1, command);
        QCOMPARE(d.stepsInPlace, command < 0);
        if (d.command) QCOMPARE(d.leavesTitle, RowOf(*d.command).leavesTitle);
    }

    // The main keyboard's row of digits in the evdev numbering, and no other key.
    void evdevPlaces_data() {
        QTest::addColumn<uint>("keycode");
        QTest::addColumn<int>("digit");  // -1: none
        QTest::newRow("1") << 10u << 1;
        QTest::newRow("4") << 13u << 4;
        QTest::newRow("7") << 16u << 7;
        QTest::newRow("9") << 18u << 9;
        QTest::newRow("0") << 19u << 0;
        QTest::newRow("Escape") << 9u << -1;
        QTest::newRow("the key right of 0") << 20u << -1;
        QTest::newRow("keypad 4") << 83u << -1;
        QTest::newRow("none (offscreen)") << 0u << -1;
    }

    void evdevPlaces() {
        QFETCH(uint, keycode);
        QFETCH(int, digit);
        QCOMPARE(EvdevMainDigit(keycode).value_or(-1), digit);
    }

    // The key table on three layouts, from the title screen at 2x. Qt names
    // each key by what it types with the modifiers held (the rows give each
    // layout's name and the evdev keycode): without Ctrl a main-keyboard
    // digit is a size key wherever the layout puts what; with Ctrl the keys
    // that type + = - 0 zoom, and a digit's place is read only where its text
    // names no key of the game.
    void layouts_data() {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<uint>("keycode");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("zoom");
        const Qt::KeyboardModifiers none, shift(Qt::ShiftModifier), ctrl(Qt::ControlModifier),
            ctrlShift(Qt::ControlModifier | Qt::ShiftModifier);
        struct Row {
            const char* name;
            Qt::Key key;
            uint keycode;
            Qt::KeyboardModifiers mods;
            int lastRow, zoom;
        };
        const Row rows[] = {
            {"French 6", Qt::Key_Minus, 15, none, 5, 2},
            {"French Shift+6", Qt::Key_6, 15, shift, 5, 2},
            {"French Ctrl+6 is Ctrl+-", Qt::Key_Minus, 15, ctrl, 6, 1},
            {"French Ctrl+Shift+6", Qt::Key_6, 15, ctrlShift, 5, 2},
            {"French 4", Qt::Key_Apostrophe, 13, none, 3, 2},
            {"French Shift+4", Qt::Key_4, 13, shift, 3, 2},
            {"French Ctrl+4", Qt::Key_Apostrophe, 13, ctrl, 3, 2},
            {"French 5", Qt::Key_ParenLeft, 14, none, 4, 2},
            {"French Ctrl+0", Qt::Key_Agrave, 19, ctrl, 6, 1},
            {"French Ctrl+Shift+0", Qt::Key_0, 19, ctrlShift, 6, 1},
            {"French Ctrl+=", Qt::Key_Equal, 21, ctrl, 6, 3},
            {"French Ctrl+Shift+=", Qt::Key_Plus, 21, ctrlShift, 6, 3},
            {"German 6", Qt::Key_6, 15, none, 5, 2},
            {"German Shift+6", Qt::Key_Ampersand, 15, shift, 5, 2},
            {"German Ctrl+6", Qt::Key_6, 15, ctrl, 5, 2},
            {"German Ctrl+Shift+6", Qt::Key_Ampersand, 15, ctrlShift, 5, 2},
            {"German Ctrl+0", Qt::Key_0, 19, ctrl, 6, 1},
            {"German Ctrl+Shift+0 is Ctrl+=", Qt::Key_Equal, 19, ctrlShift, 6, 3},
            {"German Ctrl+-", Qt::Key_Minus, 61, ctrl, 6, 1},
            {"German Ctrl+Shift+- is no zoom", Qt::Key_Underscore, 61, ctrlShift, 6, 2},
            {"German Ctrl++", Qt::Key_Plus, 35, ctrl, 6, 3},
            {"US 6", Qt::Key_6, 15, none, 5, 2},
            {"US Shift+6", Qt::Key_AsciiCircum, 15, shift, 5, 2},
            {"US Ctrl+6", Qt::Key_6, 15, ctrl, 5, 2},
            {"US Ctrl+Shift+6", Qt::Key_AsciiCircum, 15, ctrlShift, 5, 2},
            {"US Shift+4", Qt::Key_Dollar, 13, shift, 3, 2},
            {"US Ctrl+-", Qt::Key_Minus, 20, ctrl, 6, 1},
            {"US Ctrl+Shift+- is no zoom", Qt::Key_Underscore, 20, ctrlShift, 6, 2},
            {"US Ctrl+=", Qt::Key_Equal, 21, ctrl, 6, 3},
            {"US Ctrl+Shift+=", Qt::Key_Plus, 21, ctrlShift, 6, 3},
            {"US Ctrl+0", Qt::Key_0, 19, ctrl, 6, 1},
            {"US Ctrl+Shift+0", Qt::Key_ParenRight, 19, ctrlShift, 6, 1},
        };
        for (const Row& r : rows)
            QTest::newRow(r.name) << int(r.key) << r.keycode << r.mods << r.lastRow << r.zoom;
    }

    void layouts() {
        QFETCH(int, qtKey);
        QFETCH(uint, keycode);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(int, lastRow);
        QFETCH(int, zoom);
        auto w = Open();
        Parts(w).Zoom(zoom::Step::In);
        Parts(w).KeyPressed({qtKey, mods, EvdevMainDigit(keycode)});
        QCOMPARE(Parts(w).game().lastRow(), lastRow);
        QCOMPARE(Parts(w).zoom(), zoom);
    }

    void keys_data() {
        QTest::addColumn<QString>(
            "start");  // "title", "dealt", "selected" (group (0, 1) of 7 rows)
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<bool>("dealt");  // a board is shown afterwards
        QTest::addColumn<int>("moves");
        QTest::addColumn<bool>("clockwise");
        QTest::addColumn<bool>("scrambled");  // a shuffle pending after the key
        // The pointer lands on the group nearest its place off the board.
        QTest::addColumn<bool>("lands");

        const Qt::KeyboardModifiers none;
        const bool still = false, lands = true;
        QTest::newRow("title: 5") << "title" << int(Qt::Key_5) << none << 4 << true << 0 << false
                                  << false << still;
        QTest::newRow("title: keypad 5")
            << "title" << int(Qt::Key_5) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 4 << true
            << 0 << false << false << still;
        QTest::newRow("title: Ctrl+4")
            << "title" << int(Qt::Key_4) << Qt::KeyboardModifiers(Qt::ControlModifier) << 3 << true
            << 0 << false << false << still;
        QTest::newRow("title: 7, the current size")
            << "title" << int(Qt::Key_7) << none << 6 << false << 0 << false << false << still;
        QTest::newRow("title: Backspace") << "title" << int(Qt::Key_Backspace) << none << 6 << true
                                          << 0 << false << true << still;
        QTest::newRow("title: Delete")
            << "title" << int(Qt::Key_Delete) << none << 6 << true << 0 << false << false << still;
        QTest::newRow("title: Page Down") << "title" << int(Qt::Key_PageDown) << none << 6 << true
                                          << 0 << false << false << still;
        QTest::newRow("title: Right")
            << "title" << int(Qt::Key_Right) << none << 6 << true << 0 << false << false << lands;
        QTest::newRow("title: H") << "title" << int(Qt::Key_H) << none << 6 << true << 0 << false
                                  << false << still;
        // F1 opens the Keys window and, like the About dialog, deals
        // nothing; Q without Ctrl is a key like any other.
        QTest::newRow("title: F1")
            << "title" << int(Qt::Key_F1) << none << 6 << false << 0 << false << false << still;
        QTest::newRow("title: Q") << "title" << int(Qt::Key_Q) << none << 6 << true << 0 << false
                                  << false << still;
        QTest::newRow("title: Tab")
            << "title" << int(Qt::Key_Tab) << none << 6 << true << 0 << false << false << still;
        // Modifiers on their own are no keys of the game: the title stays.
        for (const auto& [name, k] : {std::pair{"Shift", Qt::Key_Shift},
                                      {"Ctrl", Qt::Key_Control},
                                      {"Alt", Qt::Key_Alt},
                                      {"AltGr", Qt::Key_AltGr},
                                      {"Meta", Qt::Key_Meta},
                                      {"Super", Qt::Key_Super_L},
                                      {"Caps Lock", Qt::Key_CapsLock},
                                      {"Num Lock", Qt::Key_NumLock}})
            QTest::newRow(qPrintable(QStringLiteral("title: %1 alone").arg(name)))
                << "title" << int(k) << none << 6 << false << 0 << false << false << still;
        // The zoom keys neither deal nor step the pointer; without Ctrl, or
        // with Alt too, they are keys like any other.
        const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
        for (const auto& [name, k, mods] :
             {std::tuple{"Ctrl+=", Qt::Key_Equal, ctrl},
              {"Ctrl++", Qt::Key_Plus, ctrl | Qt::ShiftModifier},
              {"Ctrl+keypad +", Qt::Key_Plus, ctrl | Qt::KeypadModifier},
              {"Ctrl+-", Qt::Key_Minus, ctrl},
              {"Ctrl+keypad -", Qt::Key_Minus, ctrl | Qt::KeypadModifier},
              {"Ctrl+0", Qt::Key_0, ctrl},
              // Nor do Undo and Redo: the title screen has nothing to take back.
              {"Ctrl+Z", Qt::Key_Z, ctrl},
              {"Ctrl+Shift+Z", Qt::Key_Z, ctrl | Qt::ShiftModifier},
              {"Ctrl+Y", Qt::Key_Y, ctrl}})
            QTest::newRow(qPrintable(QStringLiteral("title: %1").arg(name)))
                << "title" << int(k) << mods << 6 << false << 0 << false << false << still;
        QTest::newRow("title: = alone")
            << "title" << int(Qt::Key_Equal) << none << 6 << true << 0 << false << false << still;
        QTest::newRow("title: Ctrl+Alt+=")
            << "title" << int(Qt::Key_Equal) << (ctrl | Qt::AltModifier) << 6 << true << 0 << false
            << false << still;
        QTest::newRow("selected: Delete") << "selected" << int(Qt::Key_Delete) << none << 6 << true
                                          << 1 << false << true << still;
        QTest::newRow("selected: Shift+Delete")
            << "selected" << int(Qt::Key_Delete) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 6
            << true << 1 << false << true << still;
        QTest::newRow("selected: Page Down") << "selected" << int(Qt::Key_PageDown) << none << 6
                                             << true << 1 << true << true << still;
        QTest::newRow("selected: Space")
            << "selected" << int(Qt::Key_Space) << none << 6 << true << 0 << false << true << still;
        QTest::newRow("selected: Enter") << "selected" << int(Qt::Key_Return) << none << 6 << true
                                         << 0 << false << true << still;
        QTest::newRow("selected: Z")
            << "selected" << int(Qt::Key_Z) << none << 6 << true << 0 << false << true << still;
        QTest::newRow("selected: A")
            << "selected" << int(Qt::Key_A) << none << 6 << true << 0 << false << true << still;
        QTest::newRow("dealt: Delete")
            << "dealt" << int(Qt::Key_Delete) << none << 6 << true << 0 << false << true << still;
        QTest::newRow("dealt: Page Down")
            << "dealt" << int(Qt::Key_PageDown) << none << 6 << true << 0 << false << true << still;
        QTest::newRow("dealt: Left")
            << "dealt" << int(Qt::Key_Left) << none << 6 << true << 0 << false << true << lands;
        QTest::newRow("dealt: Ctrl+Left")
            << "dealt" << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::ControlModifier) << 6
            << true << 0 << false << true << lands;
        QTest::newRow("dealt: Up")
            << "dealt" << int(Qt::Key_Up) << none << 6 << true << 0 << false << true << lands;
        QTest::newRow("dealt: Down")
            << "dealt" << int(Qt::Key_Down) << none << 6 << true << 0 << false << true << lands;
        // A new board even in the middle of the game: scrambled, since a
        // Shuffle came before and nothing has been completed.
        QTest::newRow("dealt: 4") << "dealt" << int(Qt::Key_4) << none << 3 << true << 0 << false
                                  << true << still;
    }

    void keys() {
        QFETCH(QString, start);
        QFETCH(int, qtKey);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(int, lastRow);
        QFETCH(bool, dealt);
        QFETCH(int, moves);
        QFETCH(bool, clockwise);
        QFETCH(bool, scrambled);
        QFETCH(bool, lands);
        auto w = Open();
        // Off every group, or on (0, 1).
        PointAt(*w, start == "selected" ? QPoint(90, 40) : QPoint(2, 2));
        if (start != "title") DealUnsolved(*w, 6);
        if (start == "selected") {
            PointAt(*w, {91, 40});
            QCOMPARE(Selected(*w), QPoint(0, 1));
        }
        const QPoint pointer = QCursor::pos();

        // QTest has no text for some modifier keys and would abort on them.
        if (DecideKey({qtKey, {}, {}}, false) == KeyDecision{})
            QTest::sendKeyEvent(QTest::Click, Parts(w).board(), Qt::Key(qtKey), QString(), mods);
        else
            QTest::keyClick(Parts(w).board(), Qt::Key(qtKey), mods);

        const Game& g = Parts(w).game();
        QCOMPARE(g.lastRow(), lastRow);
        QCOMPARE(g.phase() != Phase::NoBoard, dealt);
        QCOMPARE(g.position().moveCount, moves);
        if (moves > 0) QCOMPARE(g.position().turns.back().clockwise, clockwise);
        QCOMPARE(g.isShufflePending(), scrambled);
        if (dealt && !scrambled) QVERIFY(g.isSolved());
        if (lands) {
            const GroupAddress nearest = NearestGroup(2, 2, lastRow);
            QCOMPARE(CellUnderPointer(*w), QPoint(nearest.slot, nearest.row));
            if (!g.isSolved()) QCOMPARE(Selected(*w), QPoint(nearest.slot, nearest.row));
        } else {
            QCOMPARE(QCursor::pos(), pointer);
        }
        QVERIFY(WaitForRest(*w));
    }

    // With the keys displayed in the menus, a key still acts once, on the
    // board and sent to the window: Qt never matches a displayed key itself.
    void displayedShortcutsActOnce() {
        auto w = Open();
        QCOMPARE(Parts(w).action(Command::ZoomIn)->shortcuts(), ShownKeys(Command::ZoomIn));
        QTest::keyClick(Parts(w).board(), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(Parts(w).zoom(), 2);
        QTest::keyClick(w->windowHandle(), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(Parts(w).zoom(), 3);
    }

    // From the pointer cell of (2, 3) on 7 rows the arrows lead to the
    // neighbouring groups, the pointer at the same place within the cell.
    void arrowSteps_data() {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<bool>("placeable");
        QTest::addColumn<QPoint>("group");
        QTest::newRow("Down") << int(Qt::Key_Down) << true << QPoint(3, 4);
        QTest::newRow("Up") << int(Qt::Key_Up) << true << QPoint(1, 2);
        QTest::newRow("Left") << int(Qt::Key_Left) << true << QPoint(1, 3);
        QTest::newRow("Right") << int(Qt::Key_Right) << true << QPoint(3, 3);
        QTest::newRow("Down, pointer fixed") << int(Qt::Key_Down) << false << QPoint(3, 4);
        QTest::newRow("Right, pointer fixed") << int(Qt::Key_Right) << false << QPoint(3, 3);
    }

    void arrowSteps() {
        QFETCH(int, qtKey);
        QFETCH(bool, placeable);
        QFETCH(QPoint, group);
        auto w = Open();
        DealUnsolved(*w, 6);
        Parts(w).SetPointerPlaceable(placeable);
        PointAt(*w, {91, 82});
        QCOMPARE(Selected(*w), QPoint(2, 3));
        const QPoint pointer = QCursor::pos();
        QTest::keyClick(Parts(w).board(), Qt::Key(qtKey));
        QCoreApplication::processEvents();
        QCOMPARE(Selected(*w), group);
        if (placeable) {
            const Point corner =
                PointerCellOrigin({std::int16_t(group.x()), std::int16_t(group.y())}, 6);
            QCOMPARE(QCursor::pos(),
                     Parts(w).board()->mapToGlobal(QPoint(corner.x + 5, corner.y + 8)));
        } else {
            QCOMPARE(QCursor::pos(), pointer);
            // The next step goes on from the stepped position.
            QTest::keyClick(Parts(w).board(), Qt::Key_Left);
            QCOMPARE(Selected(*w).x(), group.x() - 1);
        }
    }

    // Where the pointer cannot be placed and has never been over the window,
    // the first arrow goes to the first group of the group list, (0, 1), and
    // the next one steps on from there: Down leads to (1, 2) on 7 rows and,
    // where (1, 2) is none, to (0, 2) on 4.
    void firstArrowWithThePointerUnknown_data() {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<QPoint>("afterDown");
        QTest::newRow("Down, 7 rows") << int(Qt::Key_Down) << 6 << QPoint(1, 2);
        QTest::newRow("Up, 7 rows") << int(Qt::Key_Up) << 6 << QPoint(1, 2);
        QTest::newRow("Left, 7 rows") << int(Qt::Key_Left) << 6 << QPoint(1, 2);
        QTest::newRow("Right, 4 rows") << int(Qt::Key_Right) << 3 << QPoint(0, 2);
    }

    void firstArrowWithThePointerUnknown() {
        QFETCH(int, qtKey);
        QFETCH(int, lastRow);
        QFETCH(QPoint, afterDown);
        auto w = Open();
        Parts(w).SetPointerPlaceable(false);
        DealUnsolved(*w, lastRow);
        // Any other key keeps a pointer of unknown place where it is.
        QTest::keyClick(Parts(w).board(), Qt::Key_Space);
        QCOMPARE(Selected(*w), QPoint(-1, -1));
        QTest::keyClick(Parts(w).board(), Qt::Key(qtKey));
        QCOMPARE(Selected(*w), QPoint(0, 1));
        QTest::keyClick(Parts(w).board(), Qt::Key_Down);
        QCOMPARE(Selected(*w), afterDown);
    }

    // From every group of every board each arrow selects the group the arrow
    // rule names, or keeps the selection where it names none; the pointer
    // only ever lands inside the selected group's pointer cell.
    void arrowsFromEveryGroup_data() {
        QTest::addColumn<bool>("placeable");
        QTest::newRow("X11") << true;
        QTest::newRow("Wayland") << false;
    }

    void arrowsFromEveryGroup() {
        QFETCH(bool, placeable);
        auto w = Open();
        Parts(w).SetPointerPlaceable(placeable);
        for (int lastRow = kMinLastRow; lastRow <= kMaxLastRow; ++lastRow) {
            DealUnsolved(*w, lastRow);
            for (int k = 1; k <= GroupCount(lastRow); ++k) {
                const GroupAddress from = ShuffleEntry(k);
                for (const auto& [qtKey, arrow] : {std::pair{Qt::Key_Left, Arrow::Left},
                                                   {Qt::Key_Right, Arrow::Right},
                                                   {Qt::Key_Up, Arrow::Up},
                                                   {Qt::Key_Down, Arrow::Down}}) {
                    const Point c = PointerCellCentre(from, lastRow);
                    if (placeable)
                        PointAt(*w, {c.x, c.y});
                    else
                        MoveOver(*w, QPointF(c.x, c.y));
                    QCOMPARE(Selected(*w), QPoint(from.slot, from.row));
                    const QPoint pointer = QCursor::pos();
                    QTest::keyClick(Parts(w).board(), qtKey);
                    QCoreApplication::processEvents();
                    const GroupAddress to = ArrowStep(from, arrow, lastRow).value_or(from);
                    QCOMPARE(Selected(*w), QPoint(to.slot, to.row));
                    if (placeable)
                        QCOMPARE(CellUnderPointer(*w), QPoint(to.slot, to.row));
                    else
                        QCOMPARE(QCursor::pos(), pointer);
                }
            }
        }
    }

    // With the pointer off the window the first arrow selects the first group
    // of the group list and brings the pointer to its cell; an arrow that
    // names no group leaves the pointer where it is, inside the window.
    void arrowWithThePointerOffTheWindow() {
        auto w = Open();
        DealUnsolved(*w, 3);
        const QPoint outside = Parts(w).board()->mapToGlobal(QPoint(-40, 40));
        QCursor::setPos(outside);
        QCoreApplication::processEvents();
        QTest::keyClick(Parts(w).board(), Qt::Key_Left);
        QCoreApplication::processEvents();
        QCOMPARE(Selected(*w), QPoint(0, 1));
        const Point c = PointerCellCentre({0, 1}, 3);
        QCOMPARE(QCursor::pos(), Parts(w).board()->mapToGlobal(QPoint(c.x, c.y)));
        // (0, 1) is the apex of 4 rows: nothing lies above it.
        QTest::keyClick(Parts(w).board(), Qt::Key_Up);
        QCoreApplication::processEvents();
        QCOMPARE(Selected(*w), QPoint(0, 1));
        QCOMPARE(QCursor::pos(), Parts(w).board()->mapToGlobal(QPoint(c.x, c.y)));
    }

    // After a deal the group under a resting pointer is selected, as if the
    // pointer had just moved there; a pointer off the board selects nothing.
    void dealSelectsUnderTheRestingPointer_data() {
        QTest::addColumn<bool>("placeable");
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<QPoint>("at");  // client pixel
        QTest::addColumn<QPoint>("group");
        const QPoint top(90, 50), off(2, 2);  // (0, 1) on 7 and 6 rows
        QTest::newRow("Backspace") << true << int(Qt::Key_Backspace) << top << QPoint(0, 1);
        QTest::newRow("size key") << true << int(Qt::Key_6) << top << QPoint(0, 1);
        QTest::newRow("Backspace, off the board")
            << true << int(Qt::Key_Backspace) << off << QPoint(-1, -1);
        QTest::newRow("Backspace, pointer fixed")
            << false << int(Qt::Key_Backspace) << top << QPoint(0, 1);
        QTest::newRow("size key, pointer fixed") << false << int(Qt::Key_6) << top << QPoint(0, 1);
    }

    void dealSelectsUnderTheRestingPointer() {
        QFETCH(bool, placeable);
        QFETCH(int, qtKey);
        QFETCH(QPoint, at);
        QFETCH(QPoint, group);
        auto w = Open();
        Parts(w).SetPointerPlaceable(placeable);
        if (placeable)
            PointAt(*w, at);
        else
            MoveOver(*w, at);
        // Scrambled boards only: a solved one selects nothing.
        QTest::keyClick(Parts(w).board(), Qt::Key_Backspace);
        do {
            QTest::keyClick(Parts(w).board(), Qt::Key(qtKey));
            QCoreApplication::processEvents();
        } while (Parts(w).game().isSolved());
        QCOMPARE(Selected(*w), group);
        const int before = Parts(w).game().position().moveCount;
        QTest::keyClick(Parts(w).board(), Qt::Key_Delete);
        QCOMPARE(Parts(w).game().position().moveCount, before + (group.x() >= 0 ? 1 : 0));
        QVERIFY(WaitForRest(*w));
    }

    // A pointer that enters by a jump brings no motion on Wayland: the entry
    // selects. On X11 the motion that follows every entry does it.
    void pointerEntering_data() {
        QTest::addColumn<bool>("placeable");
        QTest::addColumn<QPoint>("group");
        QTest::newRow("Wayland") << false << QPoint(0, 1);
        QTest::newRow("X11") << true << QPoint(-1, -1);
    }

    void pointerEntering() {
        QFETCH(bool, placeable);
        QFETCH(QPoint, group);
        auto w = Open();
        Parts(w).SetPointerPlaceable(placeable);
        DealUnsolved(*w, 6);
        const QPointF at(90, 40);  // group (0, 1)
        QEnterEvent enter(at, Parts(w).board()->mapTo(w.get(), at),
                          Parts(w).board()->mapToGlobal(at));
        QCoreApplication::sendEvent(Parts(w).board(), &enter);
        QCOMPARE(Selected(*w), group);
        if (!placeable) {
            // The entry counts as the pointer's place: arrows step on from it.
            QTest::keyClick(Parts(w).board(), Qt::Key_Down);
            QCOMPARE(Selected(*w), QPoint(1, 2));
        }
    }

    // --- The hint ----------------------------------------------------------

    // H selects the hinted group as the pointer would, at the centre of its
    // pointer cell, and turns it the hinted way.
    void hintKey_data() {
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<bool>("placeable");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<int>("zoom");
        QTest::newRow("7 rows") << 6 << true << Qt::KeyboardModifiers() << 1;
        QTest::newRow("7 rows, pointer fixed") << 6 << false << Qt::KeyboardModifiers() << 1;
        QTest::newRow("7 rows at 2x") << 6 << true << Qt::KeyboardModifiers() << 2;
        QTest::newRow("5 rows, Shift+H")
            << 4 << true << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1;
        QTest::newRow("4 rows, Ctrl+H, pointer fixed, 3x")
            << 3 << false << Qt::KeyboardModifiers(Qt::ControlModifier) << 3;
    }

    void hintKey() {
        QFETCH(int, lastRow);
        QFETCH(bool, placeable);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(int, zoom);
        auto w = Open();
        Parts(w).SetPointerPlaceable(placeable);
        PointAt(*w, {2, 2});
        for (int z = 1; z < zoom; ++z)
            QTest::keyClick(Parts(w).board(), Qt::Key_Equal, Qt::ControlModifier);
        DealUnsolved(*w, lastRow);
        const std::vector<GroupTurn> way = HintedWay(Parts(w).game().position(), 1);
        QCOMPARE(way.size(), 1u);
        const GroupTurn hint = way[0];
        const QPoint pointer = QCursor::pos();

        QTest::keyClick(Parts(w).board(), Qt::Key_H, mods);
        const Game& g = Parts(w).game();
        // The answer comes from the solver's worker.
        QTRY_COMPARE(g.position().moveCount, 1);
        QCOMPARE(g.position().turns.back(), hint);
        QCOMPARE(Selected(*w), QPoint(hint.group.slot, hint.group.row));
        const Point view = GroupViewOrigin(hint.group, lastRow);
        const QPoint centre(view.x + 40, view.y + 41);
        QCOMPARE(QCursor::pos(),
                 placeable ? Parts(w).board()->mapToGlobal(centre * zoom) : pointer);
        // The arrows step on from the hinted group, wherever the pointer
        // could not follow.
        QTest::keyClick(Parts(w).board(), Qt::Key_Down);
        QCoreApplication::processEvents();
        const GroupAddress below = ArrowStep(hint.group, Arrow::Down, lastRow).value_or(hint.group);
        QCOMPARE(Selected(*w), QPoint(below.slot, below.row));
        QVERIFY(WaitForRest(*w));
    }

    // The answer comes later: a second press before it does nothing, and an
    // answer to a board the player has turned since is dropped.
    void hintAnswersOnlyTheBoardItWasAskedAbout() {
        auto w = Open();
        PointAt(*w, {2, 2});
        DealUnsolved(*w, 6);
        const Game& g = Parts(w).game();
        QTest::keyClick(Parts(w).board(), Qt::Key_H);
        QTest::keyClick(Parts(w).board(), Qt::Key_H);
        QTRY_COMPARE(g.position().moveCount, 1);
        QTest::qWait(100);
        QCOMPARE(g.position().moveCount, 1);
        QVERIFY(WaitForRest(*w));

        QTest::keyClick(Parts(w).board(), Qt::Key_H);
        Parts(w).PointerMovedTo({90, 40});
        QVERIFY(g.selection());
        QTest::keyClick(Parts(w).board(), Qt::Key_Delete);  // turns before the answer comes
        QVERIFY(WaitForRest(*w));
        QTest::qWait(100);
        QCOMPARE(g.position().moveCount, 2);
    }

    // The hint follows the turns as Undo leaves them, and a hinted turn is
    // taken back and played again like any other.
    void hintAfterUndo() {
        auto w = Open();
        PointAt(*w, {2, 2});
        DealUnsolved(*w, 3);
        const Game& g = Parts(w).game();
        QTest::keyClick(Parts(w).board(), Qt::Key_Right);
        QVERIFY(g.selection());
        QTest::keyClick(Parts(w).board(), Qt::Key_Delete);
        QTest::keyClick(Parts(w).board(), Qt::Key_PageDown);
        QVERIFY(WaitForRest(*w));
        QCOMPARE(g.position().moveCount, 2);
        QTest::keyClick(Parts(w).board(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(WaitForRest(*w));
        QCOMPARE(g.position().moveCount, 1);
        const Position before = g.position();
        const std::vector<GroupTurn> way = HintedWay(before, 1);
        QCOMPARE(way.size(), 1u);

        QTest::keyClick(Parts(w).board(), Qt::Key_H);
        QTRY_COMPARE(g.position().moveCount, 2);
        QCOMPARE(g.position().turns.back(), way[0]);
        QVERIFY(g.deal().hinted);
        const Position hinted = g.position();
        QVERIFY(WaitForRest(*w));
        // A deal can lie so near home that the hint completes it: the
        // message holds every key until it is dismissed.
        if (g.isSolved()) {
            QMessageBox* box = WaitForCompletion(*w);
            QVERIFY(box);
            QTest::keyClick(box, Qt::Key_Return);
            QTRY_VERIFY(!Parts(w).platform().completionMessage());
        }
        QTest::keyClick(Parts(w).board(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(WaitForRest(*w));
        QCOMPARE(g.position(), before);
        QTest::keyClick(Parts(w).board(), Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(WaitForRest(*w));
        QCOMPARE(g.position(), hinted);
    }

    void hintKeyOnASolvedBoardDoesNothing() {
        auto w = Open();
        PointAt(*w, {90, 40});
        emit Parts(w).gameMenu()->aboutToShow();
        const QPoint pointer = QCursor::pos();
        QTest::keyClick(Parts(w).board(), Qt::Key_H);
        const Game& g = Parts(w).game();
        QCOMPARE(g.position().moveCount, 0);
        QCOMPARE(Selected(*w), QPoint(-1, -1));
        QVERIFY(g.isSolved());
        QVERIFY(g.position().turns.empty());
        QCOMPARE(QCursor::pos(), pointer);
    }

    // Ctrl+Q closes the window and is nothing else: no deal on the way out,
    // and the window closes once.
    void ctrlQQuitsAndIsNoOtherKey() {
        auto w = Open();
        int closed = 0;
        connect(w.get(), &MainWindow::closed, this, [&] { ++closed; });
        PointAt(*w, {2, 2});
        QTest::keyClick(Parts(w).board(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(closed, 1);
        QVERIFY(!w->isVisible());
        QCOMPARE(Parts(w).game().phase(), Phase::NoBoard);
        QCOMPARE(StoreContents(), QByteArray());
    }

    // Pressing H again and again plays the whole way home, the completion
    // message once at the end; pressed during an animation, H turns at once
    // from the board as stored.
    void hintsPlayTheWayHome_data() {
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<bool>("duringTheAnimation");
        QTest::newRow("4 rows, one press per turn") << 3 << false;
        QTest::newRow("4 rows, presses during the animation") << 3 << true;
        QTest::newRow("5 rows, presses during the animation") << 4 << true;
    }

    void hintsPlayTheWayHome() {
        QFETCH(int, lastRow);
        QFETCH(bool, duringTheAnimation);
        auto w = Open();
        PointAt(*w, {2, 2});
        DealUnsolved(*w, lastRow);
        const Game& g = Parts(w).game();
        const std::vector<GroupTurn> way = HintedWay(g.position(), 40);
        QVERIFY(!way.empty());
        QVERIFY(way.size() < 40u);

        // A press while the answer to the last is on its way does nothing:
        // each press here waits for the turn of the one before.
        for (std::size_t presses = 0; presses < way.size(); ++presses) {
            QVERIFY(!Parts(w).platform().completionMessage());
            QTest::keyClick(Parts(w).board(), Qt::Key_H);
            QTRY_COMPARE(g.position().moveCount, int(presses + 1));
            if (duringTheAnimation) {
                QTest::qWait(70);
                QVERIFY(g.isAnimating() || presses + 1 == way.size());
            } else {
                QVERIFY(WaitForRest(*w));
            }
        }
        QMessageBox* box = WaitForCompletion(*w);
        QVERIFY(box);
        box->accept();
        QTRY_VERIFY(!Parts(w).platform().completionMessage());
        QVERIFY(g.isSolved());
        QCOMPARE(g.phase(), Phase::Ready);
        QCOMPARE(g.position().moveCount, int(way.size()));
        QCOMPARE(Selected(*w), QPoint(-1, -1));
        const std::vector<GroupTurn>& turns = g.position().turns;
        const std::vector<GroupTurn> played(turns.end() - static_cast<std::ptrdiff_t>(way.size()),
                                            turns.end());
        QCOMPARE(played, way);
    }
};

int main(int argc, char* argv[]) {
    return RunWindowTests<KeysTest>(argc, argv);
}

#include "keys_test.moc"
