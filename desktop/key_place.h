// Where a key sits on the keyboard, as far as the platform tells it.
//
// The game reads its size keys by their place (the French 6 key types '-',
// the US Shift+4 '$'), which only the key's native scan code shows. X.Org and
// the Wayland compositors number keys in the evdev numbering, which the
// platform's scan code then is; elsewhere (the offscreen platform gives 0)
// no place is known.
#pragma once

#include <cstdint>
#include <optional>

class QKeyEvent;

namespace vuvoza {

// The digit of the main keyboard's row of digits (1 to 9, then 0) whose key
// has the evdev keycode `keycode`; nothing for any other key.
std::optional<int> EvdevMainDigit(std::uint32_t keycode);

// The main keyboard's digit at the place of the pressed key, where the
// platform numbers keys by evdev; nothing for a key of the keypad, for any
// other key and on other platforms.
std::optional<int> MainDigitUnder(const QKeyEvent& event);

}  // namespace vuvoza
