// The group view on the sheet the game ships: where the drawing code lays the
// frame and the tiles must agree with where the artwork draws its outlines,
// or every lifted group would show a white line across its tiles.
#include <gtest/gtest.h>

#include <vector>

#include "game/game.h"
#include "render/pictures.h"
#include "render/sheet.h"
#include "tests/game/fake_seam.h"
#include "tools/artwork.h"

namespace vuvoza {
namespace {

Surface RealSheet() {
    return artwork::DrawSheetSurface();
}

// At rest every white outline pixel of the frame falls on a lifted tile.
TEST(RealSheet, FrameOutlineLiesOnTheLiftedTilesAtRest) {
    const Surface sheetPic = RealSheet();
    for (int slot : {0, 1}) {
        const sheet::Region f = slot ? sheet::kInvertedFrame : sheet::kUprightFrame;
        const int fy = 18 * slot;
        auto onTile = [&](int x, int y) {
            for (int i = 0; i < 6; ++i) {
                const Point t = TilePosition(i, 0.0f, slot);
                const int tx = x - t.x, ty = y - t.y;
                if (tx >= 0 && tx < 24 && ty >= 0 && ty < 24 && sheet::InHexagon(tx, ty))
                    return true;
            }
            return false;
        };
        int white = 0;
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x) {
                if (sheetPic.at(f.x + x, f.y + y) != kWhite) continue;
                ++white;
                EXPECT_TRUE(onTile(4 + x, fy + y))
                    << "slot " << slot << " frame pixel " << x << "," << y;
            }
        EXPECT_EQ(white, 212) << "slot " << slot;
    }
}

// The shipped sheet through the whole lift, turn and drop: the board ends up
// as a fresh picture of the turned Board.
TEST(RealSheet, LiftTurnDropGivesTheTurnedBoard) {
    Pictures pics(RealSheet(), Rgb(171, 171, 171));
    testing::FakeSeam platform;
    Game g{pics, platform};
    g.lastRow = 5;
    g.ResetBoard();
    pics.ComposeBoard(g);
    g.phase = Ready;
    g.selSlot = -1;
    g.Select(3, 3);
    g.inPlaceCount = static_cast<std::int16_t>(g.inPlaceCount + Turn(g.Board, {3, 3}, true));
    pics.LiftGroup(g, kTrue);
    Pictures fresh(RealSheet(), Rgb(171, 171, 171));
    fresh.ComposeBoard(g);
    EXPECT_EQ(pics.picBack, fresh.picBack);
}

}  // namespace
}  // namespace vuvoza
