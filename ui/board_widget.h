// The client area: the widget the board is shown in, and where the game's
// pointer and key input comes from.
//
// It is the only focusable widget of the window, so every key reaches the
// game, and the one place pointer events are read. It decides nothing: it
// reports each event in the board's own terms (exact logical positions, the
// button, the key) and leaves painting to whoever handles paintRequested. It
// keeps no picture of its own.
//
// Touch and pen are read as the mouse buttons they stand for: a tap is the
// left button, a touch held for kHoldMs or a two-finger tap the right one, a
// second tap (or pen press) soon and near enough after the first a double
// click, and a pen's barrel button the right button.
#pragma once

#include <QBasicTimer>
#include <QPointF>
#include <QWidget>
#include <optional>

class QEventPoint;
class QSinglePointEvent;
class QTabletEvent;
class QTouchEvent;

#include "ui/keys.h"
#include "ui/pointer_stepper.h"

namespace vuvoza {

class BoardWidget final : public QWidget {
    Q_OBJECT

public:
    // How long a touch is held to be the right button, in milliseconds: the
    // time touch players know from a long press elsewhere.
    static constexpr int kHoldMs = 500;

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
    // A touch began at `at` (its first finger; a pointerMoved follows for
    // every move of that finger).
    void touchStarted(const PointerSample& at);
    // The touch has been held for kHoldMs with one finger (true), or a touch
    // held so ended or was called off (false).
    void touchHeld(bool held);
    // The touch ended as a press of `button`; second: as the second press of
    // a double click.
    void touchEnded(Qt::MouseButton button, bool second);
    // The platform called the touch off: it presses nothing.
    void touchCancelled();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void tabletEvent(QTabletEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    PointerSample Sample(const QSinglePointEvent& e) const;
    PointerSample Sample(const QEventPoint& p) const;
    void Touch(QTouchEvent* e);
    // Whether a press of `button` at `at` (local) at `time` (ms) is the
    // second of a double click, as Qt judges the mouse's; remembered as the
    // first of one otherwise.
    bool SecondPress(Qt::MouseButton button, QPointF at, quint64 time);

    bool entryIsMovement_ = false;
    // The touch in progress: its first finger, whether it was held long
    // enough or joined by a second finger, and whether it began as the
    // second press of a double click.
    QBasicTimer hold_;
    int finger_ = -1;
    bool held_ = false, twoFingers_ = false, second_ = false;
    // The last press that could begin a double click.
    struct Press {
        Qt::MouseButton button;
        QPointF at;
        quint64 time;
    };
    std::optional<Press> lastPress_;
    // Whether the pen's barrel, held now, has made its press already.
    bool barrelCounted_ = false;
};

}  // namespace vuvoza
