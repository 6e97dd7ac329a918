// The hint on Qt's thread pool: the window's HintService. Table builds run
// on a pool thread of their own at the lowest CPU priority the system gives
// a thread, hints on another; answers come back on the interface thread by
// a queued call. The solver itself has no threads: each run is a plain call
// with this worker's stop flag.
#pragma once

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "play/hint_service.h"
#include "solver/solver.h"

namespace vuvoza {

class HintWorker final : public HintService {
public:
    // Must be made on the interface thread: answers come to it.
    HintWorker();
    // Sets the stop flag and waits for the hint in flight, which sees it
    // within milliseconds; no answer comes after. A build is not waited
    // for: at the lowest priority, on a busy machine, it may not get a core
    // to see the flag for a long while, and a quit must not wait for that.
    // It holds what it uses, ends at its next look at the flag, and touches
    // nothing else (a file it was writing stays under its temporary name
    // until the next write of that table removes it).
    ~HintWorker() override;
    HintWorker(const HintWorker&) = delete;
    HintWorker& operator=(const HintWorker&) = delete;

    void Prepare(int rows) override;
    void Request(const Position& p, Answer answer) override;

private:
    struct Asked {
        Position position;
        Answer answer;
    };
    void RunHints();

    // What the runs use, held by each of them too.
    struct Shared {
        explicit Shared(std::string cacheDirectory) : solver(std::move(cacheDirectory)) {}
        Solver solver;
        std::atomic<bool> stop{false};
    };
    std::shared_ptr<Shared> shared_;
    // Receives the answers on the interface thread; queued calls to it are
    // dropped once it is gone.
    QObject answers_;
    std::mutex lock_;  // the three below
    std::set<int> prepared_;
    std::optional<Asked> asked_;  // the newest request not started yet
    bool hinting_ = false;        // a pool run is taking requests
    // Declared last, so that the hints are waited for before anything above
    // goes. The builds' pool is let go by the destructor, never destroyed:
    // that would wait for its thread.
    QThreadPool* builds_;
    QThreadPool hints_;
};

}  // namespace vuvoza
