// The game window: the widgets, the menus and the window's place.
//
// It is composed of parts with one job each: the BoardWidget reports input,
// the CommandTable holds one action per command for the menus and the keys,
// the key table (ui/keys.h) decides what a key does, the PointerStepper moves
// the pointer between groups, TouchGestures turns taps into presses, the
// DealMenu holds the deal commands, the PlayClock the clock and the pause,
// WindowZoom the zoom and full screen, the play layer's Session owns the game
// in progress (the Game, hints, the kept game, records, the chosen size),
// Pictures draws, the Presenter puts the drawn window on the screen and
// QtPlatform supplies the pointer shapes, the completion message, the frame
// timer and chance. The window's handlers only decide which verb an input
// calls, and follow what the session says changed.
#pragma once

#include <QMainWindow>
#include <QPointF>

#include "play/session.h"
#include "render/pictures.h"
#include "render/surface.h"
#include "render/zoom.h"
#include "store/history.h"
#include "store/settings_store.h"
#include "ui/board_widget.h"
#include "ui/commands.h"
#include "ui/deal_menu.h"
#include "ui/deal_worker.h"
#include "ui/hint_worker.h"
#include "ui/keys.h"
#include "ui/play_clock.h"
#include "ui/pointer_stepper.h"
#include "ui/presenter.h"
#include "ui/qt_platform.h"
#include "ui/touch_gestures.h"
#include "ui/window_zoom.h"

class QMenu;

namespace vuvoza {

class WindowCentring;
namespace testing {
class WindowParts;
}

class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    // sheet: the 240 x 168 sprite sheet. The title screen is shown and the
    // stored board size and zoom read; nothing is dealt yet.
    explicit MainWindow(Surface sheet, QWidget* parent = nullptr);
    ~MainWindow() override;

    // A decoded code, dealt when prepared (the command line's).
    void PlayCode(const CodedDeal& coded) { session_.PlayCode(coded); }

    // To be called before the application object is made: the platform's
    // own desktop scale is rounded to a whole number, so menus and board
    // share it. (The board is crisp at a fractional ratio too.)
    static void RoundDesktopScale();

signals:
    // The window was closed (Quit or its close button): the program should
    // end now. After this no command or input acts.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Tests, the monkey and the benchmarks drive the window and look at its
    // parts as the platform would, through tests/support/window_parts.h.
    friend class testing::WindowParts;

    // --- Input, as the board widget and the commands report it -------------

    // The pointer at client pixel `client` (the game's pixels, whatever the
    // zoom): selects the group under it.
    void PointerMovedTo(QPointF client);
    // A press of the left, right or middle button: on the title screen the
    // first deal, else a turn of the selected group (right: clockwise).
    void ButtonPressed(Qt::MouseButton button);
    // The second press of a double click: one further turn, in the direction
    // of its own button.
    void DoubleClicked(Qt::MouseButton button);
    // A key press, as the key table decides (ui/keys.h).
    void KeyPressed(const KeyPress& press);

    // One step of the zoom commands: the client area becomes (192 z) x
    // (152 z) logical pixels, z from 1 to 4 and never larger than the
    // screen's available area holds; a new zoom is stored at once. The
    // window keeps its centre where the platform lets it move, and never
    // leaves the screen's available area.
    // Not in full screen, where the screen decides the zoom.
    void Zoom(zoom::Step step);
    // Full screen: the board at the largest whole zoom the screen holds
    // (zoom::Filling, past 4x too), centred, the rest black, the menu bar
    // kept. Leaving it brings back the window's zoom and place as they were.
    // Nothing is stored.
    void SetFullScreen(bool on);

    const Game& game() const { return session_.game(); }
    QAction* action(Command c) const { return commands_.action(c); }

    // What command c does, from a menu or a key; nothing while its action
    // is disabled (all of them after Quit).
    void Run(Command c);
    void CheckSizeItem();
    // What the session said a verb changed: the menus, the records window and
    // the screen reader follow it; a hinted turn takes the pointer along.
    void FollowPlay(const PlayChanges& changes);
    void EnableCommands();
    // The tiles in the colour-safe table or the standard one, the menu item
    // checked to match. Stores nothing.
    void ShowColourSafeTiles(bool on);
    // A pointer or a touch over the board at s: the group under it selected.
    void PointAt(const PointerSample& s);
    void StepSelection(Arrow arrow);
    void SelectUnderPointer();

    // In this order: the store is read before anything asks for a setting
    // and goes last, with the writes still due; the session is handed the
    // drawing, the platform, the store and the hints at construction, and
    // the platform and the presenter the board widget.
    SettingsStore settings_;
    Pictures pictures_;
    BoardWidget* board_;
    Presenter presenter_;
    QtPlatform platform_;
    // Made before the session that asks it and destroyed after it; it stops
    // its runs when destroyed, and an answer still queued then finds no
    // session.
    HintWorker hints_;
    DealWorker deals_;
    // Read before the session that adds to it, and left after it.
    History history_;
    Session session_;
    CommandTable commands_;
    PointerStepper stepper_;
    // After the session and the commands they follow, and gone before them.
    PlayClock clock_;
    DealMenu dealCommands_;
    TouchGestures touches_;
    WindowZoom windowZoom_;
    WindowCentring* centring_;
    QMenu* gameMenu_ = nullptr;
    QMenu* layersMenu_ = nullptr;
};

}  // namespace vuvoza
