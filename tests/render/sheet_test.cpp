// The committed sprite sheet, decoded with giflib and checked against the
// layout and shape rules computed here from scratch, not with the generator's
// code; and a regeneration check so the file cannot drift from that code.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <vector>

#include "render/sheet.h"
#include "tools/artwork.h"

namespace vuvoza {
namespace {

namespace sh = sheet;

struct Decoded {
    std::string signature;
    int width = 0, height = 0, imageCount = 0, extensions = 0;
    bool interlaced = false, localTable = false;
    std::vector<Pixel> table;
    std::vector<std::uint8_t> px;
    int at(int x, int y) const { return px[static_cast<std::size_t>(y * width + x)]; }
};

// Decoded once: every test reads the same file.
const Decoded& Committed() {
    static const Decoded d = [] {
        Decoded r;
        if (std::FILE* f = std::fopen(VUVOZA_SHEET_GIF, "rb")) {
            char sig[6] = {};
            if (std::fread(sig, 1, 6, f) == 6) r.signature.assign(sig, 6);
            std::fclose(f);
        }
        int error = 0;
        GifFileType* gif = DGifOpenFileName(VUVOZA_SHEET_GIF, &error);
        if (!gif) return r;
        if (DGifSlurp(gif) == GIF_OK) {
            r.width = gif->SWidth;
            r.height = gif->SHeight;
            r.imageCount = gif->ImageCount;
            r.extensions = gif->ExtensionBlockCount;
            if (gif->SColorMap)
                for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
                    const GifColorType c = gif->SColorMap->Colors[i];
                    r.table.push_back(Rgb(c.Red, c.Green, c.Blue));
                }
            if (gif->ImageCount >= 1) {
                const SavedImage& img = gif->SavedImages[0];
                r.interlaced = img.ImageDesc.Interlace;
                r.localTable = img.ImageDesc.ColorMap != nullptr;
                r.extensions += img.ExtensionBlockCount;
                if (img.ImageDesc.Width == r.width && img.ImageDesc.Height == r.height)
                    r.px.assign(img.RasterBits, img.RasterBits + r.width * r.height);
            }
        }
        DGifCloseFile(gif, &error);
        return r;
    }();
    return d;
}

// The hexagon straight from its description: rows 0..5 cover 11-2y..12+2y,
// rows 6..17 everything, rows 18..23 mirror rows 5..0.
bool Covers(int x, int y) {
    if (x < 0 || y < 0 || x > 23 || y > 23) return false;
    const int m = y <= 11 ? y : 23 - y;
    return m >= 6 || (x >= 11 - 2 * m && x <= 12 + 2 * m);
}

class CommittedSheet : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(d.px.size(), static_cast<std::size_t>(sh::kWidth * sh::kHeight))
            << "cannot decode " << VUVOZA_SHEET_GIF;
    }
    const Decoded& d = Committed();
};

TEST_F(CommittedSheet, IsOnePlainGif89aImageWithTheSheetPalette) {
    EXPECT_EQ(d.signature, "GIF89a");
    EXPECT_EQ(d.width, 240);
    EXPECT_EQ(d.height, 168);
    EXPECT_EQ(d.imageCount, 1);
    EXPECT_FALSE(d.interlaced);
    EXPECT_FALSE(d.localTable);
    EXPECT_EQ(d.extensions, 0) << "no transparency or other extension blocks";
    EXPECT_EQ(d.table, std::vector<Pixel>(sh::kPalette.begin(), sh::kPalette.end()));
    // Spot checks of the table itself, so a slip in kPalette shows too.
    EXPECT_EQ(sh::kPalette[0], kBlack);
    EXPECT_EQ(sh::kPalette[sh::ShadeIndex(3, 2)], Rgb(16, 224, 64));
    EXPECT_EQ(sh::kPalette[sh::kWhiteIndex], kWhite);
}

TEST_F(CommittedSheet, MatchesWhatTheArtworkCodeDraws) {
    const std::vector<std::uint8_t> drawn = artwork::DrawSheet();
    ASSERT_EQ(drawn.size(), d.px.size());
    for (int y = 0; y < sh::kHeight; ++y)
        for (int x = 0; x < sh::kWidth; ++x)
            ASSERT_EQ(d.at(x, y), drawn[static_cast<std::size_t>(y * sh::kWidth + x)])
                << "at " << x << "," << y << ": regenerate with the regenerate_assets target";
}

TEST_F(CommittedSheet, HexagonRuleAgreesWithTheSharedSpan) {
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) ASSERT_EQ(sh::InHexagon(x, y), Covers(x, y)) << x << "," << y;
}

TEST_F(CommittedSheet, MaskIsBlackInsideAndWhiteOutside) {
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(d.at(144 + x, 120 + y), Covers(x, y) ? 0 : sh::kWhiteIndex) << x << "," << y;
}

struct FrameCase {
    const char* name;
    sh::Region region;
    std::array<std::array<int, 2>, 6> hexes;
    // Keeps CTest's listing readable: gtest would print the raw bytes.
    friend void PrintTo(const FrameCase& f, std::ostream* os) { *os << f.name; }
};

