// The hint in the page's Web Worker: the solver's tables and searches, asked
// in the order the desktop's Solver asks them, on the worker's one thread.
// The worker has no threads of its own to give (a page served without
// cross-origin isolation has no shared memory), so the tables are built when
// asked for, each message waiting for the one before it.
#include <emscripten/emscripten.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "solver/exact.h"
#include "solver/phases.h"
#include "solver/ways.h"

namespace vuvoza::web {
namespace {

using namespace solver;

// The desktop Solver's budgets (solver/solver.cpp), so the page's hints are
// the desktop's.
constexpr PhaseBudget kPhaseBudget{8, 90000, 2, 20000, 100000};
constexpr Phase7Budget kPhase7Budget{3, 150000, 2, 12000, 1, 15000, 100000};
constexpr std::int64_t kExactNodeBudget = 60000;

struct Size {
    explicit Size(int rows) : model(rows), budget(NearBudgetFor(rows)) {}
    const Model model;
    const NearBudget budget;
    std::optional<Table> near;
    std::unique_ptr<PhaseTables> phases;
};

// The tables a reload would otherwise build again, as bytes for the page's
// IndexedDB: each vector with its length before it, in the order of the
// structs' fields. Read back only when every byte is where it belongs.
class Bytes {
public:
    void Put(const void* data, std::size_t n) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), p, p + n);
    }
    void PutSize(std::size_t n) {
        const auto v = static_cast<std::uint32_t>(n);
        Put(&v, sizeof v);
    }
    template <typename Vector>
    void PutVector(const Vector& v) {
        PutSize(v.size());
        Put(v.data(), v.size() * sizeof(v[0]));
    }
    std::vector<std::uint8_t> out;
};

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t n) : at_(data), end_(data + n) {}
    bool Take(void* to, std::size_t n) {
        if (static_cast<std::size_t>(end_ - at_) < n) return ok_ = false;
        std::memcpy(to, at_, n);
        at_ += n;
        return ok_;
    }
    std::size_t TakeSize() {
        std::uint32_t v = 0;
        Take(&v, sizeof v);
        return ok_ ? v : 0;
    }
    template <typename Vector>
    void TakeVector(Vector& v) {
        const std::size_t n = TakeSize();
        if (!ok_ || static_cast<std::size_t>(end_ - at_) / sizeof(v[0]) < n) {
            ok_ = false;
            return;
        }
        v.resize(n);
        Take(v.data(), n * sizeof(v[0]));
    }
    bool done() const { return ok_ && at_ == end_; }

private:
    const std::uint8_t* at_;
    const std::uint8_t* end_;
    bool ok_ = true;
};

// Bytes read back, held for the spans of the tables made around them.
std::optional<std::span<const std::uint8_t>> TakeBytes(Reader& r,
                                                       std::shared_ptr<const void>& storage) {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    r.TakeVector(*bytes);
    storage = bytes;
    return std::span<const std::uint8_t>(*bytes);
}

void Write(Bytes& b, const ExactTables& x) {
    for (const PatternTable& p : x.patterns) {
        b.Put(p.tiles.data(), p.tiles.size());
        b.PutVector(p.nibbles);
    }
}

std::unique_ptr<ExactTables> ReadExact(Reader& r) {
    auto x = std::make_unique<ExactTables>();
    for (PatternTable& p : x->patterns) {
        r.Take(p.tiles.data(), p.tiles.size());
        const std::optional<std::span<const std::uint8_t>> nibbles = TakeBytes(r, p.storage);
        if (!nibbles || nibbles->size() != kPatternPlacements / 2) return nullptr;
        p.nibbles = *nibbles;
    }
    return r.done() ? std::move(x) : nullptr;
}

void Write(Bytes& b, const PhaseTables& p) {
    b.PutVector(p.packed);
}

std::unique_ptr<PhaseTables> ReadPhases(Reader& r, const Model& big, int bigRows,
                                        const Model& small) {
    std::shared_ptr<const void> storage;
    const std::optional<std::span<const std::uint8_t>> packed = TakeBytes(r, storage);
    if (!packed || !r.done()) return nullptr;
    std::optional<PhaseTables> p = PhaseTablesFrom(big, bigRows, small, *packed, storage);
    return p ? std::make_unique<PhaseTables>(std::move(*p)) : nullptr;
}

// The tables kept between visits, by number: the 5-row exact tables, and the
// phase tables of 6 and 7 rows. The tables near home take a fraction of
// their time and are built again.
enum class Kept { Exact = 1, Phases6 = 2, Phases7 = 3 };

