// The one colour the bare window paints: no sheet, tile or Qt style uses it.
#pragma once

namespace vuvoza::bench {
inline constexpr unsigned kBareColour = 0x2D6B4F;
}  // namespace vuvoza::bench
