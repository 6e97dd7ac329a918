// The turn animation's frame schedule, seen from inside the game's process.
//
//   frame_schedule [turns] [build]   (default 40; needs DISPLAY or QT_QPA_PLATFORM)
//
// Runs in a scratch home of its own, removed at the end, holding a zoom of 1
// and the 4-row size: the pointer positions below are the 1x client's, and a
// 4-row board builds no tables of the hint, which would share the machine
// with the frames. With `build`, the hint's 5-row tables are built over and
// over on the solver's workers in this process while the turns run, as they
// are when a 5-row board is dealt: the frames must keep their slots
// meanwhile.
//
// Runs the real game window in this process, deals a board, points at a group
// and presses the left button `turns` times (QTest events), one after another
// as each turn ends. Every picture that reaches the window surface passes its
// change callback; the harness chains its own recorder in front of the
// window's, so the game's code is untouched. An 80 x 84 change is one frame
// of the group view. Per turn it reports the number of frames and how far
// each frame lies from its slot: the first frame of a turn is drawn at the
// press, frame k is due 30 k ms after it. Exits 1 when a turn has other than
// 13 frames or a frame lies more than 2 ms from its slot, 2 when the run
// could not be made.
#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "assets/assets.h"
#include "render/pictures.h"
#include "solver/solver.h"
#include "tests/support/window_parts.h"
#include "ui/main_window.h"

using namespace vuvoza;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kFramesPerTurn = 13;
constexpr double kGoalMs = 2.0;

// A home of the run's own: the player's store is never read or written.
class ScratchHome {
public:
    ScratchHome() {
        char tmpl[] = "/tmp/vuvoza-frames-XXXXXX";
        if (!mkdtemp(tmpl)) return;
        path_ = tmpl;
        const std::filesystem::path config = path_ / ".config";
        std::filesystem::create_directories(config / "Vuvoza");
        std::ofstream(config / "Vuvoza" / "Vuvoza.conf") << "[Property]\nLayers=3\nZoom=1\n";
        for (const char* name : {"HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            qputenv(name, QByteArray::fromStdString(path_.string()));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.string()));
        const std::filesystem::path runtime = path_ / "run";
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.string()));
    }
    ~ScratchHome() {
        if (!path_.empty()) std::filesystem::remove_all(path_);
    }
    bool ok() const { return !path_.empty(); }

private:
    std::filesystem::path path_;
};

}  // namespace

int main(int argc, char** argv) {
    const int turns = argc > 1 ? std::atoi(argv[1]) : 40;
    const bool build = argc > 2 && std::strcmp(argv[2], "build") == 0;
    const ScratchHome home;
    if (!home.ok()) return 2;
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vuvoza"));
    QApplication::setApplicationName(QStringLiteral("Vuvoza"));
    std::optional<Surface> sheet = LoadSpriteSheet();
    if (!sheet) return 2;
    MainWindow w(std::move(*sheet));
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return 2;

    std::vector<Clock::time_point> frames;
    auto chained = Parts(w).pictures().window.onChange;
    Parts(w).pictures().window.onChange = [&](const Rect& r) {
        if (r.w == kGroupViewWidth && r.h == kGroupViewHeight) frames.push_back(Clock::now());
        if (chained) chained(r);
    };

    Parts(w).action(Command::Size4)->trigger();
    Parts(w).action(Command::Shuffle)->trigger();
    QWidget* client = Parts(w).board();
    const QPoint group(91, 73);  // group (0, 1) of the 4-row board
    QTest::mouseMove(client, group);
    QApplication::processEvents();

    std::atomic<bool> buildsEnd{false};
    std::atomic<int> builds{0};
    std::thread builder;
    if (build)
        builder = std::thread([&] {
            while (!buildsEnd) {
                ++builds;
                Solver().BuildTables(5, buildsEnd);
            }
        });
    struct Join {
        std::atomic<bool>& end;
        std::thread& t;
        ~Join() {
            end = true;
            if (t.joinable()) t.join();
        }
    } join{buildsEnd, builder};

    int minFrames = 1 << 30, maxFrames = 0;
    double worst = 0, sum = 0, earliest = 0, latest = 0;
    long counted = 0;
    std::vector<double> devs;
    for (int t = 0; t < turns; ++t) {
        // A board the turns happen to solve: deal again.
        if (Parts(w).game().isSolved()) Parts(w).action(Command::Shuffle)->trigger();
        QTest::mouseMove(client, QPoint(2, 2));
        QTest::mouseMove(client, group);
        // The pointer's own report of the move may come later than the calls
        // return: the press must find the group selected.
        if (!QTest::qWaitFor(
                [&] {
                    return Parts(w).game().selection() == GroupAddress{0, 1};
                },
                2000))
            return 2;
        frames.clear();
        // The press draws the first frame; the frame timer the others, while
        // the event loop runs until the animation is over.
        QTest::mousePress(client, Qt::LeftButton, {}, group);
        QTest::mouseRelease(client, Qt::LeftButton, {}, group);
        QEventLoop wait;
        QTimer poll;
        poll.setTimerType(Qt::CoarseTimer);
        QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
            if (!Parts(w).game().isAnimating()) wait.quit();
        });
        poll.start(5);
        wait.exec();
        // The lift's picture came before the clear: every 80 x 84 change since
        // is a frame of the turn.
        if (frames.empty()) {
            minFrames = 0;
            continue;
        }
        const std::vector<Clock::time_point>& turn = frames;
        const int n = static_cast<int>(turn.size());
        minFrames = std::min(minFrames, n);
        maxFrames = std::max(maxFrames, n);
        for (int k = 0; k < n; ++k) {
            const double dev = std::chrono::duration<double, std::milli>(
                                   turn[static_cast<std::size_t>(k)] - turn[0])
                                   .count() -
                               30.0 * k;
            worst = std::max(worst, std::fabs(dev));
            earliest = std::min(earliest, dev);
            latest = std::max(latest, dev);
            sum += std::fabs(dev);
            devs.push_back(std::fabs(dev));
            ++counted;
        }
    }
    std::sort(devs.begin(), devs.end());
    std::printf("platform %s, %d turns\n", qPrintable(QGuiApplication::platformName()), turns);
    std::printf("frames per turn: %d to %d (goal %d)\n", minFrames, maxFrames, kFramesPerTurn);
    std::printf(
        "deviation of a frame from its slot: mean %.2f ms, 99th percentile %.2f ms, worst %.2f ms "
        "(goal <= %.0f ms)\n",
        counted ? sum / static_cast<double>(counted) : 0.0,
        devs.empty() ? 0.0 : devs[devs.size() * 99 / 100], worst, kGoalMs);
    std::printf("earliest frame %.2f ms before its slot, latest %.2f ms after it\n", -earliest,
                latest);
    if (build) std::printf("5-row table builds started meanwhile: %d\n", builds.load());
    Parts(w).pictures().window.onChange = chained;
    const bool met = counted > 0 && minFrames == kFramesPerTurn && maxFrames == kFramesPerTurn &&
                     worst <= kGoalMs;
    if (!met) std::printf("goal missed\n");
    return met ? 0 : 1;
}
