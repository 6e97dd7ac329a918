// What the page and the native picture tool share: the background the board
// is drawn on and the chance the page deals with, so that a seeded page and
// the tool draw the same pixels.
#pragma once

#include <cstdint>
#include <random>

#include "game/seam.h"
#include "render/surface.h"

namespace vuvoza::web {

// A page has no desktop palette to follow: the grey of a workspace.
inline constexpr Pixel kBackground = Rgb(128, 128, 128);

// The page's source of chance, seeded by the page (from the browser's
// crypto, or from the address for a reproducible deal).
class Chance {
public:
    explicit Chance(std::uint64_t seed) : bits_(seed) {}
    double Next() { return UnitInterval(bits_()); }

private:
    std::mt19937_64 bits_;
};

}  // namespace vuvoza::web