class WorkerSolver {
public:
    bool Has(Kept k) {
        return k == Kept::Exact ? exact_ != nullptr : PhasesOf(k).phases != nullptr;
    }
    std::vector<std::uint8_t> Save(Kept k) {
        Bytes b;
        if (k == Kept::Exact && exact_)
            Write(b, *exact_);
        else if (k != Kept::Exact && PhasesOf(k).phases)
            Write(b, *PhasesOf(k).phases);
        return std::move(b.out);
    }
    bool Load(Kept k, const std::uint8_t* data, std::size_t n) {
        Reader r(data, n);
        if (k == Kept::Exact) {
            exact_ = ReadExact(r);
            return exact_ != nullptr;
        }
        const int rows = RowsOf(k);
        PhasesOf(k).phases = ReadPhases(r, SizeFor(rows).model, rows, SizeFor(rows - 1).model);
        return PhasesOf(k).phases != nullptr;
    }

    void Prepare(int rows) {
        if (!Known(rows) || !Near(rows)) return;
        for (int r = kPhaseRows; r <= rows; ++r) BuildPhases(r);
        // The 5-row searches need the 5-row table near home whether the exact
        // tables were built here or read back.
        if (rows >= kExactRows && Near(kExactRows) && !exact_) exact_ = BuildExact();
    }

    std::optional<GroupTurn> Hint(const BoardCells& board, int rows,
                                  const std::vector<GroupTurn>& history) {
        if (!Known(rows)) return std::nullopt;
        Prepare(rows);
        const std::optional<State> start = StateOf(board, rows);
        if (!start || *start == kSolved) return std::nullopt;
        Size& size = SizeFor(rows);
        const Table* t = Near(rows);
        if (!t) return std::nullopt;
        if (const std::optional<std::uint8_t> mv = NextFound(rows, *start)) return TurnOf(*mv);
        const ExactTables* x = exact_.get();
        if (rows == kExactRows && x) {
            const ExactAnswer a = SolveExact(*x, size.model, *t, *start, kExactNodeBudget, stop_);
            if (a.way && !a.way->empty()) {
                Keep(rows, size.model, *start, *a.way);
                return TurnOf(a.way->front());
            }
        }
        const std::optional<Way> way = WayBackFor(size, *t, rows, history, *start);
        const int reach = size.budget.tableDepth + size.budget.forwardDepth;
        const int wanted = way ? std::min(static_cast<int>(way->size()) - 1, reach) : reach;
        if (const std::optional<Way> near =
                Search(size.model, *t, *start, wanted, size.budget.forwardDepth);
            near && !near->empty())
            return TurnOf(near->front());
        const PhaseTables* p = rows >= kPhaseRows ? SizeFor(rows).phases.get() : nullptr;
        const PhaseTables* p6 = SizeFor(kPhaseRows).phases.get();
        if (p && p6 && x) {
            const Size& five = SizeFor(kExactRows);
            const int shorterThan = way ? static_cast<int>(way->size()) : INT_MAX;
            const std::optional<Way> w =
                rows == kPhaseRows
                    ? SolveByPhases(*p, size.model, *x, five.model, *five.near, *start, shorterThan,
                                    kPhaseBudget, stop_)
                    : SolveByPhases7(*p, size.model, *p6, SizeFor(kPhaseRows).model, *x, five.model,
                                     *five.near, *start, shorterThan, kPhase7Budget, stop_);
            if (w && !w->empty()) {
                Keep(rows, size.model, *start, *w);
                return TurnOf(w->front());
            }
        }
        if (way && !way->empty()) return TurnOf(way->front());
        return std::nullopt;
    }

private:
    static int RowsOf(Kept k) { return k == Kept::Phases6 ? kPhaseRows : kPhase7Rows; }
    Size& PhasesOf(Kept k) { return SizeFor(RowsOf(k)); }
    static bool Known(int rows) { return rows >= kMinRows && rows <= kMaxRows; }
    Size& SizeFor(int rows) { return sizes_[static_cast<std::size_t>(rows - kMinRows)]; }

    std::unique_ptr<ExactTables> BuildExact() {
        auto x = std::make_unique<ExactTables>();
        for (int which = 0; which < 2; ++which) {
            std::optional<PatternTable> t = BuildPatternTable(which, stop_);
            if (!t) return nullptr;
            x->patterns[static_cast<std::size_t>(which)] = std::move(*t);
        }
        return x;
    }

    const Table* Near(int rows) {
        Size& s = SizeFor(rows);
        if (!s.near) s.near = BuildTable(s.model, s.budget.tableDepth, stop_);
        return s.near ? &*s.near : nullptr;
    }

