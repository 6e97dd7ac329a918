#include "solver/solver.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "solver/exact.h"
#include "solver/phases.h"
#include "solver/ways.h"

namespace vuvoza {

using namespace solver;

namespace {

// Chosen over bench/bench_hint's 1,000 seeded deals: eight first-phase
// ways of the fewest turns per edge and eight of one more on the edges up
// to one turn behind the nearest (sixteen shortened the mean way by a tenth
// of a turn for a p95 a third higher), edges up to two turns behind the
// nearest searched (one gave ways 0.02 turns longer),
// and the 5-row searches of one hint together held to about 45 ms of one
// core.
constexpr PhaseBudget kPhaseBudget{8, 90000, 2, 20000, 100000};
// 7 rows, chosen the same way (300 deals): three 7-row first phases of the
// fewest turns per edge, and three one longer on the nearest edges alone
// (also on an edge one turn behind: 0.1 turns shorter, p95 a fifth higher),
// on each of their rests two 6-row first phases and two more per edge.
// Two 7-row ways gave ways 0.16 turns longer.
constexpr Phase7Budget kPhase7Budget{3, 150000, 2, 12000, 1, 15000, 100000};

bool KnownSize(int lastRow) {
    return lastRow >= kMinLastRow && lastRow <= kMaxLastRow;
}

}  // namespace

struct Solver::Impl {
    // The tables of one size. Each is set once, under `lock`, and never
    // changed after: a reader that saw it set may use it without the lock.
    struct Size {
        explicit Size(int lastRow) : model(lastRow), budget(NearBudgetFor(lastRow)) {}
        const Model model;
        const NearBudget budget;
        std::optional<Table> near;
        std::unique_ptr<ExactTables> exact;  // 5 rows
        // 6 and 7 rows; each also needs the tables of every smaller size's
        // phases and 5 rows' exact tables.
        std::unique_ptr<PhaseTables> phases;
        bool queued = false;
        // Held while `near` is built, so that the two workers never build it twice.
        std::mutex building;
    };

    struct Request {
        BoardCells board;
        int lastRow = 0;
        std::vector<GroupTurn> history;
        Answer answer;
    };

    std::atomic<bool> stop{false};
    mutable std::mutex lock;  // the sizes' tables, the queues
    std::condition_variable changed;
    std::array<Size, 4> sizes{Size(3), Size(4), Size(5), Size(6)};
    std::deque<int> toBuild;
    std::optional<Request> request;

    // Held while a hint is worked out: the caches below are the searches'.
    std::mutex work;
    WayBack back;
    // The last way the exact or the phase search found, as the boards along
    // it: a board later on it has the rest of the same way for its answer.
    struct Found {
        int lastRow = -1;
        std::vector<State> boards;
        Way way;
    } found;

    std::thread builder, hinter;

    Impl() {
        builder = std::thread([this] { BuildLoop(); });
        hinter = std::thread([this] { HintLoop(); });
    }
    ~Impl() {
        {
            std::lock_guard g(lock);
            stop = true;
        }
        changed.notify_all();
        builder.join();
        hinter.join();
    }

    Size& SizeFor(int lastRow) { return sizes[static_cast<std::size_t>(lastRow - kMinLastRow)]; }

    bool ReadyLocked(const Size& s, int lastRow) const {
        const Size& five = sizes[static_cast<std::size_t>(kExactLastRow - kMinLastRow)];
        if (lastRow == kExactLastRow) return s.near && s.exact;
        const Size& six = sizes[static_cast<std::size_t>(kPhaseLastRow - kMinLastRow)];
        if (lastRow == kPhaseLastRow) return s.near && s.phases && five.near && five.exact;
        if (lastRow == kPhase7LastRow)
            return s.near && s.phases && six.phases && five.near && five.exact;
        return s.near.has_value();
    }

    void Queue(int lastRow) {
        std::lock_guard g(lock);
        Size& s = SizeFor(lastRow);
        if (s.queued || ReadyLocked(s, lastRow)) return;
        s.queued = true;
        toBuild.push_back(lastRow);
        changed.notify_all();
    }

    // The table near home, built here if the table worker has not built it:
    // an answer never waits for another size's build.
    const Table* Near(int lastRow) {
        Size& s = SizeFor(lastRow);
        std::lock_guard b(s.building);
        {
            std::lock_guard g(lock);
            if (s.near) return &*s.near;
        }
        std::optional<Table> t = BuildTable(s.model, s.budget.tableDepth, stop);
        std::lock_guard g(lock);
        if (!t) return nullptr;
        s.near = std::move(t);
        changed.notify_all();
        return &*s.near;
    }

    const ExactTables* Exact() {
        std::lock_guard g(lock);
        return SizeFor(kExactLastRow).exact.get();
    }

    const PhaseTables* Phases(int lastRow) {
        std::lock_guard g(lock);
        return SizeFor(lastRow).phases.get();
    }

