// What the history costs per solve: on the interface thread History::Add
// (the line formatted and handed to the worker, which is all a solve waits
// for); on the worker the append itself (open, lock, one write, fdatasync,
// close), as a median and a maximum, with and without a rotation among them;
// reading two full files when the history is made; and the statistics over
// all of it.
//
//   cmake --preset release && cmake --build --preset release --target bench_history
//   build/release/bench/bench_history --benchmark_repetitions=5
//
// The files go to $TMPDIR (or /tmp): give it a directory on the disk to be
// measured, since an append's cost is mostly its fdatasync.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "play/statistics.h"
#include "store/history.h"

namespace vuvoza {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A directory of its own for each benchmark, removed after it.
struct Dir {
    Dir() {
        std::string templ = (fs::temp_directory_path() / "vuvoza-bench-XXXXXX").string();
        if (!::mkdtemp(templ.data())) std::abort();
        path = templ;
    }
    ~Dir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

HistoryEntry Solve(int i) {
    const int day = 1 + i % 28;
    std::string when =
        "2027-02-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "T10:15:30+01:00";
    return {when,           4 + i % 4,   i % 3 ? "classic" : "13",
            "K3QX-7RTA-PM", 10 + i % 90, 30.0 + i % 500 * 0.7,
            i % 11 == 0,    9 + i % 13};
}

// The interface thread's part of a solve.
void BM_Add(benchmark::State& state) {
    Dir dir;
    History::Options o;
    o.exitWait = 10s;
    History history(dir.path + "/Vuvoza/history", o);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(history.Add(Solve(i++)));
    // Outside the timed loop: the worker catches up before the next run.
    history.WaitWritten(60s);
}
BENCHMARK(BM_Add)->Unit(benchmark::kMicrosecond)->Iterations(500);

// The worker's part: one synced append per solve, timed each. maxBytes 0
// is the default bound; otherwise one rotation every range(0) solves.
void BM_Append(benchmark::State& state) {
    Dir dir;
    const std::string path = dir.path + "/Vuvoza/history";
    const std::size_t line = FormatHistoryLine(Solve(0))->size();
    const std::size_t maxBytes =
        state.range(0) == 0
            ? kHistoryMaxBytes
            : kHistoryHeader.size() + 1 + static_cast<std::size_t>(state.range(0)) * line;
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::string why;
        if (!AppendHistory(path, Solve(i++), maxBytes, 2s, &why)) state.SkipWithError(why.c_str());
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["max_ms"] = ms.back();
}
BENCHMARK(BM_Append)
    ->Arg(0)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300);

// Two files at the bound, read and checked line by line: what making the
// History costs at start, at its largest.
void BM_ReadFull(benchmark::State& state) {
    Dir dir;
    const std::string path = dir.path + "/history";
    for (const std::string& p : {RotatedHistoryPath(path), path}) {
        std::string text = std::string(kHistoryHeader) + "\n";
        for (int i = 0;; ++i) {
            const std::string l = *FormatHistoryLine(Solve(i));
            if (text.size() + l.size() > kHistoryMaxBytes) break;
            text += l;
        }
        FILE* f = std::fopen(p.c_str(), "wb");
        if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size()) std::abort();
        std::fclose(f);
    }
    std::size_t entries = 0;
    for (auto _ : state) entries = ReadHistory(path).entries.size();
    state.counters["solves"] = static_cast<double>(entries);
}
BENCHMARK(BM_ReadFull)->Unit(benchmark::kMillisecond);

// The Statistics window's figures over the same number of solves.
void BM_Statistics(benchmark::State& state) {
    std::vector<HistoryEntry> solves;
    for (int i = 0; i < 35000; ++i) solves.push_back(Solve(i));
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeStatistics(solves, {}, "2027-02-28T12:00:00+01:00"));
}
BENCHMARK(BM_Statistics)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vuvoza

BENCHMARK_MAIN();
