// Deals of every kind per board size: how long one takes to prepare on one
// core (median, 99th percentile, max) and how far from home the boards lie
// (mean and histogram of exact distances on 4 and 5 rows), and how many
// turns lead to them (the deal's own, as the kept game stores them). Also what the
// exact tables cost to build and hold. Seeded, so every run deals the same
// boards.
//
//   cmake --preset release && cmake --build --preset release --target bench_deals
//   build/release/bench/bench_deals [deals per kind on 4 rows] [on 5 rows] [on 6 and 7]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/deal_kind.h"
#include "game/seam.h"
#include "solver/deal_maker.h"
#include "solver/distance.h"

namespace vuvoza {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    const auto at = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(at, v.size() - 1)];
}

void Run(DealKind kind, int lastRow, int deals, ExactDistances& exact) {
    std::mt19937_64 rng(20270102 + 100 * static_cast<unsigned>(lastRow) +
                        static_cast<unsigned>(kind.distance) +
                        (kind.type == DealKind::Type::Any ? 50u : 0u));
    const RandomValues random = [&] { return UnitInterval(rng()); };
    const std::atomic<bool> stop{false};
    std::vector<double> times;
    std::map<int, int> histogram;
    double sum = 0, turns = 0;
    int measured = 0;
    for (int i = 0; i < deals; ++i) {
        const Clock::time_point begin = Clock::now();
        const std::optional<PreparedDeal> d = PrepareDeal(kind, lastRow, random, exact, stop);
        times.push_back(Ms(Clock::now() - begin));
        if (!d) {
            std::printf("no deal!\n");
            std::exit(1);
        }
        turns += static_cast<double>(d->position.turns.size());
        std::optional<int> shortest = d->shortest;
        // The classic shuffle's distances are measured apart from its time.
        if (!shortest && ExactDistances::Covers(lastRow))
            shortest = exact.ShortestLength(d->position.cells, lastRow, stop);
        if (shortest) {
            ++histogram[*shortest];
            sum += *shortest;
            ++measured;
        }
    }
    std::printf("%d rows  %-8s %5d deals  median %7.3f ms  p99 %8.3f ms  max %8.3f ms", lastRow + 1,
                FormatDealKind(kind).c_str(), deals, Quantile(times, 0.5), Quantile(times, 0.99),
                Quantile(times, 1.0));
    std::printf("  deal turns %.1f", turns / deals);
    if (measured > 0) {
        std::printf("  mean %.2f  [", sum / measured);
        for (const auto& [distance, count] : histogram) std::printf(" %d:%d", distance, count);
        std::printf(" ]");
    }
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace
}  // namespace vuvoza

int main(int argc, char** argv) {
    using namespace vuvoza;
    const int deals4 = argc > 1 ? std::atoi(argv[1]) : 3000;
    const int deals5 = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int deals67 = argc > 3 ? std::atoi(argv[3]) : 3000;
    ExactDistances exact;
    const std::atomic<bool> stop{false};
    for (int lastRow : {3, 4}) {
        const Clock::time_point begin = Clock::now();
        exact.Prepare(lastRow, stop);
        std::printf("%d rows  tables built in %.0f ms\n", lastRow + 1, Ms(Clock::now() - begin));
    }
    std::printf("tables hold %.1f MB\n", static_cast<double>(exact.bytes()) / 1e6);
    for (int lastRow = kMinLastRow; lastRow <= kMaxLastRow; ++lastRow) {
        const int deals = lastRow == 3 ? deals4 : lastRow == 4 ? deals5 : deals67;
        Run(DealKind::Classic(), lastRow, deals, exact);
        Run(DealKind::Any(), lastRow, deals, exact);
        if (!DealsDistance(lastRow)) continue;
        for (int d = 1; d <= kMaxDealDistance; ++d)
            Run(DealKind::Distance(d), lastRow, deals, exact);
    }
}
