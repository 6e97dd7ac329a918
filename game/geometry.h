// Where everything sits, in client pixels: the sizes of the pictures, the board
// grid, the counter box, the group view and its swinging tiles, and the
// pointer mapping back from a pixel to a group. One Qt-free header, so the
// core, the drawing layer and the window agree by construction and the
// mapping can be tested without a window.
#pragma once

#include <cstdint>

#include "game/board.h"

namespace vuvoza {

// The value of pi/12 the group view and the turn's starting angle share:
// truncated, so both land on the same pixels on every build.
inline constexpr double kPiOver12 = 0.2617993877991;

struct Point {
    int x = 0, y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

// Sizes of the hidden pictures and the window's client area.
inline constexpr int kBackWidth = 192, kBackHeight = 160;
inline constexpr int kActionWidth = 80, kActionHeight = 84;
inline constexpr int kClientWidth = 192, kClientHeight = 152;

// Top-left corner of the 24 x 24 square of cell (row, col), in picBack and on
// the window alike.
constexpr int CellX(int col, int row) {
    return 24 * col - 12 * row + 84;
}
constexpr int CellY(int row, int lastRow) {
    return 18 * row - 9 * lastRow + 66;
}

// The counter box (48 x 16) sits level with the first tile, right of the board.
inline constexpr int kCounterX = 136;
inline constexpr int kCounterWidth = 48, kCounterHeight = 16;
constexpr int CounterY(int lastRow) {
    return 66 - 9 * lastRow;
}

// Top-left corner of the 80 x 84 group view rectangle of group (slot, row);
// a selection stores it in groupViewX/Y.
constexpr Point GroupViewOrigin(int slot, int row, int lastRow) {
    return {12 * (slot - row) + 64, 18 * row - 9 * lastRow + 42};
}

// Top-left corner of ring tile i (0..5) in the group view, turned by
// turnAngle, for a group whose slot is selSlot (>= 0; only its parity
// matters). Computed in double in a fixed order, narrowed to float and rounded
// half to even, so the swing lands on the same pixels on every build.
Point TilePosition(int i, float turnAngle, int selSlot);

// The pointer cell of (slot, row) begins at PointerCellOrigin and is
// kPointerCellWidth x kPointerCellHeight client pixels.
inline constexpr int kPointerCellWidth = 12, kPointerCellHeight = 18;
constexpr Point PointerCellOrigin(int slot, int row, int lastRow) {
    return {12 * (slot - row) + 98, 18 * row - 9 * lastRow + 74};
}
// The middle of that cell (x + 6, y + 9), which is also (40, 41) into the
// group's view rectangle: where the pointer keys and the hint put the pointer
// on a group, well away from its neighbours' cells.
constexpr Point PointerCellCentre(int slot, int row, int lastRow) {
    const Point o = PointerCellOrigin(slot, row, lastRow);
    return {o.x + kPointerCellWidth / 2, o.y + kPointerCellHeight / 2};
}

// The pointer cell under client pixel (x, y): 12 x 18 pixels per (slot, row),
// floored toward minus infinity and held in 16 bits, however far outside the
// window the pointer is (a held button keeps reporting it). x and y must be
// finite. The address need not name a valid group.
GroupAddress PointerCell(double x, double y, int lastRow);

// The group the pointer at (x, y) selects: its pointer cell, or slot -1 with
// the cell's row where that cell names no valid group of the board.
GroupAddress PointedGroup(double x, double y, int lastRow);

static_assert(CellX(0, 0) + 12 == kClientWidth / 2, "the apex tile is centred");
static_assert(GroupViewOrigin(0, 1, 6) == Point{52, 6});
static_assert(PointerCellCentre(0, 1, 6) == Point{52 + 40, 6 + 41});

}  // namespace vuvoza
