// The settings store, seen from the interface thread: what a write costs the
// caller (with the lock free, with the lock held by another program, with a
// file of 100 MB at the path), what the whole write costs the worker for a
// value the size of a kept game (written after every turn), what reading the
// store at start costs, and a size change at the window with the lock held.
//
//   cmake --preset release && cmake --build --preset release --target bench_settings
//   build/release/bench/bench_settings --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include <QAction>
#include "assets/assets.h"

#include "ui/main_window.h"
#include "store/settings_store.h"

namespace vuvoza {
namespace {

using namespace std::chrono_literals;

void Put(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    ::close(fd);
}

// A live lock: this process's own pid, fresh.
void HoldLock(const std::string& path) {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    Put(path + ".lock", std::to_string(::getpid()) + "\nother\n" + host + "\n");
}

SettingsStore::Options Quiet() {
    SettingsStore::Options o;
    o.exitWait = 50ms;
    o.say = [](const std::string&) {};
    return o;
}

// A kept game's size: a board, a counter and a few hundred turns of history.
std::string KeptGame(int turn) {
    std::string v = "6:" + std::to_string(turn) + ":";
    while (v.size() < 4096) v += "0123456789abcdef";
    return v;
}

// The caller's side of Set(): what a handler pays, whatever the disk does.
void BM_SetCaller(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/Vuvoza.conf";
    const int lockHeld = static_cast<int>(state.range(0));
    const bool big = state.range(1) != 0;
    Put(path, "[Property]\nLayers=5\n");
    if (big) {
        if (::truncate(path.c_str(), 100'000'000) != 0) std::abort();
    }
    if (lockHeld) HoldLock(path);
    SettingsStore store(path, Quiet());
    int i = 0;
    for (auto _ : state) store.Set("Game/Kept", KeptGame(++i));
    state.SetLabel(std::string(lockHeld ? "lock held" : "lock free") +
                   (big ? ", 100 MB file" : ""));
}
BENCHMARK(BM_SetCaller)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMicrosecond);

// The worker's side: one kept-game write, flushed and renamed, end to end.
void BM_KeptGameWrite(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/Vuvoza.conf";
    Put(path, "; mine\n[Property]\nLayers=5\nZoom=2\n");
    SettingsStore store(path, Quiet());
    int i = 0;
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store.Set("Game/Kept", KeptGame(++i));
        if (!store.WaitWritten(10s)) state.SkipWithError("not written");
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
    }
    state.counters["max_ms"] = slowest;
}
BENCHMARK(BM_KeptGameWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading at start: a usual file, one of 100 MB (not read at all) and the
// largest one read.
void BM_Open(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/Vuvoza.conf";
    std::string file = "[Property]\nLayers=5\nZoom=2\n[Game]\nKept=" + KeptGame(1) + "\n";
    // The most the store reads: 256 KiB of short lines.
    if (state.range(0) == 2)
        for (int i = 0; file.size() < (256u << 10) - 64; ++i)
            file += "[S" + std::to_string(i) + "]\nkey=" + std::to_string(i) + "\n";
    Put(path, file);
    if (state.range(0) == 1 && ::truncate(path.c_str(), 100'000'000) != 0) std::abort();
    for (auto _ : state) {
        SettingsStore store(path, Quiet());
        benchmark::DoNotOptimize(store.Value("Property/Layers"));
    }
    state.SetLabel(state.range(0) == 0   ? "usual file"
                   : state.range(0) == 1 ? "100 MB file"
                                         : "256 KiB of lines");
}
BENCHMARK(BM_Open)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A size change at the window (the handler, a new board drawn) with the
// lock held by another program: what was a 32 s freeze.
void BM_SizeChangeWithTheLockHeld(benchmark::State& state) {
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    const std::string conf = dir.path().toStdString() + "/Vuvoza";
    ::mkdir(conf.c_str(), 0700);
    Put(conf + "/Vuvoza.conf", "[Property]\nLayers=5\n");
    HoldLock(conf + "/Vuvoza.conf");
    QString error;
    std::optional<Surface> sheet = LoadSpriteSheet(QStringLiteral(":/chara.gif"), &error);
    if (!sheet) std::abort();
    auto w = std::make_unique<MainWindow>(std::move(*sheet));
    int index = 0;
    for (auto _ : state) {
        index = (index + 1) % 4;
        w->action(SizeCommand(kMinLastRow + index))->trigger();
    }
    w.reset();
}
BENCHMARK(BM_SizeChangeWithTheLockHeld)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vuvoza

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
