#include "ui/touch_gestures.h"

#include "play/session.h"
#include "render/layout.h"
#include "ui/board_widget.h"
#include "ui/presenter.h"

namespace vuvoza {

TouchGestures::TouchGestures(BoardWidget* board, const Session& session, Presenter& presenter)
    : session_(session), presenter_(presenter) {
    connect(board, &BoardWidget::touchStarted, this, [this](const PointerSample& s) {
        emit began(s);
        touch_ = Touch{session_.game().selection(), false};
    });
    connect(board, &BoardWidget::touchHeld, this, &TouchGestures::Ring);
    connect(board, &BoardWidget::touchEnded, this, [this](Qt::MouseButton b, bool second) {
        const bool slid = touch_ && touch_->slid;
        Forget();
        if (!slid) emit tapped(b, second);
    });
    connect(board, &BoardWidget::touchCancelled, this, &TouchGestures::Forget);
}

void TouchGestures::FollowSelection() {
    if (touch_ && session_.game().selection() != touch_->group) {
        touch_->slid = true;
        presenter_.ShowHeld(std::nullopt);
    }
}

void TouchGestures::Ring(bool held) {
    // The group's pointer cell, ringed: small, over the middle of the group,
    // where the finger does not hide all of it.
    if (held && touch_ && !touch_->slid && touch_->group) {
        const Point cell = PointerCellOrigin(*touch_->group, session_.game().lastRow());
        presenter_.ShowHeld(Rect{cell.x, cell.y, kPointerCellWidth, kPointerCellHeight});
    } else {
        presenter_.ShowHeld(std::nullopt);
    }
}

void TouchGestures::Forget() {
    touch_.reset();
    presenter_.ShowHeld(std::nullopt);
}

}  // namespace vuvoza
