// The settings store, seen from the interface thread: what a write costs the
// caller (with the lock free, with the lock held by another program, with a
// file of 100 MB at the path), what the whole write costs the worker for a
// value the size of a kept game (written after every turn), and what reading
// the store at start costs. Plain C++: the store alone (a size change at the
// window with the lock held is bench_settings_window).
//
//   cmake --preset release && cmake --build --preset release --target bench_settings
//   build/release/bench/bench_settings --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/scratch_dir.h"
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

// A lock held, as another program holds it, until the descriptor closes.
int HoldLock(const std::string& path) {
    const int fd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) std::abort();
    return fd;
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
    bench::ScratchDir dir;
    const std::string path = dir.dir + "/Vuvoza.conf";
    const int lockHeld = static_cast<int>(state.range(0));
    const bool big = state.range(1) != 0;
    Put(path, "[Property]\nLayers=5\n");
    if (big) {
        if (::truncate(path.c_str(), 100'000'000) != 0) std::abort();
    }
    const int held = lockHeld ? HoldLock(path) : -1;
    SettingsStore store(path, Quiet());
    int i = 0;
    for (auto _ : state) store.Set("Game/Kept7", KeptGame(++i));
    if (held >= 0) ::close(held);
    state.SetLabel(std::string(lockHeld ? "lock held" : "lock free") +
                   (big ? ", 100 MB file" : ""));
}
BENCHMARK(BM_SetCaller)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMicrosecond);

// The worker's side: one kept-game write, flushed and renamed, end to end.
void BM_KeptGameWrite(benchmark::State& state) {
    bench::ScratchDir dir;
    const std::string path = dir.dir + "/Vuvoza.conf";
    Put(path, "; mine\n[Property]\nLayers=5\nZoom=2\n");
    SettingsStore store(path, Quiet());
    int i = 0;
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store.Set("Game/Kept7", KeptGame(++i));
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
    bench::ScratchDir dir;
    const std::string path = dir.dir + "/Vuvoza.conf";
    std::string file = "[Property]\nLayers=5\nZoom=2\n[Game]\nKept7=" + KeptGame(1) + "\n";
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

}  // namespace
}  // namespace vuvoza

BENCHMARK_MAIN();
