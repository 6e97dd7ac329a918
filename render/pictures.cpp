#include "render/pictures.h"

#include <algorithm>
#include <utility>

namespace vuvoza {

std::array<Cell, 6> LiftWalk(GroupAddress g) {
    std::array<Cell, 6> cells{};
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j <= i; ++j) {
            const int r = g.slot % 2 == 0 ? g.row - 1 + i : g.row + 2 - i;
            const int c = g.slot % 2 == 0 ? g.slot / 2 + j : (g.slot + 3) / 2 + j - i;
            cells[n++] = Cell{static_cast<std::int16_t>(r), static_cast<std::int16_t>(c)};
        }
    }
    return cells;
}

Surface RecolourSheet(const Surface& sheet, const sheet::Palette& from, const sheet::Palette& to) {
    Surface out = sheet;
    for (int y = 0; y < out.height(); ++y) {
        Pixel* line = out.row(y);
        for (int x = 0; x < out.width(); ++x) {
            const auto it = std::find(from.begin(), from.end(), line[x]);
            if (it != from.end()) line[x] = to[static_cast<std::size_t>(it - from.begin())];
        }
    }
    return out;
}

Pictures::Pictures(Surface sheet, Pixel background)
    : spriteSheet(std::move(sheet)),
      boardPicture(kBoardPictureWidth, kBoardPictureHeight, background),
      groupView(kGroupViewWidth, kGroupViewHeight, background),
      window(kClientWidth, kClientHeight, background),
      background_(background) {}

void Pictures::Copy(Surface& dst, Point at, const sheet::Region& r, RasterOp op) const {
    Blit(dst, at.x, at.y, r.w, r.h, spriteSheet, r.x, r.y, op);
}

void Pictures::PlaceTile(Surface& dst, Point at, TileNumber v) const {
    CutHole(dst, at);
    FillHole(dst, at, v);
}

void Pictures::CutHole(Surface& dst, Point at) const {
    Copy(dst, at, sheet::kMask, RasterOp::And);
}

void Pictures::FillHole(Surface& dst, Point at, TileNumber v) const {
    Copy(dst, at, sheet::TileRegion(v), RasterOp::Xor);
}

void Pictures::DrawTitle() {
    Copy(boardPicture, {40, 60}, sheet::kTitleLogo, RasterOp::Copy);
    Copy(boardPicture, {12, 108}, sheet::kCreditFirst, RasterOp::Copy);
    Copy(boardPicture, {108, 108}, sheet::kCreditSecond, RasterOp::Copy);
}

void Pictures::ShowBoard(const Position& p) {
    ComposeBoard(p);
    Blit(window, 0, 0, kClientWidth, kClientHeight, boardPicture, 0, 0, RasterOp::Copy);
}

void Pictures::ComposeBoard(const Position& p) {
    boardPicture.Fill(background_);
    // The cells have seven rows whatever is played; a wild lastRow must not
    // walk past them.
    const int last = std::min<int>(p.lastRow, kRows - 1);
    for (int row = 0; row <= last; ++row)
        for (int col = 0; col <= row; ++col)
            PlaceTile(boardPicture, CellOrigin(row, col, p.lastRow), p.cells[row][col]);
    DrawCounterBox(p);
}

void Pictures::DrawCounterBox(const Position& p) {
    const Point at = CounterOrigin(p.lastRow);
    Copy(boardPicture, at, sheet::kCounterLeft, RasterOp::Copy);
    Copy(boardPicture, at + Point{44, 0}, sheet::kCounterRight, RasterOp::Copy);
    DrawDigits(p);
}

void Pictures::DrawDigits(const Position& p) {
    const Point at = CounterOrigin(p.lastRow);
    // Clamped so that a count outside the box's range shows a digit rather
    // than reading a neighbouring region of the sheet.
    const int count = std::clamp<int>(p.moveCount, 0, kMaxMoveCount);
    static constexpr int kDivisors[4] = {1000, 100, 10, 1};
    for (int k = 0; k < 4; ++k)
        Copy(boardPicture, at + Point{4 + 10 * k, 0}, sheet::DigitRegion(count / kDivisors[k] % 10),
             RasterOp::Copy);
}

void Pictures::ShowCounter(const Position& p) {
    DrawDigits(p);
    const Point at = CounterOrigin(p.lastRow);
    Blit(window, at.x, at.y, kCounterWidth, kCounterHeight, boardPicture, at.x, at.y,
         RasterOp::Copy);
}

void Pictures::LiftGroup(const Position& p, GroupAddress g) {
    for (const Cell c : LiftWalk(g)) CutHole(boardPicture, CellOrigin(c.row, c.col, p.lastRow));
    DrawGroupView(p, g, 0.0f);
}

void Pictures::DropGroup(const Position& p, GroupAddress g) {
    for (const Cell c : LiftWalk(g))
        FillHole(boardPicture, CellOrigin(c.row, c.col, p.lastRow), p.cells[c.row][c.col]);
    const Point o = GroupViewOrigin(g, p.lastRow);
    Blit(window, o.x, o.y, kGroupViewWidth, kGroupViewHeight, boardPicture, o.x, o.y,
         RasterOp::Copy);
}

void Pictures::DrawGroupView(const Position& p, GroupAddress g, float angle) {
    ComposeGroupView(p, g, angle);
    ShowGroupView(g, p.lastRow);
}

void Pictures::ComposeGroupView(const Position& p, GroupAddress g, float angle) {
    const int parity = g.slot % 2;
    const Point o = GroupViewOrigin(g, p.lastRow);
    Blit(groupView, 0, 0, kGroupViewWidth, kGroupViewHeight, boardPicture, o.x, o.y,
         RasterOp::Copy);
    const std::array<TileNumber, 6> ring = RingTiles(p, g);
    // In ring order, so where tiles overlap mid-swing the higher index wins.
    for (int i = 0; i < 6; ++i)
        PlaceTile(groupView, TilePosition(i, angle, g.slot), ring[static_cast<std::size_t>(i)]);
    Copy(groupView, {4, 18 * parity}, parity ? sheet::kInvertedFrame : sheet::kUprightFrame,
         RasterOp::Or);
}

void Pictures::ShowGroupView(GroupAddress g, int lastRow) {
    const Point o = GroupViewOrigin(g, lastRow);
    Blit(window, o.x, o.y, kGroupViewWidth, kGroupViewHeight, groupView, 0, 0, RasterOp::Copy);
}

void Pictures::SetTileColours(sheet::TileColours colours) {
    if (colours == colours_) return;
    spriteSheet = RecolourSheet(spriteSheet, sheet::PaletteOf(colours_), sheet::PaletteOf(colours));
    colours_ = colours;
}

void Pictures::PaintWindow(std::optional<GroupAddress> lifted, int lastRow) {
    Blit(window, 0, 0, kClientWidth, kClientHeight, boardPicture, 0, 0, RasterOp::Copy);
    if (lifted) ShowGroupView(*lifted, lastRow);
}

}  // namespace vuvoza
