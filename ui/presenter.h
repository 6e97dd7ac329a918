// Puts the game's window surface on the screen.
//
// The drawing layer reports every rectangle it changes on the window surface;
// the presenter converts just that rectangle into the screen's image and asks
// the client widget to repaint it, enlarged by the window's zoom. A repaint
// the platform asks for on its own (the window was exposed) is answered by
// redrawing the surface first, as the game keeps no picture of the window
// apart from the surface itself. The client widget may be larger than the
// zoomed surface (full screen, a menu bar wider than the board): the surface
// is then centred in it on whole device pixels, the rest black.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <functional>
#include <optional>

#include "render/surface.h"

class QPaintEvent;
class QWidget;

namespace vuvoza {

class Presenter {
public:
    // window: the surface the game draws the client area into; client: the
    // widget that shows it; redraw: draws the whole surface afresh (the
    // board picture and the lifted group). window and client must outlive
    // the presenter.
    Presenter(Surface& window, QWidget* client, std::function<void()> redraw);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // The client widget's paint event.
    void Paint(QPaintEvent* event);
    // Each pixel of the surface becomes a block of zoom::Block(zoom, ratio)
    // device pixels on the device grid (zoom 1 to 4, ratio the widget's
    // device pixel ratio; 1 and 1 at first). The caller resizes the widget
    // to zoom::Logical of the surface's size.
    void SetZoom(int zoom, double ratio);
    // Where the surface's corner lies in the client widget as it is now, in
    // device pixels (zoom::Origin along each axis).
    QPoint Origin() const;
    // A mark drawn over the surface, around `r` (in surface pixels), or none:
    // a touch held long enough to turn clockwise when it ends. Drawn onto the
    // screen only, in whole blocks; the surface is left as it is.
    void ShowHeld(std::optional<Rect> r);
    const std::optional<Rect>& held() const { return held_; }

private:
    void OnWindowChange(const Rect& r);
    // Writes r of the surface into frame_, enlarged.
    void Convert(const Rect& r);
    // The logical rectangle that covers `device`.
    QRect ToLogical(const QRect& device) const;

    Surface& window_;
    QWidget* client_;
    std::function<void()> redraw_;
    int zoom_ = 1;
    int block_ = 0;
    double ratio_ = 1;
    std::optional<Rect> held_;

    // The client area as last converted for the screen, in device pixels
    // (block_ per picture pixel), and the parts of it
    // that the game asked to repaint (anything else a paint event covers was
    // asked for by the platform and is redrawn first).
    QImage frame_;
    QRegion ownDirty_;
    bool painting_ = false;
    QRegion changedWhilePainting_;
};

}  // namespace vuvoza
