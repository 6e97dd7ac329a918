// Taps and long presses on the board: a touch turns the group it began on
// when it ends there, clockwise when held long enough (the group's pointer
// cell ringed meanwhile) or as a second tap, and turns nothing once it has
// slid off that group.
//
// It owns the touch in progress and the ring. It needs the board widget that
// reports the touches, the session, whose selection tells the group under the
// finger, and the presenter that draws the ring; the window selects and turns
// through its own input handlers, as began() and tapped() ask.
#pragma once

#include <QObject>
#include <optional>

#include "game/board.h"
#include "ui/pointer_stepper.h"

namespace vuvoza {

class BoardWidget;
class Presenter;
class Session;

class TouchGestures final : public QObject {
    Q_OBJECT

public:
    TouchGestures(BoardWidget* board, const Session& session, Presenter& presenter);

    // The selection may have moved with the pointer: a touch that slides off
    // the group it began on turns nothing.
    void FollowSelection();

signals:
    // A touch came down at s: the group under it is to be selected, before
    // the touch takes it as its own.
    void began(const PointerSample& s);
    // A touch ended on the group it began on: a press of `button`, or with
    // `second` the second press of a double click.
    void tapped(Qt::MouseButton button, bool second);

private:
    void Ring(bool held);
    void Forget();

    const Session& session_;
    Presenter& presenter_;
    // The touch in progress: the group it began on, and whether it has slid
    // off it since.
    struct Touch {
        std::optional<GroupAddress> group;
        bool slid = false;
    };
    std::optional<Touch> touch_;
};

}  // namespace vuvoza
