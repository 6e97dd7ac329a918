// The game window: the widgets, the menus, the zoom and the window's place.
//
// It is composed of parts with one job each: the BoardWidget reports input,
// the CommandTable holds one action per command for the menus and the keys,
// the key table (ui/keys.h) decides what a key does, the PointerStepper moves
// the pointer between groups, the play layer's Session owns the game in
// progress (the Game, hints, the kept game, records, the chosen size),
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
#include "ui/deal_worker.h"
#include "ui/hint_worker.h"
#include "ui/keys.h"
#include "ui/pointer_stepper.h"
#include "ui/presenter.h"
#include "ui/qt_platform.h"

class QActionGroup;
class QMenu;
class QTimer;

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

    // A code as the player typed or pasted it: its board is dealt when
    // prepared, or a message box says why it is refused and nothing else
    // changes.
    void PlayCodeText(const QString& text);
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
    // Pause: the board hidden behind the background, its counter and clock
    // left, the time stopped; off brings back the very board. Only a deal
    // whose time runs can be paused (a swing under way is finished first).
    void SetPaused(bool on);

    const Game& game() const { return session_.game(); }
    QAction* action(Command c) const { return commands_.action(c); }

    // What command c does, from a menu or a key; nothing while its action
    // is disabled (all of them after Quit).
    void Run(Command c);
    void BuildMenus();
    void CheckSizeItem();
    // The Deal menu's items as the size deals them, the chosen kind checked.
    void ShowDealKinds();
    // The dialog of Game -> Play a deal code, the clipboard's text in it.
    void OpenCodeDialog();
    // What the session said a verb changed: the menus, the records window and
    // the screen reader follow it; a hinted turn takes the pointer along.
    void FollowPlay(const PlayChanges& changes);
    void EnableCommands();
    // A short note beside the pointer: how a puzzle is dealt.
    void TellHowToDeal();
    // The tiles in the colour-safe table or the standard one, the menu item
    // checked to match. Stores nothing.
    void ShowColourSafeTiles(bool on);
    // The clock on the board as the deal's time now stands; `drawn`: the
    // board picture was drawn afresh, so the clock goes back even unchanged.
    void ShowTime(bool drawn);
    void ShowClockChoice(bool on);
    // The paused window: the background, the counter and the clock.
    void CoverBoard();
    // The window in front or not (focus, minimised): the time follows it.
    void FollowActivation();
    void StepSelection(Arrow arrow);
    void SelectUnderPointer();
    void ApplyZoom(int z);
    // The full screen's zoom for the board widget as it is now.
    void FillScreen();
    // The width the menu bar needs to show every title, in logical pixels.
    int MenuBarWidth() const;
    int LargestZoom() const;
    // The zoom last chosen as far as the screen has room for it, and the
    // window kept on the screen: for a screen that changed under the window.
    void FitToScreen();
    QPointF ToClient(QPointF logical) const;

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
    WindowCentring* centring_;
    QMenu* gameMenu_ = nullptr;
    QMenu* layersMenu_ = nullptr;
    QMenu* dealMenu_ = nullptr;
    QActionGroup* dealKinds_ = nullptr;
    // A deal that takes longer than a moment says so in the title until it
    // is dealt.
    QTimer* preparingNote_ = nullptr;
    int zoom_ = zoom::kMin;
    // The stored zoom, or the last one the zoom keys chose; zoom_ is smaller
    // while the screen has no room for it.
    int chosenZoom_ = zoom::kMin;
    bool fullScreen_ = false;
    bool clockShown_ = false;
    // The whole seconds on the board picture; -1 for no clock there.
    int clockSeconds_ = -1;
    // Ticks while the clock is shown, a few times a second, so that each
    // whole second is shown within a fraction of one.
    QTimer* clockTicks_;
    // The touch in progress: the group it began on, and whether it has slid
    // off it since.
    struct Touch {
        std::optional<GroupAddress> group;
        bool slid = false;
    };
    std::optional<Touch> touch_;
    // The window's zoom and its client area's corner before full screen.
    int windowedZoom_ = zoom::kMin;
    QPoint windowedPlace_;
};

}  // namespace vuvoza
