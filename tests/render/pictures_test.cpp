// The board picture, the counter, lifting and dropping, the group view and
// painting, checked pixel by pixel on a synthetic sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/game.h"
#include "render/pictures.h"
#include "render/sheet.h"
#include "synthetic_sheet.h"
#include "tests/game/fake_seam.h"

namespace vuvoza {
namespace {

using testing::IsOutline;
using testing::kBackground;
using testing::kInvertedHexes;
using testing::kUprightHexes;
using testing::SameBlock;
using testing::SyntheticSheet;
using testing::TilePixel;

bool InRect(const Rect& r, int x, int y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        pics.window.onChange = [this](const Rect& r) { shown.push_back(r); };
    }

    // Deals as the core does, without its random draws: scrambled by a fixed
    // sequence of turns so that neighbouring cells hold unrelated tiles.
    void Deal(int lastRow, bool scrambled = true) {
        g.lastRow = static_cast<std::int16_t>(lastRow);
        g.ResetBoard();
        if (scrambled) {
            for (int t = 0; t < 40; ++t) {
                const GroupAddress a = ShuffleEntry(1 + (t * 7) % GroupCount(lastRow));
                g.inPlaceCount =
                    static_cast<std::int16_t>(g.inPlaceCount + Turn(g.Board, a, t % 3 != 0));
            }
        }
        pics.ComposeBoard(g);
        g.phase = Ready;
        g.selSlot = -1;
        g.turnAngle = 0.0f;
        g.moveCount = 0;
        pics.DrawCounter(g, kFalse);
        pics.PresentBoard();
    }

    // Selects and lifts group a, as the pointer does.
    void Select(GroupAddress a) { g.Select(a.slot, a.row); }

    // One third of a turn of the selected group, stored, not animated.
    void TurnSelected(bool clockwise) {
        g.phase = Shuffling;
        g.turnClockwise = clockwise ? kTrue : kFalse;
        g.TurnGroup();
        g.phase = Ready;
    }

    // A freshly composed picture of the Board as it stands, counter included.
    Surface Reference() {
        Pictures fresh(SyntheticSheet(), kBackground);
        fresh.ComposeBoard(g);
        fresh.DrawCounter(g, kFalse);
        return fresh.picBack;
    }

    Pictures pics{SyntheticSheet(), kBackground};
    testing::FakeSeam platform;
    Game g{pics, platform};
    std::vector<Rect> shown;  // every rectangle copied onto the window
};

// The fixture's frames follow the outline rule: 212 white pixels each. The
// group view reference below leans on the same rule, so check it once here.
TEST_F(PicturesTest, SyntheticFramesHaveTheirOutlinePixels) {
    for (const sheet::Region& r : {sheet::kUprightFrame, sheet::kInvertedFrame}) {
        int white = 0;
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) white += pics.picChara.at(r.x + x, r.y + y) == kWhite;
        EXPECT_EQ(white, 212);
    }
}

TEST_F(PicturesTest, PlacingATileTouchesOnlyItsHexagon) {
    Surface dst(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) dst.set(x, y, Rgb(x, y, 99));
    const Surface before = dst;
    pics.PlaceTile(dst, 7, 5, 24);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside =
                x >= 7 && x < 31 && y >= 5 && y < 29 && sheet::InHexagon(x - 7, y - 5);
            ASSERT_EQ(dst.at(x, y), inside ? TilePixel(24, x - 7, y - 5) : before.at(x, y))
                << x << "," << y;
        }
    Surface twoStep = before;
    pics.CutHole(twoStep, 7, 5);
    pics.FillHole(twoStep, 7, 5, 24);
    EXPECT_EQ(twoStep, dst);
}

