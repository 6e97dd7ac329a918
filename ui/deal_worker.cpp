#include "ui/deal_worker.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "game/position.h"
#include "solver/deal_maker.h"

namespace vuvoza {

namespace {

// A way back along the deal's own turns, each the other way round, with
// what cancels on the way left out: two turns of a group one way are one
// turn the other way, three are none.
std::vector<GroupTurn> WayBack(const Position& dealt) {
    std::vector<GroupTurn> way;
    for (auto t = dealt.turns.rbegin(); t != dealt.turns.rend(); ++t) {
        const GroupTurn back{t->group, !t->clockwise};
        if (!way.empty() && way.back().group == back.group) {
            if (way.back().clockwise != back.clockwise) {
                way.pop_back();
            } else {
                way.back().clockwise = !back.clockwise;
            }
            continue;
        }
        way.push_back(back);
    }
    return way;
}

std::optional<KnownShortest> Known(const std::optional<int>& turns, int lastRow) {
    if (!turns) return std::nullopt;
    return KnownShortest{*turns, DealsDistance(lastRow)};
}

// The hint's own search played out from the dealt board, as the player
// pressing H again and again would see it, with the tables the cache holds;
// never longer than the deal's way back, which stands in where the search
// does not bring the board home first.
std::vector<GroupTurn> HintedWay(Solver& solver, const Position& dealt,
                                 const std::atomic<bool>& stop) {
    std::vector<GroupTurn> back = WayBack(dealt);
    Position at = dealt;
    std::vector<GroupTurn> way;
    while (!at.solved() && way.size() < back.size() && !stop) {
        const std::optional<GroupTurn> t = solver.Hint(at.cells, at.lastRow + 1, at.turns, stop);
        if (!t) break;
        ApplyPlayerTurn(at, *t);
        way.push_back(*t);
    }
    return at.solved() && way.size() < back.size() ? way : back;
}

}  // namespace

DealWorker::DealWorker(QObject* parent)
    : QObject(parent), dealStop_(std::make_shared<std::atomic<bool>>(false)) {
    pool_.setMaxThreadCount(1);
}

DealWorker::~DealWorker() {
    ending_ = true;
    *dealStop_ = true;
    pool_.waitForDone();
}

void DealWorker::Run(
    std::function<std::optional<DealService::Ready>(const std::atomic<bool>&)> prepare,
    Answer answer) {
    *dealStop_ = true;
    dealStop_ = std::make_shared<std::atomic<bool>>(false);
    pool_.start([this, stop = dealStop_, prepare = std::move(prepare),
                 answer = std::move(answer)]() mutable {
        if (*stop) return;
        std::optional<DealService::Ready> ready = prepare(*stop);
        if (!ready || *stop) return;
        QMetaObject::invokeMethod(
            this,
            [stop, answer = std::move(answer), ready = std::move(*ready)]() mutable {
                if (!*stop) answer(std::move(ready));
            },
            Qt::QueuedConnection);
    });
}

void DealWorker::Prepare(DealKind kind, int lastRow, double seed, Answer answer) {
    Run(
        [this, kind, lastRow, seed](const std::atomic<bool>& stop) {
            // The platform's value seeds the worker's own generator: the
            // deal may take any number of draws, and the platform's is the
            // interface thread's.
            std::mt19937_64 generator(static_cast<std::uint64_t>(std::ldexp(seed, 53)));
            const RandomValues random = [&generator] {
                return std::generate_canonical<double, 53>(generator);
            };
            std::optional<PreparedDeal> deal = PrepareDeal(kind, lastRow, random, exact_, stop);
            if (!deal) return std::optional<DealService::Ready>();
            return std::optional<DealService::Ready>(
                {std::move(deal->position), Known(deal->shortest, lastRow)});
        },
        std::move(answer));
}

void DealWorker::PrepareCoded(const CodedDeal& coded, Answer answer) {
    Run(
        [this, coded](const std::atomic<bool>& stop) {
            std::optional<PreparedDeal> deal = PrepareCodedDeal(coded, exact_, stop);
            if (!deal) return std::optional<DealService::Ready>();
            return std::optional<DealService::Ready>(
                {std::move(deal->position), Known(deal->shortest, coded.lastRow)});
        },
        std::move(answer));
}

void DealWorker::Cancel() {
    *dealStop_ = true;
}

void DealWorker::FindShortest(const Position& dealt, ShortestAnswer answer) {
    pool_.start([this, dealt, answer = std::move(answer)]() mutable {
        // On 6 and 7 rows the best way known is the hint's, played out.
        const BestKnownSearch hinted = [this](const Position& p, const std::atomic<bool>& stop) {
            return std::optional<std::vector<GroupTurn>>(HintedWay(hints_, p, stop));
        };
        const std::optional<ShortestWayHome> way = ShortestWayOf(dealt, exact_, ending_, hinted);
        if (ending_) return;
        std::optional<KnownShortest> found;
        if (way) found = KnownShortest{way->turns, way->exact};
        QMetaObject::invokeMethod(
            this, [answer = std::move(answer), found] { answer(found); }, Qt::QueuedConnection);
    });
}

}  // namespace vuvoza
