#include "ui/pointer_stepper.h"

#include <QCursor>
#include <QRectF>
#include <QWidget>
#include <algorithm>

#include "render/layout.h"
#include "render/zoom.h"

namespace vuvoza {

namespace {

// Where the picture starts in the board widget, as the presenter centres it.
QPoint OriginIn(const QWidget& board, int zoom) {
    const double ratio = board.devicePixelRatioF();
    return {zoom::Origin(board.width(), kClientWidth, zoom, ratio),
            zoom::Origin(board.height(), kClientHeight, zoom, ratio)};
}

}  // namespace

std::optional<QPointF> PointerStepper::Resting(int zoom) const {
    if (!placeable_) return known_;
    // QCursor's place is rounded to whole logical pixels; on a scaled desktop
    // the last event's exact one tells the device pixel, as long as neither
    // the pointer nor the window has moved since.
    const QPoint cursor = QCursor::pos();
    const bool exact = lastSample_ && lastSample_->global.toPoint() == cursor &&
                       lastSample_->origin == board_->mapToGlobal(QPoint());
    const QPointF local = exact ? lastSample_->local : QPointF(board_->mapFromGlobal(cursor));
    if (!QRectF(board_->rect()).contains(local)) return std::nullopt;
    const double ratio = board_->devicePixelRatioF();
    const QPoint o = OriginIn(*board_, zoom);
    return QPointF(zoom::ToClient(local.x(), zoom, ratio, o.x()),
                   zoom::ToClient(local.y(), zoom, ratio, o.y()));
}

std::optional<GroupAddress> PointerStepper::Step(Arrow arrow, std::optional<GroupAddress> selection,
                                                 int zoom, int lastRow) {
    const std::optional<QPointF> at = Resting(zoom);
    std::optional<QPointF> within;
    std::optional<GroupAddress> from = selection;
    if (at) {
        const GroupAddress cell = PointerCell(at->x(), at->y(), lastRow);
        const Point corner = PointerCellOrigin(cell, lastRow);
        within = *at - QPointF(corner.x, corner.y);
        if (!from && IsValidGroup(cell, lastRow)) from = cell;
    }
    std::optional<GroupAddress> to;
    if (from)
        to = ArrowStep(*from, arrow, lastRow);
    else
        to = at ? NearestGroup(at->x(), at->y(), lastRow) : ShuffleEntry(1);
    if (to) PlaceOn(*to, within, zoom, lastRow);
    return to;
}

void PointerStepper::PlaceOn(GroupAddress g, std::optional<QPointF> within, int zoom, int lastRow) {
    const Point corner = PointerCellOrigin(g, lastRow);
    const QPointF centre(kPointerCellWidth / 2.0, kPointerCellHeight / 2.0);
    QPointF offset = within.value_or(centre);
    if (!QRectF(0, 0, kPointerCellWidth, kPointerCellHeight).contains(offset)) offset = centre;
    if (placeable_ && board_->devicePixelRatio() != 1) {
        // The pointer can only be placed on whole logical pixels, and the
        // window's corner may itself lie between two: one and a half logical
        // pixels inside the cell, neither rounding can carry it out.
        const double margin = 1.5 / zoom::ToLogical(1, zoom, board_->devicePixelRatioF());
        offset = {std::clamp(offset.x(), margin, kPointerCellWidth - margin),
                  std::clamp(offset.y(), margin, kPointerCellHeight - margin)};
    }
    const QPointF to = QPointF(corner.x, corner.y) + offset;
    if (!placeable_) {
        known_ = to;
        return;
    }
    // Every valid group's cell lies inside the client area, so this only
    // guards the rule against a layout that broke it: a place outside is
    // never taken.
    const double ratio = board_->devicePixelRatioF();
    const QPoint o = OriginIn(*board_, zoom);
    const QPointF logical(zoom::ToLogical(to.x(), zoom, ratio, o.x()),
                          zoom::ToLogical(to.y(), zoom, ratio, o.y()));
    if (!QRectF(board_->rect()).contains(logical)) return;
    QCursor::setPos(board_->mapToGlobal(logical).toPoint());
}

}  // namespace vuvoza
