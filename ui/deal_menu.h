// The deal commands of the game window: the Deal submenu of kinds of deal,
// the deal's code to the clipboard and the dialog that deals a typed or
// pasted one, the note in the title while a deal is on its way, and the note
// that tells a new player how to deal.
//
// It owns the submenu's group of kinds and the title note's timer; the
// dialogs it opens belong to the window. It needs the session, whose kind of
// deal the submenu checks and which deals the codes, the command table, which
// offers Quit in its dialogs and names Shuffle in the note on dealing, and the
// window, whose title carries the note.
#pragma once

#include <QObject>
#include <QString>

class QActionGroup;
class QMenu;
class QTimer;
class QWidget;

namespace vuvoza {

class CommandTable;
class Session;

class DealMenu final : public QObject {
public:
    DealMenu(Session& session, CommandTable& commands, QWidget* window);

    // Adds the Deal submenu to `game`: classic, any, then the distances 1 to
    // 13, each checkable, the chosen kind checked. Once, before menu() is read.
    void AddTo(QMenu* game);
    QMenu* menu() const { return menu_; }

    // The items as the size deals them, the chosen kind checked: for a new
    // board size.
    void ShowKinds();
    // The deal's code to the clipboard, if it has one.
    void CopyCode();
    // The dialog of Game -> Play a deal code, the clipboard's text in it.
    void OpenCodeDialog();
    // A code as the player typed or pasted it: its board is dealt when
    // prepared, or a message box says why it is refused and nothing else
    // changes.
    void PlayCodeText(const QString& text);
    // A short note beside the pointer, over `widget`: how a puzzle is dealt.
    void TellHowToDeal(QWidget* widget);
    // The session began or stopped preparing a deal: one that takes longer
    // than a moment says so in the title until it is dealt.
    void FollowPreparing();

private:
    Session& session_;
    CommandTable& commands_;
    QWidget* window_;
    QMenu* game_ = nullptr;
    QMenu* menu_ = nullptr;
    QActionGroup* kinds_ = nullptr;
    QTimer* preparingNote_;
};

}  // namespace vuvoza
