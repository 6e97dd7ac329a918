#include "game/deal_kind.h"

#include <cmath>
#include <utility>

namespace vuvoza {

std::string FormatDealKind(DealKind kind) {
    switch (kind.type) {
        case DealKind::Type::Classic: return "classic";
        case DealKind::Type::Any: return "any";
        case DealKind::Type::Distance: return std::to_string(kind.distance);
    }
    return "classic";
}

DealKind ParseDealKind(std::string_view text) {
    if (text == "any") return DealKind::Any();
    // Digits only, no leading zero: the one spelling FormatDealKind writes.
    if (text.empty() || text.size() > 2 || text[0] == '0') return DealKind::Classic();
    int d = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return DealKind::Classic();
        d = 10 * d + (c - '0');
    }
    return d <= kMaxDealDistance ? DealKind::Distance(d) : DealKind::Classic();
}

Position ShuffleDeal(int lastRow, const RandomValues& random) {
    Position p;
    do {
        p = SolvedPosition(lastRow);
        const int n = GroupCount(lastRow);
        for (int t = 0; t < n + 9; ++t) {
            const int k = static_cast<int>(std::floor(random() * n)) + 1;
            const bool clockwise = random() < 0.5;
            ApplyDealTurn(p, {ShuffleEntry(k), clockwise});
        }
    } while (p.solved());
    return p;
}

namespace {

// Cells of the played rows are visited in reading order throughout: the
// i-th cell is CellAtReadingIndex(i).
TileNumber& At(BoardCells& b, int i) {
    const Cell c = CellAtReadingIndex(i);
    return b[c.row][c.col];
}
TileNumber At(const BoardCells& b, int i) {
    const Cell c = CellAtReadingIndex(i);
    return b[c.row][c.col];
}

}  // namespace

Position AnyDeal(int lastRow, const RandomValues& random) {
    const int n = TriangleCells(lastRow + 1);
    BoardCells b{};
    do {
        b = SolvedBoard();
        // Fisher and Yates: every arrangement alike. Swapping two tiles pairs
        // each odd arrangement with one even one, so the even ones stay alike.
        for (int i = n - 1; i > 0; --i) {
            const int j = static_cast<int>(std::floor(random() * (i + 1)));
            std::swap(At(b, i), At(b, j));
        }
        if (!IsReachableArrangement(b, lastRow)) std::swap(At(b, 0), At(b, 1));
    } while (WithinOneTurnOfHome(b, lastRow));
    return NewDealPosition(b, lastRow);
}

bool IsReachableArrangement(const BoardCells& cells, int lastRow) {
    if (lastRow < kMinLastRow || lastRow > kMaxLastRow) return false;
    // Each cell's tile as the reading index of its home, checked to be a
    // permutation of the played cells with the unplayed ones at home.
    std::array<int, kCells> to{};
    std::uint32_t seen = 0;
    const int n = TriangleCells(lastRow + 1);
    for (int i = 0; i < kCells; ++i) {
        const int v = At(cells, i);
        if (v < 0 || v >= 7 * kRows || v % 7 > v / 7) return false;
        const int home = ReadingIndex(v / 7, v % 7);
        if ((i >= n || home >= n) && home != i) return false;
        if (seen & (1u << home)) return false;
        seen |= 1u << home;
        to[static_cast<std::size_t>(i)] = home;
    }
    // Even when the cycles have an even number of tiles less than the cells.
    int transpositions = 0;
    std::uint32_t visited = 0;
    for (int i = 0; i < kCells; ++i) {
        if (visited & (1u << i)) continue;
        for (int j = i; !(visited & (1u << j)); j = to[static_cast<std::size_t>(j)]) {
            visited |= 1u << j;
            ++transpositions;
        }
        --transpositions;
    }
    return transpositions % 2 == 0;
}

bool WithinOneTurnOfHome(const BoardCells& cells, int lastRow) {
    const BoardCells home = SolvedBoard();
    if (cells == home) return true;
    for (int k = 1; k <= GroupCount(lastRow); ++k) {
        BoardCells b = cells;
        Turn(b, ShuffleEntry(k), true);
        if (b == home) return true;
        Turn(b, ShuffleEntry(k), false);
        Turn(b, ShuffleEntry(k), false);
        if (b == home) return true;
    }
    return false;
}

Position NewDealPosition(const BoardCells& cells, int lastRow, std::vector<GroupTurn> turns) {
    Position p = SolvedPosition(lastRow);
    p.cells = cells;
    int inPlace = 0;
    for (int i = 0; i < kCells; ++i) {
        const Cell c = CellAtReadingIndex(i);
        inPlace += cells[c.row][c.col] == HomeNumber(c.row, c.col);
    }
    p.inPlace = static_cast<std::int16_t>(inPlace);
    p.turns = std::move(turns);
    return p;
}

}  // namespace vuvoza
