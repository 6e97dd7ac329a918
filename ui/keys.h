// What a key press does: the key table, read from the command table
// (ui/commands.h) in one decision.
//
// A key is read by what it types and, for the main keyboard's digits, by its
// place, which the platform reports (desktop/key_place.h). Without Ctrl or
// Alt the place comes first: the size keys are the digits wherever a layout
// puts what (Shift+4 types '$' on a US layout, the French 4 key an
// apostrophe and the 6 key '-'). With Ctrl or Alt held what the key types
// comes first, so that the zoom chords are the keys that type + = - 0 (the
// French Ctrl+6 is Ctrl+-); the place is still read for a key whose text
// names no key of the game (the French Ctrl+0, which types 'à').
#pragma once

#include <QtGlobal>
#include <optional>

#include "render/arrow_steps.h"
#include "ui/commands.h"

namespace vuvoza {

// A key press as the board widget reports it.
struct KeyPress {
    int qtKey = 0;  // Qt::Key: what the key types with the modifiers held
    // Shift, Ctrl, Alt held; KeypadModifier for a key of the keypad.
    Qt::KeyboardModifiers modifiers;
    // The main keyboard's digit at the key's place, where the platform tells.
    std::optional<int> placeDigit;
};

// What a key press does. First, if leavesTitle, the title screen deals its
// board (Game::LeaveTitle); then the command, if any, or else, if
// stepsInPlace, the group under the resting pointer is selected. Nothing at
// all for a lone modifier.
struct KeyDecision {
    bool leavesTitle = false;
    std::optional<Command> command;
    bool stepsInPlace = false;
    friend bool operator==(const KeyDecision&, const KeyDecision&) = default;
};

// The key table:
//   a lone modifier: nothing (it is on its way to a combination, Alt+? for
//     the About dialog, and as a key of its own would deal on the title);
//   the key, read as above, bound to a command in the command table, Ctrl
//     with Shift before Ctrl before the key alone: that command, leaving the
//     title screen first if the command's row says so; a command that needs
//     a selection, with nothing selected, is none;
//   every other key leaves the title screen first, and the selection follows
//     the resting pointer, as a step in place would.
KeyDecision DecideKey(const KeyPress& press, bool hasSelection);

// The arrow of StepLeft/Up/Right/Down; nothing for every other command.
std::optional<Arrow> ArrowOf(Command c);

}  // namespace vuvoza
