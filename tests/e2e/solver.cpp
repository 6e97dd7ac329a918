#include "tests/e2e/solver.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace vuvoza::e2e {

BoardCells Apply(BoardCells b, const Move& m) {
    Turn(b, m.group, m.clockwise);
    return b;
}

std::string Describe(const BoardCells& b, int lastRow) {
    std::string s;
    for (int r = 0; r <= lastRow; ++r) {
        // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on
        // "literal" + std::string at -O2.
        s.append("row ").append(std::to_string(r)).append(":");
        for (int c = 0; c <= r; ++c) s.append(" ").append(std::to_string(b[r][c]));
        s.append("\n");
    }
    return s;
}

namespace {

std::string Key(const BoardCells& b, int lastRow) {
    std::string k;
    for (int r = 0; r <= lastRow; ++r)
        for (int c = 0; c <= r; ++c) k.push_back(static_cast<char>(b[r][c]));
    return k;
}

struct Link {
    std::string next;  // forward side: the parent; backward side: the child towards the goal
    Move move;
    int depth;
};

}  // namespace

std::optional<std::vector<Move>> Solve(const BoardCells& start, int lastRow, int maxDepth) {
    std::vector<Move> moves;
    for (int k = 1; k <= GroupCount(lastRow); ++k)
        for (bool cw : {false, true}) moves.push_back({ShuffleEntry(k), cw});

    const BoardCells goal = SolvedBoard();
    if (Key(start, lastRow) == Key(goal, lastRow)) return std::vector<Move>{};

    // Each side maps a board to how it was reached; both grow a layer at a time.
    std::unordered_map<std::string, Link> fwd{{Key(start, lastRow), {"", {}, 0}}};
    std::unordered_map<std::string, Link> bwd{{Key(goal, lastRow), {"", {}, 0}}};
    std::unordered_map<std::string, BoardCells> boards{{Key(start, lastRow), start},
                                                       {Key(goal, lastRow), goal}};
    std::deque<std::string> fq{Key(start, lastRow)}, bq{Key(goal, lastRow)};

    auto path = [&](const std::string& meet) {
        std::vector<Move> out;
        for (std::string k = meet; !fwd.at(k).next.empty(); k = fwd.at(k).next)
            out.push_back(fwd.at(k).move);
        std::reverse(out.begin(), out.end());
        for (std::string k = meet; !bwd.at(k).next.empty(); k = bwd.at(k).next)
            out.push_back(bwd.at(k).move);
        return out;
    };

    for (int depth = 0; 2 * depth < maxDepth + 1; ++depth) {
        for (bool forward : {true, false}) {
            auto& queue = forward ? fq : bq;
            auto& mine = forward ? fwd : bwd;
            auto& theirs = forward ? bwd : fwd;
            std::deque<std::string> next;
            for (const std::string& k : queue) {
                for (const Move& m : moves) {
                    // Backwards, a board's predecessor by m is reached by the
                    // opposite turn, and m leads from it to the board.
                    const BoardCells nb =
                        Apply(boards.at(k), forward ? m : Move{m.group, !m.clockwise});
                    const std::string nk = Key(nb, lastRow);
                    if (mine.count(nk)) continue;
                    mine[nk] = {k, m, mine.at(k).depth + 1};
                    boards.emplace(nk, nb);
                    if (theirs.count(nk)) {
                        auto p = path(nk);
                        if (static_cast<int>(p.size()) <= maxDepth) return p;
                    }
                    next.push_back(nk);
                }
            }
            queue.swap(next);
        }
    }
    return std::nullopt;
}

}  // namespace vuvoza::e2e
