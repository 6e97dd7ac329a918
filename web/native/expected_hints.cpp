// vuvoza_web_hints: the hints the page's worker must give, asked natively of
// the desktop's Solver.
//
//   vuvoza_web_hints FILE [CACHE]           writes FILE
//   vuvoza_web_hints --check FILE [CACHE]   exits 1 unless FILE holds them as asked now
//
// One line per position, in the words the page posts to its worker (last
// row, the 7 x 7 cells, the number of turns and each turn's slot, row and
// direction) and the answer the worker returns, asked in this order of one
// Solver after every size's tables are built, as page_test.mjs asks them.
// CACHE is the tables' directory (none: built in memory).
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/board.h"
#include "solver/solver.h"

namespace {

using namespace vuvoza;

// Boards a few turns from home up to well past the searches near home, on
// every size.
constexpr int kPositionsPerSize = 8;
constexpr int kFewestTurns = 6;
constexpr int kMoreTurnsEach = 5;

std::string Positions(Solver& solver) {
    std::atomic<bool> stop{false};
    std::uint64_t chance = 12345;
    std::ostringstream out;
    for (int rows = kMinLastRow + 1; rows <= kMaxLastRow + 1; ++rows)
        solver.BuildTables(rows, stop);
    for (int rows = kMinLastRow + 1; rows <= kMaxLastRow + 1; ++rows) {
        const int lastRow = rows - 1;
        for (int n = 0; n < kPositionsPerSize; ++n) {
            BoardCells board = SolvedBoard();
            std::vector<GroupTurn> history;
            const int turns = kFewestTurns + n * kMoreTurnsEach;
            for (int i = 0; i < turns; ++i) {
                chance = chance * 6364136223846793005ULL + 1442695040888963407ULL;
                const auto groups = static_cast<std::uint64_t>(GroupCount(lastRow));
                const GroupAddress g = ShuffleEntry(1 + static_cast<int>((chance >> 33) % groups));
                const bool clockwise = ((chance >> 20) & 1) != 0;
                Turn(board, g, clockwise);
                history.push_back({g, clockwise});
            }
            out << lastRow;
            for (const auto& row : board)
                for (TileNumber t : row) out << ',' << t;
            out << ',' << turns;
            for (const GroupTurn& t : history)
                out << ',' << t.group.slot << ',' << t.group.row << ',' << (t.clockwise ? 1 : 0);
            const std::optional<GroupTurn> hint = solver.Hint(board, rows, history, stop);
            out << ' '
                << (hint ? hint->group.slot | hint->group.row << 8 | (hint->clockwise ? 1 << 16 : 0)
                         : -1)
                << '\n';
        }
    }
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc >= 2 && std::string_view(argv[1]) == "--check";
    const int first = check ? 2 : 1;
    if (argc < first + 1 || argc > first + 2) {
        std::fprintf(stderr, "usage: %s [--check] FILE [CACHE]\n", argv[0]);
        return 2;
    }
    const std::string file = argv[first];
    Solver solver(argc == first + 2 ? argv[first + 1] : "");
    const std::string asked = Positions(solver);
    if (check) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream held;
        held << in.rdbuf();
        if (held.str() == asked) return 0;
        std::fprintf(stderr,
                     "%s is not what the solver answers now: rewrite it with the "
                     "regenerate_web_hints target\n",
                     file.c_str());
        return 1;
    }
    std::ofstream out(file, std::ios::binary);
    out << asked;
    return out.good() ? 0 : 1;
}
