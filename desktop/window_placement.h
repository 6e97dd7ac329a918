// Where the game window may go when its size changes, by what the desktop
// lets a client do: on X11 the window moves itself; on Wayland only the
// compositor places windows, so a window that must be placed anew is shown
// anew and the compositor places it as it places new windows.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace vuvoza {

// Whether the desktop lets the game place its own windows and the system
// pointer (X11 and most others, not Wayland).
bool ClientPlacesWindows();

// The frame the window manager has put around `window` as it stands now, or
// none while it has none or is still building it. QWidget::frameGeometry()
// keeps the margins it read at the native window's last move or resize, and
// under openbox that read can come while the frame is unfinished (none yet,
// or the 1 x 1 frame window the client is first reparented into) with no
// move or resize after the manager has announced the frame; the native
// window asks the server again after every change of the frame extents.
QMargins FrameMargins(const QWidget* window);

// Moves `window` so that its frame, to be at `frame`, lies within its
// screen's available area.
void KeepOnScreen(QWidget* window, QRect frame);

// After `window` was resized from the frame `before`, whose frame added
// `chrome` to the window's size then: its centre is kept
// where it was, within the screen. Where the client cannot place it, the
// window is shown anew (unless `mayReshow` is false: hiding it could take a
// window-modal message along), which a compositor that centres new windows
// (sway) turns into the same result.
void KeepCentre(QWidget* window, QRect before, QSize chrome, bool mayReshow);

// Places `window` (a dialog about to be shown for the first time) beside
// `owner`'s frame, on owner's screen and wholly within its available area:
// to the right where it fits, else to the left, below, above, else as near
// the right as the screen allows; so the board stays in view. Where the
// client cannot place windows it leaves the choice to the compositor.
void PlaceBeside(QWidget* window, const QWidget* owner);

}  // namespace vuvoza
