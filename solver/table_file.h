// The hint's tables kept between runs: one file per table in the user's
// cache, written whole under a temporary name, synced and renamed, and read
// back by mapping it read-only, so that pages load only when a search
// touches them and two running games share them. Internal to the solver.
//
// A file starts with a header naming the format, this machine's byte order,
// the table, the board size, the build's parameters and the length and a
// checksum of what follows. A file whose header does not say what this build
// would write, or whose contents do not match the checksum, is never used.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace vuvoza::solver {

enum class TableKind : std::uint32_t { Near = 1, Pattern = 2, Edges = 3 };

// What a table is: together with the format version, what its file's header
// must say. `parameters` are the build's (depths, counts) as the table's
// owner defines them.
struct TableId {
    TableKind kind;
    std::uint32_t rows;
    std::uint32_t which;  // of several tables of one kind and size
    std::array<std::uint32_t, 4> parameters;
    std::string FileName() const;
};

// A file's contents, mapped read-only; unmapped when the last copy goes.
struct MappedTable {
    std::span<const std::uint8_t> contents;
    std::shared_ptr<const void> storage;
};

// Reads and writes the tables of one directory. Problems are said on
// stderr, each kind once for the cache's life (a game's run); none stops a
// table from being used in memory.
class TableCache {
public:
    // An empty directory keeps nothing: every read misses, every write is
    // skipped.
    explicit TableCache(std::string directory);

    const std::string& directory() const { return directory_; }

    // The contents of the table's file if it holds exactly what this build
    // writes for `id`; nothing if there is no file, or one that is not right
    // (which is said, and which the next Write replaces).
    std::optional<MappedTable> Read(const TableId& id) const;
    // Writes the table's file: whole, synced and renamed into place, or not
    // at all. False where it could not be written.
    bool Write(const TableId& id, std::span<const std::span<const std::uint8_t>> parts) const;

private:
    void SayUnusable(const std::string& path, const char* why) const;
    void SayUnwritable(int error) const;

    std::string directory_;
    // A file not used, a file not written: said once each.
    mutable std::array<std::atomic<bool>, 2> said_{};
};

}  // namespace vuvoza::solver
