#include "ui/qt_platform.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QSpacerItem>
#include <algorithm>
#include <chrono>
#include <utility>

#include "desktop/close_request.h"
#include "desktop/x11.h"
#include "ui/commands.h"

using namespace Qt::StringLiterals;

namespace vuvoza {

namespace {
constexpr qint64 kNsPerMs = 1'000'000;
constexpr qint64 kNsPerS = 1'000'000'000;

// The clock of the timer file's slots.
qint64 MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * kNsPerS + now.tv_nsec;
}
}  // namespace

QtPlatform::QtPlatform(QWidget* board) : board_(board) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    random_.seed(static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frameTimer_, &QTimer::timeout, [this] { OnFrameTimer(); });
    // A timer file wakes the event loop at the slot to the microsecond; Qt's
    // own timers only to the millisecond, and serve where there is none.
    frameClock_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (frameClock_ >= 0) {
        frameNotifier_ = std::make_unique<QSocketNotifier>(frameClock_, QSocketNotifier::Read);
        QObject::connect(frameNotifier_.get(), &QSocketNotifier::activated, [this] {
            std::uint64_t expirations = 0;
            if (read(frameClock_, &expirations, sizeof expirations) == sizeof expirations)
                OnFrameTimer();
        });
    }
}

QtPlatform::~QtPlatform() {
    frameTimer_.stop();
    frameNotifier_.reset();
    if (frameClock_ >= 0) close(frameClock_);
    delete box_.data();
    closeWatch_.reset();
}

void QtPlatform::SetDefaultPointer() {
    if (board_) board_->setCursor(Qt::ArrowCursor);
}

void QtPlatform::SetCrosshairPointer() {
    if (board_) board_->setCursor(Qt::CrossCursor);
}

void QtPlatform::ShowCompletionMessage() {
    auto* box = new QMessageBox(QMessageBox::Information,
                                QCoreApplication::translate("Completion", "Vuvoza [完成]"),
                                QCoreApplication::translate("Completion", "完成しました"),
                                QMessageBox::Ok, board_ ? board_->window() : nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Beneath the text, which stays as it is, in the message box's own place
    // for a second line. Qt lets that label wrap at whatever width the box's
    // other parts leave it: unwrapped, it stays one line.
    if (const QString line = completionLine_ ? completionLine_() : QString(); !line.isEmpty()) {
        box->setInformativeText(line);
        if (auto* label = box->findChild<QLabel*>(u"qt_msgbox_informativelabel"_s))
            label->setWordWrap(false);
    }
    // Qt sizes a message box by its text, and "完成しました" is shorter than the
    // title (in English too), which a window manager would then cut short. Room for the title
    // in a bold face, as title bars use, and for the title bar's icon and
    // buttons beside it. (setMinimumWidth would not do: the box fixes its own
    // size when shown, from its layout.)
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        QFont bold = box->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        const int width = metrics.horizontalAdvance(box->windowTitle()) + 6 * metrics.height();
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    // Qt drops a window manager's close of the game window while the box
    // blocks it: the box goes at once, and the window closes after it.
    const QPointer<QWidget> window = board_ ? board_->window() : nullptr;
    const auto closeGame = [this] {
        closeRequested_ = true;
        if (box_) box_->done(QMessageBox::Ok);
    };
    closeWatch_ = std::make_unique<CloseRequestWatch>(window, closeGame);
    // The box has the keyboard while it is up, and the board's keys with it:
    // the Quit keys close the game the same way.
    auto* quit = new QAction(box);
    quit->setShortcuts(ShownKeys(Command::Quit));
    quit->setShortcutContext(Qt::WindowShortcut);
    box->addAction(quit);
    QObject::connect(quit, &QAction::triggered, box, closeGame);
    QObject::connect(box, &QDialog::finished, [this, window, watch = closeWatch_.get()] {
        // Not from inside the watch's own call, which may have led here.
        QTimer::singleShot(0, &frameTimer_, [this, watch] {
            if (closeWatch_.get() == watch) closeWatch_.reset();
        });
        if (onDismiss_) onDismiss_();
        if (std::exchange(closeRequested_, false) && window) window->close();
    });
    box_ = box;
    OfferNoMinimise(box);
    box->open();
}

void QtPlatform::StartFrameTimer() {
    nextSlotNs_ = MonotonicNs() + kFrameMs * kNsPerMs;
    ArmFrameTimer();
}

void QtPlatform::StopFrameTimer() {
    frameTimer_.stop();
    if (frameClock_ >= 0) {
        const itimerspec disarmed{};
        timerfd_settime(frameClock_, 0, &disarmed, nullptr);
        std::uint64_t expirations = 0;
        [[maybe_unused]] const ssize_t n = read(frameClock_, &expirations, sizeof expirations);
    }
}

void QtPlatform::ArmFrameTimer() {
    if (frameClock_ >= 0) {
        itimerspec slot{};
        slot.it_value = {static_cast<time_t>(nextSlotNs_ / kNsPerS),
                         static_cast<long>(nextSlotNs_ % kNsPerS)};
        if (timerfd_settime(frameClock_, TFD_TIMER_ABSTIME, &slot, nullptr) == 0) return;
    }
    // A precise timer waits whole milliseconds from now, and the event
    // dispatcher rounds what is left of that up to the next millisecond: the
    // whole milliseconds left to the slot, rounded down, bring the frame
    // within a millisecond of it either way.
    const qint64 leftNs = nextSlotNs_ - MonotonicNs();
    frameTimer_.start(std::chrono::milliseconds(std::max<qint64>(0, leftNs / kNsPerMs)));
}

void QtPlatform::OnFrameTimer() {
    // The slots stay where they were: a late frame shortens the wait for the
    // next one rather than moving every later slot.
    nextSlotNs_ += kFrameMs * kNsPerMs;
    ArmFrameTimer();
    if (onFrame_) onFrame_();
}

double QtPlatform::RandomValue() {
    return UnitInterval(random_());
}

}  // namespace vuvoza
