// The pictures the game window must show, composed with the drawing layer
// from the sprite sheet and a board of this test's own model.
#pragma once

#include <optional>

#include "game/board.h"
#include "render/surface.h"
#include "tests/e2e/solver.h"

namespace vuvoza::e2e {

// The title screen on `background`.
Surface ExpectedTitle(const Surface& sheet, Pixel background);

// The client area with `board` dealt on lastRow + 1 rows, the counter at
// `moves`, and `sel` lifted at rest.
Surface ExpectedBoard(const Surface& sheet, Pixel background, const BoardCells& board, int lastRow,
                      int moves, std::optional<GroupAddress> sel = std::nullopt);

}  // namespace vuvoza::e2e
