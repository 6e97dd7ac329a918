#include "game/geometry.h"

#include <algorithm>
#include <cmath>

namespace vuvoza {

namespace {

// floor toward minus infinity, then into 16 bits without overflow.
std::int16_t FloorTo16(double v) {
    return static_cast<std::int16_t>(std::clamp(std::floor(v), -32768.0, 32767.0));
}

}  // namespace

Point TilePosition(int i, float turnAngle, int selSlot) {
    const int p = selSlot % 2;
    const double theta = kPiOver12 * i * 4 + static_cast<double>(turnAngle);
    const int f = (i + selSlot) % 2 + 1;
    const double x = std::sin(theta) * f * 14 + 28;
    const double y = std::cos(theta) * f * 12 + 6 * p + 24;
    // Narrowed to float before rounding: rounding the doubles directly could
    // land a value within a float's precision of .5 on the other side.
    return {static_cast<int>(std::nearbyint(static_cast<float>(x))),
            static_cast<int>(std::nearbyint(static_cast<float>(y)))};
}

GroupAddress PointerCell(double x, double y, int lastRow) {
    // The row is clamped before the slot uses it, as the slot's column offset
    // depends on the row.
    const std::int16_t row = FloorTo16((y + 9.0 * lastRow - 74.0) / 18.0);
    const std::int16_t slot = FloorTo16((x + 12.0 * row - 98.0) / 12.0);
    return {slot, row};
}

GroupAddress PointedGroup(double x, double y, int lastRow) {
    GroupAddress g = PointerCell(x, y, lastRow);
    if (!IsValidGroup(g.slot, g.row, lastRow)) g.slot = -1;
    return g;
}

}  // namespace vuvoza
