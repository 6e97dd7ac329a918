// The board picture, the move counter, lifting and dropping a group, and the
// group view: everything the game shows, composed in hidden pictures from the
// sprite sheet and copied onto the window surface in finished rectangles.
// Pictures is the core's Drawing: it draws from the values it is handed and
// never changes the game.
//
// Every change to `window` is one Blit from boardPicture or groupView, so the
// window's onChange callback sees exactly the rectangle to repaint: the whole
// client area for a new board or a paint, 48 x 16 for a counted turn, 80 x 84
// for a group view frame or a drop.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "game/board.h"
#include "game/position.h"
#include "game/seam.h"
#include "render/layout.h"
#include "render/sheet.h"
#include "render/surface.h"

namespace vuvoza {

// The six cells of group g in the row-by-row order the lift walks them:
// upright groups from the apex down, inverted ones from the bottom vertex up.
// Its own arithmetic, independent of the ring order, and tested against it.
// g.slot must be >= 0.
std::array<Cell, 6> LiftWalk(GroupAddress g);

// The sheet with every pixel that is entry i of `from` turned into entry i of
// `to`: a sheet decoded in one table shown in another, its tiles' pixels
// untouched. Both tables keep their colours apart (sheet.h), so the index of
// each pixel is exact; a pixel outside `from` keeps its colour.
Surface RecolourSheet(const Surface& sheet, const sheet::Palette& from, const sheet::Palette& to);

class Pictures final : public Drawing {
public:
    // sheet: the 240 x 168 sprite sheet in the standard table, as it is
    // decoded. background: the system's workspace colour, which the hidden
    // pictures and the window start filled with.
    Pictures(Surface sheet, Pixel background);

    Surface spriteSheet;   // only read
    Surface boardPicture;  // 192 x 160: the title screen, then the board and counter
    Surface groupView;     // 80 x 84: the lifted group being composed
    Surface window;        // 192 x 152: the client area as the player sees it

    Pixel background() const { return background_; }

    // Takes the tiles (and the title logo) into the table `colours`. What is
    // drawn already keeps its colours until it is drawn again (Game::Redraw
    // draws everything afresh). Nothing happens for the table in use.
    void SetTileColours(sheet::TileColours colours);
    sheet::TileColours tileColours() const { return colours_; }

    // Title logo and credit line into the board picture.
    void DrawTitle() override;
    // Clears the board picture, places every tile of rows 0..lastRow and the
    // whole counter box, and shows the picture.
    void ShowBoard(const Position& p) override;
    // The digits into the board picture, then the box onto the window.
    void ShowCounter(const Position& p) override;
    // Cuts g's six cells out of the board picture and shows its group view
    // at rest.
    void LiftGroup(const Position& p, GroupAddress g) override;
    // Fills the six holes with the tiles the board holds now and shows the
    // 80 x 84 rectangle of the board picture.
    void DropGroup(const Position& p, GroupAddress g) override;
    // Composes the lifted group at `angle` in groupView and shows it: one
    // background copy, six mask-and-tile pairs, the frame and one copy out.
    void DrawGroupView(const Position& p, GroupAddress g, float angle) override;
    // The board picture, and over it the last group view of `lifted`, the
    // group selected now, if any: the window's picture when the platform asks
    // for a repaint.
    void PaintWindow(std::optional<GroupAddress> lifted, int lastRow);

    // The placing steps of the sheet.
    // AND the hexagon mask, then XOR the tile: the tile over any picture.
    void PlaceTile(Surface& dst, Point at, TileNumber v) const;
    // AND the mask alone: a black hexagon.
    void CutHole(Surface& dst, Point at) const;
    // XOR the tile alone: right only over a black hexagon.
    void FillHole(Surface& dst, Point at, TileNumber v) const;

private:
    void Copy(Surface& dst, Point at, const sheet::Region& r, RasterOp op) const;
    // The board picture afresh: every tile of the board and the whole counter
    // box; nothing reaches the window.
    void ComposeBoard(const Position& p);
    // The group view of g at `angle` into groupView, from the board picture.
    void ComposeGroupView(const Position& p, GroupAddress g, float angle);
    // The whole counter box into the board picture, edges and digits.
    void DrawCounterBox(const Position& p);
    void DrawDigits(const Position& p);
    // The last group view onto the window at its rectangle.
    void ShowGroupView(GroupAddress g, int lastRow);

    Pixel background_;
    sheet::TileColours colours_ = sheet::TileColours::Standard;
};

}  // namespace vuvoza
