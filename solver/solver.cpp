#include "solver/solver.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <vector>

#include "solver/exact.h"
#include "solver/phases.h"
#include "solver/tables.h"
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

}  // namespace

struct Solver::Impl {
    explicit Impl(std::string cacheDirectory) : tables(std::move(cacheDirectory)) {}
    Tables tables;
    // Held while a hint is worked out: the caches below are the searches'.
    std::mutex work;
    WayBack back;
    // The last way the exact or the phase search found, as the boards along
    // it: a board later on it has the rest of the same way for its answer.
    struct KeptWay {
        int rows = 0;
        std::vector<State> boards;
        Way way;
    } kept;

    // The way back, if it leads from this board home.
    std::optional<Way> WayBackFor(int rows, const Table& t, std::span<const GroupTurn> history,
                                  const State& start) {
        const Model& m = tables.ModelOf(rows);
        back.Advance(m, t, tables.BudgetOf(rows), rows, history);
        if (back.broken) return std::nullopt;
        Way way = back.Current();
        State s = start;
        std::uint64_t h = 0;
        for (std::uint8_t mv : way) m.Apply(s, h, mv);
        if (s != kSolved) return std::nullopt;
        return way;
    }

    // The next move of the last way found, if the board lies on it.
    std::optional<std::uint8_t> NextOnKeptWay(int rows, const State& start) const {
        if (kept.rows != rows) return std::nullopt;
        for (std::size_t i = 0; i < kept.boards.size(); ++i)
            if (kept.boards[i] == start) return kept.way[i];
        return std::nullopt;
    }

    void KeepWay(int rows, const Model& m, const State& start, const Way& way) {
        kept = KeptWay{rows, {}, way};
        State s = start;
        std::uint64_t h = 0;
        for (std::uint8_t mv : way) {
            kept.boards.push_back(s);
            m.Apply(s, h, mv);
        }
    }

    std::optional<GroupTurn> Compute(const BoardCells& board, int rows,
                                     std::span<const GroupTurn> history,
                                     const std::atomic<bool>& stop, std::int64_t budget) {
        if (!Tables::Known(rows)) return std::nullopt;
        const std::optional<State> start = StateOf(board, rows);
        if (!start || *start == kSolved) return std::nullopt;
        tables.Load(rows);
        std::lock_guard g(work);
        const Model& model = tables.ModelOf(rows);
        const NearBudget& nearBudget = tables.BudgetOf(rows);
        const Table* t = tables.Near(rows, stop);
        if (!t) return std::nullopt;
        if (const std::optional<std::uint8_t> mv = NextOnKeptWay(rows, *start)) return TurnOf(*mv);
        const ExactTables* x = tables.Exact();
        if (rows == kExactRows && x) {
            const ExactAnswer a = SolveExact(*x, model, *t, *start, budget, stop);
            if (a.way && !a.way->empty()) {
                KeepWay(rows, model, *start, *a.way);
                return TurnOf(a.way->front());
            }
        }
        if (stop.load(std::memory_order_relaxed)) return std::nullopt;
        const std::optional<Way> way = WayBackFor(rows, *t, history, *start);
        const int reach = nearBudget.tableDepth + nearBudget.forwardDepth;
        // Only a way shorter than the way back is worth finding: if none
        // exists within reach, the way back is itself a shortest one or
        // beyond reach.
        const int wanted = way ? std::min(static_cast<int>(way->size()) - 1, reach) : reach;
        if (const std::optional<Way> near =
                Search(model, *t, *start, wanted, nearBudget.forwardDepth);
            near && !near->empty())
            return TurnOf(near->front());
        const PhaseTables* p = tables.Phases(rows);
        const PhaseTables* p6 = tables.Phases(kPhaseRows);
        const Table* near5 = x ? tables.Near(kExactRows, stop) : nullptr;
        if (p && p6 && x && near5) {
            const Model& five = tables.ModelOf(kExactRows);
            const int shorterThan = way ? static_cast<int>(way->size()) : INT_MAX;
            const std::optional<Way> w =
                rows == kPhaseRows
                    ? SolveByPhases(*p, model, *x, five, *near5, *start, shorterThan, kPhaseBudget,
                                    stop)
                    : SolveByPhases7(*p, model, *p6, tables.ModelOf(kPhaseRows), *x, five, *near5,
                                     *start, shorterThan, kPhase7Budget, stop);
            if (w && !w->empty()) {
                KeepWay(rows, model, *start, *w);
                return TurnOf(w->front());
            }
        }
        if (stop.load(std::memory_order_relaxed)) return std::nullopt;
        if (way && !way->empty()) return TurnOf(way->front());
        return std::nullopt;
    }
};

Solver::Solver(std::string cacheDirectory)
    : impl_(std::make_unique<Impl>(std::move(cacheDirectory))) {}
Solver::~Solver() = default;

bool Solver::BuildTables(int rows, const std::atomic<bool>& stop) {
    return impl_->tables.Build(rows, stop);
}

bool Solver::Ready(int rows) const {
    return impl_->tables.Ready(rows);
}

bool Solver::LoadTables(int rows) {
    impl_->tables.Load(rows);
    return impl_->tables.Ready(rows);
}

std::optional<GroupTurn> Solver::Hint(const BoardCells& board, int rows,
                                      std::span<const GroupTurn> history,
                                      const std::atomic<bool>& stop, std::int64_t exactNodeBudget) {
    return impl_->Compute(board, rows, history, stop, exactNodeBudget);
}

std::size_t Solver::TableBytes(int rows) const {
    return impl_->tables.Bytes(rows);
}

}  // namespace vuvoza
