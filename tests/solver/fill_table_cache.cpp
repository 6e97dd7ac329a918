// Fills the test command's table cache afresh, once per run, before the
// tests that read it: `fill_table_cache <cache home>` builds every size's
// tables into <cache home>/vuvoza.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>

#include "solver/solver.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fill_table_cache <cache home>\n");
        return 2;
    }
    const std::filesystem::path directory = std::filesystem::path(argv[1]) / "vuvoza";
    std::filesystem::remove_all(directory);
    vuvoza::Solver solver(directory.string());
    const std::atomic<bool> goOn{false};
    for (int rows = 4; rows <= 7; ++rows)
        if (!solver.BuildTables(rows, goOn)) return 1;
    return 0;
}
