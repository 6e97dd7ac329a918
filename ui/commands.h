// The game window's commands: one QAction each, used by the menus and the
// keyboard alike, with the list of keys that run it.
//
// The keys are matched by the board's own key table (ui/keys.h), because Qt's
// shortcut matching can neither recognise a digit by its place on the
// keyboard nor ignore Shift, Ctrl and Alt as the game does. The actions
// therefore carry no shortcut for Qt to match: the list is kept here and
// handed to an action only to be displayed (ShowShortcuts), in a context in
// which Qt never runs it, so no key acts twice.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <array>
#include <cstddef>
#include <cstdint>

class QAction;

namespace vuvoza {

enum class Command : std::uint8_t {
    Shuffle,
    Undo,
    Redo,
    Quit,
    Size4,  // 4 to 7 rows, in this order
    Size5,
    Size6,
    Size7,
    TurnCounterClockwise,
    TurnClockwise,
    StepLeft,
    StepUp,
    StepRight,
    StepDown,
    Hint,
    Records,  // the Records dialog
    ZoomIn,
    ZoomOut,
    ZoomReset,
    FullScreen,       // checkable: checked while in full screen
    ColourSafeTiles,  // checkable: the tiles in the colour-safe table
    Keys,
    About,
};
inline constexpr std::size_t kCommandCount = static_cast<std::size_t>(Command::About) + 1;

// lastRow of a size command, and the size command of a lastRow (3..6).
constexpr int LastRowOf(Command c) {
    return static_cast<int>(c) - static_cast<int>(Command::Size4) + 3;
}
constexpr Command SizeCommand(int lastRow) {
    return static_cast<Command>(static_cast<int>(Command::Size4) + lastRow - 3);
}
constexpr bool IsSizeCommand(Command c) {
    return c >= Command::Size4 && c <= Command::Size7;
}

class CommandTable final : public QObject {
    Q_OBJECT

public:
    // The actions belong to `parent`, which must be a widget that never takes
    // the keyboard focus (the main window, whose board widget takes it).
    explicit CommandTable(QWidget* parent);

    QAction* action(Command c) const { return actions_[static_cast<std::size_t>(c)]; }
    // The keys that run c, as a menu would show them.
    const QList<QKeySequence>& keys(Command c) const { return keys_[static_cast<std::size_t>(c)]; }
    // Whether the actions display their keys (in menus, tooltips). Off at
    // first. Displayed keys are never matched by Qt itself.
    void ShowShortcuts(bool shown);
    // Every action at once: off after Quit, so nothing queued behind it acts.
    void SetEnabled(bool enabled);

signals:
    // Any command's action was triggered, by a menu or by the key table.
    void triggered(Command c);

private:
    std::array<QAction*, kCommandCount> actions_{};
    std::array<QList<QKeySequence>, kCommandCount> keys_{};
};

}  // namespace vuvoza
