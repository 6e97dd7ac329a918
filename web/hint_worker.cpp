// The hint in the page's Web Worker: the desktop's Solver, on the worker's
// one thread, with its tables kept in a directory the worker mounts on the
// page's IndexedDB (see hint_worker.js). Each message waits for the one
// before it, so nothing ever asks the solver to stop.
#include <emscripten/emscripten.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/board.h"
#include "solver/solver.h"

namespace {

// Where hint_worker.js mounts the page's IndexedDB.
constexpr const char* kTableDirectory = "/vuvoza-tables";

vuvoza::Solver& TheSolver() {
    static vuvoza::Solver solver(kTableDirectory);
    return solver;
}

const std::atomic<bool> kNeverStop{false};

}  // namespace

extern "C" {

// Builds the size's tables, or reads them from the table directory.
EMSCRIPTEN_KEEPALIVE int vz_prepare(int rows) {
    return TheSolver().BuildTables(rows, kNeverStop);
}

// The position as the page sends it: lastRow, the 7 x 7 cells row by row,
// the number of turns, then slot, row and clockwise of each. Answers -1 for
// no hint, else slot | row << 8 | clockwise << 16.
EMSCRIPTEN_KEEPALIVE int vz_hint(const std::int32_t* words, int count) {
    using namespace vuvoza;
    constexpr int kHead = 1 + kRows * kRows + 1;
    if (count < kHead) return -1;
    const int rows = words[0] + 1;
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
    const std::optional<GroupTurn> hint = TheSolver().Hint(board, rows, history, kNeverStop);
    if (!hint) return -1;
    return hint->group.slot | hint->group.row << 8 | (hint->clockwise ? 1 << 16 : 0);
}

}  // extern "C"
