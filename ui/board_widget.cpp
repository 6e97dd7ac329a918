#include "ui/board_widget.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>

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
}

bool BoardWidget::event(QEvent* e) {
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
