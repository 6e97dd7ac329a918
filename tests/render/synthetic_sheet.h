// A sprite sheet built from the layout rules alone, for pixel tests.
//
// Every tile pixel inside the hexagon is a colour that names the tile and the
// pixel (never black), so a picture can be read back to "which tile, which
// pixel of it"; every other region has its own non-black fill. Black then
// appears in a composed picture only where a hole shows, and the background
// colour only where nothing was drawn. Plainer to reason about than the real
// artwork, whose tiles legitimately contain black.
#pragma once

#include <array>

#include "game/board.h"
#include "render/pictures.h"
#include "render/sheet.h"
#include "render/surface.h"

namespace vuvoza::testing {

// The workspace grey most desktops use; anything neither black nor white.
inline constexpr Pixel kBackground = Rgb(171, 171, 171);

// Pixel (x, y) of the picture of tile v.
constexpr Pixel TilePixel(TileNumber v, int x, int y) {
    return sheet::InHexagon(x, y) ? Rgb(v + 1, 16 + y, 16 + x) : kBlack;
}

// Hexagon corners of the two frames, relative to the frame's top-left.
inline constexpr std::array<Point, 6> kUprightHexes{
    {{24, 0}, {12, 18}, {36, 18}, {0, 36}, {24, 36}, {48, 36}}};
inline constexpr std::array<Point, 6> kInvertedHexes{
    {{0, 0}, {24, 0}, {48, 0}, {12, 18}, {36, 18}, {24, 36}}};

inline bool InAnyHex(const std::array<Point, 6>& hexes, int x, int y) {
    for (const Point h : hexes) {
        const int hx = x - h.x, hy = y - h.y;
        if (hx >= 0 && hx < 24 && hy >= 0 && hy < 24 && sheet::InHexagon(hx, hy)) return true;
    }
    return false;
}

// The outline rule: a hexagon's outermost pixels (two at each end of the
// sloped rows, one at each end of the straight ones) that touch, also
// diagonally, a pixel outside all six hexagons.
inline bool IsOutline(const std::array<Point, 6>& hexes, int x, int y) {
    bool outermost = false;
    for (const Point h : hexes) {
        const int hx = x - h.x, hy = y - h.y;
        if (hx < 0 || hx >= 24 || hy < 0 || hy >= 24 || !sheet::InHexagon(hx, hy)) continue;
        const sheet::Span s = sheet::HexSpan(hy);
        const int depth = (hy < 6 || hy > 17) ? 2 : 1;
        if (hx < s.first + depth || hx > s.last - depth) outermost = true;
    }
    if (!outermost) return false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (!InAnyHex(hexes, x + dx, y + dy)) return true;
    return false;
}

inline Surface SyntheticSheet() {
    Surface s(sheet::kWidth, sheet::kHeight, kBlack);
    auto fill = [&s](const sheet::Region& r, auto pixel) {
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) s.set(r.x + x, r.y + y, pixel(x, y));
    };
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col <= row; ++col) {
            const TileNumber v = HomeNumber(row, col);
            fill(sheet::TileRegion(v), [v](int x, int y) { return TilePixel(v, x, y); });
        }
    fill(sheet::kMask, [](int x, int y) { return sheet::InHexagon(x, y) ? kBlack : kWhite; });
    fill(sheet::kUprightFrame,
         [](int x, int y) { return IsOutline(kUprightHexes, x, y) ? kWhite : kBlack; });
    fill(sheet::kInvertedFrame,
         [](int x, int y) { return IsOutline(kInvertedHexes, x, y) ? kWhite : kBlack; });
    fill(sheet::kCounterLeft, [](int, int y) { return Rgb(200, 1, y); });
    fill(sheet::kCounterRight, [](int, int y) { return Rgb(200, 2, y); });
    for (int d = 0; d < 10; ++d)
        fill(sheet::DigitRegion(d), [d](int x, int y) { return Rgb(210, 10 + d, 16 * y + x); });
    fill(sheet::kTitleLogo, [](int x, int y) { return Rgb(220, y, x); });
    fill(sheet::kCreditFirst, [](int x, int y) { return Rgb(230, y, x); });
    fill(sheet::kCreditSecond, [](int x, int y) { return Rgb(240, y, x); });
    return s;
}

// The w x h rectangle of a at (ax, ay) equals that of b at (bx, by).
inline bool SameBlock(const Surface& a, int ax, int ay, const Surface& b, int bx, int by, int w,
                      int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (a.at(ax + x, ay + y) != b.at(bx + x, by + y)) return false;
    return true;
}

inline bool SameBlock(const Surface& a, int ax, int ay, const Surface& b, const sheet::Region& r) {
    return SameBlock(a, ax, ay, b, r.x, r.y, r.w, r.h);
}

}  // namespace vuvoza::testing
