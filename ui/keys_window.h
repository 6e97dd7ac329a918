// The Keys window (F1): every key and mouse action of the game and what it
// does, in the player's language.
//
// There is at most one. It belongs to the game window, above which it stays,
// and goes with it; it is modeless, so the game can be played beside it, and
// touches no game state. Closing it (OK, Enter, Escape, the close button)
// discards it.
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

namespace vuvoza {

class CommandTable;

class KeysWindow final : public QDialog {
    Q_OBJECT

public:
    // One line of the list: what the player does, and what that does.
    struct Row {
        QString input;
        QString effect;
    };
    // The mouse's actions, then every command that has keys, Quit last, its
    // keys as the menus show them (several keys of one command joined by
    // commas).
    static QList<Row> Rows();

    // Shows the window beside `owner`, creating it if none is open, else
    // raising the open one; the Quit keys run the command of `commands`
    // there too. Returns at once.
    static void Open(QWidget* owner, const CommandTable& commands);

private:
    KeysWindow(QWidget* owner, const CommandTable& commands);

};

}  // namespace vuvoza