    void BuildPhases(int rows) {
        Size& s = SizeFor(rows);
        if (s.phases) return;
        if (std::optional<PhaseTables> p =
                BuildPhaseTables(s.model, rows, SizeFor(rows - 1).model, stop_))
            s.phases = std::make_unique<PhaseTables>(std::move(*p));
    }

    std::optional<Way> WayBackFor(const Size& size, const Table& t, int rows,
                                  const std::vector<GroupTurn>& history, const State& start) {
        back_.Advance(size.model, t, size.budget, rows, history);
        if (back_.broken) return std::nullopt;
        Way way = back_.Current();
        State s = start;
        std::uint64_t h = 0;
        for (std::uint8_t mv : way) size.model.Apply(s, h, mv);
        if (s != kSolved) return std::nullopt;
        return way;
    }

    std::optional<std::uint8_t> NextFound(int rows, const State& start) const {
        if (found_.rows != rows) return std::nullopt;
        for (std::size_t i = 0; i < found_.boards.size(); ++i)
            if (found_.boards[i] == start) return found_.way[i];
        return std::nullopt;
    }

    void Keep(int rows, const Model& m, const State& start, const Way& way) {
        found_ = Found{rows, {}, way};
        State s = start;
        std::uint64_t h = 0;
        for (std::uint8_t mv : way) {
            found_.boards.push_back(s);
            m.Apply(s, h, mv);
        }
    }

    std::atomic<bool> stop_{false};
    std::array<Size, 4> sizes_{Size(4), Size(5), Size(6), Size(7)};
    std::unique_ptr<ExactTables> exact_;
    WayBack back_;
    struct Found {
        int rows = -1;
        std::vector<State> boards;
        Way way;
    } found_;
};

WorkerSolver& TheSolver() {
    static WorkerSolver solver;
    return solver;
}

}  // namespace
}  // namespace vuvoza::web

static std::size_t vz_saved_size_ = 0;

extern "C" {

// Names the tables' build: stored tables of another build are not read.
EMSCRIPTEN_KEEPALIVE const char* vz_tables_id() {
    return VUVOZA_TABLES_ID;
}

EMSCRIPTEN_KEEPALIVE int vz_has_table(int kept) {
    return vuvoza::web::TheSolver().Has(static_cast<vuvoza::web::Kept>(kept));
}

// The kept tables' bytes, valid until the next call; their length is
// vz_saved_size().
EMSCRIPTEN_KEEPALIVE const std::uint8_t* vz_save_table(int kept) {
    static std::vector<std::uint8_t> saved;
    saved = vuvoza::web::TheSolver().Save(static_cast<vuvoza::web::Kept>(kept));
    vz_saved_size_ = saved.size();
    return saved.data();
}

EMSCRIPTEN_KEEPALIVE int vz_saved_size() {
    return static_cast<int>(vz_saved_size_);
}

// Tables read back from the page's store; false (and nothing kept) for bytes
// that are not such tables.
EMSCRIPTEN_KEEPALIVE int vz_load_table(int kept, const std::uint8_t* data, int size) {
    return vuvoza::web::TheSolver().Load(static_cast<vuvoza::web::Kept>(kept), data,
                                         static_cast<std::size_t>(size));
}

EMSCRIPTEN_KEEPALIVE void vz_prepare(int rows) {
    vuvoza::web::TheSolver().Prepare(rows);
}

// The position as the page sends it: lastRow, the 7 x 7 cells row by row,
// the number of turns, then slot, row and clockwise of each. Answers -1 for
// no hint, else slot | row << 8 | clockwise << 16.
EMSCRIPTEN_KEEPALIVE int vz_hint(const std::int32_t* words, int count) {
    using namespace vuvoza;
    constexpr int kHead = 1 + kRows * kRows + 1;
    if (count < kHead) return -1;
    const int lastRow = words[0];
    BoardCells board{};
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kRows; ++c)
            board[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                static_cast<TileNumber>(words[1 + r * kRows + c]);
    const int turns = words[kHead - 1];
    if (turns < 0 || count != kHead + 3 * turns) return -1;
    std::vector<GroupTurn> history;
    history.reserve(static_cast<std::size_t>(turns));
    for (int i = 0; i < turns; ++i) {
        const std::int32_t* t = words + kHead + 3 * i;
        history.push_back(
            {{static_cast<std::int16_t>(t[0]), static_cast<std::int16_t>(t[1])}, t[2] != 0});
    }
    const std::optional<GroupTurn> hint = web::TheSolver().Hint(board, lastRow + 1, history);
    if (!hint) return -1;
    return hint->group.slot | hint->group.row << 8 | (hint->clockwise ? 1 << 16 : 0);
}

}  // extern "C"
