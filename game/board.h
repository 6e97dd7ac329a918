// The board's fixed geometry: cells, tile numbers, turn groups, their ring
// order, the list boards are dealt from, and the turn itself. Everything here
// is constexpr data and pure functions, so it is checked at compile time where
// a slip would be silent and usable from the core, the drawing layer and the
// hint's solver alike.
#pragma once

#include <array>
#include <cstdint>

namespace vuvoza {

// A tile named by its home cell: 7 * row + column.
using TileNumber = std::int16_t;

inline constexpr int kRows = 7;     // the model is always the full 7-row triangle
inline constexpr int kCells = 28;   // cells with column <= row
inline constexpr int kGroups = 21;  // turn groups of the 7-row board
inline constexpr int kMinLastRow = 3;
inline constexpr int kMaxLastRow = 6;

struct Cell {
    std::int16_t row;
    std::int16_t col;
    friend constexpr bool operator==(Cell, Cell) = default;
};

// A turn group: even slots are upright triangles whose middle row is `row`,
// odd slots inverted triangles whose top row is `row`.
struct GroupAddress {
    std::int16_t slot;
    std::int16_t row;
    friend constexpr bool operator==(GroupAddress, GroupAddress) = default;
};

// One third of a turn of a group, clockwise or not as seen on screen: the move
// of the game as a value, whoever makes it (pointer, keys, hint, a deal).
struct GroupTurn {
    GroupAddress group;
    bool clockwise;
    friend constexpr bool operator==(GroupTurn, GroupTurn) = default;
};

// The value of pi/12 the group view's swing and the turn's starting angle
// share: truncated, so both land on the same pixels on every build.
inline constexpr double kPiOver12 = 0.2617993877991;

// Tile numbers indexed (row, column): always the full 7-row triangle, cells
// with column > row unused and 0.
using BoardCells = std::array<std::array<TileNumber, kRows>, kRows>;

constexpr TileNumber HomeNumber(int row, int col) {
    return static_cast<TileNumber>(7 * row + col);
}

// The triangle read row by row, left to right: cell (row, col) is the
// ReadingIndex-th, counting from 0, and a board of `rows` rows has
// TriangleCells(rows) cells. Tiles are shown numbered from 1 in this order.
constexpr int ReadingIndex(int row, int col) {
    return row * (row + 1) / 2 + col;
}
constexpr int TriangleCells(int rows) {
    return rows * (rows + 1) / 2;
}
constexpr Cell CellAtReadingIndex(int index) {
    int row = 0;
    while (TriangleCells(row + 1) <= index) ++row;
    return {static_cast<std::int16_t>(row),
            static_cast<std::int16_t>(index - ReadingIndex(row, 0))};
}
// The number a tile shows: its home cell's place in reading order, from 1.
constexpr int ShownNumber(TileNumber tile) {
    return ReadingIndex(tile / kRows, tile % kRows) + 1;
}
static_assert(ShownNumber(HomeNumber(6, 6)) == kCells && CellAtReadingIndex(27) == Cell{6, 6});
static_assert(TriangleCells(kRows) == kCells && CellAtReadingIndex(3) == Cell{2, 0});

// Ring order as two digit strings: for ring index i of a group with parity
// p = slot mod 2, digit i + 6p of each string. Column (slot + d1 - 1) / 2,
// row row + d2 - 1. Digits rather than a table of cells: twelve offsets of
// 0..5 read at a glance, and the checks below hold them to the triangles.
inline constexpr char kRingColumnDigits[] = "353111444202";
inline constexpr char kRingRowDigits[] = "221012321112";

// The i-th cell (0..5) of group (slot, row) in ring order: counter-clockwise
// on screen, starting at the bottom. slot must be >= 0.
constexpr Cell RingCell(int slot, int row, int i) {
    const int at = i + 6 * (slot % 2);
    const int d1 = kRingColumnDigits[at] - '0';
    const int d2 = kRingRowDigits[at] - '0';
    return Cell{static_cast<std::int16_t>(row + d2 - 1),
                static_cast<std::int16_t>((slot + d1 - 1) / 2)};
}

// Every group of the 7-row board in dealing order: the first GroupCount(lastRow)
// entries are exactly the groups valid on that board.
inline constexpr char kShuffleSlotDigits[] = "002102413024613502468";
inline constexpr char kShuffleRowDigits[] = "122233333444444455555";

// Entry k (1..21) of the group list.
constexpr GroupAddress ShuffleEntry(int k) {
    return GroupAddress{static_cast<std::int16_t>(kShuffleSlotDigits[k - 1] - '0'),
                        static_cast<std::int16_t>(kShuffleRowDigits[k - 1] - '0')};
}

// Every cell of rows 0..6 holding its home tile.
constexpr BoardCells SolvedBoard() {
    BoardCells b{};
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c <= r; ++c) b[r][c] = HomeNumber(r, c);
    return b;
}

