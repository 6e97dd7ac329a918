#include "ui/window_zoom.h"

#include <QAction>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <algorithm>

#include "desktop/window_placement.h"
#include "play/session.h"
#include "render/layout.h"
#include "store/settings.h"
#include "store/settings_store.h"
#include "ui/board_widget.h"
#include "ui/commands.h"
#include "ui/presenter.h"

namespace vuvoza {

WindowZoom::WindowZoom(QMainWindow* window, BoardWidget* board, Presenter& presenter,
                       const Session& session, SettingsStore& settings, CommandTable& commands)
    : window_(window),
      board_(board),
      presenter_(presenter),
      session_(session),
      settings_(settings),
      commands_(commands) {}

void WindowZoom::Open() {
    // Neither zoom is stored here: on a larger screen the stored one comes
    // back, and a first start on another screen opens at that screen's own.
    // 1x tells how much room the screen has.
    ApplyZoom(zoom::kMin);
    const QScreen* opening = window_->screen();
    const int firstStart =
        opening ? zoom::Opening(opening->availableGeometry().height(),
                                window_->height() - board_->height(), opening->devicePixelRatio())
                : zoom::kMin;
    chosenZoom_ = std::clamp(ReadZoom(settings_).value_or(firstStart), zoom::kMin, zoom::kMax);
    if (chosenZoom_ > zoom::kMin) ApplyZoom(std::min(chosenZoom_, LargestZoom()));
    // Another resolution, a panel, or another screen.
    const auto watch = [this](QScreen* s) {
        connect(s, &QScreen::availableGeometryChanged, this, &WindowZoom::FitToScreen);
    };
    for (QScreen* s : QGuiApplication::screens()) watch(s);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, watch);
}

void WindowZoom::ShrinkToFrame() {
    if (!fullScreen_ && zoom_ > LargestZoom()) ApplyZoom(LargestZoom());
}

void WindowZoom::FollowResize() {
    // The layout has given the board widget its new size already.
    if (fullScreen_) FillScreen();
}

void WindowZoom::WatchNativeWindow() {
    if (QWindow* native = window_->windowHandle())
        connect(native, &QWindow::screenChanged, this, &WindowZoom::FitToScreen,
                Qt::UniqueConnection);
}

void WindowZoom::FitToScreen() {
    if (session_.game().hasEnded() || fullScreen_) return;
    // As at start-up: the zoom last chosen, as far as the screen has room for
    // it, so a screen that grows again gets it back.
    // Applied even at the same zoom: a screen of another ratio has another
    // block size.
    ApplyZoom(std::min(chosenZoom_, LargestZoom()));
    KeepOnScreen(window_, window_->frameGeometry());
}

void WindowZoom::ApplyZoom(int z) {
    zoom_ = z;
    const double ratio = window_->devicePixelRatioF();
    // As wide as the menu bar needs to show every title (at a fractional
    // ratio 1x is narrower than the titles), the board centred, the rest
    // black; otherwise just the zoomed board.
    const int width = std::max(zoom::Logical(kClientWidth, z, ratio), MenuBarWidth());
    const int height = zoom::Logical(kClientHeight, z, ratio);
    board_->setFixedSize(width, height);
    presenter_.SetZoom(z, ratio);
    const QMenuBar* bar = window_->menuBar();
    const int barHeight = bar->heightForWidth(width);
    window_->setFixedSize(width, (barHeight > 0 ? barHeight : bar->sizeHint().height()) + height);
}

int WindowZoom::MenuBarWidth() const {
    // The bar lays its titles out one after the other whatever its own width
    // and only then hides those past its edge; the last one's far edge, the
    // bar's margin and its panel's frame after it, is the width that hides
    // none.
    const QMenuBar* bar = window_->menuBar();
    const QStyle* style = bar->style();
    int extent = 0;
    for (QAction* a : bar->actions()) {
        const QRect g = bar->actionGeometry(a);
        if (g.isEmpty()) continue;
        extent = std::max(extent, bar->isRightToLeft() ? bar->width() - g.left() : g.right() + 1);
    }
    return extent + style->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, bar) +
           style->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, bar) +
           2 * style->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, bar);
}

bool WindowZoom::SetFullScreen(bool on) {
    if (on == fullScreen_ || session_.game().hasEnded()) return false;
    fullScreen_ = on;
    commands_.action(Command::FullScreen)->setChecked(on);
    // The screen decides the zoom meanwhile.
    for (Command c : {Command::ZoomIn, Command::ZoomOut, Command::ZoomReset})
        commands_.action(c)->setEnabled(!on);
    if (on) {
        windowedZoom_ = zoom_;
        windowedPlace_ = window_->geometry().topLeft();
        // Sized by the screen from here on.
        board_->setMinimumSize(0, 0);
        board_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window_->setMinimumSize(0, 0);
        window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window_->showFullScreen();
        FillScreen();
    } else {
        window_->showNormal();
        ApplyZoom(windowedZoom_);
        // The client area where it was, as the window manager frames it
        // again (Qt's own restore puts the frame's corner where the screen's
        // was); a compositor places it anew by itself.
        if (ClientPlacesWindows()) window_->setGeometry(QRect(windowedPlace_, window_->size()));
    }
    return true;
}

void WindowZoom::FillScreen() {
    const double ratio = board_->devicePixelRatioF();
    zoom_ = zoom::Filling(static_cast<int>(board_->width() * ratio + 1e-6),
                          static_cast<int>(board_->height() * ratio + 1e-6), ratio);
    presenter_.SetZoom(zoom_, ratio);
    board_->update();
}

int WindowZoom::LargestZoom() const {
    const QScreen* s = window_->screen();
    if (!s) return zoom::kMax;
    const QRect available = s->availableGeometry();
    // Nothing until the window manager has framed the window; the menu bar
    // as it is now (at a larger zoom it is wider and no taller).
    const QMargins frame = FrameMargins(window_);
    return zoom::Largest(available.width(), available.height(), frame.left() + frame.right(),
                         frame.top() + frame.bottom() + window_->height() - board_->height(),
                         s->devicePixelRatio());
}

bool WindowZoom::Zoom(zoom::Step step) {
    if (fullScreen_) return false;
    const int z = zoom::After(step, zoom_, LargestZoom());
    if (z == zoom_) return false;
    const QRect before = window_->frameGeometry();
    const QSize chrome = before.size() - window_->size();
    ApplyZoom(z);
    chosenZoom_ = z;
    // A store that cannot be written costs the setting, not the zoom.
    WriteZoom(settings_, z);
    // Not while the completion message is open: hiding its window could take
    // the message along.
    KeepCentre(window_, before, chrome, !session_.game().isCompletionOpen());
    return true;
}

QPointF WindowZoom::ToClient(QPointF logical) const {
    const double ratio = board_->devicePixelRatioF();
    const QPoint origin = presenter_.Origin();
    return {zoom::ToClient(logical.x(), zoom_, ratio, origin.x()),
            zoom::ToClient(logical.y(), zoom_, ratio, origin.y())};
}

}  // namespace vuvoza
