// The game window: the menus, start-up and shutdown, the board-size and zoom
// settings, and the handlers that turn input into the game's verbs.
//
// It is composed of parts with one job each: the BoardWidget reports input,
// the CommandTable holds one action per command for the menus and the keys,
// the key table (ui/keys.h) decides what a key does, the PointerStepper moves
// the pointer between groups, the Game changes state, Pictures draws, the
// Presenter puts the drawn window on the screen and QtPlatform supplies the
// pointer shapes, the completion message, the frame timer and chance. The
// window's own handlers only decide which verb an input calls.
#pragma once

#include <QMainWindow>
#include <QPointF>

#include "game/game.h"
#include "render/pictures.h"
#include "render/surface.h"
#include "render/zoom.h"
#include "store/settings_store.h"
#include "ui/board_widget.h"
#include "ui/commands.h"
#include "ui/hint_worker.h"
#include "ui/keys.h"
#include "ui/pointer_stepper.h"
#include "ui/presenter.h"
#include "ui/qt_platform.h"

class QMenu;

namespace vuvoza {

class WindowCentring;

class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    // sheet: the 240 x 168 sprite sheet. The title screen is shown and the
    // stored board size and zoom read; nothing is dealt yet.
    explicit MainWindow(Surface sheet, QWidget* parent = nullptr);
    ~MainWindow() override;

    // --- Input, as the board widget and the commands report it -------------
    // Public so that tests (and a monkey test) can drive the window exactly
    // as the platform does.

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
    void KeyPressed(Key key, bool zoomChord, bool shift = false);

    // --- Parts, for tests and the program's main --------------------------
    Game& game() { return game_; }
    const Game& game() const { return game_; }
    Pictures& pictures() { return pictures_; }
    QtPlatform& platform() { return platform_; }
    BoardWidget* board() const { return board_; }
    CommandTable& commands() { return commands_; }
    QAction* action(Command c) const { return commands_.action(c); }
    QMenu* gameMenu() const { return gameMenu_; }
    QMenu* layersMenu() const { return layersMenu_; }

    // One step of the zoom commands: the client area becomes (192 z) x
    // (152 z) logical pixels, z from 1 to 4 and never larger than the
    // screen's available area holds; a new zoom is stored at once. The
    // window keeps its centre where the platform lets it move, and never
    // leaves the screen's available area.
    void Zoom(zoom::Step step);
    int zoom() const { return zoom_; }
    // The per-user store, read once when the window is made; written to on
    // every change of size or zoom without waiting for the disk.
    SettingsStore& settings() { return settings_; }
    // To be called before the application object is made: the platform's
    // own desktop scale is rounded to a whole number, so menus and board
    // share it. (The board is crisp at a fractional ratio too.)
    static void RoundDesktopScale();
    // Where the system pointer cannot be placed (Wayland), a pointer step goes
    // to the selection directly. Decided from the platform's name; settable
    // so that both ways can be tested anywhere.
    void SetPointerPlaceable(bool placeable);

signals:
    // The window was closed (Quit or its close button): the program should
    // end now. After this no command or input acts.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // What command c's action does when triggered; only actions trigger it,
    // so a disabled action (after Quit) runs nothing.
    void Run(Command c);
    void BuildMenus();
    void CheckSizeItem();
    void ChooseSize(int lastRow);
    // After every verb, whatever called it: the menus, the size setting, the
    // hint's tables (once a scrambled deal is shown), the kept game and the
    // screen reader follow the game as it now is.
    void AfterGameChange();
    // The game to keep goes to the store when it differs from what was last
    // kept (or read at start), and the key is cleared when there is none.
    void KeepGame();
    // The tiles in the colour-safe table or the standard one, the menu item
    // checked to match. Stores nothing.
    void ShowColourSafeTiles(bool on);
    void TurnSelected(bool clockwise);
    void StepSelection(Arrow arrow);
    void SelectUnderPointer();
    // The hint command: asks the solver for the next turn of the way home,
    // off this thread; a press while an answer is on its way does nothing.
    void PlayHint();
    // The solver's answer, back on this thread: the turn is played as the
    // player would make it, if the position is still the one asked about.
    void PlayHintAnswer(std::uint64_t asked, std::optional<GroupTurn> hint);
    // The completed deal against its size's record, the record updated if
    // beaten: the completion message's line.
    QString JudgeCompletion();
    void ApplyZoom(int z);
    int LargestZoom() const;
    // Moves the window so that its frame, to be at `frame`, lies within the
    // screen's available area.
    void KeepOnScreen(QRect frame);
    // The zoom last chosen as far as the screen has room for it, and the
    // window kept on the screen: for a screen that changed under the window.
    void FitToScreen();
    QPointF ToClient(QPointF logical) const;

    // In this order: the store is read before anything asks for a setting
    // and goes last, with the writes still due; the game is handed the
    // drawing and the platform at construction, and the platform and the
    // presenter the board widget.
    SettingsStore settings_;
    Pictures pictures_;
    BoardWidget* board_;
    Presenter presenter_;
    QtPlatform platform_;
    Game game_;
    CommandTable commands_;
    PointerStepper stepper_;
    WindowCentring* centring_;
    QMenu* gameMenu_ = nullptr;
    QMenu* layersMenu_ = nullptr;
    int zoom_ = zoom::kMin;
    // The stored zoom, or the last one the zoom keys chose; zoom_ is smaller
    // while the screen has no room for it.
    int chosenZoom_ = zoom::kMin;
    // The board size the menus and the store last followed.
    int shownLastRow_ = kMaxLastRow;
    // The position a hint was last asked for, and how many have been asked:
    // an answer plays only if it is the latest and the position unchanged.
    std::optional<Position> hintAsked_;
    std::uint64_t hintsAsked_ = 0;
    // What the store holds as the kept game, as this run last wrote or read
    // it: nothing also for an entry that did not hold up, which stays.
    std::optional<PlayedDeal> kept_;
    // Last of the members: destroyed first, it stops its runs before any
    // answer could reach a part of the window already gone.
    HintWorker hints_;
};

}  // namespace vuvoza
