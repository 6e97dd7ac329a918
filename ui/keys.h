// Keys as the game's key handler knows them.
//
// The handler is written against a small set of key codes, numbered like the
// key table the game was designed with, so that the table reads the same in
// code as on paper. KeyCodeOf() maps Qt's key events onto them by the key's
// name; every key the game has no use for maps to kOtherKey.
#pragma once

#include <cstdint>

class QKeyEvent;

namespace vuvoza {

namespace key {
inline constexpr std::int16_t kBackspace = 8;
inline constexpr std::int16_t kPageDown = 34;
inline constexpr std::int16_t kLeft = 37;
inline constexpr std::int16_t kUp = 38;
inline constexpr std::int16_t kRight = 39;
inline constexpr std::int16_t kDown = 40;
inline constexpr std::int16_t kDelete = 46;
inline constexpr std::int16_t kMain4 = 52;  // 4 to 7 of the main keyboard: 52..55
inline constexpr std::int16_t kPad4 = 100;  // 4 to 7 of the numeric keypad: 100..103
inline constexpr std::int16_t kOtherKey = 0;
}  // namespace key

// X keycode of the main keyboard's 4 key in the evdev numbering that X.Org
// and the Wayland compositors report; 5, 6 and 7 follow it.
inline constexpr std::uint32_t kEvdevKeycode4 = 13;

// The key code for a Qt key (Qt::Key), whether it came from the keypad, and
// its native scan code. Modifiers do not matter: Shift, Ctrl or Alt with a
// key act as the key alone. A digit of the main keyboard is recognised by its
// place when evdevScanCodes is true, because Qt names the key by what it types
// with the modifiers held: Shift+4 arrives as '$' on a US layout, and on a
// French one the 4 key types an apostrophe unless shifted.
std::int16_t KeyCodeOf(int qtKey, bool keypad, std::uint32_t nativeScanCode, bool evdevScanCodes);

// The same for a key event, with evdevScanCodes set on X11 and Wayland.
std::int16_t KeyCodeOf(const QKeyEvent& event);

// How far one key moves the pointer: one pointer cell for an arrow, nothing
// for any other key.
struct PointerStep {
    int dx = 0, dy = 0;
    friend constexpr bool operator==(PointerStep, PointerStep) = default;
};
PointerStep StepFor(std::int16_t keyCode);

}  // namespace vuvoza
