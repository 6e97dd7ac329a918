// The group view on the sheet the game ships: where the drawing code lays the
// frame and the tiles must agree with where the artwork draws its outlines,
// or every lifted group would show a white line across its tiles.
#include <gtest/gtest.h>

#include <vector>

#include "game/game.h"
#include "game/position.h"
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
// as a fresh picture of the turned board.
TEST(RealSheet, LiftTurnDropGivesTheTurnedBoard) {
    Pictures pics(RealSheet(), Rgb(171, 171, 171));
    Position p = SolvedPosition(5);
    pics.ShowBoard(p);
    pics.LiftGroup(p, {3, 3});
    ApplyDealTurn(p, {{3, 3}, true});
    pics.DropGroup(p, {3, 3});
    Pictures fresh(RealSheet(), Rgb(171, 171, 171));
    fresh.ShowBoard(p);
    EXPECT_EQ(pics.boardPicture, fresh.boardPicture);
}

// Switching tables redraws every picture as if it had been drawn in the new
// table all along, which, with a workspace colour in neither table, is every
// pixel recoloured; switching back gives the pictures exactly as they were.
// Checked on the title, a dealt board, a lifted group and in the middle of a
// turn, where groupView holds a swung frame that only the board can redraw.
class ColourSwitch : public ::testing::Test {
protected:
    // As the window switches: the sheet, then everything drawn afresh and
    // the window's picture as a repaint shows it.
    void Recolour(sheet::TileColours colours) {
        pics.SetTileColours(colours);
        g.Redraw();
        pics.PaintWindow(g.selection(), g.lastRow());
    }

    void SwitchThereAndBack() {
        const Surface back = pics.boardPicture, action = pics.groupView, window = pics.window;
        auto safe = [](const Surface& s) {
            return RecolourSheet(s, sheet::kPalette, sheet::kColourSafePalette);
        };
        Recolour(sheet::TileColours::ColourSafe);
        EXPECT_EQ(pics.tileColours(), sheet::TileColours::ColourSafe);
        EXPECT_EQ(pics.spriteSheet, artwork::DrawSheetSurface(sheet::TileColours::ColourSafe));
        EXPECT_EQ(pics.boardPicture, safe(back));
        EXPECT_EQ(pics.groupView, safe(action));
        EXPECT_EQ(pics.window, safe(window));
        EXPECT_NE(pics.window, window) << "the switch must show";
        Recolour(sheet::TileColours::Standard);
        EXPECT_EQ(pics.spriteSheet, RealSheet());
        EXPECT_EQ(pics.boardPicture, back);
        EXPECT_EQ(pics.groupView, action);
        EXPECT_EQ(pics.window, window);
    }

    Pictures pics{RealSheet(), Rgb(171, 171, 171)};
    testing::FakeSeam platform;
    Game g{pics, platform};
};

TEST_F(ColourSwitch, TitleStaysATitle) {
    pics.PaintWindow(std::nullopt, g.lastRow());
    SwitchThereAndBack();
}

TEST_F(ColourSwitch, DealtBoardAndLiftedGroup) {
    g.Shuffle();
    SwitchThereAndBack();
    g.SetSize(5);
    g.Select(GroupAddress{4, 4});
    ASSERT_EQ(g.selection(), (GroupAddress{4, 4})) << "the lowest upright group of the 6-row board";
    SwitchThereAndBack();
}

TEST_F(ColourSwitch, MidTurnTheSwungGroupIsRedrawn) {
    g.Shuffle();
    g.Play({{3, 4}, true});
    ASSERT_EQ(g.selection(), (GroupAddress{3, 4})) << "an inverted group of the 7-row board";
    for (int i = 0; i < 3; ++i) platform.Slot(g);
    ASSERT_NE(g.turnAngle(), 0.0f);
    SwitchThereAndBack();
}

}  // namespace
}  // namespace vuvoza
