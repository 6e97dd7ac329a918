// The deal's playing time on the board picture, in the turn counter's style:
// a raised grey box of white figures, "00:00" to "59:59", then "1:00:00" to
// "9:59:59", where it stays (the counter stays at 9999 the same way). It sits
// at the top left, level with the counter at the top right and as far from
// the window's edge, clear of every tile and of the counter, and grows to the
// right: 54 x 16 for minutes and seconds, 70 x 16 with hours.
//
// The clock is drawn only while it is on. With it off nothing here is called,
// and HideClock gives back exactly the picture a board without it has: the
// area holds only background there.
//
// The sheet has no colon, so it is cut from the digit strip like everything
// else: its ground from the blank columns beside the figures, each dot from a
// short piece of the stem of the figure 1, with that figure's soft top edge
// above and below it. Every pixel comes from the sheet by block transfer,
// as the counter's do.
#pragma once

#include <optional>
#include <string>

#include "game/board.h"
#include "game/position.h"
#include "render/layout.h"
#include "render/pictures.h"
#include "render/surface.h"

namespace vuvoza {

inline constexpr int kMaxClockSeconds = 9 * 3600 + 59 * 60 + 59;
inline constexpr int kClockX = kClientWidth - (kCounterX + kCounterWidth);
inline constexpr int kClockHeight = 16;
inline constexpr int kClockColonWidth = 6;
inline constexpr int kClockMaxWidth = 4 + 5 * 10 + 2 * kClockColonWidth + 4;

// What the clock shows for `seconds` (clamped to 0..kMaxClockSeconds):
// "00:00", "07:42", "59:59", "1:00:00", "9:59:59". Also the text for a screen
// reader and the completion line.
std::string ClockText(int seconds);

// The box for `seconds` on a board of lastRow + 1 rows.
Rect ClockBox(int lastRow, int seconds);
// The widest box, which ShowClock and HideClock clear first.
Rect ClockArea(int lastRow);

// The box for `seconds` into dst with its top-left corner at `at`, from the
// sprite sheet: the counter's edges and digits, and the colon cut from them.
void DrawClock(Surface& dst, Point at, const Surface& sheet, int seconds);

// The clock of a dealt board showing `seconds`: the area cleared to the
// background and the box drawn into the board picture, then the area onto
// the window. `lifted` is the group cut out now, if any, and `angle` its
// view's turn: a view that reaches over the area is composed again from the
// new board picture and shown, so that neither the window nor the view keeps
// the old time under the other.
void ShowClock(Pictures& pictures, const Position& p, std::optional<GroupAddress> lifted,
               float angle, int seconds);
// Takes the clock off a dealt board: the area back to background, shown the
// same way.
void HideClock(Pictures& pictures, const Position& p, std::optional<GroupAddress> lifted,
               float angle);

}  // namespace vuvoza
