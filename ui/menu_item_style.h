// The application's style, whatever it is, with one kind of menu item drawn
// otherwise: for the places where the styles' own look misleads the player.
#pragma once

#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <functional>

class QObject;
class QWidget;

namespace vuvoza {

// Alters the option of an item about to be drawn on `widget`; false leaves
// the item as the style draws it.
using MenuItemChange = std::function<bool(QStyleOptionMenuItem& item, const QWidget* widget)>;

// `widget` drawn in such a style, which `owner` keeps: every item of the kind
// `element` goes through `change` first.
void RestyleMenuItems(QWidget* widget, QObject* owner, QStyle::ControlElement element,
                      MenuItemChange change);

}  // namespace vuvoza
