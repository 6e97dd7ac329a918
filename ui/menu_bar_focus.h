// The menu bar and the board share the keyboard: the bar takes it only while
// the player is in its menus, shows that it has it, and gives it back to the
// board as soon as the menus are left.
#pragma once

class QMenuBar;
class QWidget;

namespace vuvoza {

// Watches `bar` (the game window's) and its menus:
// - while the bar has the keyboard (Alt pressed alone, or a menu closed with
//   Escape) its current title is drawn highlighted, as every desktop draws it,
//   where a style would show nothing until a menu drops down;
// - a menu closed by Escape, by a click elsewhere or by a command chosen from
//   it gives the keyboard straight back to `board`, rather than leaving the
//   bar waiting for a second Escape while the board's keys seem dead;
// - a click that closes an open menu only closes it: it is not handed on to
//   the board, where it would turn a group.
void ShareKeyboardWithBoard(QMenuBar* bar, QWidget* board);

}  // namespace vuvoza
