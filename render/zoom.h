// The window's zoom: how many logical pixels of the screen one pixel of the
// game's pictures takes, and the arithmetic that goes with it. Plain C++ so it
// can be tested without a window.
//
// The desktop's own scale comes on top of the zoom. Whatever the device pixel
// ratio (whole, or fractional as QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS
// may set it), a picture pixel is a block of Block(zoom, ratio) whole device
// pixels, so it is never smeared over a fractional one; the client area is as
// many logical pixels as cover those blocks.
#pragma once

#include <algorithm>

#include "render/layout.h"

namespace vuvoza::zoom {

inline constexpr int kMin = 1, kMax = 4;

// What a zoom key asks for.
enum class Step { In, Out, Reset };

// The side of a picture pixel in device pixels: the zoom times the ratio
// rounded to a whole number (half away from zero), at least the zoom.
constexpr int Block(int zoom, double ratio) {
    return zoom * std::max(1, static_cast<int>(ratio + 0.5));
}

// The logical length that covers `pixels` picture pixels: rounded up, so the
// last block is never cut; the fraction of a logical pixel beyond it is less
// than one and shown black.
constexpr int Logical(int pixels, int zoom, double ratio) {
    const double exact = pixels * Block(zoom, ratio) / ratio;
    const int whole = static_cast<int>(exact);
    return exact - whole > 1e-6 ? whole + 1 : whole;
}

// The largest zoom whose window fits into `availableW` x `availableH` logical
// pixels, given what the window needs besides the client area (menu bar,
// frame): `chromeW` x `chromeH`. At least kMin: the game never refuses to show.
constexpr int Largest(int availableW, int availableH, int chromeW, int chromeH, double ratio = 1) {
    int z = kMax;
    while (z > kMin && (Logical(kClientWidth, z, ratio) + chromeW > availableW ||
                        Logical(kClientHeight, z, ratio) + chromeH > availableH))
        --z;
    return z;
}

// The zoom a first start opens at, with no zoom stored: the largest whose
// window, client area and `chromeH` besides (the menu bar), takes at most half
// of `availableH` logical pixels, so the board is easy to see and the desktop
// stays usable: 3x on 1080 lines, 2x on 768, 1x below. At least kMin.
constexpr int Opening(int availableH, int chromeH, double ratio = 1) {
    int z = kMax;
    while (z > kMin && 2 * (Logical(kClientHeight, z, ratio) + chromeH) > availableH) --z;
    return z;
}

// The zoom after `step` from `current`, never past `largest` (Reset is 1x
// whatever fits). A step past either end leaves the zoom as it is.
constexpr int After(Step step, int current, int largest) {
    switch (step) {
        case Step::In: return std::max(current, std::min(current + 1, std::min(largest, kMax)));
        case Step::Out: return std::max(kMin, current - 1);
        case Step::Reset: return kMin;
    }
    return current;
}

// Where the picture starts in a board widget `widgetLogical` logical pixels
// long, in whole device pixels from the widget's edge: the picture, `pixels`
// picture pixels of Block(zoom, ratio) device pixels each, centred in it, or
// at the edge where the widget is no longer than the picture (a fraction of a
// logical pixel beyond the last block stays at the far side).
constexpr int Origin(int widgetLogical, int pixels, int zoom, double ratio) {
    const double spare = widgetLogical * ratio - pixels * Block(zoom, ratio);
    return spare <= 0 ? 0 : static_cast<int>(spare / 2);
}

// The largest zoom whose picture fits into `deviceW` x `deviceH` device
// pixels: the whole screen's, not bounded by kMax. At least kMin.
constexpr int Filling(int deviceW, int deviceH, double ratio) {
    const int whole = Block(1, ratio);
    return std::max(kMin,
                    std::min(deviceW / (kClientWidth * whole), deviceH / (kClientHeight * whole)));
}

// A pointer coordinate in client pixels from the exact logical position within
// the board widget, whose picture starts `origin` device pixels in: through
// the device pixel it lies on, so it falls in the block drawn there. Divided,
// never rounded: the pointer mapping floors it, and a position rounded first
// would move every cell boundary half a logical pixel early. A device
// position the platform divided by a fractional ratio comes back a hair short
// of its whole number and is snapped to it, or the first device pixel of a
// block would map to the block before.
constexpr double ToClient(double logical, int zoom, double ratio = 1, int origin = 0) {
    double device = logical * ratio;
    const double nearest = static_cast<double>(static_cast<long long>(device + 0.5));
    if (device - nearest < 1e-6 && nearest - device < 1e-6) device = nearest;
    return (device - origin) / Block(zoom, ratio);
}

// The logical position of client coordinate `client`: ToClient's inverse.
constexpr double ToLogical(double client, int zoom, double ratio = 1, int origin = 0) {
    return (client * Block(zoom, ratio) + origin) / ratio;
}

static_assert(Largest(192, 152, 0, 0) == 1);
static_assert(Largest(1920, 1080, 10, 60) == 4);
static_assert(Largest(100, 100, 0, 0) == 1);
static_assert(Opening(1080, 30) == 3 && Opening(768, 30) == 2 && Opening(600, 30) == 1);
static_assert(Block(1, 1.25) == 1 && Block(1, 1.5) == 2 && Block(2, 2.5) == 6);
static_assert(Logical(152, 1, 1.5) == 203 && Logical(192, 1, 1.5) == 256);
static_assert(Origin(154, 192, 1, 1.25) == 0 && Origin(200, 192, 1, 1) == 4);
static_assert(Filling(1920, 1056, 1) == 6 && Filling(3840, 2112, 2) == 6 &&
              Filling(100, 100, 1) == 1);
static_assert(After(Step::In, 4, 4) == 4 && After(Step::Out, 1, 4) == 1);

}  // namespace vuvoza::zoom
