#include "ui/play_clock.h"

#include <QAction>
#include <QApplication>
#include <QPalette>
#include <QTimer>
#include <QWidget>
#include <cstddef>
#include <utility>

#include "play/session.h"
#include "render/clock.h"
#include "render/layout.h"
#include "render/pictures.h"
#include "ui/commands.h"

namespace vuvoza {

namespace {

// How often the shown clock looks at the time.
constexpr int kClockTickMs = 100;

// What a key or a menu does while the game is paused, beside the board: the
// rest are disabled meanwhile.
bool ActsBesideBoard(Command c) {
    switch (c) {
        case Command::Quit:
        case Command::Records:
        case Command::ZoomIn:
        case Command::ZoomOut:
        case Command::ZoomReset:
        case Command::FullScreen:
        case Command::Clock:
        case Command::Keys:
        case Command::About: return true;
        default: return false;
    }
}

}  // namespace

Pixel WorkspaceColour() {
    return QApplication::palette().color(QPalette::Dark).rgb() & 0xFFFFFFu;
}

PlayClock::PlayClock(Session& session, Pictures& pictures, CommandTable& commands, QWidget* window,
                     std::function<void()> enableCommands)
    : session_(session),
      pictures_(pictures),
      commands_(commands),
      window_(window),
      enableCommands_(std::move(enableCommands)),
      ticks_(new QTimer(this)) {
    ticks_->setInterval(kClockTickMs);
    connect(ticks_, &QTimer::timeout, this, [this] { ShowTime(false); });
}

void PlayClock::ShowChoice(bool on) {
    const Game& game = session_.game();
    shown_ = on;
    commands_.action(Command::Clock)->setChecked(on);
    if (on) {
        ticks_->start();
        ShowTime(true);
    } else {
        ticks_->stop();
        if (seconds_ >= 0)
            HideClock(pictures_, game.position(), game.selection(), game.turnAngle());
        seconds_ = -1;
        // Taking the clock off shows a group view over it, if one reaches
        // there: not while the board is hidden.
        if (session_.paused()) CoverBoard();
    }
}

void PlayClock::ShowTime(bool drawn) {
    const Game& game = session_.game();
    // Nothing on the title screen, whose picture has no board.
    if (!shown_ || game.phase() == Phase::NoBoard || game.hasEnded()) {
        seconds_ = -1;
        return;
    }
    const int seconds = static_cast<int>(session_.playSeconds());
    if (!drawn && seconds == seconds_) return;
    seconds_ = seconds;
    if (session_.paused()) {
        // Behind the cover only the clock's own place is shown.
        DrawClock(pictures_.boardPicture,
                  {ClockArea(game.lastRow()).x, ClockArea(game.lastRow()).y}, pictures_.spriteSheet,
                  seconds);
        CoverBoard();
        return;
    }
    ShowClock(pictures_, game.position(), game.selection(), game.turnAngle(), seconds);
}

void PlayClock::SetPaused(bool on) {
    const Game& game = session_.game();
    if (on == session_.paused() || game.hasEnded()) return;
    if (on) {
        if (!session_.isTimed()) return;
        // The swing ends now rather than behind the cover, where its frames
        // would show the group.
        while (game.isAnimating()) session_.NextFrame();
        session_.SetPaused(true);
        if (!session_.paused()) return;
        ShowTime(true);
        CoverBoard();
    } else {
        session_.SetPaused(false);
        session_.Redraw();
        ShowTime(true);
        pictures_.PaintWindow(game.selection(), game.lastRow());
    }
    for (std::size_t i = 0; i < kCommandCount; ++i)
        if (const auto c = static_cast<Command>(i); c != Command::Pause && !ActsBesideBoard(c))
            commands_.action(c)->setEnabled(!on);
    if (!on) enableCommands_();
}

void PlayClock::CoverBoard() {
    const int lastRow = session_.game().lastRow();
    Surface& window = pictures_.window;
    window.Fill(WorkspaceColour());
    const Point counter = CounterOrigin(lastRow);
    Blit(window, counter.x, counter.y, kCounterWidth, kCounterHeight, pictures_.boardPicture,
         counter.x, counter.y, RasterOp::Copy);
    if (seconds_ >= 0) {
        const Rect clock = ClockArea(lastRow);
        Blit(window, clock.x, clock.y, clock.w, clock.h, pictures_.boardPicture, clock.x, clock.y,
             RasterOp::Copy);
    }
}

void PlayClock::FollowActivation() {
    if (session_.game().hasEnded()) return;
    const bool away = !window_->isActiveWindow() || window_->isMinimized();
    // A clock in sight stops behind a paused board, so that the board is
    // not studied while the time stands still.
    if (away && shown_ && session_.isTimeRunning()) SetPaused(true);
    session_.SetAway(away);
}

}  // namespace vuvoza
