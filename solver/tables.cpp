#include "solver/tables.h"

namespace vuvoza::solver {

Tables::Tables() = default;
Tables::~Tables() = default;

bool Tables::Ready(int rows) const {
    if (!Known(rows)) return false;
    std::lock_guard g(lock_);
    const auto built = [&](int r) { return SizeOf(r).near != nullptr; };
    const bool exact = SizeOf(kExactRows).exact != nullptr;
    const auto phases = [&](int r) { return SizeOf(r).phases != nullptr; };
    switch (rows) {
        case kExactRows: return built(rows) && exact;
        case kPhaseRows: return built(rows) && phases(rows) && built(kExactRows) && exact;
        case kPhase7Rows:
            return built(rows) && phases(rows) && phases(kPhaseRows) && built(kExactRows) && exact;
        default: return built(rows);
    }
}

const Table* Tables::Near(int rows, const std::atomic<bool>& stop) {
    Size& s = SizeOf(rows);
    std::lock_guard b(s.building);
    {
        std::lock_guard g(lock_);
        if (s.near) return s.near.get();
    }
    std::optional<Table> t = BuildTable(s.model, s.budget.tableDepth, stop);
    if (!t) return nullptr;
    std::lock_guard g(lock_);
    s.near = std::make_unique<const Table>(std::move(*t));
    return s.near.get();
}

const ExactTables* Tables::Exact() const {
    std::lock_guard g(lock_);
    return SizeOf(kExactRows).exact.get();
}

const PhaseTables* Tables::Phases(int rows) const {
    if (rows < kPhaseRows || !Known(rows)) return nullptr;
    std::lock_guard g(lock_);
    return SizeOf(rows).phases.get();
}

bool Tables::BuildPhases(int rows, const std::atomic<bool>& stop) {
    if (Phases(rows)) return true;
    std::optional<PhaseTables> p =
        BuildPhaseTables(SizeOf(rows).model, rows, SizeOf(rows - 1).model, stop);
    if (!p) return false;
    std::lock_guard g(lock_);
    SizeOf(rows).phases = std::make_unique<const PhaseTables>(std::move(*p));
    return true;
}

bool Tables::BuildExact(const std::atomic<bool>& stop) {
    if (Exact()) return true;
    std::unique_ptr<ExactTables> x = BuildExactTables(stop);
    if (!x) return false;
    std::lock_guard g(lock_);
    SizeOf(kExactRows).exact = std::move(x);
    return true;
}

bool Tables::Build(int rows, const std::atomic<bool>& stop) {
    if (!Known(rows)) return false;
    if (!Near(rows, stop)) return false;
    std::lock_guard b(building_);
    for (int r = kPhaseRows; r <= rows; ++r)
        if (!BuildPhases(r, stop)) return false;
    if (rows >= kExactRows && (!Near(kExactRows, stop) || !BuildExact(stop))) return false;
    return true;
}

std::size_t Tables::Bytes(int rows) const {
    if (!Known(rows)) return 0;
    std::lock_guard g(lock_);
    const Size& s = SizeOf(rows);
    return (s.near ? s.near->set.bytes() + s.near->distance.capacity() : 0) +
           (s.exact ? s.exact->bytes() : 0) + (s.phases ? s.phases->bytes() : 0);
}

}  // namespace vuvoza::solver