    void BuildPhases(int lastRow) {
        if (Phases(lastRow)) return;
        std::optional<PhaseTables> p =
            BuildPhaseTables(SizeFor(lastRow).model, lastRow, SizeFor(lastRow - 1).model, stop);
        if (!p) return;
        std::lock_guard g(lock);
        SizeFor(lastRow).phases = std::make_unique<PhaseTables>(std::move(*p));
    }

    void BuildLoop() {
        for (;;) {
            int lastRow = 0;
            {
                std::unique_lock g(lock);
                changed.wait(g, [&] { return stop || !toBuild.empty(); });
                if (stop) return;
                lastRow = toBuild.front();
                toBuild.pop_front();
            }
            if (!Near(lastRow)) return;
            for (int r = kPhaseLastRow; r <= lastRow; ++r) BuildPhases(r);
            if (lastRow >= kExactLastRow && !Exact()) {
                if (!Near(kExactLastRow)) return;
                std::unique_ptr<ExactTables> x = BuildExactTables(stop);
                if (!x) return;
                std::lock_guard g(lock);
                SizeFor(kExactLastRow).exact = std::move(x);
            }
            std::lock_guard g(lock);
            SizeFor(lastRow).queued = false;
            changed.notify_all();
        }
    }

    void HintLoop() {
        for (;;) {
            Request r;
            {
                std::unique_lock g(lock);
                changed.wait(g, [&] { return stop || request; });
                if (stop) return;
                r = std::move(*request);
                request.reset();
            }
            const std::optional<GroupTurn> turn =
                Compute(r.board, r.lastRow, r.history, kExactNodeBudget);
            if (stop) return;
            r.answer(turn);
        }
    }

    void WaitReady(int lastRow) {
        Queue(lastRow);
        std::unique_lock g(lock);
        changed.wait(g, [&] { return stop || ReadyLocked(SizeFor(lastRow), lastRow); });
    }

    // The way back, if it leads from this board home.
    std::optional<Way> WayBackFor(const Size& size, const Table& t, int lastRow,
                                  std::span<const GroupTurn> history, const State& start) {
        back.Advance(size.model, t, size.budget, lastRow, history);
        if (back.broken) return std::nullopt;
        State s = start;
        std::uint64_t h = 0;
        for (std::uint8_t mv : back.way) size.model.Apply(s, h, mv);
        if (s != kSolved) return std::nullopt;
        return back.way;
    }

    // The next move of the last way found, if the board lies on it.
    std::optional<std::uint8_t> NextFound(int lastRow, const State& start) const {
        if (found.lastRow != lastRow) return std::nullopt;
        for (std::size_t i = 0; i < found.boards.size(); ++i)
            if (found.boards[i] == start) return found.way[i];
        return std::nullopt;
    }

    void Keep(int lastRow, const Model& m, const State& start, const Way& way) {
        found = Found{lastRow, {}, way};
        State s = start;
        std::uint64_t h = 0;
        for (std::uint8_t mv : way) {
            found.boards.push_back(s);
            m.Apply(s, h, mv);
        }
    }

