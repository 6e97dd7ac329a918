// The game window's menu bar, built from the command table: the Game menu
// with the Deal submenu, the Layers menu of board sizes, and About as a bare
// command on the bar.
//
// The menus, and the style that draws the Layers menu's marks, belong to the
// window. Building needs the window whose bar it fills, the command table
// whose actions the items are, the deal commands that add their submenu, the
// session, which leaves the title screen as either menu opens, and the board,
// with which the bar shares the keyboard. Which items are checked or enabled
// is the window's to set afterwards.
#pragma once

class QMainWindow;
class QMenu;
class QWidget;

namespace vuvoza {

class CommandTable;
class DealMenu;
class Session;

struct WindowMenus {
    QMenu* game;
    QMenu* layers;
};

WindowMenus BuildMenus(QMainWindow* window, CommandTable& commands, DealMenu& deals,
                       Session& session, QWidget* board);

}  // namespace vuvoza
