// The tables every hint of a size reads, built (or read back) once and then
// shared by every search. Internal to the solver library and its tests.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>

#include "solver/exact.h"
#include "solver/phases.h"
#include "solver/ways.h"

namespace vuvoza::solver {

// Sizes are rows, kMinRows..kMaxRows. Each table is published once, under a
// lock, and never changed after: a pointer a reader was given stays valid
// for the Tables' life, so searches use it without the lock, while another
// thread builds the tables they do not use yet.
class Tables {
public:
    Tables();
    ~Tables();
    Tables(const Tables&) = delete;
    Tables& operator=(const Tables&) = delete;

    static bool Known(int rows) { return rows >= kMinRows && rows <= kMaxRows; }

    // Builds every table the size's hint reads (the smaller sizes' that it
    // also reads included), on this thread. False if `stop` ended it first:
    // the tables finished by then are kept.
    bool Build(int rows, const std::atomic<bool>& stop);
    // True once every table Build(rows) makes is published.
    bool Ready(int rows) const;

    const Model& ModelOf(int rows) const { return SizeOf(rows).model; }
    const NearBudget& BudgetOf(int rows) const { return SizeOf(rows).budget; }
    // The table near home, built on this thread if it is not published yet
    // (it takes milliseconds): an answer never waits for another table.
    // Nothing if `stop` ended its build.
    const Table* Near(int rows, const std::atomic<bool>& stop);
    // Nothing until published.
    const ExactTables* Exact() const;
    const PhaseTables* Phases(int rows) const;  // 6 and 7 rows

    // Bytes held by the size's own tables published so far.
    std::size_t Bytes(int rows) const;

private:
    struct Size {
        explicit Size(int rows) : model(rows), budget(NearBudgetFor(rows)) {}
        const Model model;
        const NearBudget budget;
        std::unique_ptr<const Table> near;
        std::unique_ptr<const ExactTables> exact;   // 5 rows
        std::unique_ptr<const PhaseTables> phases;  // 6 and 7 rows
        // Held while `near` is built, so that two threads never build it twice.
        std::mutex building;
    };

    Size& SizeOf(int rows) { return sizes_[static_cast<std::size_t>(rows - kMinRows)]; }
    const Size& SizeOf(int rows) const { return sizes_[static_cast<std::size_t>(rows - kMinRows)]; }
    bool BuildPhases(int rows, const std::atomic<bool>& stop);
    bool BuildExact(const std::atomic<bool>& stop);

    mutable std::mutex lock_;  // the pointers of sizes_
    std::array<Size, 4> sizes_{Size(4), Size(5), Size(6), Size(7)};
    // Held while a table other than `near` is built: one build at a time.
    std::mutex building_;
};

}  // namespace vuvoza::solver
