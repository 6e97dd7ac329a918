/*
 * Gets a table by one route: the published pointer if there is one, else the cache file, else a
 * fresh build, normally written to the cache and read back, and then publishes it. Near, phase and
 * pattern tables differ mainly in their ids, file checks and making locks. lock_ covers the
 * published pointers for a moment at a time, while a making lock is held across reading and
 * building. A making lock is taken before lock_, so waiting for one with lock_ held could
 * deadlock. Load follows the same route without the building.
 */
#include "solver/tables.h"

#include <bit>
#include <cstring>
#include <vector>

namespace vuvoza::solver {

namespace {

// The turns a table was built with: a table of another dealing list or ring
// order is another table, whatever its file's version says.
std::uint32_t Fingerprint(const Model& m) {
    // FNV-1a over the group count and then the ring cells, group by group, so the order counts as
    // well as the contents. The return folds the high half into the low one to fit a 32-bit field
    // of the id.
    std::uint64_t h = 0xCBF29CE484222325ull;
    auto add = [&h](std::uint8_t b) { h = (h ^ b) * 0x100000001B3ull; };
    add(static_cast<std::uint8_t>(m.groups));
    for (int g = 0; g < m.groups; ++g)
        for (std::uint8_t c : m.ring[static_cast<std::size_t>(g)]) add(c);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// The depth has to be in the id: the file does not store it, and ReadNearFile sets it on the table
// from the same budget.
TableId NearId(const Model& m, const NearBudget& b, int rows) {
    return {TableKind::Near,
            static_cast<std::uint32_t>(rows),
            0,
            {static_cast<std::uint32_t>(b.tableDepth), 0, 0, Fingerprint(m)}};
}

TableId PatternId(int which) {
    // Order matters in this sum: tiles 1, 2 give 1 * 31 + 2 = 33, while 2, 1 give 63.
    std::uint32_t tiles = 0;
    for (std::uint8_t t : PatternTiles(which)) tiles = tiles * 31 + t;
    return {TableKind::Pattern,
            static_cast<std::uint32_t>(kExactRows),
            static_cast<std::uint32_t>(which),
            {kPatternPlacements, tiles, 0, Fingerprint(Model(kExactRows))}};
}

// Both fingerprints go in because the phase tables are built from two models, this size's and the
// one a row smaller.
TableId EdgesId(const Model& big, const Model& small, int rows) {
    return {
        TableKind::Edges,
        static_cast<std::uint32_t>(rows),
        0,
        {static_cast<std::uint32_t>(TriangleCells(rows)), 0, Fingerprint(small), Fingerprint(big)}};
}

template <class T>
std::span<const std::uint8_t> Bytes(std::span<const T> s) {
    // A view, not a copy: the file gets the values in the machine's own layout and byte order, and
    // ReadNearFile casts them back the same way.
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size_bytes()};
}

// The near table's file: the two counts, then the slots, the states and
// the packed distances.
struct NearCounts {
    std::uint64_t states, slots;
};

bool WriteNear(const TableCache& cache, const TableId& id, const Table& t) {
    // The counts go first because the reader needs them to find where each section starts. With
    // the slots straight after this 16-byte header, their offset is a multiple of 4; the states
    // are bytes and can start anywhere.
    const NearCounts counts{t.states.size(), t.slots.size()};
    const std::span<const std::uint8_t> parts[] = {
        {reinterpret_cast<const std::uint8_t*>(&counts), sizeof counts},
        Bytes(t.slots),
        Bytes(t.states),
        t.distances};
    return cache.Write(id, parts);
}

std::optional<Table> ReadNearFile(const TableCache& cache, const TableId& id, int depth) {
    std::optional<MappedTable> f = cache.Read(id);
    if (!f) return std::nullopt;
    NearCounts counts{};
    if (f->contents.size() < sizeof counts) return std::nullopt;
    std::memcpy(&counts, f->contents.data(), sizeof counts);
    // Distances are packed two to a byte, rounded up: 8 slots and 3 states of 28 bytes make 16 +
    // 32 + 84 + 2 = 134 bytes. The slot count must be a power of two because slots are placed by
    // masking the hash with the count less one.
    const std::uint64_t want = sizeof counts + counts.slots * sizeof(std::uint32_t) +
                               counts.states * sizeof(State) + (counts.states + 1) / 2;
    // A lookup ends at an empty slot: there must be more slots than states.
    if (want != f->contents.size() || !std::has_single_bit(counts.slots) ||
        counts.slots <= counts.states || counts.states == 0)
        return std::nullopt;
    const std::uint8_t* at = f->contents.data() + sizeof counts;
    Table t;
    t.depth = depth;
    t.slots = {reinterpret_cast<const std::uint32_t*>(at), static_cast<std::size_t>(counts.slots)};
    at += counts.slots * sizeof(std::uint32_t);
    t.states = {reinterpret_cast<const State*>(at), static_cast<std::size_t>(counts.states)};
    at += counts.states * sizeof(State);
    t.distances = {at, static_cast<std::size_t>((counts.states + 1) / 2)};
    // The three spans point into the file's contents, so the storage behind them has to travel
    // with the table.
    t.storage = std::move(f->storage);
    return t;
}

}  // namespace

Tables::Tables(std::string cacheDirectory) : cache_(std::move(cacheDirectory)) {}
Tables::~Tables() = default;

bool Tables::Ready(int rows) const {
    if (!Known(rows)) return false;
    std::lock_guard g(lock_);
    // Published and Phases lock lock_ themselves, and a std::mutex must not be locked twice by one
    // thread, so the pointers are read directly. Holding the lock throughout makes the answer one
    // consistent snapshot.
    const auto near = [&](int r) { return SizeOf(r).near != nullptr; };
    const auto phases = [&](int r) { return SizeOf(r).phases != nullptr; };
    const bool exact = exact_ != nullptr && near(kExactRows);
    // The cases must name the same tables that Build makes. The largest size needs the phase
    // tables of both phase sizes, but not the near table of the smaller one, which Build does not
    // make for it.
    switch (rows) {
        case kExactRows: return exact;
        case kPhaseRows: return near(rows) && phases(rows) && exact;
        case kPhase7Rows: return near(rows) && phases(rows) && phases(kPhaseRows) && exact;
        default: return near(rows);
    }
}

// The first table wins and a later one is dropped with the argument, so callers must go on with
// the returned pointer, not their own copy. An empty `t` changes nothing and still returns what
// another thread published.
const Table* Tables::PublishNear(int rows, std::optional<Table> t) {
    std::lock_guard g(lock_);
    Size& s = SizeOf(rows);
    if (!s.near && t) s.near = std::make_unique<const Table>(std::move(*t));
    return s.near.get();
}

bool Tables::PublishPhases(int rows, std::optional<PhaseTables> p) {
    std::lock_guard g(lock_);
    Size& s = SizeOf(rows);
    if (!s.phases && p) s.phases = std::make_unique<const PhaseTables>(std::move(*p));
    return s.phases != nullptr;
}

bool Tables::PublishExact(std::unique_ptr<const ExactTables> x) {
    std::lock_guard g(lock_);
    if (!exact_) exact_ = std::move(x);
    return exact_ != nullptr;
}

const Table* Tables::Published(int rows) const {
    std::lock_guard g(lock_);
    return SizeOf(rows).near.get();
}

std::optional<Table> Tables::ReadNear(int rows) const {
    const Size& s = SizeOf(rows);
    return ReadNearFile(cache_, NearId(s.model, s.budget, rows), s.budget.tableDepth);
}

// Needs kPhaseRows or more, so that rows - 1 is a size with a model too; the loops that lead here
// start there.
std::optional<PhaseTables> Tables::ReadPhases(int rows) const {
    const Model& big = SizeOf(rows).model;
    const Model& small = SizeOf(rows - 1).model;
    std::optional<MappedTable> f = cache_.Read(EdgesId(big, small, rows));
    if (!f) return std::nullopt;
    return PhaseTablesFrom(big, rows, small, f->contents, std::move(f->storage));
}

std::optional<PatternTable> Tables::ReadPattern(int which) const {
    std::optional<MappedTable> f = cache_.Read(PatternId(which));
    // One nibble per placement, so a complete file has exactly half as many bytes as there are
    // placements.
    if (!f || f->contents.size() != kPatternPlacements / 2) return std::nullopt;
    return PatternTable{PatternTiles(which), f->contents, std::move(f->storage)};
}

const Table* Tables::Near(int rows, const std::atomic<bool>& stop) {
    return MakeNear(rows, stop, false);
}

const Table* Tables::MakeNear(int rows, const std::atomic<bool>& stop, bool wait) {
    Size& s = SizeOf(rows);
    if (const Table* t = Published(rows)) return t;
    // Deferred, so that one path can wait and the other merely try. Whether the lock was won
    // decides below if the cache file may be written.
    std::unique_lock making(s.makingNear, std::defer_lock);
    if (wait)
        making.lock();
    else
        (void)making.try_lock();
    // Looked up again because the table may have been published while this thread waited; without
    // this, every waiter would read the file anew.
    if (const Table* t = Published(rows)) return t;
    std::optional<Table> t = ReadNear(rows);
    if (!t) {
        // Empty if `stop` ended it. If the write or the read back fails, the table in memory is
        // published instead.
        t = BuildTable(s.model, s.budget.tableDepth, stop);
        // Kept, the table is used from the file: its pages are shared and
        // loaded as touched instead of held.
        if (t && making.owns_lock() && WriteNear(cache_, NearId(s.model, s.budget, rows), *t))
            if (std::optional<Table> kept = ReadNear(rows)) t = std::move(kept);
    }
    // Published before `making` is released, so the next holder finds it. After a stopped build
    // this can still return a table that another thread finished meanwhile.
    return PublishNear(rows, std::move(t));
}

const ExactTables* Tables::Exact() const {
    std::lock_guard g(lock_);
    return exact_.get();
}

const PhaseTables* Tables::Phases(int rows) const {
    // Checked before SizeOf, which indexes the array with no range check of its own.
    if (rows < kPhaseRows || !Known(rows)) return nullptr;
    std::lock_guard g(lock_);
    return SizeOf(rows).phases.get();
}

bool Tables::MakePhases(int rows, const std::atomic<bool>& stop) {
    if (Phases(rows)) return true;
    std::lock_guard making(SizeOf(rows).makingPhases);
    if (Phases(rows)) return true;
    std::optional<PhaseTables> p = ReadPhases(rows);
    if (!p) {
        const Model& big = SizeOf(rows).model;
        const Model& small = SizeOf(rows - 1).model;
        p = BuildPhaseTables(big, rows, small, stop);
        if (p) {
            // Borrows the memory of `p`, so `p` may be replaced only after Write has returned.
            const std::span<const std::uint8_t> parts[] = {p->packed};
            if (cache_.Write(EdgesId(big, small, rows), parts))
                if (std::optional<PhaseTables> kept = ReadPhases(rows)) p = std::move(kept);
        }
    }
    return PublishPhases(rows, std::move(p));
}

bool Tables::MakeExact(const std::atomic<bool>& stop) {
    if (Exact()) return true;
    std::lock_guard making(makingExact_);
    if (Exact()) return true;
    for (int which = 0; which < 2; ++which) {
        // A reference into the member, so progress outlives a stopped call: if `stop` ends the
        // second table, the next call finds the first one here and goes straight to the second.
        std::optional<PatternTable>& t = patterns_[static_cast<std::size_t>(which)];
        if (!t) t = ReadPattern(which);
        if (!t) {
            t = BuildPatternTable(which, stop);
            if (!t) return false;
            const std::span<const std::uint8_t> parts[] = {t->nibbles};
            if (cache_.Write(PatternId(which), parts))
                if (std::optional<PatternTable> kept = ReadPattern(which)) t = std::move(kept);
        }
    }
    auto x = std::make_unique<ExactTables>();
    x->patterns = {std::move(*patterns_[0]), std::move(*patterns_[1])};
    // A moved-from optional still holds a value, so the slots are emptied explicitly or they would
    // pass for finished tables.
    patterns_ = {};
    return PublishExact(std::move(x));
}

bool Tables::Build(int rows, const std::atomic<bool>& stop) {
    if (!Known(rows)) return false;
    if (!MakeNear(rows, stop, true)) return false;
    for (int r = kPhaseRows; r <= rows; ++r)
        if (!MakePhases(r, stop)) return false;
    // When rows is kExactRows itself, its near table was published above and this MakeNear returns
    // at once.
    if (rows >= kExactRows && (!MakeNear(kExactRows, stop, true) || !MakeExact(stop))) return false;
    return true;
}

void Tables::Load(int rows) {
    if (!Known(rows)) return;
    // Read without the making locks, which a build may hold for seconds: a
    // table read twice is published once, and the other copy unmapped.
    if (!Published(rows)) PublishNear(rows, ReadNear(rows));
    for (int r = kPhaseRows; r <= rows; ++r)
        if (!Phases(r)) PublishPhases(r, ReadPhases(r));
    if (rows < kExactRows) return;
    if (!Published(kExactRows)) PublishNear(kExactRows, ReadNear(kExactRows));
    if (Exact()) return;
    // Both or nothing: the second file is not opened if the first is missing. They go into locals
    // because patterns_ belongs to the holder of makingExact_, which is not taken here.
    std::optional<PatternTable> a = ReadPattern(0), b = a ? ReadPattern(1) : std::nullopt;
    if (!b) return;
    auto x = std::make_unique<ExactTables>();
    x->patterns = {std::move(*a), std::move(*b)};
    PublishExact(std::move(x));
}

std::size_t Tables::Bytes(int rows) const {
    if (!Known(rows)) return 0;
    std::lock_guard g(lock_);
    const Size& s = SizeOf(rows);
    // The exact tables count for kExactRows alone, though larger sizes use them too, so a sum over
    // the sizes counts them once.
    return (s.near ? s.near->bytes() : 0) + (rows == kExactRows && exact_ ? exact_->bytes() : 0) +
           (s.phases ? s.phases->bytes() : 0);
}

}  // namespace vuvoza::solver
