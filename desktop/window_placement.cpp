#include "desktop/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace vuvoza {

bool ClientPlacesWindows() {
    return !QGuiApplication::platformName().startsWith(u"wayland"_s);
}

QMargins FrameMargins(const QWidget* window) {
    const QWindow* native = window->windowHandle();
    if (!native) return {};
    const QMargins frame = native->frameMargins();
    // Measured from a frame window not yet sized around the client.
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0) return {};
    return frame;
}

void KeepOnScreen(QWidget* window, QRect frame) {
    const QScreen* sc = window->screen();
    if (!sc) return;
    const QRect available = sc->availableGeometry();
    if (frame.right() > available.right()) frame.moveRight(available.right());
    if (frame.bottom() > available.bottom()) frame.moveBottom(available.bottom());
    if (frame.left() < available.left()) frame.moveLeft(available.left());
    if (frame.top() < available.top()) frame.moveTop(available.top());
    if (frame.topLeft() != window->frameGeometry().topLeft()) window->move(frame.topLeft());
}

void KeepCentre(QWidget* window, QRect before, QSize chrome, bool mayReshow) {
    if (!window->isVisible()) return;
    if (!ClientPlacesWindows()) {
        // A Wayland client can neither learn nor choose where its window is,
        // and the compositor resizes a floating window about its corner,
        // which carries a grown one past the output's edge and leaves a
        // shrunk one off centre.
        if (mayReshow) {
            window->hide();
            window->show();
        }
        return;
    }
    // The frame's centre, in the frame's own terms (a move places the frame's
    // corner), so the window grows and shrinks about it rather than about its
    // top left corner, which would push a grown window off a screen it fitted
    // centred. The chrome is the one measured before: the window manager
    // frames the new size only later.
    QRect after(QPoint(), window->size() + chrome);
    after.moveCenter(before.center());
    KeepOnScreen(window, after);
}

void PlaceBeside(QWidget* window, const QWidget* owner) {
    if (!ClientPlacesWindows() || !owner || !owner->screen()) return;
    const QRect available = owner->screen()->availableGeometry();
    const QRect by = owner->frameGeometry();
    // The dialog is not framed yet: its frame is taken to be as thick as
    // the owner's.
    const QSize chrome = by.size() - owner->size();
    window->adjustSize();
    const QSize size = window->size() + chrome;
    constexpr int kGap = 8;
    const QPoint tries[] = {
        {by.right() + 1 + kGap, by.top()},
        {by.left() - kGap - size.width(), by.top()},
        {by.left(), by.bottom() + 1 + kGap},
        {by.left(), by.top() - kGap - size.height()},
    };
    QRect frame(tries[0], size);
    for (const QPoint at : tries) {
        if (available.contains(QRect(at, size))) {
            frame.moveTopLeft(at);
            break;
        }
    }
    if (frame.right() > available.right()) frame.moveRight(available.right());
    if (frame.bottom() > available.bottom()) frame.moveBottom(available.bottom());
    if (frame.left() < available.left()) frame.moveLeft(available.left());
    if (frame.top() < available.top()) frame.moveTop(available.top());
    window->move(frame.topLeft());
}

}  // namespace vuvoza
