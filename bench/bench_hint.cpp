// The hint per board size: how long a hint takes (every hint on the way home
// from 1,000 seeded deals, with and without 10 random turns of the player's
// first), what the first use of a size costs, and how long the hinted ways
// are against the deal's own length and the shortest. Also the table of
// every 4-row board's distance that the 4-row hint does without, for its cost
// and the distribution of distances.
//
//   cmake --preset release && cmake --build --preset release --target bench_hint
//   build/release/bench/bench_hint
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "game/solver.h"

namespace vuvoza {
namespace {

constexpr int kDeals = 1000;

// No drawing, and a clock that jumps to each frame's due time: a turn costs
// only its permutation.
class InstantSeam final : public Drawing, public Platform {
public:
    std::mt19937_64 rng;

    void DrawCounter(const Game&, Flag) override {}
    void LiftGroup(const Game&, Flag) override {}
    void DrawGroupView(const Game&) override {}
    void ComposeBoard(const Game&) override {}
    void PresentBoard() override {}
    void SetDefaultPointer() override {}
    void SetCrosshairPointer() override {}
    void ShowCompletionMessage() override {}
    bool ProcessEvents(std::int32_t due) override {
        now_ = due;
        return true;
    }
    std::int32_t GetTickCount() override { return now_; }
    double RandomValue() override { return UnitInterval(rng()); }

private:
    std::int32_t now_ = 0;
};

void Make(Game& g, GroupTurn t) {
    g.Select(t.group.slot, t.group.row);
    g.turnClockwise = t.clockwise ? kTrue : kFalse;
    g.TurnGroup();
}

// Deal number `seed`, dealt again (from the next seed up) on the rare deal
// that comes out solved, then `playerTurns` random turns.
void Deal(Game& g, InstantSeam& host, int lastRow, std::uint64_t seed, int playerTurns) {
    g.lastRow = static_cast<std::int16_t>(lastRow);
    host.rng.seed(seed);
    do g.Shuffle();
    while (g.inPlaceCount == kCells);
    std::mt19937_64 player(seed ^ 0x5eed);
    for (int i = 0; i < playerTurns; ++i) {
        const auto k = static_cast<int>(player() % static_cast<std::uint64_t>(g.GroupCount())) + 1;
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

// Every hint on the way home from kDeals deals of one size. The solver has
// been used once before, so its table is built: first use is BM_FirstUse's.
void BM_Hint(benchmark::State& state) {
    const int lastRow = static_cast<int>(state.range(0));
    const int playerTurns = static_cast<int>(state.range(1));
    for (auto _ : state) {
        Solver solver, ruler;
        InstantSeam host;
        Game g(host, host);
        Deal(g, host, lastRow, ~std::uint64_t{0}, 0);
        benchmark::DoNotOptimize(solver.Hint(g));

        std::vector<double> ms, cpu;
        double hinted = 0, dealt = 0, shortest = 0, withinReach = 0, hintedWithinReach = 0;
        for (int d = 0; d < kDeals; ++d) {
            Deal(g, host, lastRow, static_cast<std::uint64_t>(d), playerTurns);
            dealt += GroupCount(lastRow) + 9 + playerTurns;
            // The shortest, where it can be had: always on 4 rows, on 5 rows
            // where a search one layer deeper than the hint's own reaches.
            std::optional<int> best;
            if (lastRow == kMinLastRow) best = ruler.Distance4(g);
            if (lastRow == kMinLastRow + 1)
                best = ruler.ShortestLength(g, Solver::BudgetFor(lastRow).forwardDepth + 1);
            int way = 0;
            while (g.inPlaceCount != kCells) {
                const auto t0 = std::chrono::steady_clock::now();
                const double c0 = CpuMs();
                const std::optional<GroupTurn> h = solver.Hint(g);
                cpu.push_back(CpuMs() - c0);
                ms.push_back(Ms(std::chrono::steady_clock::now() - t0));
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
                withinReach += 1;
                hintedWithinReach += way;
            }
        }
        state.counters["hints"] = static_cast<double>(ms.size());
        state.counters["median_ms"] = Quantile(ms, 0.5);
        state.counters["p95_ms"] = Quantile(ms, 0.95);
        state.counters["max_ms"] = Quantile(ms, 1.0);
        state.counters["p95_cpu_ms"] = Quantile(cpu, 0.95);
        state.counters["max_cpu_ms"] = Quantile(cpu, 1.0);
        state.counters["way"] = hinted / kDeals;
        state.counters["dealt"] = dealt / kDeals;
        if (withinReach > 0) {
            state.counters["shortest_deals"] = withinReach;
            state.counters["shortest"] = shortest / withinReach;
            state.counters["way_there"] = hintedWithinReach / withinReach;
        }
    }
}
BENCHMARK(BM_Hint)
    ->ArgNames({"lastRow", "playerTurns"})
    ->ArgsProduct({{3, 4, 5, 6}, {0, 10}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The first hint a fresh solver gives on a size: its table of boards near
// home is built then.
void BM_FirstUse(benchmark::State& state) {
    const int lastRow = static_cast<int>(state.range(0));
    InstantSeam host;
    Game g(host, host);
    Deal(g, host, lastRow, 1, 0);
    double mib = 0;
    for (auto _ : state) {
        const double before = ResidentMiB();
        Solver solver;
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(solver.Hint(g));
        state.SetIterationTime(Ms(std::chrono::steady_clock::now() - t0) / 1000.0);
        mib = std::max(mib, ResidentMiB() - before);
    }
    state.counters["table_MiB"] = mib;
}
BENCHMARK(BM_FirstUse)
    ->ArgName("lastRow")
    ->DenseRange(3, 6)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The other way to hint on 4 rows: a table of every board's distance. Its
// build, and the distribution it gives: counters d0..d13 count the boards at
// each distance, the last being the hardest positions.
void BM_DistanceTable4(benchmark::State& state) {
    std::vector<std::int64_t> counts;
    for (auto _ : state) {
        Solver solver;
        counts = solver.DistanceCounts4();
    }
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
