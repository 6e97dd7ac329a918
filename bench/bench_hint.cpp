// The hint per board size: how long a press takes (every press on the way
// home from 1,000 seeded deals, with and without 10 random turns of the
// player's first), how long the hinted ways are against the deal's own length
// and the shortest, and what the tables of each size cost to build and hold.
// Also the tests' table of every 4-row board's distance, for the distribution
// of distances.
//
// Also the tables read back from the cache: their cost on disk and in
// memory, the first hint after a start, and the hint in a long kept game.
//
//   cmake --preset release && cmake --build --preset release --target bench_hint
//   build/release/bench/bench_hint
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/game.h"
#include "solver/solver.h"
#include "tests/e2e/solver.h"
#include "tests/solver/probe.h"

namespace vuvoza {
namespace {

constexpr int kDeals = 1000;
const std::atomic<bool> kGoOn{false};

// No drawing and no frames: the game only deals.
class InstantSeam final : public Drawing, public Platform {
public:
    std::mt19937_64 rng;

    void DrawTitle() override {}
    void ShowBoard(const Position&) override {}
    void ShowCounter(const Position&) override {}
    void LiftGroup(const Position&, GroupAddress) override {}
    void DropGroup(const Position&, GroupAddress) override {}
    void DrawGroupView(const Position&, GroupAddress, float) override {}
    void SetDefaultPointer() override {}
    void SetCrosshairPointer() override {}
    void ShowCompletionMessage() override {}
    void StartFrameTimer() override {}
    void StopFrameTimer() override {}
    double RandomValue() override { return UnitInterval(rng()); }
};

void Make(Position& g, GroupTurn t) {
    ApplyPlayerTurn(g, t);
}

// Deal number `seed` as the game deals it, then `playerTurns` random turns.
void Deal(Position& g, int rows, std::uint64_t seed, int playerTurns) {
    const int lastRow = rows - 1;
    InstantSeam host;
    Game game(host, host, lastRow);
    host.rng.seed(seed);
    game.Shuffle();
    g = game.position();
    std::mt19937_64 player(seed ^ 0x5eed);
    for (int i = 0; i < playerTurns; ++i) {
        const auto k =
            static_cast<int>(player() % static_cast<std::uint64_t>(GroupCount(lastRow))) + 1;
        Make(g, {ShuffleEntry(k), player() % 2 == 0});
    }
}

double Quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// This thread's CPU time in ms: unlike the wall clock, it leaves out the
// time other processes of a shared machine had the core.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Resident memory of this process, in MiB.
double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

// Every hint on the way home from kDeals deals of one size, each press timed
// in the CPU time of the thread that asks (the solver works it out there).
// The solver's tables are built before the first deal.
//
// The shortest way's length: on 4 rows the tests' table of every board's
// distance; on 5 rows the exact search without a budget. On 6 and 7 rows no
// exact search fits in the benchmark's time, and `lower_bound` is the best it
// affords: a board not found within the reach of the search into the table
// near home is at least one turn farther than that reach.
void BM_Hint(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const int playerTurns = static_cast<int>(state.range(1));
    static const e2e::Distances4 distances4;
    for (auto _ : state) {
        Solver solver;
        testing::SolverProbe probe;
        solver.BuildTables(rows, kGoOn);
        Position g;

        std::vector<double> cpu, first;
        double hinted = 0, dealt = 0, shortest = 0, onShortest = 0, lower = 0;
        for (int d = 0; d < kDeals; ++d) {
            Deal(g, rows, static_cast<std::uint64_t>(d), playerTurns);
            dealt += GroupCount(rows - 1) + 9 + playerTurns;
            std::optional<int> best;
            if (rows == 4) best = distances4.Of(g.cells);
            if (rows == 5) best = probe.ShortestLength5(g.cells);
            if (rows > 5) lower += probe.LowerBound(g.cells, rows);
            int way = 0;
            while (!g.solved()) {
                const double c0 = CpuMs();
                const std::optional<GroupTurn> h = solver.Hint(g.cells, rows, g.turns, kGoOn);
                cpu.push_back(CpuMs() - c0);
                if (way == 0) first.push_back(cpu.back());
                if (!h) {
                    state.SkipWithError("no hint on an unsolved board");
                    return;
                }
                Make(g, *h);
                ++way;
            }
            hinted += way;
            if (best) {
                shortest += *best;
                onShortest += way == *best;
            }
        }
        state.counters["presses"] = static_cast<double>(cpu.size());
        state.counters["median_cpu_ms"] = Quantile(cpu, 0.5);
        state.counters["p95_cpu_ms"] = Quantile(cpu, 0.95);
        state.counters["max_cpu_ms"] = Quantile(cpu, 1.0);
        // The first press of each deal: the one that takes the position in.
        state.counters["first_median_cpu_ms"] = Quantile(first, 0.5);
        state.counters["first_p95_cpu_ms"] = Quantile(first, 0.95);
        state.counters["way"] = hinted / kDeals;
        state.counters["dealt"] = dealt / kDeals;
        if (rows <= 5) {
            state.counters["shortest"] = shortest / kDeals;
            state.counters["on_shortest_pct"] = 100.0 * onShortest / kDeals;
        } else {
            state.counters["lower_bound"] = lower / kDeals;
        }
    }
}
BENCHMARK(BM_Hint)
    ->ArgNames({"rows", "playerTurns"})
    ->ArgsProduct({{4, 5, 6, 7}, {0, 10}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Peak resident memory of this process, in MiB.
double PeakMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The tables of one size built on this thread: the wall time, the CPU time
// of the whole process, the bytes the tables hold and what the resident and
// peak memory grew by. Each size in a process of its own would be cleaner;
// run with --benchmark_filter=BM_Tables/rows:5 for the 5-row figures alone.
void BM_Tables(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const double rss0 = ResidentMiB(), peak0 = PeakMiB();
        timespec p0{}, p1{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &p0);
        const auto t0 = std::chrono::steady_clock::now();
        Solver solver;
        solver.BuildTables(rows, kGoOn);
        state.SetIterationTime(Ms(std::chrono::steady_clock::now() - t0) / 1000.0);
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &p1);
        state.counters["cpu_ms"] = static_cast<double>(p1.tv_sec - p0.tv_sec) * 1e3 +
                                   static_cast<double>(p1.tv_nsec - p0.tv_nsec) / 1e6;
        state.counters["table_MiB"] =
            static_cast<double>(solver.TableBytes(rows)) / (1024.0 * 1024.0);
        state.counters["rss_growth_MiB"] = ResidentMiB() - rss0;
        state.counters["peak_growth_MiB"] = PeakMiB() - peak0;
    }
}
BENCHMARK(BM_Tables)->ArgName("rows")->DenseRange(4, 7)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);

// Every size's tables in one solver: what a player who tries all four sizes
// ends up holding.
void BM_AllTables(benchmark::State& state) {
    for (auto _ : state) {
        const double rss0 = ResidentMiB(), peak0 = PeakMiB();
        Solver solver;
        std::size_t bytes = 0;
        for (int rows = 4; rows <= 7; ++rows) {
            solver.BuildTables(rows, kGoOn);
            bytes += solver.TableBytes(rows);
        }
        state.counters["table_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
        state.counters["rss_growth_MiB"] = ResidentMiB() - rss0;
        state.counters["peak_growth_MiB"] = PeakMiB() - peak0;
    }
}
BENCHMARK(BM_AllTables)->Iterations(1)->Unit(benchmark::kMillisecond);

// A stop during a build, as a quit sets it: the time from the stop to the
// build's return, `after_ms` into the build.
void BM_StopDuringBuild(benchmark::State& state) {
    for (auto _ : state) {
        Solver solver;
        std::atomic<bool> stop{false};
        std::thread builder([&] { solver.BuildTables(static_cast<int>(state.range(1)), stop); });
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
        const auto t0 = std::chrono::steady_clock::now();
        stop = true;
        builder.join();
        state.SetIterationTime(Ms(std::chrono::steady_clock::now() - t0) / 1000.0);
    }
}
// On 5 rows the exact search's tables are building; on 7 rows first the
// phase tables, then those.
BENCHMARK(BM_StopDuringBuild)
    ->ArgNames({"after_ms", "rows"})
    ->ArgsProduct({{50, 1000, 4000}, {5, 7}})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A table cache of this run's own, filled with every size's tables the
// first time a benchmark asks for it, and removed at exit.
const std::string& FilledCache() {
    static const std::string directory = [] {
        std::string name =
            (std::filesystem::temp_directory_path() / "vuvoza-bench-XXXXXX").string();
        const std::string d = std::string(::mkdtemp(name.data())) + "/vuvoza";
        Solver fill(d);
        for (int rows = 4; rows <= 7; ++rows) fill.BuildTables(rows, kGoOn);
        std::atexit([] {
            std::filesystem::remove_all(std::filesystem::path(FilledCache()).parent_path());
        });
        return d;
    }();
    return directory;
}

// The files of a size's tables (its own and the smaller sizes' it reads).
double DiskMiB(int rows) {
    std::uintmax_t bytes = 0;
    for (const auto& f : std::filesystem::directory_iterator(FilledCache())) {
        const std::string n = f.path().filename().string();
        const int r = n[n.find('-') + 1] - '0';
        const bool read = n.starts_with("near-") ? r == rows || (r == 5 && rows > 5)
                                                 : r <= rows;  // pattern-5, edges-6, edges-7
        if (read) bytes += f.file_size();
    }
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// A start with the cache filled: a fresh solver reads a size's tables (the
// wall and CPU time of that, on a warm page cache), then answers ten hints
// on fresh deals. What the files take on disk, and what the process's
// resident memory grew by after the reading and after the ten hints: only
// the pages of the mapped files the searches touched count.
void BM_TablesFromCache(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    FilledCache();
    for (auto _ : state) {
        const double rss0 = ResidentMiB();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = CpuMs();
        Solver solver(FilledCache());
        solver.BuildTables(rows, kGoOn);
        state.counters["read_cpu_ms"] = CpuMs() - c0;
        state.SetIterationTime(Ms(std::chrono::steady_clock::now() - t0) / 1000.0);
        state.counters["rss_after_read_MiB"] = ResidentMiB() - rss0;
        Position g;
        for (int d = 0; d < 10; ++d) {
            Deal(g, rows, static_cast<std::uint64_t>(d), 0);
            benchmark::DoNotOptimize(solver.Hint(g.cells, rows, g.turns, kGoOn));
        }
        state.counters["rss_after_10_hints_MiB"] = ResidentMiB() - rss0;
        state.counters["disk_MiB"] = DiskMiB(rows);
        state.counters["mapped_MiB"] =
            static_cast<double>(solver.TableBytes(rows)) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_TablesFromCache)
    ->ArgName("rows")
    ->DenseRange(4, 7)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The first hint after a second start, per deal a fresh solver on the filled
// cache, in wall time and this thread's CPU. `prepared` 0: the press is the
// first thing asked, so the hint reads the tables itself; 1: the tables were
// read when the deal was shown (the window prepares the size then), as a
// player who looks at the board before pressing H.
void BM_FirstHintAfterStart(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const bool prepared = state.range(1) != 0;
    FilledCache();
    constexpr int kStarts = 200;
    for (auto _ : state) {
        std::vector<double> wall, cpu;
        Position g;
        for (int d = 0; d < kStarts; ++d) {
            Deal(g, rows, static_cast<std::uint64_t>(d), 0);
            Solver solver(FilledCache());
            if (prepared) solver.BuildTables(rows, kGoOn);
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = CpuMs();
            benchmark::DoNotOptimize(solver.Hint(g.cells, rows, g.turns, kGoOn));
            cpu.push_back(CpuMs() - c0);
            wall.push_back(Ms(std::chrono::steady_clock::now() - t0));
        }
        state.counters["median_ms"] = Quantile(wall, 0.5);
        state.counters["p95_ms"] = Quantile(wall, 0.95);
        state.counters["max_ms"] = Quantile(wall, 1.0);
        state.counters["p95_cpu_ms"] = Quantile(cpu, 0.95);
    }
}
BENCHMARK(BM_FirstHintAfterStart)
    ->ArgNames({"rows", "prepared"})
    ->ArgsProduct({{5, 6, 7}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// A kept game of `turns` player turns after a 7-row deal: the first press
// after a restart (a fresh solver, its tables read), and the press after
// each of 100 Undos followed by a different turn, in this thread's CPU.
void BM_LongGameHint(benchmark::State& state) {
    const int turns = static_cast<int>(state.range(0));
    constexpr int kRows7 = 7;
    FilledCache();
    for (auto _ : state) {
        std::vector<double> fresh, afterUndo;
        for (std::uint64_t game = 0; game < 20; ++game) {
            Position g;
            Deal(g, kRows7, game, turns);
            Solver solver(FilledCache());
            solver.BuildTables(kRows7, kGoOn);
            double c0 = CpuMs();
            benchmark::DoNotOptimize(solver.Hint(g.cells, kRows7, g.turns, kGoOn));
            fresh.push_back(CpuMs() - c0);
            std::mt19937_64 player(game);
            for (int u = 0; u < 5; ++u) {
                const GroupTurn last = g.turns.back();
                TakeBackPlayerTurn(g, static_cast<std::size_t>(turns));
                GroupTurn other = last;
                while (other == last)
                    other = {ShuffleEntry(static_cast<int>(player() % 21) + 1), player() % 2 == 0};
                ApplyPlayerTurn(g, other);
                c0 = CpuMs();
                benchmark::DoNotOptimize(solver.Hint(g.cells, kRows7, g.turns, kGoOn));
                afterUndo.push_back(CpuMs() - c0);
            }
        }
        state.counters["fresh_median_ms"] = Quantile(fresh, 0.5);
        state.counters["fresh_p95_ms"] = Quantile(fresh, 0.95);
        state.counters["undo_median_ms"] = Quantile(afterUndo, 0.5);
        state.counters["undo_p95_ms"] = Quantile(afterUndo, 0.95);
        state.counters["undo_max_ms"] = Quantile(afterUndo, 1.0);
    }
}
BENCHMARK(BM_LongGameHint)
    ->ArgName("turns")
    ->Arg(40)
    ->Arg(2000)
    ->Arg(20000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The tests' table of every 4-row board's distance: its build, and the
// distribution it gives: counters d0..d13 count the boards at each distance,
// the last being the hardest positions.
void BM_DistanceTable4(benchmark::State& state) {
    std::vector<std::int64_t> counts;
    for (auto _ : state) counts = e2e::Distances4().Counts();
    for (std::size_t d = 0; d < counts.size(); ++d) {
        // Appended, not "d" + ...: g++ 12 warns falsely (-Wrestrict) on that at -O2.
        std::string name = "d";
        name.append(std::to_string(d));
        state.counters[name] = static_cast<double>(counts[d]);
    }
    state.counters["max_distance"] = static_cast<double>(counts.size() - 1);
}
BENCHMARK(BM_DistanceTable4)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vuvoza

BENCHMARK_MAIN();