class FrameTest : public CommittedSheet, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameTest, WhitePixelsAreExactlyTheOutlineRule) {
    const FrameCase& f = GetParam();
    // Coverage on a grid with a one-pixel margin, so the neighbours of the
    // region's own edge pixels count as outside.
    const int gw = f.region.w + 2, gh = f.region.h + 2;
    std::vector<int> cover(static_cast<std::size_t>(gw * gh), 0);
    std::vector<char> outer(static_cast<std::size_t>(gw * gh), 0);
    for (const auto& h : f.hexes)
        for (int y = 0; y < 24; ++y) {
            int first = -1, last = -1;
            for (int x = 0; x < 24; ++x)
                if (Covers(x, y)) {
                    if (first < 0) first = x;
                    last = x;
                }
            const int ends = (y <= 5 || y >= 18) ? 2 : 1;
            for (int x = first; x <= last; ++x) {
                const std::size_t i = static_cast<std::size_t>((h[1] + y + 1) * gw + h[0] + x + 1);
                ++cover[i];
                if (x < first + ends || x > last - ends) outer[i] = 1;
            }
        }
    for (int c : cover) ASSERT_LE(c, 1) << "hexagons of a group must not overlap";
    int white = 0;
    for (int y = 0; y < f.region.h; ++y)
        for (int x = 0; x < f.region.w; ++x) {
            bool touches = false;
            for (int dy = 0; dy <= 2; ++dy)
                for (int dx = 0; dx <= 2; ++dx)
                    touches |= cover[static_cast<std::size_t>((y + dy) * gw + x + dx)] == 0;
            const bool expect = outer[static_cast<std::size_t>((y + 1) * gw + x + 1)] && touches;
            const int got = d.at(f.region.x + x, f.region.y + y);
            ASSERT_EQ(got, expect ? sh::kWhiteIndex : 0) << f.name << " at " << x << "," << y;
            white += expect;
        }
    EXPECT_EQ(white, 212);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameTest,
    ::testing::Values(FrameCase{"upright",
                                sh::kUprightFrame,
                                {{{24, 0}, {12, 18}, {36, 18}, {0, 36}, {24, 36}, {48, 36}}}},
                      FrameCase{"inverted",
                                sh::kInvertedFrame,
                                {{{0, 0}, {24, 0}, {48, 0}, {12, 18}, {36, 18}, {24, 36}}}}),
    [](const auto& p) { return std::string(p.param.name); });

// The counter's grey box rule over a w x h box at (x0, y0) of `px`: top row
// light grey, bottom row grey, two light columns left, two grey right, the
// outermost column winning a disagreement and the inner one yielding to the
// row. Returns the first offending pixel's description, or "".
template <typename At>
std::string GreyBoxBorderFault(At at, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int want = -1;
            if (x == 0 || x == 1) want = sh::kLightGrey;
            if (x == w - 1 || x == w - 2) want = sh::kGrey;
            if ((y == 0 || y == h - 1) && x != 0 && x != w - 1)
                want = y == 0 ? sh::kLightGrey : sh::kGrey;
            if (want >= 0 && at(x, y) != want)
                return std::to_string(x) + "," + std::to_string(y) + " is " +
                       std::to_string(at(x, y));
        }
    return "";
}

TEST_F(CommittedSheet, DigitStripHasTheRaisedBorderAndSoftWhiteFigures) {
    const sh::Region s = sh::kDigitStrip;
    ASSERT_EQ(s.x + s.w, sh::kCounterRight.x + sh::kCounterRight.w);
    EXPECT_EQ(GreyBoxBorderFault([&](int x, int y) { return d.at(s.x + x, s.y + y); }, s.w, s.h),
              "");
    // Inside the border: black in rows 1, 2 and on both edges' inner columns;
    // the figures use only white and the two greys, white in every one.
    const std::set<int> figure{0, sh::kGrey, sh::kLightGrey, sh::kWhiteIndex};
    for (int y = 1; y < 15; ++y)
        for (int x = 2; x < s.w - 2; ++x) {
            const int v = d.at(s.x + x, s.y + y);
            const bool inFigures = x >= 4 && x < 104 && y >= 3;
            if (inFigures) {
                ASSERT_TRUE(figure.count(v)) << x << "," << y;
            } else {
                ASSERT_EQ(v, 0) << x << "," << y;
            }
        }
    std::set<std::vector<int>> shapes;
    for (int digit = 0; digit < 10; ++digit) {
        const sh::Region r = sh::DigitRegion(digit);
        std::vector<int> px;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 10; ++x) px.push_back(d.at(r.x + x, r.y + y));
        EXPECT_TRUE(std::count(px.begin(), px.end(), sh::kWhiteIndex) > 10) << digit;
        shapes.insert(px);
    }
    EXPECT_EQ(shapes.size(), 10u) << "every figure looks different";
}