// Before the first deal nothing but the title may show, even though selSlot
// starts at 0 and picAction may hold anything.
TEST_F(PicturesTest, PaintBeforeTheFirstDealShowsOnlyTheTitle) {
    pics.DrawTitle();
    EXPECT_TRUE(shown.empty()) << "the title is drawn into the picture only";
    pics.picAction.Fill(Rgb(1, 2, 3));
    Surface expected(kClientWidth, kClientHeight, kBackground);
    const Surface sheetPic = SyntheticSheet();
    BitBlt(expected, 40, 60, 112, 32, sheetPic, 48, 16, RasterOp::SRCCOPY);
    BitBlt(expected, 12, 108, 96, 16, sheetPic, 72, 56, RasterOp::SRCCOPY);
    BitBlt(expected, 108, 108, 72, 16, sheetPic, 96, 72, RasterOp::SRCCOPY);
    for (int slot : {0, 1, 4, -1}) {
        g.selSlot = static_cast<std::int16_t>(slot);
        pics.window.Fill(kBlack);
        shown.clear();
        pics.Form_Paint(g);
        EXPECT_EQ(pics.window, expected) << "selSlot " << slot;
        EXPECT_EQ(shown, (std::vector<Rect>{{0, 0, kClientWidth, kClientHeight}}));
    }
}

struct Span {
    int lastRow, x0, x1, y0, y1, counterY;
    friend void PrintTo(const Span& s, std::ostream* os) { *os << "lastRow " << s.lastRow; }
};
class BoardSpan : public PicturesTest, public ::testing::WithParamInterface<Span> {};

// Every cell shows its tile, nothing else is drawn but the counter box, and
// the board sits where the window expects it, centred on (96, 78).
TEST_P(BoardSpan, ComposedBoardShowsEveryTileInItsCell) {
    const Span s = GetParam();
    Deal(s.lastRow);
    const Rect counter{kCounterX, s.counterY, kCounterWidth, kCounterHeight};
    EXPECT_TRUE(SameBlock(pics.picBack, kCounterX, s.counterY, pics.picChara, sheet::kCounterLeft));
    EXPECT_TRUE(
        SameBlock(pics.picBack, kCounterX + 44, s.counterY, pics.picChara, sheet::kCounterRight));
    int x0 = kBackWidth, x1 = 0, y0 = kBackHeight, y1 = 0;
    for (int y = 0; y < kBackHeight; ++y)
        for (int x = 0; x < kBackWidth; ++x) {
            if (InRect(counter, x, y)) continue;
            Pixel want = kBackground;
            for (int r = 0; r <= s.lastRow; ++r)
                for (int c = 0; c <= r; ++c) {
                    const int cx = x - CellX(c, r), cy = y - CellY(r, s.lastRow);
                    if (cx >= 0 && cx < 24 && cy >= 0 && cy < 24 && sheet::InHexagon(cx, cy))
                        want = TilePixel(g.Board[r][c], cx, cy);
                }
            ASSERT_EQ(pics.picBack.at(x, y), want) << x << "," << y;
            if (want != kBackground) {
                x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
            }
        }
    EXPECT_EQ(x0, s.x0);
    EXPECT_EQ(x1, s.x1);
    EXPECT_EQ(y0, s.y0);
    EXPECT_EQ(y1, s.y1);
    EXPECT_EQ(s.counterY, s.y0) << "the counter is level with the first tile";
    EXPECT_EQ(x0 + x1, 2 * 96);
    EXPECT_EQ(y0 + y1, 2 * 78);
}
INSTANTIATE_TEST_SUITE_P(AllSizes, BoardSpan,
                         ::testing::Values(Span{3, 48, 144, 39, 117, 39},
                                           Span{4, 36, 156, 30, 126, 30},
                                           Span{5, 24, 168, 21, 135, 21},
                                           Span{6, 12, 180, 12, 144, 12}));

TEST_F(PicturesTest, NewBoardReachesTheWindowInOneCopy) {
    shown.clear();
    g.lastRow = 6;
    g.ResetBoard();
    pics.ComposeBoard(g);
    pics.DrawCounter(g, kFalse);
    EXPECT_TRUE(shown.empty()) << "nothing of a new board shows before it is presented";
    pics.PresentBoard();
    EXPECT_EQ(shown, (std::vector<Rect>{{0, 0, kClientWidth, kClientHeight}}));
    EXPECT_TRUE(SameBlock(pics.window, 0, 0, pics.picBack, 0, 0, kClientWidth, kClientHeight));
}

struct CounterCase {
    int moveCount, lastRow;
    const char* digits;
    friend void PrintTo(const CounterCase& c, std::ostream* os) {
        *os << c.moveCount << " on lastRow " << c.lastRow;
    }
};
class Counter : public PicturesTest, public ::testing::WithParamInterface<CounterCase> {};

