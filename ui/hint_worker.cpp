#include "ui/hint_worker.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <vector>

#include "store/user_dirs.h"

namespace vuvoza {

namespace {

// A table build must never take a core from the turns on screen or from
// the player's other programs: SCHED_IDLE where the kernel has it, else the
// weakest nice. A pool thread keeps it for its later runs, which are builds
// too.
void RunAtLowestPriority() {
    sched_param none{};
    if (sched_setscheduler(0, SCHED_IDLE, &none) == 0) return;
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
}

}  // namespace

HintWorker::HintWorker()
    : shared_(std::make_shared<Shared>(TableCacheDirectory())), builds_(new QThreadPool) {
    // One build at a time (they share the smaller sizes' tables) and one
    // hint at a time (the solver serves them in turn anyway).
    builds_->setMaxThreadCount(1);
    // A build's thread ends with its build, so that a pool let go holds none.
    builds_->setExpiryTimeout(0);
    hints_.setMaxThreadCount(1);
}

HintWorker::~HintWorker() {
    shared_->stop = true;
    hints_.waitForDone();
    // Kept where a leak checker sees it reachable: a few hundred bytes per
    // worker, one worker per window.
    static auto* const letGo = new std::vector<QThreadPool*>;
    letGo->push_back(builds_);
}

void HintWorker::Prepare(int rows) {
    {
        std::lock_guard g(lock_);
        if (!prepared_.insert(rows).second) return;
    }
    builds_->start([shared = shared_, rows] {
        // Reading the kept tables is no build: done at the usual priority, it
        // is over at once even on a busy machine, and the thread ends with
        // it. A thread at the lowest priority is the last a loaded machine
        // runs, and everything that waits for every thread (a sanitizer's
        // check at exit among them) waits for it.
        if (shared->solver.LoadTables(rows)) return;
        RunAtLowestPriority();
        shared->solver.BuildTables(rows, shared->stop);
    });
}

void HintWorker::Request(const Position& p, Answer answer) {
    std::lock_guard g(lock_);
    asked_ = Asked{p, std::move(answer)};
    if (hinting_) return;
    hinting_ = true;
    hints_.start([this] { RunHints(); });
}

void HintWorker::RunHints() {
    for (;;) {
        Asked a;
        {
            std::lock_guard g(lock_);
            if (!asked_ || shared_->stop) {
                hinting_ = false;
                return;
            }
            a = std::move(*asked_);
            asked_.reset();
        }
        const Position& p = a.position;
        const std::optional<GroupTurn> turn =
            shared_->solver.Hint(p.cells, p.lastRow + 1, p.turns, shared_->stop);
        if (shared_->stop) continue;
        QMetaObject::invokeMethod(
            &answers_, [answer = std::move(a.answer), turn] { answer(turn); },
            Qt::QueuedConnection);
    }
}

}  // namespace vuvoza
