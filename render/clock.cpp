#include "render/clock.h"

#include <algorithm>

#include "render/sheet.h"

namespace vuvoza {

namespace {

// The pieces of the digit strip the colon is cut from. The blank column
// strip: the left edge's two inner columns and the first column of the 0,
// light grey on top, grey at the bottom, black between.
constexpr sheet::Region kBlankColumns{26, 0, 3, 16};
// Of the figure 1: the soft edge over the top of its stem, and two rows of
// the stem, soft grey on either side.
constexpr sheet::Region kDotEdge{41, 3, 4, 1};
constexpr sheet::Region kDotCore{41, 8, 4, 2};
// Rows of the dots' cores in the box: placed evenly about the figures'
// middle (rows 4 to 13), each with a soft row above and below.
constexpr int kDotRows[2] = {5, 11};

static_assert(2 * kBlankColumns.w == kClockColonWidth && kDotEdge.w + 2 == kClockColonWidth);

void Copy(Surface& dst, Point at, const Surface& sheetPicture, const sheet::Region& r) {
    Blit(dst, at.x, at.y, r.w, r.h, sheetPicture, r.x, r.y, RasterOp::Copy);
}

void DrawColon(Surface& dst, Point at, const Surface& sheetPicture) {
    Copy(dst, at, sheetPicture, kBlankColumns);
    Copy(dst, at + Point{kBlankColumns.w, 0}, sheetPicture, kBlankColumns);
    for (const int row : kDotRows) {
        Copy(dst, at + Point{1, row - 1}, sheetPicture, kDotEdge);
        Copy(dst, at + Point{1, row}, sheetPicture, kDotCore);
        Copy(dst, at + Point{1, row + kDotCore.h}, sheetPicture, kDotEdge);
    }
}

int ClockWidth(const std::string& text) {
    int w = 8;
    for (const char c : text) w += c == ':' ? kClockColonWidth : 10;
    return w;
}

void Clear(Pictures& pictures, const Rect& area) {
    const Surface blank(area.w, area.h, pictures.background());
    Blit(pictures.boardPicture, area.x, area.y, area.w, area.h, blank, 0, 0, RasterOp::Copy);
}

void Show(Pictures& pictures, const Position& p, std::optional<GroupAddress> lifted, float angle) {
    const Rect area = ClockArea(p.lastRow);
    Blit(pictures.window, area.x, area.y, area.w, area.h, pictures.boardPicture, area.x, area.y,
         RasterOp::Copy);
    if (!lifted) return;
    const Point v = GroupViewOrigin(*lifted, p.lastRow);
    const bool overlaps = v.x < area.x + area.w && area.x < v.x + kGroupViewWidth &&
                          v.y < area.y + area.h && area.y < v.y + kGroupViewHeight;
    if (overlaps) pictures.DrawGroupView(p, *lifted, angle);
}

}  // namespace

std::string ClockText(int seconds) {
    const int s = std::clamp(seconds, 0, kMaxClockSeconds);
    const int h = s / 3600, m = s / 60 % 60, sec = s % 60;
    auto two = [](int v) {
        return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
    };
    std::string text = two(m) + ":" + two(sec);
    if (h > 0) text = std::string(1, static_cast<char>('0' + h)) + ":" + text;
    return text;
}

Rect ClockBox(int lastRow, int seconds) {
    return {kClockX, CounterOrigin(lastRow).y, ClockWidth(ClockText(seconds)), kClockHeight};
}

Rect ClockArea(int lastRow) {
    return {kClockX, CounterOrigin(lastRow).y, kClockMaxWidth, kClockHeight};
}

void DrawClock(Surface& dst, Point at, const Surface& sheetPicture, int seconds) {
    Copy(dst, at, sheetPicture, sheet::kCounterLeft);
    Point x = at + Point{sheet::kCounterLeft.w, 0};
    for (const char c : ClockText(seconds)) {
        if (c == ':') {
            DrawColon(dst, x, sheetPicture);
            x.x += kClockColonWidth;
        } else {
            Copy(dst, x, sheetPicture, sheet::DigitRegion(c - '0'));
            x.x += 10;
        }
    }
    Copy(dst, x, sheetPicture, sheet::kCounterRight);
}

void ShowClock(Pictures& pictures, const Position& p, std::optional<GroupAddress> lifted,
               float angle, int seconds) {
    Clear(pictures, ClockArea(p.lastRow));
    const Rect box = ClockBox(p.lastRow, seconds);
    DrawClock(pictures.boardPicture, {box.x, box.y}, pictures.spriteSheet, seconds);
    Show(pictures, p, lifted, angle);
}

void HideClock(Pictures& pictures, const Position& p, std::optional<GroupAddress> lifted,
               float angle) {
    Clear(pictures, ClockArea(p.lastRow));
    Show(pictures, p, lifted, angle);
}

}  // namespace vuvoza
