// The client area: the widget the board is shown in, and where the game's
// pointer and key input comes from.
//
// It is the only focusable widget of the window, so every key reaches the
// game, and the one place pointer events are read. It decides nothing: it
// reports each event in the board's own terms (exact logical positions, the
// button, the key) and leaves painting to whoever handles paintRequested. It
// keeps no picture of its own.
#pragma once

#include <QWidget>

class QSinglePointEvent;

#include "ui/keys.h"
#include "ui/pointer_stepper.h"

namespace vuvoza {

class BoardWidget final : public QWidget {
    Q_OBJECT

public:
    explicit BoardWidget(QWidget* parent = nullptr);

    // Whether a pointer entering the widget counts as a movement: where the
    // platform reports an entry by a jump with no motion after it (Wayland).
    void SetEntryIsMovement(bool on) { entryIsMovement_ = on; }

signals:
    // The pointer moved over the widget (or, with SetEntryIsMovement, entered
    // it).
    void pointerMoved(const PointerSample& at);
    // A press of the left, right or middle button; other buttons are not
    // reported.
    void pressed(Qt::MouseButton button, const PointerSample& at);
    // The second press of a double click, which Qt reports only as such.
    void doubleClicked(Qt::MouseButton button, const PointerSample& at);
    // A key press, with the place of a digit key where the platform tells.
    void keyPressed(const KeyPress& press);
    // The platform asks for `event`'s region to be painted.
    void paintRequested(QPaintEvent* event);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    PointerSample Sample(const QSinglePointEvent& e) const;

    bool entryIsMovement_ = false;
};

}  // namespace vuvoza
