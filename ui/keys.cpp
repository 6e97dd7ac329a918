#include "ui/keys.h"

#include <QGuiApplication>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace vuvoza {

namespace {

Key Offset(Key first, int by) {
    return static_cast<Key>(static_cast<int>(first) + by);
}

}  // namespace

Key KeyOf(int qtKey, bool keypad, std::uint32_t nativeScanCode, bool evdevScanCodes) {
    // The main keyboard's digits by their place, before any name: the French
    // 6 key types '-' and the German Shift+0 '=', the names of zoom keys, the
    // French 0 key types 'à' and a US Shift+0 ')'.
    if (evdevScanCodes && !keypad) {
        if (nativeScanCode >= kEvdevKeycode4 && nativeScanCode < kEvdevKeycode4 + 4)
            return Offset(Key::Main4, static_cast<int>(nativeScanCode - kEvdevKeycode4));
        if (nativeScanCode == kEvdevKeycode0) return Key::Main0;
    }
    if (qtKey >= Qt::Key_4 && qtKey <= Qt::Key_7)
        return Offset(keypad ? Key::Pad4 : Key::Main4, qtKey - Qt::Key_4);
    if (qtKey == Qt::Key_0) return keypad ? Key::Pad0 : Key::Main0;
    // With Num Lock off the keypad's 4 to 7 arrive as arrows and Home; they
    // are taken for what they are named, like the keypad's Del and PgDn.
    switch (qtKey) {
        case Qt::Key_Backspace: return Key::Backspace;
        case Qt::Key_Delete: return Key::Delete;
        case Qt::Key_PageDown: return Key::PageDown;
        case Qt::Key_Left: return Key::Left;
        case Qt::Key_Up: return Key::Up;
        case Qt::Key_Right: return Key::Right;
        case Qt::Key_Down: return Key::Down;
        // Ctrl with Shift+= types '+' on a US layout: the same key.
        case Qt::Key_Plus: return keypad ? Key::PadPlus : Key::Plus;
        case Qt::Key_Equal: return Key::Plus;
        case Qt::Key_Minus: return keypad ? Key::PadMinus : Key::Minus;
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Mode_switch:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock: return Key::Modifier;
        case Qt::Key_H: return Key::H;
        case Qt::Key_Q: return Key::Q;
        case Qt::Key_F1: return Key::F1;
        case Qt::Key_F11: return Key::F11;
        case Qt::Key_Escape: return Key::Escape;
        case Qt::Key_Y: return Key::Y;
        case Qt::Key_Z: return Key::Z;
        default: break;
    }
    return Key::Other;
}

Key KeyOf(const QKeyEvent& event) {
    // Other platforms' scan codes are numbered differently (offscreen gives 0).
    const QString platform = QGuiApplication::platformName();
    const bool evdev = platform == u"xcb"_s || platform.startsWith(u"wayland"_s);
    return KeyOf(event.key(), event.modifiers().testFlag(Qt::KeypadModifier),
                 event.nativeScanCode(), evdev);
}

KeyDecision DecideKey(Key key, bool zoomChord, bool hasSelection, bool shift) {
    if (key == Key::Modifier) return {};
    if (zoomChord) {
        switch (key) {
            case Key::Plus:
            case Key::PadPlus: return {false, Command::ZoomIn, false};
            case Key::Minus:
            case Key::PadMinus: return {false, Command::ZoomOut, false};
            case Key::Main0:
            case Key::Pad0: return {false, Command::ZoomReset, false};
            // Not a key of its own too: a window about to close must not
            // first deal its board.
            case Key::Q: return {false, Command::Quit, false};
            // Nor do these: on the title screen there is nothing to take back.
            case Key::Z: return {false, shift ? Command::Redo : Command::Undo, false};
            case Key::Y: return {false, Command::Redo, false};
            default: break;
        }
    }
    switch (key) {
        case Key::F1: return {false, Command::Keys, false};
        case Key::F11: return {false, Command::FullScreen, false};
        case Key::Main4:
        case Key::Pad4: return {false, Command::Size4, false};
        case Key::Main5:
        case Key::Pad5: return {false, Command::Size5, false};
        case Key::Main6:
        case Key::Pad6: return {false, Command::Size6, false};
        case Key::Main7:
        case Key::Pad7: return {false, Command::Size7, false};
        case Key::Backspace: return {false, Command::Shuffle, false};
        default: break;
    }
    switch (key) {
        case Key::H: return {true, Command::Hint, false};
        case Key::Delete:
            if (hasSelection) return {true, Command::TurnCounterClockwise, false};
            break;
        case Key::PageDown:
            if (hasSelection) return {true, Command::TurnClockwise, false};
            break;
        case Key::Left: return {true, Command::StepLeft, false};
        case Key::Up: return {true, Command::StepUp, false};
        case Key::Right: return {true, Command::StepRight, false};
        case Key::Down: return {true, Command::StepDown, false};
        default: break;
    }
    return {true, std::nullopt, true};
}

std::optional<Arrow> ArrowOf(Command c) {
    switch (c) {
        case Command::StepLeft: return Arrow::Left;
        case Command::StepUp: return Arrow::Up;
        case Command::StepRight: return Arrow::Right;
        case Command::StepDown: return Arrow::Down;
        default: return std::nullopt;
    }
}

}  // namespace vuvoza
