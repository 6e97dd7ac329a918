// The core's Platform on Qt: the pointer shapes of the board widget, the
// completion message, the frame timer and the random generator.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>

#include "game/game.h"
#include "game/seam.h"

namespace vuvoza {

class CloseRequestWatch;

class QtPlatform final : public Platform {
public:
    // board: the widget whose pointer shape the game sets and over whose
    // window the completion message is shown. It may be destroyed before this
    // object. The generator is seeded from the clock.
    explicit QtPlatform(QWidget* board);
    ~QtPlatform() override;
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    // What the timer and the message lead to (the game's NextFrame and
    // DismissCompletion); set before the first turn.
    void SetFrameHandler(std::function<void()> onFrame) { onFrame_ = std::move(onFrame); }
    void SetDismissHandler(std::function<void()> onDismiss) { onDismiss_ = std::move(onDismiss); }
    // Asked once each time the completion message opens, for a line beneath
    // its text; an empty line adds nothing.
    void SetCompletionLine(std::function<QString()> line) { completionLine_ = std::move(line); }

    void SetDefaultPointer() override;
    void SetCrosshairPointer() override;
    // A window-modal box, opened and left to Qt's own modal handling: it
    // returns at once and reports its dismissal to the dismiss handler. A
    // window manager's request to close the game window while it is up, and
    // the Quit keys in the box, dismiss the box and then close the window.
    void ShowCompletionMessage() override;
    // Frame k comes kFrameMs * k after the start: the event loop is woken at
    // each slot by a timer file set for it (a precise timer to the
    // millisecond where there is none), the slots counted from the start,
    // never from the frame before, and the interface thread in Qt's event
    // loop all the while.
    void StartFrameTimer() override;
    void StopFrameTimer() override;
    double RandomValue() override;

    // A fixed seed, so that a test run can repeat its deals.
    void Seed(std::uint64_t seed) { random_.seed(seed); }
    // The completion message while it is open, else null.
    QMessageBox* completionMessage() const { return box_; }

private:
    void ArmFrameTimer();
    void OnFrameTimer();

    QPointer<QWidget> board_;
    std::mt19937_64 random_;
    std::function<void()> onFrame_;
    std::function<void()> onDismiss_;
    std::function<QString()> completionLine_;
    // The frame clock: a timer file where the system has one, else the timer.
    QTimer frameTimer_;
    int frameClock_ = -1;
    std::unique_ptr<QSocketNotifier> frameNotifier_;
    qint64 nextSlotNs_ = 0;  // on CLOCK_MONOTONIC
    QPointer<QMessageBox> box_;
    // While the box is up: Qt drops a close request to the window it blocks.
    std::unique_ptr<CloseRequestWatch> closeWatch_;
    bool closeRequested_ = false;
};

}  // namespace vuvoza
