// What keeping the game in progress costs per turn, over a long 7-row game
// (200 turns after the deal): on the interface thread the entry's encoding
// and SettingsStore::Set, which is all a turn waits for; on the store's
// worker the write to disk that follows (lock, read, merge, temporary file,
// fsync, rename), as a median and a maximum per write; and reading an entry
// back at start.
//
//   cmake --preset release && cmake --build --preset release --target bench_kept_game
//   build/release/bench/bench_kept_game --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/kept_game.h"
#include "tests/game/fake_seam.h"
#include "store/settings_store.h"

namespace vuvoza {
namespace {

using namespace std::chrono_literals;

constexpr int kTurns = 200;

// The deal to keep after each of kTurns random player turns on a shuffled
// 7-row board, as the game holds it (a few turns undone along the way).
std::vector<PlayedDeal> LongGame() {
    testing::FakeSeam seam;
    Game g{seam, seam, kMaxLastRow};
    g.Shuffle();
    std::mt19937_64 rng(1);
    std::vector<PlayedDeal> kept;
    while (kept.size() < kTurns) {
        if (rng() % 10 == 0) {
            g.Undo();
        } else {
            const auto k = static_cast<int>(rng() % GroupCount(kMaxLastRow)) + 1;
            g.Play({ShuffleEntry(k), rng() % 2 == 0});
        }
        seam.RunTimer(g);
        if (g.isCompletionOpen()) std::abort();  // a random walk does not solve 7 rows
        if (const std::optional<PlayedDeal> d = g.dealToKeep()) kept.push_back(*d);
    }
    return kept;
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

// The interface thread's part of a turn: the entry encoded and handed to the
// store, which returns without touching the disk.
void BM_EncodeAndSet(benchmark::State& state) {
    const std::vector<PlayedDeal> game = LongGame();
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/Vuvoza.conf";
    Put(path, "[Property]\nLayers=6\nZoom=2\n");
    SettingsStore store(path, Quiet());
    std::size_t turn = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::optional<std::string> entry = EncodeKeptGame(game[turn]);
        store.Set("Game/Kept", *entry);
        bytes = std::max(bytes, entry->size());
        turn = (turn + 1) % game.size();
    }
    state.counters["longest_entry_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeAndSet)->Unit(benchmark::kMicrosecond);

// The worker's part: every turn's entry written to disk in turn, each timed
// from the Set to the moment it is on disk.
void BM_WriteToDisk(benchmark::State& state) {
    const std::vector<PlayedDeal> game = LongGame();
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/Vuvoza.conf";
    Put(path, "; mine\n[Property]\nLayers=6\nZoom=2\n");
    SettingsStore store(path, Quiet());
    std::vector<double> ms;
    std::size_t turn = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store.Set("Game/Kept", *EncodeKeptGame(game[turn]));
        if (!store.WaitWritten(10s)) state.SkipWithError("not written");
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        turn = (turn + 1) % game.size();
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
    state.counters["writes"] = static_cast<double>(ms.size());
}
BENCHMARK(BM_WriteToDisk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2 * kTurns);

// Reading the longest entry back at start: the replay and every check.
void BM_Decode(benchmark::State& state) {
    const std::string entry = *EncodeKeptGame(LongGame().back());
    for (auto _ : state) benchmark::DoNotOptimize(DecodeKeptGame(entry));
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vuvoza

BENCHMARK_MAIN();
