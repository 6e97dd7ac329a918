// The keyboard as the game knows it: which key a Qt key event names, and what
// a key press does.
//
// Keys are named by what the player reads on them, not by the text they type:
// the digits of the main keyboard by their place, before their names are
// looked at (Shift+4 types '$' on a US layout, the French 4 key types an
// apostrophe unless shifted and the 6 key a '-', the zoom-out key's name), and
// Shift, Ctrl or Alt with a key leave it the same key. DecideKey holds the
// whole key table, its order and its conditions, in one place; the window
// acts on its answer.
#pragma once

#include <cstdint>
#include <optional>

#include "render/arrow_steps.h"
#include "ui/commands.h"

class QKeyEvent;

namespace vuvoza {

enum class Key : std::uint8_t {
    Other,     // every key the game has no use of its own for
    Modifier,  // Shift, Ctrl, Alt, AltGr, Super, Caps Lock, Num Lock on their own
    Backspace,
    Delete,
    PageDown,
    Left,
    Up,
    Right,
    Down,
    Main4,  // 4 to 7 of the main keyboard, in this order
    Main5,
    Main6,
    Main7,
    Pad4,  // 4 to 7 of the numeric keypad, in this order
    Pad5,
    Pad6,
    Pad7,
    H,
    Main0,
    Pad0,
    Plus,  // the main keyboard's = and + key
    PadPlus,
    Minus,
    PadMinus,
    Q,
    F1,
    F11,
    Escape,
    Y,
    Z,
};

// X keycode of the main keyboard's 4 key in the evdev numbering that X.Org
// and the Wayland compositors report; 5, 6 and 7 follow it, and 0 is 19.
inline constexpr std::uint32_t kEvdevKeycode4 = 13;
inline constexpr std::uint32_t kEvdevKeycode0 = 19;

// The key for a Qt key (Qt::Key), whether it came from the keypad, and its
// native scan code, read as the evdev numbering when evdevScanCodes is true.
Key KeyOf(int qtKey, bool keypad, std::uint32_t nativeScanCode, bool evdevScanCodes);
// The same for a key event, with evdevScanCodes set on X11 and Wayland.
Key KeyOf(const QKeyEvent& event);

// What a key press does. First, if leavesTitle, the title screen deals its
// board (Game::LeaveTitle); then the command, if any, or else, if
// stepsInPlace, the group under the resting pointer is selected. Nothing at all for a lone
// modifier.
struct KeyDecision {
    bool leavesTitle = false;
    std::optional<Command> command;
    bool stepsInPlace = false;
    friend bool operator==(const KeyDecision&, const KeyDecision&) = default;
};

// The key table, read in this order, the first match acting:
//   a lone modifier: nothing (it is on its way to a combination, Alt+? for
//     the About dialog, and as a key of its own would deal on the title);
//   with zoomChord (Ctrl held without Alt) the zoom keys: + and = zoom in,
//     - out, 0 back to 1x; Q: Quit; Z: Undo, or Redo with shift (Shift
//     held too); Y: Redo;
//   F1: the Keys window (which, like the About dialog, deals nothing); F11:
//     full screen, on or off (nor does it deal);
//   4 to 7 of either keyboard: that many rows; Backspace: Shuffle;
//   every other key leaves the title screen first, then
//   H: the hint; Delete and Page Down, only while a group is selected: turn
//   it counter-clockwise and clockwise; the arrows: a step of the selection;
//   any other key (Delete and Page Down with nothing selected too): the
//   selection follows the resting pointer, as a step in place would.
KeyDecision DecideKey(Key key, bool zoomChord, bool hasSelection, bool shift = false);

// The arrow of StepLeft/Up/Right/Down; nothing for every other command.
std::optional<Arrow> ArrowOf(Command c);

}  // namespace vuvoza