    std::optional<GroupTurn> Compute(const BoardCells& board, int lastRow,
                                     std::span<const GroupTurn> history, std::int64_t budget) {
        if (!KnownSize(lastRow)) return std::nullopt;
        const std::optional<State> start = StateOf(board, lastRow);
        if (!start || *start == kSolved) return std::nullopt;
        std::lock_guard g(work);
        Size& size = SizeFor(lastRow);
        const Table* t = Near(lastRow);
        if (!t) return std::nullopt;
        if (const std::optional<std::uint8_t> mv = NextFound(lastRow, *start)) return TurnOf(*mv);
        const ExactTables* x = Exact();
        if (lastRow == kExactLastRow && x) {
            const ExactAnswer a = SolveExact(*x, size.model, *t, *start, budget, stop);
            if (a.way && !a.way->empty()) {
                Keep(lastRow, size.model, *start, *a.way);
                return TurnOf(a.way->front());
            }
        }
        const std::optional<Way> way = WayBackFor(size, *t, lastRow, history, *start);
        const int reach = size.budget.tableDepth + size.budget.forwardDepth;
        // Only a way shorter than the way back is worth finding: if none
        // exists within reach, the way back is itself a shortest one or
        // beyond reach.
        const int wanted = way ? std::min(static_cast<int>(way->size()) - 1, reach) : reach;
        if (const std::optional<Way> near =
                Search(size.model, *t, *start, wanted, size.budget.forwardDepth);
            near && !near->empty())
            return TurnOf(near->front());
        const PhaseTables* p = lastRow >= kPhaseLastRow ? Phases(lastRow) : nullptr;
        const PhaseTables* p6 = Phases(kPhaseLastRow);
        if (p && p6 && x) {
            const Size& five = SizeFor(kExactLastRow);
            const int shorterThan = way ? static_cast<int>(way->size()) : INT_MAX;
            const std::optional<Way> w =
                lastRow == kPhaseLastRow
                    ? SolveByPhases(*p, size.model, *x, five.model, *five.near, *start, shorterThan,
                                    kPhaseBudget, stop)
                    : SolveByPhases7(*p, size.model, *p6, SizeFor(kPhaseLastRow).model, *x,
                                     five.model, *five.near, *start, shorterThan, kPhase7Budget,
                                     stop);
            if (w && !w->empty()) {
                Keep(lastRow, size.model, *start, *w);
                return TurnOf(w->front());
            }
        }
        if (way && !way->empty()) return TurnOf(way->front());
        return std::nullopt;
    }
};

Solver::Solver() : impl_(std::make_unique<Impl>()) {}
Solver::~Solver() = default;

void Solver::Prepare(int lastRow) {
    if (KnownSize(lastRow)) impl_->Queue(lastRow);
}

bool Solver::Ready(int lastRow) const {
    if (!KnownSize(lastRow)) return false;
    std::lock_guard g(impl_->lock);
    return impl_->ReadyLocked(impl_->SizeFor(lastRow), lastRow);
}

void Solver::RequestHint(const BoardCells& board, int lastRow, std::span<const GroupTurn> history,
                         Answer answer) {
    Prepare(lastRow);
    std::lock_guard g(impl_->lock);
    impl_->request =
        Impl::Request{board, lastRow, {history.begin(), history.end()}, std::move(answer)};
    impl_->changed.notify_all();
}

std::optional<GroupTurn> Solver::Hint(const BoardCells& board, int lastRow,
                                      std::span<const GroupTurn> history) {
    return Hint(board, lastRow, history, kExactNodeBudget);
}

std::optional<GroupTurn> Solver::Hint(const BoardCells& board, int lastRow,
                                      std::span<const GroupTurn> history,
                                      std::int64_t exactNodeBudget) {
    if (!KnownSize(lastRow)) return std::nullopt;
    impl_->WaitReady(lastRow);
    return impl_->Compute(board, lastRow, history, exactNodeBudget);
}

std::optional<GroupTurn> Solver::HintNow(const BoardCells& board, int lastRow,
                                         std::span<const GroupTurn> history) {
    Prepare(lastRow);
    return impl_->Compute(board, lastRow, history, kExactNodeBudget);
}

std::optional<int> Solver::ShortestLength5(const BoardCells& board) {
    const std::optional<State> s = StateOf(board, kExactLastRow);
    if (!s) return std::nullopt;
    impl_->WaitReady(kExactLastRow);
    const Table* t = impl_->Near(kExactLastRow);
    const ExactTables* x = impl_->Exact();
    if (!t || !x) return std::nullopt;
    const ExactAnswer a =
        SolveExact(*x, impl_->SizeFor(kExactLastRow).model, *t, *s, INT64_MAX, impl_->stop);
    if (!a.way) return std::nullopt;
    return static_cast<int>(a.way->size());
}

int Solver::LowerBound(const BoardCells& board, int lastRow) {
    const std::optional<State> s = StateOf(board, lastRow);
    if (!s || lastRow <= kMinLastRow || lastRow > kMaxLastRow) return -1;
    impl_->WaitReady(lastRow);
    if (const ExactTables* x = lastRow == kExactLastRow ? impl_->Exact() : nullptr)
        return solver::LowerBound(*x, *s);
    const Table* t = impl_->Near(lastRow);
    if (!t) return -1;
    const NearBudget& b = impl_->SizeFor(lastRow).budget;
    const std::optional<Way> w =
        Search(impl_->SizeFor(lastRow).model, *t, *s, INT_MAX, b.forwardDepth);
    return w ? static_cast<int>(w->size()) : b.tableDepth + b.forwardDepth + 1;
}

std::optional<int> Solver::WayBackLength(const BoardCells& board, int lastRow,
                                         std::span<const GroupTurn> history) {
    const std::optional<State> s = StateOf(board, lastRow);
    if (!s || !KnownSize(lastRow)) return std::nullopt;
    std::lock_guard g(impl_->work);
    const Table* t = impl_->Near(lastRow);
    if (!t) return std::nullopt;
    const std::optional<Way> w =
        impl_->WayBackFor(impl_->SizeFor(lastRow), *t, lastRow, history, *s);
    if (!w) return std::nullopt;
    return static_cast<int>(w->size());
}

std::size_t Solver::TableBytes(int lastRow) const {
    if (!KnownSize(lastRow)) return 0;
    std::lock_guard g(impl_->lock);
    const Impl::Size& s = impl_->SizeFor(lastRow);
    return (s.near ? s.near->set.bytes() + s.near->distance.capacity() : 0) +
           (s.exact ? s.exact->bytes() : 0) + (s.phases ? s.phases->bytes() : 0);
}

}  // namespace vuvoza
