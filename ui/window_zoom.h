// The game window's size: the zoom of the board, full screen, and both kept
// to what the screen has room for as it changes.
//
// It owns the zoom shown, the zoom last chosen and the window's zoom and place
// to come back to from full screen. It needs the window it sizes (its menu bar
// decides the narrowest width), the board widget and the presenter that show
// the board at the zoom, the session, after whose end nothing changes and
// whose completion message a reshown window could take along, the store the
// chosen zoom is written to and the command table, whose zoom and full screen
// items follow the full screen. The pointer is the window's: where a change
// moved the board under it, the caller lets the selection follow.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>

#include "render/zoom.h"

class QMainWindow;

namespace vuvoza {

class BoardWidget;
class CommandTable;
class Presenter;
class Session;
class SettingsStore;

class WindowZoom final : public QObject {
public:
    WindowZoom(QMainWindow* window, BoardWidget* board, Presenter& presenter,
               const Session& session, SettingsStore& settings, CommandTable& commands);

    int zoom() const { return zoom_; }
    bool fullScreen() const { return fullScreen_; }

    // Once the menu bar is built: the stored zoom, as far as the screen has
    // room for it, or with none stored the opening zoom for this screen; and
    // from then on the window is fitted again to a screen whose free area
    // changes or that is added.
    void Open();
    // One step of the zoom commands, the new zoom stored; false where it
    // changed nothing (full screen, or no room for a larger one).
    bool Zoom(zoom::Step step);
    // False where the window was in that state already or the game has ended.
    bool SetFullScreen(bool on);
    // The frame is known at last: a zoom that turns out not to fit after all
    // is made smaller.
    void ShrinkToFrame();
    // The window was resized: in full screen the screen decides the zoom.
    void FollowResize();
    // The native window exists: a move to another screen fits it again.
    void WatchNativeWindow();
    // A logical pixel of the board widget in client pixels.
    QPointF ToClient(QPointF logical) const;

private:
    void ApplyZoom(int z);
    // The full screen's zoom for the board widget as it is now.
    void FillScreen();
    // The width the menu bar needs to show every title, in logical pixels.
    int MenuBarWidth() const;
    int LargestZoom() const;
    // The zoom last chosen as far as the screen has room for it, and the
    // window kept on the screen: for a screen that changed under the window.
    void FitToScreen();

    QMainWindow* window_;
    BoardWidget* board_;
    Presenter& presenter_;
    const Session& session_;
    SettingsStore& settings_;
    CommandTable& commands_;
    int zoom_ = zoom::kMin;
    // The stored zoom, or the last one the zoom keys chose; zoom_ is smaller
    // while the screen has no room for it.
    int chosenZoom_ = zoom::kMin;
    bool fullScreen_ = false;
    // The window's zoom and its client area's corner before full screen.
    int windowedZoom_ = zoom::kMin;
    QPoint windowedPlace_;
};

}  // namespace vuvoza