// A counted turn shows only the 48 x 16 box, with the right digits between
// the untouched edges. Counts outside 0..9999 cannot arise from play; they
// show the nearest count rather than garbage from the sheet.
TEST_P(Counter, CountedTurnShowsFourDigitsInItsBox) {
    const CounterCase c = GetParam();
    Deal(c.lastRow);
    const Surface before = pics.picBack;
    g.moveCount = static_cast<std::int16_t>(c.moveCount);
    shown.clear();
    pics.DrawCounter(g, kTrue);
    const int y = CounterY(c.lastRow);
    EXPECT_EQ(shown, (std::vector<Rect>{{kCounterX, y, kCounterWidth, kCounterHeight}}));
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(SameBlock(pics.window, kCounterX + 4 + 10 * k, y, pics.picChara,
                              sheet::DigitRegion(c.digits[k] - '0')))
            << "digit " << k << " of " << c.digits;
    EXPECT_TRUE(SameBlock(pics.window, kCounterX, y, pics.picChara, sheet::kCounterLeft));
    EXPECT_TRUE(SameBlock(pics.window, kCounterX + 44, y, pics.picChara, sheet::kCounterRight));
    for (int py = 0; py < kBackHeight; ++py)
        for (int px = 0; px < kBackWidth; ++px)
            if (!InRect({kCounterX + 4, y, 40, 16}, px, py)) {
                ASSERT_EQ(pics.picBack.at(px, py), before.at(px, py)) << "only the digits change";
            }
}
INSTANTIATE_TEST_SUITE_P(Counts, Counter,
                         ::testing::Values(CounterCase{0, 6, "0000"}, CounterCase{7, 3, "0007"},
                                           CounterCase{42, 4, "0042"}, CounterCase{1234, 5, "1234"},
                                           CounterCase{9999, 6, "9999"},
                                           CounterCase{10000, 6, "9999"},
                                           CounterCase{-3, 6, "0000"}));

// Every group of both kinds on the largest board.
class EveryGroup : public PicturesTest, public ::testing::WithParamInterface<int> {
protected:
    GroupAddress group() const { return ShuffleEntry(GetParam()); }
};

TEST_P(EveryGroup, LiftThenDropLeavesTheBoardAsItWas) {
    Deal(6);
    const Surface before = pics.picBack;
    Select(group());
    EXPECT_NE(pics.picBack, before);
    shown.clear();
    pics.LiftGroup(g, kTrue);
    EXPECT_EQ(pics.picBack, before);
    const Rect view{g.groupViewX, g.groupViewY, kActionWidth,
                    std::min(kActionHeight, kClientHeight - g.groupViewY)};
    EXPECT_EQ(shown, std::vector<Rect>{view});
    EXPECT_TRUE(SameBlock(pics.window, 0, 0, pics.picBack, 0, 0, kClientWidth, kClientHeight))
        << "the drop wipes the group view off the window";
}

TEST_P(EveryGroup, LiftTurnDropChangesOnlyTheSixCells) {
    Deal(6);
    Select(group());
    TurnSelected(GetParam() % 2 == 0);
    pics.LiftGroup(g, kTrue);
    EXPECT_EQ(pics.picBack, Reference());
}

// At rest the lifted tiles leave a rim of the black holes showing, 4 pixels
// on the right-hand sides and 6 along the bottom: 528 pixels for both kinds.
TEST_P(EveryGroup, LiftedGroupAtRestShowsTheShadowRim) {
    Deal(6);
    shown.clear();
    Select(group());
    int black = 0;
    for (Pixel p : pics.picAction.pixels()) black += p == kBlack;
    EXPECT_EQ(black, 528);
    const Rect view{g.groupViewX, g.groupViewY, kActionWidth,
                    std::min(kActionHeight, kClientHeight - g.groupViewY)};
    EXPECT_EQ(shown, std::vector<Rect>{view}) << "a lift shows only the group view";
}
INSTANTIATE_TEST_SUITE_P(SevenRows, EveryGroup, ::testing::Range(1, kGroups + 1));

struct ViewCase {
    int slot, row;
    float angle;
    friend void PrintTo(const ViewCase& c, std::ostream* os) {
        *os << "(" << c.slot << ", " << c.row << ") at " << c.angle;
    }
};
class GroupView : public PicturesTest, public ::testing::WithParamInterface<ViewCase> {};

