// Reading the game off the screen by matching against the sprite sheet.
//
// Every picture the game shows is a block transfer from the sheet, and a tile
// is placed by AND-ing the hexagon mask and XOR-ing the tile, so inside its
// hexagon a placed tile is exactly the sheet's pixels: matching is equality,
// never a best guess.
#pragma once

#include <optional>
#include <vector>

#include "render/pictures.h"
#include "render/sheet.h"
#include "render/surface.h"
#include "tests/e2e/solver.h"

namespace vuvoza::e2e {

// Every place where region r of the sheet appears in `screen`, pixel for pixel.
std::vector<Point> FindRegion(const Surface& screen, const Surface& sheet, const sheet::Region& r);

Surface Crop(const Surface& s, int x, int y, int w, int h);

// The tile whose picture fills the hexagon with top-left corner (x, y) of
// `client`, or -1 when the hexagon holds no tile exactly.
int ReadTile(const Surface& client, const Surface& sheet, int x, int y);

// The board on the client area (no group lifted): rows 0..lastRow as read,
// rows below at home. Nothing when a cell holds no tile.
std::optional<BoardCells> ReadBoard(const Surface& client, const Surface& sheet, int lastRow);

// The move counter's four digits, or -1 when the box shows no digits.
int ReadCounter(const Surface& client, const Surface& sheet, int lastRow);

// The first pixel (in reading order) where a and b differ, for messages.
std::optional<Point> FirstDifference(const Surface& a, const Surface& b);

}  // namespace vuvoza::e2e
