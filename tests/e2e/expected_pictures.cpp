#include "tests/e2e/expected_pictures.h"

#include "game/game.h"
#include "render/pictures.h"
#include "tests/game/fake_seam.h"

namespace vuvoza::e2e {

Surface ExpectedTitle(const Surface& sheet, Pixel background) {
    Pictures p(sheet, background);
    p.DrawTitle();
    p.PresentBoard();
    return p.window;
}

Surface ExpectedBoard(const Surface& sheet, Pixel background, const BoardCells& board, int lastRow,
                      int moves, std::optional<GroupAddress> sel) {
    Pictures p(sheet, background);
    testing::FakeSeam idle;
    Game g{p, idle};
    g.Board = board;
    g.lastRow = static_cast<std::int16_t>(lastRow);
    g.moveCount = static_cast<std::int16_t>(moves);
    g.phase = Ready;
    g.selSlot = -1;
    p.ComposeBoard(g);
    p.DrawCounter(g, kFalse);
    p.PresentBoard();
    if (sel) g.Select(sel->slot, sel->row);
    return p.window;
}

}  // namespace vuvoza::e2e
