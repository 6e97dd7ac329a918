#include "solver/deal_maker.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "solver/way_home.h"
#include "solver/ways.h"

namespace vuvoza {

namespace {

std::optional<PreparedDeal> WithShortestWay(const BoardCells& cells, int lastRow,
                                            ExactDistances& exact, const std::atomic<bool>& stop) {
    const auto way = exact.ShortestWay(cells, lastRow, stop);
    if (!way) return std::nullopt;
    return PreparedDeal{NewDealPosition(cells, lastRow, TurnsFromHome(*way)),
                        static_cast<int>(way->size())};
}

// Where no short way is known: turns that lead to the board all the same.
PreparedDeal WithSomeWay(const BoardCells& cells, int lastRow) {
    return {NewDealPosition(cells, lastRow, TurnsFromHome(SomeWayHome(cells, lastRow))), {}};
}

// On 5 rows, the distance from which boards are drawn alike rather than as
// turns from home, and how far below it a board's lower bound may lie.
constexpr int kDrawnAlikeFrom = 13;
constexpr int kBoundSlack = 3;

int Draw(const RandomValues& random, int n) {
    return std::min(n - 1, static_cast<int>(std::floor(random() * n)));
}

std::optional<PreparedDeal> AtDistance(int d, int lastRow, const RandomValues& random,
                                       ExactDistances& exact, const std::atomic<bool>& stop) {
    if (!exact.Prepare(lastRow, stop)) return std::nullopt;
    if (lastRow == kMinLastRow) {
        const std::int64_t count = exact.Counts4()[static_cast<std::size_t>(d)];
        const auto k =
            std::min(count - 1,
                     static_cast<std::int64_t>(std::floor(random() * static_cast<double>(count))));
        return WithShortestWay(exact.BoardAt4(d, k), lastRow, exact, stop);
    }
    if (d >= kDrawnAlikeFrom) {
        // Hardly any turns of a shortest form come out this far (one walk
        // in sixty on 5 rows), but one board in nine drawn alike does, and
        // four in nine of those whose bound is within three of d. So the
        // exact search is asked only about those: about 2 searches a deal.
        for (;;) {
            if (stop.load(std::memory_order_relaxed)) return std::nullopt;
            const Position p = AnyDeal(lastRow, random);
            const std::optional<int> bound = exact.LowerBound(p.cells, lastRow, stop);
            if (!bound) return std::nullopt;
            if (*bound < d - kBoundSlack) continue;
            const auto way = exact.ShortestWay(p.cells, lastRow, stop, d);
            if (stop.load()) return std::nullopt;
            if (way && static_cast<int>(way->size()) == d)
                return PreparedDeal{NewDealPosition(p.cells, lastRow, TurnsFromHome(*way)), d};
        }
    }
    const solver::Model m(lastRow + 1);
    for (;;) {
        if (stop.load(std::memory_order_relaxed)) return std::nullopt;
        // Each turn among those the first shortest walk in move order could
        // make next: every board d turns from home is reached by one such
        // walk, and far fewer of them fold back on themselves than of all.
        Position p = SolvedPosition(lastRow);
        std::uint8_t last = solver::kNoMove;
        for (int t = 0; t < d; ++t) {
            std::vector<std::uint8_t> allowed;
            for (int mv = 0; mv < m.moves; ++mv)
                if (!m.Redundant(last, mv)) allowed.push_back(static_cast<std::uint8_t>(mv));
            last =
                allowed[static_cast<std::size_t>(Draw(random, static_cast<int>(allowed.size())))];
            ApplyDealTurn(p, solver::TurnOf(last));
        }
        const std::optional<bool> closer = exact.Closer(p.cells, lastRow, d, stop);
        if (!closer) return std::nullopt;
        if (!*closer) return PreparedDeal{std::move(p), d};
    }
}

}  // namespace

std::vector<GroupTurn> TurnsFromHome(const std::vector<GroupTurn>& wayHome) {
    std::vector<GroupTurn> turns;
    for (auto t = wayHome.rbegin(); t != wayHome.rend(); ++t)
        turns.push_back({t->group, !t->clockwise});
    return turns;
}

std::optional<PreparedDeal> PrepareCodedDeal(const CodedDeal& coded, ExactDistances& exact,
                                             const std::atomic<bool>& stop) {
    if (!ExactDistances::Covers(coded.lastRow)) return WithSomeWay(coded.cells, coded.lastRow);
    return WithShortestWay(coded.cells, coded.lastRow, exact, stop);
}

std::optional<PreparedDeal> PrepareDeal(DealKind kind, int lastRow, const RandomValues& random,
                                        ExactDistances& exact, const std::atomic<bool>& stop) {
    kind = DealtKind(kind, lastRow);
    switch (kind.type) {
        case DealKind::Type::Classic: return PreparedDeal{ShuffleDeal(lastRow, random), {}};
        case DealKind::Type::Any: {
            const Position p = AnyDeal(lastRow, random);
            if (!ExactDistances::Covers(lastRow)) return WithSomeWay(p.cells, lastRow);
            return WithShortestWay(p.cells, lastRow, exact, stop);
        }
        case DealKind::Type::Distance:
            return AtDistance(kind.distance, lastRow, random, exact, stop);
    }
    return std::nullopt;
}

}  // namespace vuvoza
