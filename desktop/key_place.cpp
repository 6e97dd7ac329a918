#include "desktop/key_place.h"

#include <QGuiApplication>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace vuvoza {

namespace {
// The evdev keycodes of the main keyboard's 1 key and 0 key; 2 to 9 lie
// between them, in order.
constexpr std::uint32_t kEvdevKeycode1 = 10;
constexpr std::uint32_t kEvdevKeycode0 = 19;
}  // namespace

std::optional<int> EvdevMainDigit(std::uint32_t keycode) {
    if (keycode < kEvdevKeycode1 || keycode > kEvdevKeycode0) return std::nullopt;
    return static_cast<int>(keycode - kEvdevKeycode1 + 1) % 10;
}

std::optional<int> MainDigitUnder(const QKeyEvent& event) {
    if (event.modifiers().testFlag(Qt::KeypadModifier)) return std::nullopt;
    const QString platform = QGuiApplication::platformName();
    if (platform != u"xcb"_s && !platform.startsWith(u"wayland"_s)) return std::nullopt;
    return EvdevMainDigit(event.nativeScanCode());
}

}  // namespace vuvoza
