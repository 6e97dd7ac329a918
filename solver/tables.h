// The tables every hint of a size reads, read back from the cache or built
// (and then kept there) once, and shared by every search. Internal to the
// solver library and its tests.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "solver/exact.h"
#include "solver/phases.h"
#include "solver/table_file.h"
#include "solver/ways.h"

namespace vuvoza::testing {
struct TablesAccess;
}

namespace vuvoza::solver {

// Sizes are rows, kMinRows..kMaxRows. Each table is published once, under a
// lock, and never changed after: a pointer a reader was given stays valid
// for the Tables' life, so searches use it without the lock while another
// thread builds the tables they do not use yet.
class Tables {
public:
    // Tables are kept in `cacheDirectory` (none where it is empty).
    explicit Tables(std::string cacheDirectory = {});
    ~Tables();
    Tables(const Tables&) = delete;
    Tables& operator=(const Tables&) = delete;

    static bool Known(int rows) { return rows >= kMinRows && rows <= kMaxRows; }

    // Every table the size's hint reads (the smaller sizes' that it also
    // reads included), read from the cache or built on this thread and
    // written to it. False if `stop` ended it first: the tables finished by
    // then are kept.
    bool Build(int rows, const std::atomic<bool>& stop);
    // Publishes those of the size's tables that the cache holds, even while
    // another thread builds others; builds nothing. Milliseconds.
    void Load(int rows);
    // True once every table Build(rows) makes is published.
    bool Ready(int rows) const;

    const Model& ModelOf(int rows) const { return SizeOf(rows).model; }
    const NearBudget& BudgetOf(int rows) const { return SizeOf(rows).budget; }
    // The table near home, read or built on this thread if it is not
    // published yet (a build takes milliseconds to a second): an answer
    // never waits for another table, nor for another thread making this one
    // (a build at the lowest priority may be kept from running for as long
    // as the machine is busy). Nothing if `stop` ended its build.
    const Table* Near(int rows, const std::atomic<bool>& stop);
    // Nothing until published.
    const ExactTables* Exact() const;
    const PhaseTables* Phases(int rows) const;  // 6 and 7 rows

    // Bytes held by the size's own tables published so far (in memory or
    // mapped from the cache).
    std::size_t Bytes(int rows) const;

private:
    friend struct testing::TablesAccess;

    struct Size {
        explicit Size(int rows) : model(rows), budget(NearBudgetFor(rows)) {}
        const Model model;
        const NearBudget budget;
        std::unique_ptr<const Table> near;
        std::unique_ptr<const PhaseTables> phases;  // 6 and 7 rows
        // Held while the table is read or built, so that two threads never
        // make it twice.
        std::mutex makingNear, makingPhases;
    };

    Size& SizeOf(int rows) { return sizes_[static_cast<std::size_t>(rows - kMinRows)]; }
    const Size& SizeOf(int rows) const { return sizes_[static_cast<std::size_t>(rows - kMinRows)]; }
    // Read from the cache or built and written to it, under the making lock.
    // Near's own: where another thread is making the table and `wait` is
    // false, a copy is made alongside, not written (the cache file is the
    // lock holder's to write), and the first one finished is published.
    const Table* MakeNear(int rows, const std::atomic<bool>& stop, bool wait);
    bool MakePhases(int rows, const std::atomic<bool>& stop);
    bool MakeExact(const std::atomic<bool>& stop);
    // Read from the cache alone.
    std::optional<Table> ReadNear(int rows) const;
    std::optional<PhaseTables> ReadPhases(int rows) const;
    std::optional<PatternTable> ReadPattern(int which) const;
    // Each publishes its table unless one is published already; the
    // published one, or whether there is one.
    const Table* PublishNear(int rows, std::optional<Table> t);
    bool PublishPhases(int rows, std::optional<PhaseTables> p);
    bool PublishExact(std::unique_ptr<const ExactTables> x);
    const Table* Published(int rows) const;

    TableCache cache_;
    mutable std::mutex lock_;  // the published pointers
    std::array<Size, 4> sizes_{Size(4), Size(5), Size(6), Size(7)};
    std::unique_ptr<const ExactTables> exact_;
    std::mutex makingExact_;
    // The pattern tables a build made so far, under makingExact_: the exact
    // tables are published once both are.
    std::array<std::optional<PatternTable>, 2> patterns_;
};

}  // namespace vuvoza::solver