TEST_F(CommittedSheet, CreditStripsJoinIntoOneGreyBox) {
    const sh::Region a = sh::kCreditFirst, b = sh::kCreditSecond;
    auto at = [&](int x, int y) {
        return x < a.w ? d.at(a.x + x, a.y + y) : d.at(b.x + x - a.w, b.y + y);
    };
    EXPECT_EQ(a.w + b.w, 168);
    EXPECT_EQ(GreyBoxBorderFault(at, 168, 16), "");
    int white = 0;
    for (int y = 1; y < 15; ++y)
        for (int x = 2; x < 166; ++x) {
            const int v = at(x, y);
            ASSERT_TRUE(v == 0 || v == sh::kGrey || v == sh::kLightGrey || v == sh::kWhiteIndex)
                << x << "," << y;
            white += v == sh::kWhiteIndex;
        }
    EXPECT_GT(white, 100) << "the letters are there";
}

TEST_F(CommittedSheet, TitleLogoIsRedOnBlackInARaisedBorder) {
    const sh::Region r = sh::kTitleLogo;
    std::set<int> used;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const int v = d.at(r.x + x, r.y + y);
            ASSERT_TRUE(v == 0 || (v >= sh::ShadeIndex(0, 0) && v <= sh::ShadeIndex(0, 3)))
                << x << "," << y;
            used.insert(v);
            const bool border = x == 0 || y == 0 || x == r.w - 1 || y == r.h - 1;
            if (border) {
                ASSERT_NE(v, 0) << "border at " << x << "," << y;
            }
        }
    EXPECT_EQ(used.size(), 5u) << "black and all four reds";
    EXPECT_EQ(d.at(r.x + 5, r.y), sh::ShadeIndex(0, 3)) << "lit from above";
    EXPECT_EQ(d.at(r.x + 5, r.y + r.h - 1), sh::ShadeIndex(0, 0)) << "shaded below";
}

TEST_F(CommittedSheet, TilesStayInsideTheHexagonInTheirRowsColours) {
    std::set<std::vector<int>> pictures;
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col <= row; ++col) {
            const sh::Region r = sh::TileRegion(static_cast<TileNumber>(7 * row + col));
            std::set<int> used;
            std::vector<int> picture;
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x) {
                    const int v = d.at(r.x + x, r.y + y);
                    picture.push_back(v);
                    if (!Covers(x, y)) {
                        ASSERT_EQ(v, 0) << row << "," << col << " at " << x << "," << y;
                    } else {
                        ASSERT_TRUE(v == 0 ||
                                    (v >= sh::ShadeIndex(row, 0) && v <= sh::ShadeIndex(row, 3)))
                            << row << "," << col << " at " << x << "," << y << " is " << v;
                    }
                    used.insert(v);
                }
            // Body in the mid shade, and the figures in light and bright.
            EXPECT_EQ(d.at(r.x + 12, r.y + 3), sh::ShadeIndex(row, 1)) << row << "," << col;
            EXPECT_TRUE(used.count(sh::ShadeIndex(row, 2)) && used.count(sh::ShadeIndex(row, 3)));
            pictures.insert(picture);
        }
    EXPECT_EQ(pictures.size(), 28u) << "no two tiles look alike";
}

TEST(TileRegion, NamedTilesSitWhereTheirNumbersSay) {
    struct Case {
        TileNumber v;
        int x, y;
    };
    for (const Case c :
         {Case{0, 0, 0}, Case{24, 72, 72}, Case{48, 144, 144}, Case{8, 24, 24}, Case{42, 0, 144}}) {
        const sh::Region r = sh::TileRegion(c.v);
        EXPECT_EQ(r.x, c.x) << c.v;
        EXPECT_EQ(r.y, c.y) << c.v;
        EXPECT_EQ(r.w, 24);
        EXPECT_EQ(r.h, 24);
    }
}

TEST_F(CommittedSheet, EverythingOutsideTheRegionsIsBlack) {
    std::vector<sh::Region> regions{sh::kMask,        sh::kUprightFrame, sh::kInvertedFrame,
                                    sh::kDigitStrip,  sh::kTitleLogo,    sh::kCreditFirst,
                                    sh::kCreditSecond};
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col <= row; ++col)
            regions.push_back(sh::TileRegion(static_cast<TileNumber>(7 * row + col)));
    std::vector<int> owners(static_cast<std::size_t>(sh::kWidth * sh::kHeight), 0);
    for (const sh::Region& r : regions)
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                ++owners[static_cast<std::size_t>(y * sh::kWidth + x)];
    int outside = 0;
    for (int y = 0; y < sh::kHeight; ++y)
        for (int x = 0; x < sh::kWidth; ++x) {
            const int n = owners[static_cast<std::size_t>(y * sh::kWidth + x)];
            ASSERT_LE(n, 1) << "regions overlap at " << x << "," << y;
            if (n == 0) {
                ASSERT_EQ(d.at(x, y), 0) << x << "," << y;
                ++outside;
            }
        }
    EXPECT_GT(outside, 0);
}

}  // namespace
}  // namespace vuvoza
