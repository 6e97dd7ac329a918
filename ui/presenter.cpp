#include "ui/presenter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <utility>

namespace vuvoza {

Presenter::Presenter(Surface& window, QWidget* client, std::function<void()> redraw)
    : window_(window),
      client_(client),
      redraw_(std::move(redraw)),
      frame_(window.width(), window.height(), QImage::Format_RGB32) {
    frame_.fill(Qt::black);
    window_.onChange = [this](const Rect& r) { OnWindowChange(r); };
}

Presenter::~Presenter() {
    window_.onChange = nullptr;
}

void Presenter::OnWindowChange(const Rect& r) {
    // Only the changed rectangle is converted: the game's pixels carry no
    // alpha, the screen's image wants it opaque.
    for (int y = r.y; y < r.y + r.h; ++y) {
        const Pixel* from = window_.row(y) + r.x;
        auto* to = reinterpret_cast<QRgb*>(frame_.scanLine(y)) + r.x;
        for (int x = 0; x < r.w; ++x) to[x] = 0xFF000000u | from[x];
    }
    const QRect changed(r.x * zoom_, r.y * zoom_, r.w * zoom_, r.h * zoom_);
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
    // No SmoothPixmapTransform: the picture is enlarged nearest-neighbour, by
    // the zoom here and by the desktop's whole-number scale in the painter's
    // device, and stays crisp. A rectangle the platform asked for may cut
    // through a zoomed pixel; the whole pixel is drawn and clipped to it.
    for (const QRect& r : asked) {
        const int left = r.left() / zoom_, top = r.top() / zoom_;
        const QRect from(left, top, (r.right() + zoom_) / zoom_ - left,
                         (r.bottom() + zoom_) / zoom_ - top);
        painter.drawImage(QRect(from.topLeft() * zoom_, from.size() * zoom_), frame_, from);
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
