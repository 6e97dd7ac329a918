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

void Presenter::SetZoom(int zoom, double ratio) {
    const int block = zoom::Block(zoom, ratio);
    ratio_ = ratio;
    if (block == block_ && !frame_.isNull()) return;
    block_ = block;
    frame_ = QImage(window_.width() * block_, window_.height() * block_, QImage::Format_RGB32);
    Convert({0, 0, window_.width(), window_.height()});
}

QRect Presenter::ToLogical(const QRect& device) const {
    return QRectF(device.x() / ratio_, device.y() / ratio_, device.width() / ratio_,
                  device.height() / ratio_)
        .toAlignedRect();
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
    const QRect picture = frame_.rect();
    for (const QRect& r : asked) {
        const QRectF d(r.x() * ratio_, r.y() * ratio_, r.width() * ratio_, r.height() * ratio_);
        const int left = static_cast<int>(std::floor(d.left())) / block_ * block_;
        const int top = static_cast<int>(std::floor(d.top())) / block_ * block_;
        const int right = static_cast<int>(std::ceil(d.right()));
        const int bottom = static_cast<int>(std::ceil(d.bottom()));
        const QRect from =
            QRect(QPoint(left, top), QPoint((right + block_ - 1) / block_ * block_ - 1,
                                            (bottom + block_ - 1) / block_ * block_ - 1)) &
            picture;
        if (!from.isEmpty()) painter.drawImage(from.topLeft(), frame_, from);
        // The part of a logical pixel past the last block.
        const QRect beyond(QPoint(left, top), QPoint(right - 1, bottom - 1));
        for (const QRect& rest : QRegion(beyond) - QRegion(picture))
            painter.fillRect(rest, Qt::black);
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
