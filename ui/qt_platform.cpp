#include "ui/qt_platform.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "game/host.h"

namespace vuvoza {

QtPlatform::QtPlatform(QWidget* client) : client_(client) {
    clock_.start();
    SeedFromClock();
}

QtPlatform::~QtPlatform() = default;

void QtPlatform::SeedFromClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    random_.seed(static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

void QtPlatform::SetDefaultPointer() {
    if (client_) client_->setCursor(Qt::ArrowCursor);
}

void QtPlatform::SetCrosshairPointer() {
    if (client_) client_->setCursor(Qt::CrossCursor);
}

void QtPlatform::ShowCompletionMessage() {
    if (closing_) return;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Vuvoza [完成]"), QStringLiteral("完成しました"),
                    QMessageBox::Ok, client_ ? client_->window() : nullptr);
    box.exec();
}

bool QtPlatform::ProcessEvents(std::int32_t due) {
    if (closing_) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (closing_) return false;
    const std::int32_t left = TickDiff(due, GetTickCount());
    if (left > 0) {
        QEventLoop wait;
        QTimer::singleShot(std::chrono::milliseconds(left), Qt::PreciseTimer, &wait, &QEventLoop::quit);
        waits_.push_back(&wait);
        wait.exec();
        waits_.erase(std::find(waits_.begin(), waits_.end(), &wait));
    }
    return !closing_;
}

std::int32_t QtPlatform::GetTickCount() {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(clock_.elapsed()));
}

double QtPlatform::RandomValue() { return UnitInterval(random_()); }

void QtPlatform::Close() {
    closing_ = true;
    for (QEventLoop* wait : waits_) wait->quit();
}

}  // namespace vuvoza
