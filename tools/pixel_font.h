// The game's one bitmap typeface: bold figures and the few letters the title
// and credit line need, drawn on a 10-row grid with 2-pixel stems. The tiles,
// the counter, the credit line and (doubled) the title logo all use it, so the
// figures look alike wherever they appear.
#pragma once

#include <string_view>

namespace vuvoza::artwork {

inline constexpr int kGlyphHeight = 10;

struct Glyph {
    char ch;
    int width;
    // kGlyphHeight rows of `width` characters, '#' for ink; lowercase letters
    // leave their top three rows empty.
    std::string_view rows[kGlyphHeight];
    bool ink(int x, int y) const { return rows[y][static_cast<std::size_t>(x)] == '#'; }
};

// The glyph of ch, or nullptr when the typeface has none.
const Glyph* FindGlyph(char ch);

// Width of text set with `gap` empty columns between glyphs; characters
// without a glyph take no room.
int TextWidth(std::string_view text, int gap);

}  // namespace vuvoza::artwork
