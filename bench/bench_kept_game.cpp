// What keeping the game in progress costs per turn, over 7-row games of 200,
// 5,000 and 60,000 player turns: on the interface thread the entry's
// encoding and SettingsStore::Set, which is all a turn waits for; on the
// store's worker the write to disk that follows (lock, read, merge,
// temporary file, fsync, rename), as a median and a maximum per write; and
// reading an entry back at start.
//
//   cmake --preset release && cmake --build --preset release --target bench_kept_game
//   build/release/bench/bench_kept_game --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/scratch_dir.h"
#include "game/game.h"
#include "game/kept_game.h"
#include "store/settings_store.h"
#include "tests/game/fake_seam.h"

namespace vuvoza {
namespace {

using namespace std::chrono_literals;

// A shuffled 7-row deal and `turns` random player turns on it, a tenth of
// them taken back again, as the game holds it.
PlayedDeal LongGame(std::size_t turns) {
    testing::FakeSeam seam;
    Game g{seam, seam, kMaxLastRow};
    g.Shuffle();
    PlayedDeal d = g.deal();
    std::mt19937_64 rng(1);
    while (d.playerTurns() < turns || d.position.solved()) {
        if (rng() % 10 == 0 && d.playerTurns() > 0) {
            d.redo.push_back(d.position.turns.back());
            TakeBackPlayerTurn(d.position, d.playerTurns());
            continue;
        }
        d.redo.clear();
        const auto k = static_cast<int>(rng() % GroupCount(kMaxLastRow)) + 1;
        ApplyPlayerTurn(d.position, {ShuffleEntry(k), rng() % 2 == 0});
    }
    return d;
}

SettingsStore::Options Quiet() {
    SettingsStore::Options o;
    o.exitWait = 50ms;
    o.say = [](const std::string&) {};
    return o;
}

void Put(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    ::close(fd);
}

// The interface thread's part of a turn at a game's length: one more turn
// (or one taken back), its entry encoded and handed to the store, which
// returns without touching the disk.
void BM_EncodeAndSet(benchmark::State& state) {
    PlayedDeal d = LongGame(static_cast<std::size_t>(state.range(0)));
    bench::ScratchDir scratch;
    const std::string path = scratch.dir + "/Vuvoza.conf";
    Put(path, "[Property]\nLayers=6\nZoom=2\n");
    SettingsStore store(path, Quiet());
    std::size_t bytes = 0;
    bool forth = true;
    for (auto _ : state) {
        if (forth)
            ApplyPlayerTurn(d.position, {ShuffleEntry(5), true});
        else
            TakeBackPlayerTurn(d.position, d.playerTurns());
        forth = !forth;
        const std::string entry = EncodeKeptGame(d);
        store.Set("Game/Kept7", entry);
        bytes = std::max(bytes, entry.size());
    }
    state.counters["entry_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeAndSet)->Arg(200)->Arg(5'000)->Arg(60'000)->Unit(benchmark::kMicrosecond);

// The worker's part: each turn's entry written to disk in turn, each timed
// from the Set to the moment it is on disk.
void BM_WriteToDisk(benchmark::State& state) {
    PlayedDeal d = LongGame(static_cast<std::size_t>(state.range(0)));
    bench::ScratchDir scratch;
    const std::string path = scratch.dir + "/Vuvoza.conf";
    Put(path, "; mine\n[Property]\nLayers=6\nZoom=2\n");
    SettingsStore store(path, Quiet());
    std::vector<double> ms;
    bool forth = true;
    for (auto _ : state) {
        if (forth)
            ApplyPlayerTurn(d.position, {ShuffleEntry(5), true});
        else
            TakeBackPlayerTurn(d.position, d.playerTurns());
        forth = !forth;
        const auto start = std::chrono::steady_clock::now();
        store.Set("Game/Kept7", EncodeKeptGame(d));
        if (!store.WaitWritten(10s)) state.SkipWithError("not written");
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
}
BENCHMARK(BM_WriteToDisk)
    ->Arg(200)
    ->Arg(5'000)
    ->Arg(60'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(200);

// Reading the entry of a game of that length back at start: the replay and
// every check.
void BM_Decode(benchmark::State& state) {
    const std::string entry = EncodeKeptGame(LongGame(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(DecodeKeptGame(entry));
}
BENCHMARK(BM_Decode)->Arg(200)->Arg(5'000)->Arg(60'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vuvoza

BENCHMARK_MAIN();
