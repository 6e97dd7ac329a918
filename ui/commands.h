// The game window's commands in one table: for each its caption, what the
// Keys window says it does, the keys that run it (the same keys the menus and
// the Keys window show), whether a key of it first leaves the title screen
// and whether it needs a selected group. The menus, the key table
// (ui/keys.h), the Keys window and the tests all read kCommands.
//
// The keys are matched by the key table, not by Qt's shortcut matching,
// which can neither recognise a digit by its place on the keyboard nor
// ignore Shift, Ctrl and Alt as the game does. The actions therefore carry
// their keys only to display them (ShowShortcuts), in a context in which Qt
// never runs them, so no key acts twice.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QtGlobal>
#include <array>
#include <cstddef>
#include <cstdint>

class QAction;

namespace vuvoza {

enum class Command : std::uint8_t {
    Shuffle,
    Undo,
    Redo,
    Restart,       // the deal on the table as it was dealt
    CopyDealCode,  // the deal's code to the clipboard
    PlayDealCode,  // the dialog that deals a typed or pasted code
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
    Pause,    // the board hidden and the time stopped until P, a click or Escape
    Records,  // the Statistics window, with the records
    ZoomIn,
    ZoomOut,
    ZoomReset,
    FullScreen,       // checkable: checked while in full screen
    ColourSafeTiles,  // checkable: the tiles in the colour-safe table
    Clock,            // checkable: the deal's playing time on the board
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

// Which modifiers a key wants held. Alt with Ctrl is no chord: it is the key
// alone, as AltGr is on some layouts.
enum class Chord : std::uint8_t {
    Any,        // Shift, Ctrl and Alt held or not
    Ctrl,       // Ctrl without Alt, Shift held or not
    CtrlShift,  // Ctrl and Shift without Alt
};

// Which keyboard a key is on, for the keys both have.
enum class Pad : std::uint8_t { Either, Main, Keypad };

struct KeyBinding {
    Qt::Key key = Qt::Key_unknown;  // Key_unknown: no key (an unused slot)
    Chord chord = Chord::Any;
    Pad pad = Pad::Either;
};

inline constexpr std::size_t kMaxKeysPerCommand = 3;

struct CommandRow {
    Command command;
    // Source texts: the caption in the context "Commands", the effect the
    // Keys window lists in the context "Keys" (%1, if any, the rows of a
    // size), null for a command the list leaves out.
    const char* caption;
    const char* effect;
    // In the order shown: the first is the one a menu item shows.
    std::array<KeyBinding, kMaxKeysPerCommand> keys{};
    // A key of the command on the title screen deals the solved board first.
    bool leavesTitle = false;
    // With nothing selected a key of it is a key of no command.
    bool needsSelection = false;
    // A menu item beside which its keys are shown: not where the caption is
    // the key already.
    bool menuShowsKeys = true;
    bool checkable = false;
};

namespace commands_detail {
constexpr KeyBinding Key(Qt::Key k, Pad pad = Pad::Either) {
    return {k, Chord::Any, pad};
}
constexpr KeyBinding Ctrl(Qt::Key k, Pad pad = Pad::Either) {
    return {k, Chord::Ctrl, pad};
}
}  // namespace commands_detail

// Shuffle, Quit and "(&?)" are the system's own menu captions, and the
// captions of the menu items added since follow their pattern; the turn and
// step commands are in no menu and name the command for a tooltip. The size
// captions are plain digits in every language, each its own access key: in
// the open Layers menu the digit chooses its item, as a letter does in the
// Game menu, and the menu shows no key beside it. In the order of Command.
inline constexpr std::array<CommandRow, kCommandCount> kCommands = [] {
    using namespace commands_detail;
    using enum Command;
    const auto size = [](Command c, const char* digit, Qt::Key k) {
        return CommandRow{c,
                          digit,
                          QT_TRANSLATE_NOOP("Keys", "%1 段の盤"),
                          {Key(k, Pad::Main), Key(k, Pad::Keypad)},
                          false,
                          false,
                          false,
                          true};
    };
    return std::array<CommandRow, kCommandCount>{{
        {Shuffle,
         QT_TRANSLATE_NOOP("Commands", "Shuffle(&S)"),
         QT_TRANSLATE_NOOP("Keys", "シャッフル"),
         {Key(Qt::Key_Backspace)}},
        {Undo,
         QT_TRANSLATE_NOOP("Commands", "Undo(&U)"),
         QT_TRANSLATE_NOOP("Keys", "一手戻す"),
         {Ctrl(Qt::Key_Z)}},
        {Redo,
         QT_TRANSLATE_NOOP("Commands", "Redo(&R)"),
         QT_TRANSLATE_NOOP("Keys", "戻した手をやり直す"),
         {KeyBinding{Qt::Key_Z, Chord::CtrlShift}, Ctrl(Qt::Key_Y)}},
        {Restart,
         QT_TRANSLATE_NOOP("Commands", "Restart deal(&E)"),
         QT_TRANSLATE_NOOP("Keys", "配ったときの盤からやり直す"),
         {Ctrl(Qt::Key_R)}},
        {CopyDealCode,
         QT_TRANSLATE_NOOP("Commands", "Copy deal code(&Y)"),
         QT_TRANSLATE_NOOP("Keys", "問題のコードをクリップボードへ写す"),
         {Ctrl(Qt::Key_C)}},
        {PlayDealCode,
         QT_TRANSLATE_NOOP("Commands", "Play a deal code(&V)..."),
         QT_TRANSLATE_NOOP("Keys", "問題のコードを貼り付けて配る"),
         {Ctrl(Qt::Key_V)}},
        {Quit,
         QT_TRANSLATE_NOOP("Commands", "Quit(&Q)"),
         QT_TRANSLATE_NOOP("Keys", "終了"),
         {Ctrl(Qt::Key_Q)}},
        size(Size4, "&4", Qt::Key_4),
        size(Size5, "&5", Qt::Key_5),
        size(Size6, "&6", Qt::Key_6),
        size(Size7, "&7", Qt::Key_7),
        {TurnCounterClockwise,
         QT_TRANSLATE_NOOP("Commands", "Turn counter-clockwise"),
         QT_TRANSLATE_NOOP("Keys", "選んだ組を左回りに回す"),
         {Key(Qt::Key_Delete)},
         true,
         true},
        {TurnClockwise,
         QT_TRANSLATE_NOOP("Commands", "Turn clockwise"),
         QT_TRANSLATE_NOOP("Keys", "選んだ組を右回りに回す"),
         {Key(Qt::Key_PageDown)},
         true,
         true},
        {StepLeft,
         QT_TRANSLATE_NOOP("Commands", "Point left"),
         QT_TRANSLATE_NOOP("Keys", "ポインタを左の組へ"),
         {Key(Qt::Key_Left)},
         true},
        {StepUp,
         QT_TRANSLATE_NOOP("Commands", "Point up"),
         QT_TRANSLATE_NOOP("Keys", "ポインタを上の組へ"),
         {Key(Qt::Key_Up)},
         true},
        {StepRight,
         QT_TRANSLATE_NOOP("Commands", "Point right"),
         QT_TRANSLATE_NOOP("Keys", "ポインタを右の組へ"),
         {Key(Qt::Key_Right)},
         true},
        {StepDown,
         QT_TRANSLATE_NOOP("Commands", "Point down"),
         QT_TRANSLATE_NOOP("Keys", "ポインタを下の組へ"),
         {Key(Qt::Key_Down)},
         true},
        {Hint,
         QT_TRANSLATE_NOOP("Commands", "Hint(&H)"),
         QT_TRANSLATE_NOOP("Keys", "ヒント: 完成へ一手回す"),
         {Key(Qt::Key_H)},
         true},
        {Pause,
         QT_TRANSLATE_NOOP("Commands", "Pause(&P)"),
         QT_TRANSLATE_NOOP("Keys", "一時停止 (P、クリックか Esc で戻る)"),
         {Key(Qt::Key_P)}},
        {Records, QT_TRANSLATE_NOOP("Commands", "Statistics(&T)"), nullptr},
        // Ctrl with Shift+= types '+' on a US layout, and the German + key
        // is a key of its own: both are the zoom-in key.
        {ZoomIn,
         QT_TRANSLATE_NOOP("Commands", "Zoom in(&I)"),
         QT_TRANSLATE_NOOP("Keys", "拡大"),
         {Ctrl(Qt::Key_Plus, Pad::Main), Ctrl(Qt::Key_Equal), Ctrl(Qt::Key_Plus, Pad::Keypad)}},
        {ZoomOut,
         QT_TRANSLATE_NOOP("Commands", "Zoom out(&O)"),
         QT_TRANSLATE_NOOP("Keys", "縮小"),
         {Ctrl(Qt::Key_Minus, Pad::Main), Ctrl(Qt::Key_Minus, Pad::Keypad)}},
        {ZoomReset,
         QT_TRANSLATE_NOOP("Commands", "Actual size(&A)"),
         QT_TRANSLATE_NOOP("Keys", "等倍"),
         {Ctrl(Qt::Key_0, Pad::Main), Ctrl(Qt::Key_0, Pad::Keypad)}},
        // Like F1, it leaves the title screen standing.
        {FullScreen,
         QT_TRANSLATE_NOOP("Commands", "Full screen(&F)"),
         QT_TRANSLATE_NOOP("Keys", "全画面表示 (Esc で戻る)"),
         {Key(Qt::Key_F11)},
         false,
         false,
         true,
         true},
        {ColourSafeTiles,
         QT_TRANSLATE_NOOP("Commands", "Colour-safe tiles(&C)"),
         nullptr,
         {},
         false,
         false,
         true,
         true},
        {Clock, QT_TRANSLATE_NOOP("Commands", "Clock(&L)"), nullptr, {}, false, false, true, true},
        {Keys,
         QT_TRANSLATE_NOOP("Commands", "Keys(&K)"),
         QT_TRANSLATE_NOOP("Keys", "この一覧"),
         {Key(Qt::Key_F1)}},
        {About, QT_TRANSLATE_NOOP("Commands", "(&?)"), nullptr},
    }};
}();

constexpr const CommandRow& RowOf(Command c) {
    return kCommands[static_cast<std::size_t>(c)];
}

namespace commands_detail {
constexpr bool InCommandOrder() {
    for (std::size_t i = 0; i < kCommandCount; ++i)
        if (static_cast<std::size_t>(kCommands[i].command) != i) return false;
    return true;
}
constexpr bool Overlap(const KeyBinding& a, const KeyBinding& b) {
    return a.key == b.key && a.chord == b.chord &&
           (a.pad == b.pad || a.pad == Pad::Either || b.pad == Pad::Either);
}
// No key with its modifiers is bound twice, so no key can run two commands.
constexpr bool EveryKeyBoundOnce() {
    for (std::size_t i = 0; i < kCommandCount * kMaxKeysPerCommand; ++i) {
        const KeyBinding& a = kCommands[i / kMaxKeysPerCommand].keys[i % kMaxKeysPerCommand];
        if (a.key == Qt::Key_unknown) continue;
        for (std::size_t j = i + 1; j < kCommandCount * kMaxKeysPerCommand; ++j)
            if (Overlap(a, kCommands[j / kMaxKeysPerCommand].keys[j % kMaxKeysPerCommand]))
                return false;
    }
    return true;
}
// The Keys window lists what every command with keys does.
constexpr bool EveryKeyedCommandSaysWhatItDoes() {
    for (const CommandRow& r : kCommands)
        if (r.keys[0].key != Qt::Key_unknown && r.effect == nullptr) return false;
    return true;
}
}  // namespace commands_detail
static_assert(commands_detail::InCommandOrder());
static_assert(commands_detail::EveryKeyBoundOnce());
static_assert(commands_detail::EveryKeyedCommandSaysWhatItDoes());

// The key of a binding as a menu shows it.
QKeySequence ShownKey(const KeyBinding& binding);
// The keys of c, in the table's order, as the menus and the Keys window show
// them.
QList<QKeySequence> ShownKeys(Command c);
// What c does, in the player's language, for the Keys window; empty for a
// command it leaves out.
QString EffectOf(Command c);

class CommandTable final : public QObject {
    Q_OBJECT

public:
    // The actions belong to `parent`, which must be a widget that never takes
    // the keyboard focus (the main window, whose board widget takes it).
    explicit CommandTable(QWidget* parent);

    QAction* action(Command c) const { return actions_[static_cast<std::size_t>(c)]; }
    // Whether the actions display their keys (in menus, tooltips). Off at
    // first. Displayed keys are never matched by Qt itself.
    void ShowShortcuts(bool shown);
    // Every action at once: off after Quit, so nothing queued behind it acts.
    void SetEnabled(bool enabled);
    // The Quit keys run Quit in `window` too, a window of the game other than
    // the main one (its dialogs), while it is the active window: there Qt
    // matches them, as the board's key table does not see its keys. Again
    // for the same window does nothing.
    void OfferQuit(QWidget* window) const;

signals:
    // A command's action was chosen from a menu.
    void triggered(Command c);

private:
    std::array<QAction*, kCommandCount> actions_{};
};

}  // namespace vuvoza
