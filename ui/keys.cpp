#include "ui/keys.h"

#include <QGuiApplication>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace vuvoza {

std::int16_t KeyCodeOf(int qtKey, bool keypad, std::uint32_t nativeScanCode, bool evdevScanCodes) {
    if (qtKey >= Qt::Key_4 && qtKey <= Qt::Key_7)
        return static_cast<std::int16_t>((keypad ? key::kPad4 : key::kMain4) + (qtKey - Qt::Key_4));
    // With Num Lock off the keypad's 4 to 7 arrive as arrows and Home; they
    // are taken for what they are named, like the keypad's Del and PgDn.
    switch (qtKey) {
        case Qt::Key_Backspace: return key::kBackspace;
        case Qt::Key_Delete: return key::kDelete;
        case Qt::Key_PageDown: return key::kPageDown;
        case Qt::Key_Left: return key::kLeft;
        case Qt::Key_Up: return key::kUp;
        case Qt::Key_Right: return key::kRight;
        case Qt::Key_Down: return key::kDown;
        default: break;
    }
    if (evdevScanCodes && !keypad && nativeScanCode >= kEvdevKeycode4 &&
        nativeScanCode < kEvdevKeycode4 + 4)
        return static_cast<std::int16_t>(key::kMain4 + (nativeScanCode - kEvdevKeycode4));
    return key::kOtherKey;
}

std::int16_t KeyCodeOf(const QKeyEvent& event) {
    // Other platforms' scan codes are numbered differently (offscreen gives 0).
    const QString platform = QGuiApplication::platformName();
    const bool evdev = platform == u"xcb"_s || platform.startsWith(u"wayland"_s);
    return KeyCodeOf(event.key(), event.modifiers().testFlag(Qt::KeypadModifier),
                     event.nativeScanCode(), evdev);
}

PointerStep StepFor(std::int16_t keyCode) {
    switch (keyCode) {
        case key::kLeft: return {-12, 0};
        case key::kUp: return {0, -18};
        case key::kRight: return {12, 0};
        case key::kDown: return {0, 18};
        default: return {0, 0};
    }
}

}  // namespace vuvoza