// The ring index whose tile comes to index i in a third of a turn. Ring order
// runs counter-clockwise on screen, so counter-clockwise moves the tile at i
// to i + 2 and clockwise to i - 2.
constexpr int TurnSource(int i, bool clockwise) {
    return (i + (clockwise ? 2 : 4)) % 6;
}

// The one turn of the game: group g of `board` by a third of a turn, clockwise
// or not as seen on screen. g must lie on the board (slot >= 0). Returns by
// how much the number of cells holding their home tile changed, so a caller
// can keep its count without recounting.
constexpr int Turn(BoardCells& board, GroupAddress g, bool clockwise) {
    TileNumber before[6]{};
    for (int i = 0; i < 6; ++i) {
        const Cell c = RingCell(g.slot, g.row, i);
        before[i] = board[c.row][c.col];
    }
    int change = 0;
    for (int i = 0; i < 6; ++i) {
        const Cell c = RingCell(g.slot, g.row, i);
        TileNumber& cell = board[c.row][c.col];
        const TileNumber home = HomeNumber(c.row, c.col);
        const TileNumber next = before[TurnSource(i, clockwise)];
        change += (next == home) - (cell == home);
        cell = next;
    }
    return change;
}

constexpr int GroupCount(int lastRow) {
    return 21 - 8 * (lastRow < 6) - 6 * (lastRow < 5) - 4 * (lastRow < 4);
}

// True when all six cells of (slot, row) lie on a board whose last row is lastRow.
constexpr bool IsValidGroup(int slot, int row, int lastRow) {
    if (slot < 0) return false;
    if (slot > 2 * row - 2) return false;
    return row <= lastRow - (slot % 2) - 1;
}
constexpr bool IsValidGroup(GroupAddress g, int lastRow) {
    return IsValidGroup(g.slot, g.row, lastRow);
}

static_assert(sizeof(kRingColumnDigits) == 13 && sizeof(kRingRowDigits) == 13);
static_assert(sizeof(kShuffleSlotDigits) == 22 && sizeof(kShuffleRowDigits) == 22);
static_assert(GroupCount(3) == 3 && GroupCount(4) == 7 && GroupCount(5) == 13 &&
              GroupCount(6) == 21);
// Ring order spot checks against the triangles: upright (0, 1) starts at the
// middle of its bottom edge, inverted (1, 2) at its bottom corner.
static_assert(RingCell(0, 1, 0) == Cell{2, 1} && RingCell(0, 1, 3) == Cell{0, 0});
static_assert(RingCell(1, 2, 0) == Cell{4, 2} && RingCell(1, 2, 4) == Cell{2, 0});
// A turn from the solved board moves all six tiles away, and the opposite turn
// brings every one of them home.
static_assert([] {
    BoardCells b = SolvedBoard();
    const int away = Turn(b, {1, 2}, false);
    const int back = Turn(b, {1, 2}, true);
    return away == -6 && back == 6 && b == SolvedBoard();
}());

}  // namespace vuvoza
