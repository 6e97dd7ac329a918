#include "ui/commands.h"

#include <QAction>
#include <QCoreApplication>
#include <QWidget>

namespace vuvoza {

QKeySequence ShownKey(const KeyBinding& binding) {
    Qt::KeyboardModifiers held;
    if (binding.chord != Chord::Any) held |= Qt::ControlModifier;
    if (binding.chord == Chord::CtrlShift) held |= Qt::ShiftModifier;
    if (binding.pad == Pad::Keypad) held |= Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(held, binding.key));
}

QList<QKeySequence> ShownKeys(Command c) {
    QList<QKeySequence> shown;
    for (const KeyBinding& b : RowOf(c).keys)
        if (b.key != Qt::Key_unknown) shown << ShownKey(b);
    return shown;
}

QString EffectOf(Command c) {
    const CommandRow& row = RowOf(c);
    if (!row.effect) return {};
    const QString effect = QCoreApplication::translate("Keys", row.effect);
    return c >= Command::Size4 && c <= Command::Size7 ? effect.arg(LastRowOf(c) + 1) : effect;
}

CommandTable::CommandTable(QWidget* parent) : QObject(parent) {
    for (const CommandRow& row : kCommands) {
        auto* a = new QAction(QCoreApplication::translate("Commands", row.caption), parent);
        // Only while `parent` itself has the focus, which it never does: a
        // displayed key is left to the board's key table.
        a->setShortcutContext(Qt::WidgetShortcut);
        a->setCheckable(row.checkable);
        connect(a, &QAction::triggered, this, [this, c = row.command] { emit triggered(c); });
        actions_[static_cast<std::size_t>(row.command)] = a;
    }
}

void CommandTable::ShowShortcuts(bool shown) {
    for (const CommandRow& row : kCommands)
        action(row.command)
            ->setShortcuts(shown && row.menuShowsKeys ? ShownKeys(row.command)
                                                      : QList<QKeySequence>{});
}

void CommandTable::SetEnabled(bool enabled) {
    for (QAction* a : actions_) a->setEnabled(enabled);
}

void CommandTable::OfferQuit(QWidget* window) const {
    // Once per window: two actions of one key would leave Qt matching neither.
    const auto name = QStringLiteral("quitKeys");
    if (window->findChild<QAction*>(name, Qt::FindDirectChildrenOnly)) return;
    auto* quit = new QAction(window);
    quit->setObjectName(name);
    quit->setShortcuts(ShownKeys(Command::Quit));
    quit->setShortcutContext(Qt::WindowShortcut);
    window->addAction(quit);
    // Through the game's own action, which runs nothing once disabled.
    connect(quit, &QAction::triggered, action(Command::Quit), &QAction::trigger);
}

}  // namespace vuvoza
