// The deal's playing time in the game window: the clock on the board while
// the player wants it shown, and the pause, which hides the board behind the
// background and stops the time, by the player's choice or when the window
// goes out of sight with the clock running in view.
//
// It owns the clock's timer and what the board picture shows of the time; the
// time itself is the session's. It needs the session, whose time and pause it
// shows and sets, the pictures it draws the clock and the cover into, the
// command table, whose Clock item it checks and whose commands the pause
// takes away, the window, whose being in front the time follows, and a way to
// give the commands back as the session lets them act.
#pragma once

#include <QObject>
#include <functional>

#include "render/surface.h"

class QTimer;
class QWidget;

namespace vuvoza {

class CommandTable;
class Pictures;
class Session;

// The workspace colour behind the board: the palette's Dark role, which Qt
// paints behind MDI windows too. Taken at run time so it follows the desktop.
Pixel WorkspaceColour();

class PlayClock final : public QObject {
public:
    PlayClock(Session& session, Pictures& pictures, CommandTable& commands, QWidget* window,
              std::function<void()> enableCommands);

    bool shown() const { return shown_; }
    // The player's choice of the clock on the board, the menu item checked to
    // match. Stores nothing.
    void ShowChoice(bool on);
    // The clock on the board as the deal's time now stands; `drawn`: the
    // board picture was drawn afresh, so the clock goes back even unchanged.
    void ShowTime(bool drawn);
    // Pause: the board hidden behind the background, its counter and clock
    // left, the time stopped; off brings back the very board. Only a deal
    // whose time runs can be paused (a swing under way is finished first).
    void SetPaused(bool on);
    // The paused window: the background, the counter and the clock.
    void CoverBoard();
    // The window in front or not (focus, minimised): the time follows it.
    void FollowActivation();

private:
    Session& session_;
    Pictures& pictures_;
    CommandTable& commands_;
    QWidget* window_;
    std::function<void()> enableCommands_;
    bool shown_ = false;
    // The whole seconds on the board picture; -1 for no clock there.
    int seconds_ = -1;
    // Ticks while the clock is shown, a few times a second, so that each
    // whole second is shown within a fraction of one.
    QTimer* ticks_;
};

}  // namespace vuvoza
