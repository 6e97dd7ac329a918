// The clock on the board picture, on the sheet the game ships: a few frames
// pixel for pixel against pictures put together here, its place clear of the
// board at every size, and the pictures with the clock taken off exactly as
// they are without it.
#include "render/clock.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/position.h"
#include "render/pictures.h"
#include "render/sheet.h"
#include "tools/artwork.h"

namespace vuvoza {
namespace {

constexpr Pixel kBackground = Rgb(171, 171, 171);

const Surface& Sheet() {
    static const Surface s = artwork::DrawSheetSurface();
    return s;
}

// The colon as it should look: ground and border like a counter's digit
// cell, two soft-edged white dots about the figures' middle.
// '+' light grey, '-' grey, '#' white, '.' black.
constexpr std::array<const char*, 16> kColon = {
    "++++++", "......", "......", "......", "..--..", ".-##-.", ".-##-.", "..--..",
    "......", "......", "..--..", ".-##-.", ".-##-.", "..--..", "......", "------",
};

Pixel ArtPixel(char c) {
    switch (c) {
        case '+': return sheet::kPalette[sheet::kLightGrey];
        case '-': return sheet::kPalette[sheet::kGrey];
        case '#': return kWhite;
        default: return kBlack;
    }
}

// The box for `text`: the counter's left edge, the sheet's digit cells and
// the colon above side by side, and the counter's right edge.
Surface ExpectedBox(const std::string& text) {
    int w = 8;
    for (const char c : text) w += c == ':' ? 6 : 10;
    Surface box(w, 16);
    int x = 0;
    auto column = [&](int sx) {
        for (int y = 0; y < 16; ++y) box.set(x, y, Sheet().at(sx, y));
        ++x;
    };
    for (int i = 0; i < 4; ++i) column(sheet::kCounterLeft.x + i);
    for (const char c : text) {
        if (c == ':') {
            for (int i = 0; i < 6; ++i, ++x)
                for (int y = 0; y < 16; ++y) box.set(x, y, ArtPixel(kColon[y][i]));
        } else {
            for (int i = 0; i < 10; ++i) column(sheet::DigitRegion(c - '0').x + i);
        }
    }
    for (int i = 0; i < 4; ++i) column(sheet::kCounterRight.x + i);
    return box;
}

Position Dealt(int lastRow) {
    Position p = SolvedPosition(lastRow);
    for (const GroupTurn t : {GroupTurn{{0, 1}, true}, GroupTurn{{2, 2}, false},
                              GroupTurn{{0, 2}, true}, GroupTurn{{0, 1}, true}})
        ApplyDealTurn(p, t);
    p.moveCount = 42;
    return p;
}

struct FrameCase {
    int lastRow;
    int seconds;
    const char* text;
};

class ClockFrame : public ::testing::TestWithParam<FrameCase> {};

// The window after the clock is shown: the board as it is without one, and
// the expected box at the top left.
TEST_P(ClockFrame, IsTheBoardWithTheBoxBesideIt) {
    const FrameCase c = GetParam();
    EXPECT_EQ(ClockText(c.seconds), c.text);
    const Position p = Dealt(c.lastRow);
    Pictures pics(Sheet(), kBackground), bare(Sheet(), kBackground);
    pics.ShowBoard(p);
    bare.ShowBoard(p);
    ShowClock(pics, p, std::nullopt, 0.0f, c.seconds);

    Surface expected = bare.window;
    const Surface box = ExpectedBox(c.text);
    const int y = CounterOrigin(c.lastRow).y;
    Blit(expected, 8, y, box.width(), box.height(), box, 0, 0, RasterOp::Copy);
    EXPECT_EQ(ClockBox(c.lastRow, c.seconds), (Rect{8, y, box.width(), 16}));
    for (int py = 0; py < kClientHeight; ++py)
        for (int px = 0; px < kClientWidth; ++px)
            ASSERT_EQ(pics.window.at(px, py), expected.at(px, py)) << px << "," << py;
    Blit(bare.boardPicture, 8, y, box.width(), box.height(), box, 0, 0, RasterOp::Copy);
    EXPECT_EQ(pics.boardPicture, bare.boardPicture);
}

INSTANTIATE_TEST_SUITE_P(Frames, ClockFrame,
                         ::testing::Values(FrameCase{3, 0, "00:00"}, FrameCase{6, 462, "07:42"},
                                           FrameCase{4, 3599, "59:59"},
                                           FrameCase{5, 3600, "1:00:00"},
                                           FrameCase{6, 99999, "9:59:59"},
                                           FrameCase{3, -4, "00:00"}));

// Growing and shrinking leave nothing of the wider box behind.
TEST(Clock, ANarrowerTimeClearsTheWiderBox) {
    const Position p = Dealt(4);
    Pictures pics(Sheet(), kBackground), direct(Sheet(), kBackground);
    pics.ShowBoard(p);
    direct.ShowBoard(p);
    ShowClock(pics, p, std::nullopt, 0.0f, 4000);
    ShowClock(pics, p, std::nullopt, 0.0f, 59);
    ShowClock(direct, p, std::nullopt, 0.0f, 59);
    EXPECT_EQ(pics.window, direct.window);
    EXPECT_EQ(pics.boardPicture, direct.boardPicture);
}

// At every size the widest box lies inside the window, level with the
// counter and as far from the edge, and touches no tile and not the counter.
TEST(Clock, SitsClearOfTheBoardAtEverySize) {
    for (int lastRow = kMinLastRow; lastRow <= kMaxLastRow; ++lastRow) {
        const Rect a = ClockArea(lastRow);
        EXPECT_EQ(a, ClockBox(lastRow, kMaxClockSeconds));
        EXPECT_EQ(ClockBox(lastRow, 3599).w, 54);
        EXPECT_EQ(a.w, 70);
        EXPECT_EQ(a.y, CounterOrigin(lastRow).y);
        EXPECT_EQ(a.x, kClientWidth - (kCounterX + kCounterWidth));
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= kClientWidth &&
                    a.y + a.h <= kClientHeight);
        auto apart = [&](int x, int y, int w, int h) {
            return x >= a.x + a.w || a.x >= x + w || y >= a.y + a.h || a.y >= y + h;
        };
        EXPECT_TRUE(apart(kCounterX, a.y, kCounterWidth, kCounterHeight));
        for (int row = 0; row <= lastRow; ++row)
            for (int col = 0; col <= row; ++col) {
                const Point o = CellOrigin(row, col, lastRow);
                EXPECT_TRUE(apart(o.x, o.y, 24, 24)) << lastRow << ": " << row << "," << col;
            }
    }
}

// Shown, ticking under a lifted group, and taken off again: every picture
// is then what it is for a game that never had a clock.
TEST(Clock, TakenOffLeavesEveryPictureAsWithout) {
    const Position p = Dealt(6);
    const GroupAddress g{0, 1};
    Pictures pics(Sheet(), kBackground), bare(Sheet(), kBackground);
    pics.ShowBoard(p);
    ShowClock(pics, p, std::nullopt, 0.0f, 5);
    pics.LiftGroup(p, g);
    ShowClock(pics, p, g, 0.0f, 6);
    pics.DrawGroupView(p, g, 1.3f);
    ShowClock(pics, p, g, 1.3f, 7);
    HideClock(pics, p, g, 1.3f);

    bare.ShowBoard(p);
    bare.LiftGroup(p, g);
    bare.DrawGroupView(p, g, 1.3f);
    EXPECT_EQ(pics.boardPicture, bare.boardPicture);
    EXPECT_EQ(pics.groupView, bare.groupView);
    EXPECT_EQ(pics.window, bare.window);
}

// A tick while a group whose view reaches over the clock is lifted and
// mid-swing: the window and the view show the new time, as if the clock had
// shown it before the group was lifted, and a repaint changes nothing.
TEST(Clock, ATickUnderALiftedGroupKeepsItsViewWhole) {
    for (const GroupAddress g : {GroupAddress{0, 1}, GroupAddress{0, 2}, GroupAddress{4, 5}}) {
        const Position p = Dealt(6);
        ASSERT_TRUE(IsValidGroup(g, p.lastRow));
        Pictures pics(Sheet(), kBackground), before(Sheet(), kBackground);
        pics.ShowBoard(p);
        ShowClock(pics, p, std::nullopt, 0.0f, 61);
        pics.LiftGroup(p, g);
        pics.DrawGroupView(p, g, 0.9f);
        ShowClock(pics, p, g, 0.9f, 3662);

        before.ShowBoard(p);
        ShowClock(before, p, std::nullopt, 0.0f, 3662);
        before.LiftGroup(p, g);
        before.DrawGroupView(p, g, 0.9f);
        EXPECT_EQ(pics.boardPicture, before.boardPicture) << g.slot << "," << g.row;
        EXPECT_EQ(pics.groupView, before.groupView) << g.slot << "," << g.row;
        EXPECT_EQ(pics.window, before.window) << g.slot << "," << g.row;
        const Surface shown = pics.window;
        pics.PaintWindow(g, p.lastRow);
        EXPECT_EQ(pics.window, shown) << g.slot << "," << g.row;
    }
}

// What the window is told to repaint: the clock's area, and the view after
// it only when a lifted group's view was composed again.
TEST(Clock, ShowsOnlyItsAreaAndAViewItComposedAgain) {
    const Position p = Dealt(5);
    Pictures pics(Sheet(), kBackground);
    pics.ShowBoard(p);
    std::vector<Rect> shown;
    pics.window.onChange = [&](const Rect& r) { shown.push_back(r); };
    const Rect area = ClockArea(5);
    ShowClock(pics, p, std::nullopt, 0.0f, 12);
    EXPECT_EQ(shown, std::vector<Rect>{area});

    const GroupAddress near{0, 1}, far{6, 4};
    for (const GroupAddress g : {near, far}) {
        ASSERT_TRUE(IsValidGroup(g, p.lastRow));
        pics.LiftGroup(p, g);
        shown.clear();
        ShowClock(pics, p, g, 0.0f, 13);
        const Point o = GroupViewOrigin(g, p.lastRow);
        const Rect view{o.x, o.y, kGroupViewWidth, kGroupViewHeight};
        EXPECT_EQ(shown, g == near ? (std::vector<Rect>{area, view}) : std::vector<Rect>{area});
        shown.clear();
        HideClock(pics, p, g, 0.0f);
        EXPECT_EQ(shown, g == near ? (std::vector<Rect>{area, view}) : std::vector<Rect>{area});
        pics.DropGroup(p, g);
    }
}

}  // namespace
}  // namespace vuvoza
