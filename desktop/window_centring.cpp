#include "desktop/window_centring.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "desktop/window_placement.h"

namespace vuvoza {

WindowCentring::WindowCentring(QWidget* window, On on, std::function<void()> framed)
    : QObject(window), window_(window), on_(on), onFramed_(std::move(framed)) {
    window_->installEventFilter(this);
}

void WindowCentring::Centre() {
    const QScreen* screen =
        on_ == On::OwnScreen ? window_->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QPoint centre = screen->availableGeometry().center();
    const QMargins margins = FrameMargins(window_);
    if (margins.isNull()) {
        QRect frame = window_->frameGeometry();
        frame.moveCenter(centre);
        window_->move(frame.topLeft());
        return;
    }
    // Placed by the client area: a move() of the frame's corner would count
    // the frame as frameGeometry() last read it.
    QRect frame = window_->geometry().marginsAdded(margins);
    frame.moveCenter(centre);
    window_->setGeometry(frame.marginsRemoved(margins));
}

void WindowCentring::RecentreOnceFramed() {
    if (framed_ || FrameMargins(window_).isNull()) return;
    framed_ = true;
    // Framed once is all that is watched for; after it every event of the
    // window (each key and button) would pass here.
    window_->removeEventFilter(this);
    if (QWindow* native = window_->windowHandle()) native->removeEventFilter(this);
    if (onFramed_) onFramed_();
    Centre();
}

bool WindowCentring::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        // After the show, not in it: the frame arrives with the mapping.
        if (event->type() == QEvent::Show) {
            QTimer::singleShot(0, this, &WindowCentring::RecentreOnceFramed);
            // A manager may frame a window around the place it was put, so
            // that no move follows (openbox with the About dialog); the
            // exposure of the mapped window comes with the frame all the same.
            // The native window exists from the show on; installing again
            // changes nothing.
            if (QWindow* native = window_->windowHandle()) native->installEventFilter(this);
        } else if (event->type() == QEvent::Move) {
            RecentreOnceFramed();
        }
    } else if (event->type() == QEvent::Expose && watched == window_->windowHandle()) {
        RecentreOnceFramed();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vuvoza
