// The deal service of the game window: deals of the kinds that need the
// solver, and every deal's shortest way, prepared on a thread of the
// worker's own, one request after another, their answers brought back to the
// interface thread.
#pragma once

#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <memory>

#include "play/deal_service.h"
#include "solver/distance.h"
#include "solver/solver.h"
#include "store/user_dirs.h"

namespace vuvoza {

class DealWorker final : public QObject, public DealService {
public:
    explicit DealWorker(QObject* parent = nullptr);
    // Stops what runs and waits for it: no answer comes after.
    ~DealWorker() override;

    void Prepare(DealKind kind, int lastRow, double seed, Answer answer) override;
    void PrepareCoded(const CodedDeal& coded, Answer answer) override;
    void Cancel() override;
    void FindShortest(const Position& dealt, ShortestAnswer answer) override;

private:
    // Runs `prepare` on the worker's thread with a fresh stop flag, the one
    // Cancel and a newer deal set.
    void Run(std::function<std::optional<DealService::Ready>(const std::atomic<bool>&)> prepare,
             Answer answer);

    // Only the worker's one thread reads the tables.
    ExactDistances exact_;
    // The hint's search, for the best way known on 6 and 7 rows: the tables
    // the player's cache holds, read, never built here.
    Solver hints_{TableCacheDirectory()};
    std::shared_ptr<std::atomic<bool>> dealStop_;
    std::atomic<bool> ending_{false};
    QThreadPool pool_;
};

}  // namespace vuvoza
