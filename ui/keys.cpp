#include "ui/keys.h"

#include <array>

namespace vuvoza {

namespace {

bool IsModifierKey(int qtKey) {
    switch (qtKey) {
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
        case Qt::Key_NumLock: return true;
        default: return false;
    }
}

struct Candidate {
    int qtKey;
    bool keypad;
};

// The command row binding the key with a chord as held, the most specific
// chord first.
const CommandRow* BoundTo(Candidate key, bool zoomChord, bool shift) {
    const auto find = [&](Chord chord) -> const CommandRow* {
        for (const CommandRow& row : kCommands)
            for (const KeyBinding& b : row.keys)
                if (b.key == key.qtKey && b.chord == chord &&
                    (b.pad == Pad::Either || (b.pad == Pad::Keypad) == key.keypad))
                    return &row;
        return nullptr;
    };
    if (zoomChord && shift)
        if (const CommandRow* r = find(Chord::CtrlShift)) return r;
    if (zoomChord)
        if (const CommandRow* r = find(Chord::Ctrl)) return r;
    return find(Chord::Any);
}

}  // namespace

KeyDecision DecideKey(const KeyPress& press, bool hasSelection) {
    if (IsModifierKey(press.qtKey)) return {};
    const Qt::KeyboardModifiers m = press.modifiers;
    const bool ctrl = m.testFlag(Qt::ControlModifier), alt = m.testFlag(Qt::AltModifier);
    const Candidate typed{press.qtKey, m.testFlag(Qt::KeypadModifier)};
    std::array<std::optional<Candidate>, 2> order{typed, std::nullopt};
    if (press.placeDigit) {
        const Candidate place{Qt::Key_0 + *press.placeDigit, false};
        order = ctrl || alt ? decltype(order){typed, place} : decltype(order){place, typed};
    }
    for (const std::optional<Candidate>& key : order) {
        if (!key) continue;
        const CommandRow* row = BoundTo(*key, ctrl && !alt, m.testFlag(Qt::ShiftModifier));
        if (!row) continue;
        // Delete and Page Down with nothing selected are keys like any other.
        if (row->needsSelection && !hasSelection) break;
        return {row->leavesTitle, row->command, false};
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
