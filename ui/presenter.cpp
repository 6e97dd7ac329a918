#include "ui/presenter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <utility>

#include "render/zoom.h"

namespace vuvoza {

Presenter::Presenter(Surface& window, QWidget* client, std::function<void()> redraw)
    : window_(window), client_(client), redraw_(std::move(redraw)) {
    SetZoom(1, 1);
    window_.onChange = [this](const Rect& r) { OnWindowChange(r); };
}

Presenter::~Presenter() {
    window_.onChange = nullptr;
}

namespace {

// The held mark: a white ring one surface pixel wide just outside the marked
// rectangle and a black one just inside, so that it shows on every tile.
constexpr int kHeldRing = 1;

}  // namespace

void Presenter::SetZoom(int zoom, double ratio) {
    const int block = zoom::Block(zoom, ratio);
    ratio_ = ratio;
    zoom_ = zoom;
    if (block == block_ && !frame_.isNull()) return;
    block_ = block;
    frame_ = QImage(window_.width() * block_, window_.height() * block_, QImage::Format_RGB32);
    Convert({0, 0, window_.width(), window_.height()});
}

QPoint Presenter::Origin() const {
    return {zoom::Origin(client_->width(), window_.width(), zoom_, ratio_),
            zoom::Origin(client_->height(), window_.height(), zoom_, ratio_)};
}

QRect Presenter::ToLogical(const QRect& device) const {
    const QPoint o = Origin();
    return QRectF((device.x() + o.x()) / ratio_, (device.y() + o.y()) / ratio_,
                  device.width() / ratio_, device.height() / ratio_)
        .toAlignedRect();
}

void Presenter::ShowHeld(std::optional<Rect> r) {
    if (r == held_) return;
    for (const std::optional<Rect>& m : {held_, r}) {
        if (!m) continue;
        const int edge = kHeldRing * block_;
        const QRect changed = ToLogical(QRect(m->x * block_ - edge, m->y * block_ - edge,
                                              m->w * block_ + 2 * edge, m->h * block_ + 2 * edge));
        ownDirty_ += changed;
        client_->update(changed);
    }
    held_ = r;
}

void Presenter::Convert(const Rect& r) {
    // The game's pixels carry no alpha, the screen's image wants it opaque;
    // each is written block_ x block_ times, nearest-neighbour by hand rather
    // than by QImage::scaled, whose exactness at a whole factor is not
    // promised.
    for (int y = r.y; y < r.y + r.h; ++y) {
        const Pixel* from = window_.row(y) + r.x;
        auto* first = reinterpret_cast<QRgb*>(frame_.scanLine(y * block_)) + r.x * block_;
        for (int x = 0; x < r.w; ++x)
            std::fill_n(first + x * block_, block_, 0xFF000000u | from[x]);
        for (int k = 1; k < block_; ++k)
            std::copy_n(first, r.w * block_,
                        reinterpret_cast<QRgb*>(frame_.scanLine(y * block_ + k)) + r.x * block_);
    }
}

void Presenter::OnWindowChange(const Rect& r) {
    // Only the changed rectangle is converted.
    Convert(r);
    const QRect changed = ToLogical(QRect(r.x * block_, r.y * block_, r.w * block_, r.h * block_));
    if (painting_) {
        changedWhilePainting_ += changed;
        return;
    }
    ownDirty_ += changed;
    client_->update(changed);
}

void Presenter::Paint(QPaintEvent* event) {
    const QRegion asked = event->region();
    if (!(asked - ownDirty_).isEmpty()) {
        painting_ = true;
        redraw_();
        painting_ = false;
    }
    ownDirty_ -= asked;

    QPainter painter(client_);
    // Drawn in device pixels: with the painter's scale undone, the frame's
    // blocks land 1:1 on the device grid whatever the ratio, where letting
    // Qt enlarge a picture pixel by a fractional ratio would make some
    // blocks a device pixel wider than others. No SmoothPixmapTransform is
    // needed, as nothing is scaled. A rectangle the platform asked for may
    // cut through a block; the whole block is drawn and clipped to it.
    painter.setWorldTransform(QTransform::fromScale(1 / ratio_, 1 / ratio_));
    const QPoint o = Origin();
    const QRect picture(o, frame_.size());
    QRegion drawn;
    for (const QRect& r : asked) {
        const QRectF d(r.x() * ratio_, r.y() * ratio_, r.width() * ratio_, r.height() * ratio_);
        const QRect need(
            QPoint(static_cast<int>(std::floor(d.left())), static_cast<int>(std::floor(d.top()))),
            QPoint(static_cast<int>(std::ceil(d.right())) - 1,
                   static_cast<int>(std::ceil(d.bottom())) - 1));
        drawn += need;
        const QRect inside = need & picture;
        if (!inside.isEmpty()) {
            // Whole blocks, measured from the picture's corner.
            const QRect from = inside.translated(-o);
            const QPoint first(from.left() / block_ * block_, from.top() / block_ * block_);
            const QPoint last((from.right() / block_ + 1) * block_ - 1,
                              (from.bottom() / block_ + 1) * block_ - 1);
            const QRect blocks = QRect(first, last) & frame_.rect();
            painter.drawImage(blocks.topLeft() + o, frame_, blocks);
        }
        // Around the picture, and the part of a logical pixel past its last
        // block.
        for (const QRect& rest : QRegion(need) - QRegion(picture))
            painter.fillRect(rest, Qt::black);
    }
    if (held_) {
        painter.setClipRegion(drawn);
        const int b = block_;
        const QRect inner(o.x() + held_->x * b, o.y() + held_->y * b, held_->w * b, held_->h * b);
        const QRect outer =
            inner.adjusted(-kHeldRing * b, -kHeldRing * b, kHeldRing * b, kHeldRing * b);
        const QRect innermost =
            inner.adjusted(kHeldRing * b, kHeldRing * b, -kHeldRing * b, -kHeldRing * b);
        for (const QRect& ring : QRegion(outer) - QRegion(inner)) painter.fillRect(ring, Qt::white);
        for (const QRect& ring : QRegion(inner) - QRegion(innermost))
            painter.fillRect(ring, Qt::black);
    }
    painter.end();

    const QRegion rest = changedWhilePainting_ - asked;
    changedWhilePainting_ = QRegion();
    if (!rest.isEmpty()) {
        ownDirty_ += rest;
        client_->update(rest);
    }
}

}  // namespace vuvoza
