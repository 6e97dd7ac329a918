#include "ui/menus.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "game/board.h"
#include "play/session.h"
#include "ui/commands.h"
#include "ui/deal_menu.h"
#include "ui/menu_bar_focus.h"
#include "ui/menu_item_style.h"

namespace vuvoza {

WindowMenus BuildMenus(QMainWindow* window, CommandTable& commands, DealMenu& deals,
                       Session& session, QWidget* board) {
    const auto action = [&commands](Command c) { return commands.action(c); };
    QMenuBar* bar = window->menuBar();
    QMenu* game = bar->addMenu(QCoreApplication::translate("Menus", "Game(&G)"));
    game->addAction(action(Command::Shuffle));
    deals.AddTo(game);
    game->addAction(action(Command::Restart));
    game->addAction(action(Command::CopyDealCode));
    game->addAction(action(Command::PlayDealCode));
    game->addSeparator();
    game->addAction(action(Command::Undo));
    game->addAction(action(Command::Redo));
    game->addAction(action(Command::Hint));
    game->addAction(action(Command::Pause));
    game->addAction(action(Command::Records));
    game->addSeparator();
    for (Command c : {Command::ZoomIn, Command::ZoomOut, Command::ZoomReset, Command::FullScreen})
        game->addAction(action(c));
    game->addSeparator();
    game->addAction(action(Command::ColourSafeTiles));
    game->addAction(action(Command::Clock));
    game->addSeparator();
    game->addAction(action(Command::Keys));
    game->addSeparator();
    game->addAction(action(Command::Quit));

    QMenu* layers = bar->addMenu(QCoreApplication::translate("Menus", "Layers(&L)"));
    // Fusion, like most styles, draws an empty box beside every unchecked
    // item that can be checked, while the Layers menu shows one mark, on the
    // current size. The items stay checkable, as a screen reader announces
    // them; only an unchecked one is drawn as a plain item. (An exclusive
    // group would draw radio dots, not check marks; items checkable only
    // while checked would untie the menu from the board size for everything
    // but the eye.)
    RestyleMenuItems(layers, window, QStyle::CE_MenuItem,
                     [](QStyleOptionMenuItem& item, const QWidget*) {
                         if (item.checked || item.checkType == QStyleOptionMenuItem::NotCheckable)
                             return false;
                         item.checkType = QStyleOptionMenuItem::NotCheckable;
                         return true;
                     });
    // Not an exclusive group: Qt's styles draw radio dots for those, and the
    // menu shows check marks. The window keeps exactly one item checked.
    auto* sizes = new QActionGroup(window);
    sizes->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (int lastRow = kMinLastRow; lastRow <= kMaxLastRow; ++lastRow) {
        QAction* item = action(SizeCommand(lastRow));
        sizes->addAction(item);
        layers->addAction(item);
    }

    // A bare command on the bar, with no drop-down.
    bar->addAction(action(Command::About));
    // Every item shows its keys, which the board's key table still runs.
    commands.ShowShortcuts(true);

    // Opening either menu leaves the title screen first: a menu's
    // aboutToShow comes before it drops down, by mouse and by Alt with its
    // access key alike.
    for (QMenu* menu : {game, layers})
        QObject::connect(menu, &QMenu::aboutToShow, window, [&session] { session.LeaveTitle(); });
    ShareKeyboardWithBoard(bar, board);
    return {game, layers};
}

}  // namespace vuvoza
