// The board picture, the move counter, lifting and dropping a group, and the
// group view: everything the game shows, composed in hidden pictures from the
// sprite sheet and copied onto the window surface in finished rectangles.
//
// Every change to `window` is one BitBlt from picBack or picAction, so the
// window's onChange callback sees exactly the rectangle to repaint: the whole
// client area for a new board or a paint, 48 x 16 for a counted turn, 80 x 84
// for a group view frame or a drop.
#pragma once

#include <array>
#include <cstdint>

#include "game/board.h"
#include "game/game.h"
#include "render/sheet.h"
#include "render/surface.h"

namespace vuvoza {

struct Point {
    int x = 0, y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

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

// Where the pointer mapping puts the 80 x 84 group view rectangle of group
// (slot, row); the window stores it in groupViewX/Y before a lift.
constexpr Point GroupViewOrigin(int slot, int row, int lastRow) {
    return {12 * (slot - row) + 64, 18 * row - 9 * lastRow + 42};
}

// Top-left corner of ring tile i (0..5) in the group view, turned by
// turnAngle, for a group whose slot is selSlot (>= 0; only its parity
// matters). Computed in double in a fixed order, narrowed to float and rounded
// half to even, so the swing lands on the same pixels on every build.
Point TilePosition(int i, float turnAngle, int selSlot);

// The six cells of group (slot, row) in the row-by-row order the lift walks
// them: upright groups from the apex down, inverted ones from the bottom
// vertex up. Its own arithmetic, independent of the ring order, and tested
// against it. slot must be >= 0.
std::array<Cell, 6> LiftWalk(int slot, int row);

class Pictures {
public:
    // sheet: the 240 x 168 sprite sheet. background: the system's workspace
    // colour, which the hidden pictures and the window start filled with.
    Pictures(Surface sheet, Pixel background);

    Surface picChara;   // the sprite sheet, only read
    Surface picBack;    // 192 x 160: title screen, then the board and counter
    Surface picAction;  // 80 x 84: the group view being composed
    Surface window;     // 192 x 152: the client area as the player sees it

    Pixel background() const { return background_; }

    // Title logo and credit line into picBack; nothing reaches the window.
    void DrawTitle();
    // Clears picBack and places every tile of rows 0..lastRow.
    void ComposeBoard(const Game& g);
    // picBack (0, 0), 192 x 152, onto the window.
    void PresentBoard();
    // present false: the whole counter box into picBack only. present true:
    // the digits into picBack, then the box onto the window.
    void DrawCounter(const Game& g, Flag present);
    // drop false: cut the selected group's six cells out of picBack, load the
    // Ring, draw the group view. drop true: fill the six holes with the tiles
    // the Board holds now and show the 80 x 84 rectangle of picBack. Needs
    // groupViewX/Y set for the selected group; does nothing when no valid
    // group is selected.
    void LiftGroup(Game& g, Flag drop);
    // Composes the lifted group at turnAngle in picAction and shows it: one
    // background copy, six mask-and-tile pairs, the frame and one copy out.
    // Does nothing while no group is selected.
    void DrawGroupView(const Game& g);
    // The board picture, and the group view on top while one is selected
    // after the first deal.
    void Form_Paint(const Game& g);

    // The placing steps of the sheet.
    // AND the hexagon mask, then XOR the tile: the tile over any picture.
    void PlaceTile(Surface& dst, int x, int y, TileNumber v) const;
    // AND the mask alone: a black hexagon.
    void CutHole(Surface& dst, int x, int y) const;
    // XOR the tile alone: right only over a black hexagon.
    void FillHole(Surface& dst, int x, int y, TileNumber v) const;

private:
    void Copy(Surface& dst, int x, int y, const sheet::Region& r, RasterOp op) const;
    // The last group-view picture onto the window at its rectangle.
    void ShowGroupView(const Game& g);

    Pixel background_;
};

}  // namespace vuvoza
