#include "ui/board_widget.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTabletEvent>
#include <QTimerEvent>
#include <QTouchEvent>
#include <cmath>

#include "desktop/key_place.h"

namespace vuvoza {

namespace {

bool IsGameButton(Qt::MouseButton b) {
    return b == Qt::LeftButton || b == Qt::RightButton || b == Qt::MiddleButton;
}

}  // namespace

BoardWidget::BoardWidget(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Everything is painted from the game's pictures.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Read as touches rather than as the mouse presses Qt would make of them,
    // which know neither a long press nor a second finger.
    setAttribute(Qt::WA_AcceptTouchEvents);
    // A hovering pen selects as the mouse does.
    setTabletTracking(true);
}

bool BoardWidget::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            Touch(static_cast<QTouchEvent*>(e));
            e->accept();
            return true;
        default: break;
    }
    // Tab and Backtab would otherwise move the focus (or go nowhere) before
    // keyPressEvent saw them; to the game they are keys like any other.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::event(e);
}

void BoardWidget::paintEvent(QPaintEvent* e) {
    emit paintRequested(e);
}

void BoardWidget::mouseMoveEvent(QMouseEvent* e) {
    emit pointerMoved(Sample(*e));
}

void BoardWidget::enterEvent(QEnterEvent* e) {
    // X11 follows every entry with a motion, so there the entry is left alone.
    if (entryIsMovement_) emit pointerMoved(Sample(*e));
}

void BoardWidget::mousePressEvent(QMouseEvent* e) {
    // Side buttons and the like mean nothing to the game.
    if (IsGameButton(e->button())) emit pressed(e->button(), Sample(*e));
}

void BoardWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    // Not passed on to QWidget's version, which would report it as a press
    // as well, and that press would turn the group a second time.
    if (IsGameButton(e->button())) emit doubleClicked(e->button(), Sample(*e));
}

void BoardWidget::keyPressEvent(QKeyEvent* e) {
    emit keyPressed({e->key(), e->modifiers(), MainDigitUnder(*e)});
}

void BoardWidget::Touch(QTouchEvent* e) {
    if (e->type() == QEvent::TouchCancel) {
        hold_.stop();
        if (held_) emit touchHeld(false);
        held_ = false;
        finger_ = -1;
        lastPress_.reset();
        emit touchCancelled();
        return;
    }
    const QList<QEventPoint>& points = e->points();
    if (points.isEmpty()) return;
    if (e->type() == QEvent::TouchBegin) {
        const QEventPoint& first = points.first();
        finger_ = first.id();
        held_ = twoFingers_ = false;
        second_ = SecondPress(Qt::LeftButton, first.position(), e->timestamp());
        hold_.start(kHoldMs, this);
        emit touchStarted(Sample(first));
        return;
    }
    for (const QEventPoint& p : points) {
        if (p.id() != finger_) {
            // A second finger makes it the right button, held or not.
            if (p.state() == QEventPoint::Pressed && !twoFingers_) {
                twoFingers_ = true;
                hold_.stop();
                if (held_) emit touchHeld(false);
                held_ = false;
            }
        } else if (p.state() == QEventPoint::Updated ||
                   (p.state() == QEventPoint::Released && p.position() != p.pressPosition())) {
            emit pointerMoved(Sample(p));
        }
    }
    if (e->type() != QEvent::TouchEnd) return;
    hold_.stop();
    const bool right = held_ || twoFingers_;
    if (held_) emit touchHeld(false);
    held_ = false;
    finger_ = -1;
    // Only a tap begins or makes a double click, as only a left press does
    // for the mouse's double click here.
    if (right) lastPress_.reset();
    emit touchEnded(right ? Qt::RightButton : Qt::LeftButton, second_ && !right);
}

void BoardWidget::timerEvent(QTimerEvent* e) {
    if (e->timerId() != hold_.timerId()) {
        QWidget::timerEvent(e);
        return;
    }
    hold_.stop();
    held_ = true;
    emit touchHeld(true);
}

void BoardWidget::tabletEvent(QTabletEvent* e) {
    // Taken here, so Qt makes no mouse events of it: the barrel button is
    // the right button, pressed on its own or held as the tip comes down,
    // and either way one press.
    e->accept();
    const PointerSample at = Sample(*e);
    const Qt::MouseButtons barrel = Qt::MiddleButton | Qt::RightButton;
    switch (e->type()) {
        case QEvent::TabletMove: emit pointerMoved(at); break;
        case QEvent::TabletPress: {
            const bool tip = e->button() == Qt::LeftButton;
            const bool barrelHeld = (e->buttons() & barrel) != 0;
            // The barrel pressed with the tip down, or the tip put down with
            // the barrel's own press counted already: the same press.
            if (tip ? barrelHeld && barrelCounted_ : e->buttons().testFlag(Qt::LeftButton)) break;
            if (!tip || barrelHeld) barrelCounted_ = true;
            const Qt::MouseButton button = tip && !barrelHeld ? Qt::LeftButton : Qt::RightButton;
            // The pen may come down where no movement was reported.
            emit pointerMoved(at);
            if (SecondPress(button, e->position(), e->timestamp()))
                emit doubleClicked(button, at);
            else
                emit pressed(button, at);
            break;
        }
        case QEvent::TabletRelease:
            if ((e->buttons() & barrel) == 0) barrelCounted_ = false;
            break;
        default: break;
    }
}

bool BoardWidget::SecondPress(Qt::MouseButton button, QPointF at, quint64 time) {
    const QStyleHints* hints = QGuiApplication::styleHints();
    const bool second =
        lastPress_ && lastPress_->button == button &&
        time - lastPress_->time < static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
        std::hypot(at.x() - lastPress_->at.x(), at.y() - lastPress_->at.y()) <=
            hints->mouseDoubleClickDistance();
    // The press after a double click begins a new one, as with the mouse.
    if (second)
        lastPress_.reset();
    else
        lastPress_ = Press{button, at, time};
    return second;
}

PointerSample BoardWidget::Sample(const QEventPoint& p) const {
    // Touch and pen positions are exact already.
    return {p.globalPosition(), p.position(), mapToGlobal(QPoint())};
}

PointerSample BoardWidget::Sample(const QSinglePointEvent& e) const {
    // Qt rounds the position it gives a widget to whole logical pixels (it
    // maps the event through a QPoint), while the position in the window
    // keeps the fraction that, at a desktop scale of 2 or 3, tells the device
    // pixel: without it every pointer-cell boundary would fall one device
    // pixel early.
    const QPointF p = e.position(), s = e.scenePosition();
    const QPointF exact = p == QPointF(p.toPoint()) ? p + (s - QPointF(s.toPoint())) : p;
    return {e.globalPosition(), exact, mapToGlobal(QPoint())};
}

}  // namespace vuvoza
