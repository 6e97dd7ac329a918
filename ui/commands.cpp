#include "ui/commands.h"

#include <QAction>
#include <QCoreApplication>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace vuvoza {

namespace {

struct Entry {
    Command command;
    QString text;
    QList<QKeySequence> keys;
};

QList<Entry> Entries() {
    const auto key = [](int k) { return QKeySequence(k); };
    const auto ctrl = [](int k) { return QKeySequence(Qt::CTRL | k); };
    const auto pad = [](int k) {
        return QKeySequence(QKeyCombination(Qt::KeypadModifier, Qt::Key(k)));
    };
    const auto ctrlPad = [](int k) {
        return QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key(k)));
    };
    // Shuffle, Quit and "(&?)" are the system's own menu captions, and the
    // captions of the menu items added since follow their pattern; the turn
    // and step commands are in no menu and name the command for a tooltip.
    // The size captions are plain digits in every language.
    return {
        {Command::Shuffle,
         QCoreApplication::translate("Commands", "Shuffle(&S)"),
         {key(Qt::Key_Backspace)}},
        {Command::Undo, QCoreApplication::translate("Commands", "Undo(&U)"), {ctrl(Qt::Key_Z)}},
        {Command::Redo,
         QCoreApplication::translate("Commands", "Redo(&R)"),
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), ctrl(Qt::Key_Y)}},
        {Command::Quit, QCoreApplication::translate("Commands", "Quit(&Q)"), {ctrl(Qt::Key_Q)}},
        {Command::Size4, u"4"_s, {key(Qt::Key_4), pad(Qt::Key_4)}},
        {Command::Size5, u"5"_s, {key(Qt::Key_5), pad(Qt::Key_5)}},
        {Command::Size6, u"6"_s, {key(Qt::Key_6), pad(Qt::Key_6)}},
        {Command::Size7, u"7"_s, {key(Qt::Key_7), pad(Qt::Key_7)}},
        {Command::TurnCounterClockwise,
         QCoreApplication::translate("Commands", "Turn counter-clockwise"),
         {key(Qt::Key_Delete)}},
        {Command::TurnClockwise,
         QCoreApplication::translate("Commands", "Turn clockwise"),
         {key(Qt::Key_PageDown)}},
        {Command::StepLeft,
         QCoreApplication::translate("Commands", "Point left"),
         {key(Qt::Key_Left)}},
        {Command::StepUp, QCoreApplication::translate("Commands", "Point up"), {key(Qt::Key_Up)}},
        {Command::StepRight,
         QCoreApplication::translate("Commands", "Point right"),
         {key(Qt::Key_Right)}},
        {Command::StepDown,
         QCoreApplication::translate("Commands", "Point down"),
         {key(Qt::Key_Down)}},
        {Command::Hint, QCoreApplication::translate("Commands", "Hint(&H)"), {key(Qt::Key_H)}},
        {Command::Records, QCoreApplication::translate("Commands", "Records(&E)"), {}},
        {Command::ZoomIn,
         QCoreApplication::translate("Commands", "Zoom in(&I)"),
         {ctrl(Qt::Key_Plus), ctrl(Qt::Key_Equal), ctrlPad(Qt::Key_Plus)}},
        {Command::ZoomOut,
         QCoreApplication::translate("Commands", "Zoom out(&O)"),
         {ctrl(Qt::Key_Minus), ctrlPad(Qt::Key_Minus)}},
        {Command::ZoomReset,
         QCoreApplication::translate("Commands", "Actual size(&A)"),
         {ctrl(Qt::Key_0), ctrlPad(Qt::Key_0)}},
        {Command::FullScreen,
         QCoreApplication::translate("Commands", "Full screen(&F)"),
         {key(Qt::Key_F11)}},
        {Command::ColourSafeTiles,
         QCoreApplication::translate("Commands", "Colour-safe tiles(&C)"),
         {}},
        {Command::Keys, QCoreApplication::translate("Commands", "Keys(&K)"), {key(Qt::Key_F1)}},
        {Command::About, QCoreApplication::translate("Commands", "(&?)"), {}},
    };
}

}  // namespace

CommandTable::CommandTable(QWidget* parent) : QObject(parent) {
    for (const Entry& e : Entries()) {
        auto* a = new QAction(e.text, parent);
        // Only while `parent` itself has the focus, which it never does: a
        // displayed key is left to the board's key table.
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, [this, c = e.command] { emit triggered(c); });
        actions_[static_cast<std::size_t>(e.command)] = a;
        keys_[static_cast<std::size_t>(e.command)] = e.keys;
    }
    for (int lastRow = 3; lastRow <= 6; ++lastRow) action(SizeCommand(lastRow))->setCheckable(true);
    action(Command::ColourSafeTiles)->setCheckable(true);
    action(Command::FullScreen)->setCheckable(true);
}

void CommandTable::ShowShortcuts(bool shown) {
    for (std::size_t i = 0; i < kCommandCount; ++i)
        actions_[i]->setShortcuts(shown ? keys_[i] : QList<QKeySequence>{});
}

void CommandTable::SetEnabled(bool enabled) {
    for (QAction* a : actions_) a->setEnabled(enabled);
}

}  // namespace vuvoza