// The whole picture against one worked out pixel by pixel: the frame's
// outline white, else the highest ring tile covering the pixel, else the
// board with the holes.
TEST_P(GroupView, MatchesAReferenceAtAnyAngle) {
    const ViewCase c = GetParam();
    Deal(6);
    Select({static_cast<std::int16_t>(c.slot), static_cast<std::int16_t>(c.row)});
    g.turnAngle = c.angle;
    pics.DrawGroupView(g);
    const int p = c.slot % 2;
    const auto& hexes = p ? kInvertedHexes : kUprightHexes;
    for (int y = 0; y < kActionHeight; ++y)
        for (int x = 0; x < kActionWidth; ++x) {
            Pixel want = pics.picBack.at(g.groupViewX + x, g.groupViewY + y);
            for (int i = 0; i < 6; ++i) {
                const Point t = TilePosition(i, c.angle, c.slot);
                const int tx = x - t.x, ty = y - t.y;
                if (tx >= 0 && tx < 24 && ty >= 0 && ty < 24 && sheet::InHexagon(tx, ty))
                    want = TilePixel(g.Ring[i], tx, ty);
            }
            if (x >= 4 && x < 76 && y >= 18 * p && y < 18 * p + 60 &&
                IsOutline(hexes, x - 4, y - 18 * p))
                want = kWhite;
            ASSERT_EQ(pics.picAction.at(x, y), want) << x << "," << y;
        }
    EXPECT_TRUE(SameBlock(pics.window, g.groupViewX, g.groupViewY, pics.picAction, 0, 0,
                          kActionWidth, kActionHeight));
}
INSTANTIATE_TEST_SUITE_P(Angles, GroupView,
                         ::testing::Values(ViewCase{4, 3, 0.0f}, ViewCase{3, 3, 0.0f},
                                           ViewCase{4, 3, 0.5f}, ViewCase{3, 3, -1.1780972f},
                                           ViewCase{2, 2, 1.5707964f}, ViewCase{5, 4, -0.2796f}));

// The lowest upright groups of the 7-row board reach below the window: the
// group view is cut at the window's last row, 151.
TEST_F(PicturesTest, LowestGroupIsCutAtTheWindowEdge) {
    Deal(6);
    shown.clear();
    Select({0, 5});
    ASSERT_EQ(g.groupViewY, 78);
    EXPECT_EQ(shown, (std::vector<Rect>{{g.groupViewX, 78, kActionWidth, kClientHeight - 78}}));
    EXPECT_TRUE(SameBlock(pics.window, g.groupViewX, 78, pics.picAction, 0, 0, kActionWidth,
                          kClientHeight - 78));
}

TEST_F(PicturesTest, PaintWhileLiftedShowsTheGroupViewAtItsAngle) {
    Deal(5);
    Select({3, 3});
    const Surface atRest = pics.picAction;
    g.turnAngle = 0.8836f;
    pics.DrawGroupView(g);
    ASSERT_NE(pics.picAction, atRest);
    pics.window.Fill(kBlack);
    shown.clear();
    pics.Form_Paint(g);
    const Rect view{g.groupViewX, g.groupViewY, kActionWidth, kActionHeight};
    EXPECT_EQ(shown, (std::vector<Rect>{{0, 0, kClientWidth, kClientHeight}, view}));
    for (int y = 0; y < kClientHeight; ++y)
        for (int x = 0; x < kClientWidth; ++x)
            ASSERT_EQ(pics.window.at(x, y), InRect(view, x, y)
                                                ? pics.picAction.at(x - view.x, y - view.y)
                                                : pics.picBack.at(x, y))
                << x << "," << y;
}

// Lifting with nothing selected must not walk cells off the Board.
TEST_F(PicturesTest, LiftWithoutASelectionDoesNothing) {
    Deal(4);
    const Surface back = pics.picBack, action = pics.picAction;
    shown.clear();
    for (Flag drop : {kFalse, kTrue}) {
        pics.LiftGroup(g, drop);
        pics.DrawGroupView(g);
    }
    EXPECT_EQ(pics.picBack, back);
    EXPECT_EQ(pics.picAction, action);
    EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace vuvoza
