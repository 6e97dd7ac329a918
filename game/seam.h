// The core's two collaborators, handed to Game at construction.
//
// The core never draws, waits or reads a clock itself: it calls these, in the
// order its algorithms give. Drawing is implemented by the drawing layer
// (render/Pictures), which only reads the state it is handed; Platform by the
// Qt window (ui/QtPlatform); tests supply a fake clock and a scripted event
// pump for both. Every call may do nothing except GetTickCount and
// RandomValue, which must return sensible values.
#pragma once

#include <cstdint>

#include "game/board.h"

namespace vuvoza {

class Game;

// What the core asks to be drawn. Each call draws from the state it is given
// and changes nothing in it.
class Drawing {
public:
    virtual ~Drawing() = default;

    // present true: redraw the digits in the board picture and show the counter
    // box at once; false: draw the whole box, edges included, into the picture only.
    virtual void DrawCounter(const Game& g, Flag present) = 0;
    // drop true: put the selected group's tiles back into the board picture and
    // show the group view's rectangle of it. drop false: cut the group out of
    // the board picture and draw the group view from the Ring.
    virtual void LiftGroup(const Game& g, Flag drop) = 0;
    // Draw the six Ring tiles turned by turnAngle and show the group view.
    virtual void DrawGroupView(const Game& g) = 0;
    // Clear the board picture and draw every cell of rows 0..lastRow.
    virtual void ComposeBoard(const Game& g) = 0;
    // Copy the whole board picture onto the window.
    virtual void PresentBoard() = 0;
};

// What the core asks of the platform: pointer shape, the completion message,
// the event pump, the clock and chance.
class Platform {
public:
    virtual ~Platform() = default;

    virtual void SetDefaultPointer() = 0;
    // The shape that shows a group is selected.
    virtual void SetCrosshairPointer() = 0;
    // Modal "完成しました" box; returns when dismissed.
    virtual void ShowCompletionMessage() = 0;
    // Deliver pending events to their handlers at least once, then wait for
    // more until GetTickCount() reaches `due` (signed comparison), delivering
    // whatever arrives meanwhile. A platform must not spin on the clock here:
    // a turn spends almost all of its 390 ms in this call. Returning early is
    // allowed (the core simply calls again). Returns false once the program is
    // ending, and keeps returning false: every running turn then unwinds
    // without finishing its animation or announcing completion.
    virtual bool ProcessEvents(std::int32_t due) = 0;
    // Milliseconds since an arbitrary origin; may wrap.
    virtual std::int32_t GetTickCount() = 0;
    // A number r with 0 <= r < 1.
    virtual double RandomValue() = 0;
};

// Maps 64 random bits to [0, 1) using the top 53, so the result is a multiple
// of 2^-53 and can never be 1.0. std::generate_canonical and the float
// distributions can round up to 1.0, which would deal from a group past the
// end of the list.
constexpr double UnitInterval(std::uint64_t bits) {
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}
static_assert(UnitInterval(~std::uint64_t{0}) < 1.0);

// Signed milliseconds from `from` to `to`, correct across a wrap of the 32-bit
// tick counter (computed in unsigned arithmetic, so no signed overflow).
constexpr std::int32_t TickDiff(std::int32_t to, std::int32_t from) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(to) -
                                     static_cast<std::uint32_t>(from));
}

constexpr std::int32_t TickAdd(std::int32_t tick, std::int32_t ms) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(tick) +
                                     static_cast<std::uint32_t>(ms));
}

}  // namespace vuvoza
