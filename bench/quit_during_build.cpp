// A quit while the hint's tables are being built: how long destroying the
// window's HintWorker takes, `after` ms into a build of the 7-row tables on
// an empty cache. The build runs at the lowest priority the system gives a
// thread, so the worker does not wait for it (on a loaded machine that took
// up to 150 ms); the goal is 50 ms. bench/startup_cost.sh times the whole
// process from the key to its end.
//
//   quit_during_build [repeats]   (default 5 per delay)
#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "ui/hint_worker.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int repeats = argc > 1 ? std::atoi(argv[1]) : 5;
    QTemporaryDir scratch;
    double worst = 0;
    for (int after : {50, 1000, 4000}) {
        double slowest = 0;
        for (int i = 0; i < repeats; ++i) {
            // An empty cache each time, so that every run builds.
            const QString home = scratch.path() + QStringLiteral("/%1-%2").arg(after).arg(i);
            qputenv("XDG_CACHE_HOME", home.toLocal8Bit());
            auto worker = std::make_unique<vuvoza::HintWorker>();
            worker->Prepare(7);
            std::this_thread::sleep_for(std::chrono::milliseconds(after));
            const auto t0 = std::chrono::steady_clock::now();
            worker.reset();
            slowest = std::max(slowest, std::chrono::duration<double, std::milli>(
                                            std::chrono::steady_clock::now() - t0)
                                            .count());
        }
        std::printf("quit %4d ms into a 7-row build: slowest of %d %.2f ms\n", after, repeats,
                    slowest);
        worst = std::max(worst, slowest);
    }
    std::printf("slowest quit %.2f ms against a goal of 50 ms: %s\n", worst,
                worst <= 50 ? "met" : "MISSED");
    return worst <= 50 ? 0 : 1;
}
