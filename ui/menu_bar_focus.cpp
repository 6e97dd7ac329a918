#include "ui/menu_bar_focus.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>

namespace vuvoza {

namespace {

// Fusion and most styles draw a bar title highlighted only while its menu is
// down (selected and sunken); a bar that has the keyboard with no menu down
// draws its current title as if it had none.
class KeyboardTitleStyle final : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item && widget && widget->hasFocus() &&
            (item->state & State_Selected)) {
            QStyleOptionMenuItem shown(*item);
            shown.state |= State_Sunken;
            QProxyStyle::drawControl(element, &shown, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

}  // namespace

void ShareKeyboardWithBoard(QMenuBar* bar, QWidget* board) {
    auto* style = new KeyboardTitleStyle;
    style->setParent(bar);
    bar->setStyle(style);
    const QPointer<QWidget> to(board);
    for (QAction* title : bar->actions()) {
        QMenu* menu = title->menu();
        if (!menu) continue;
        menu->setAttribute(Qt::WA_NoMouseReplay);
        // After the menu has gone: moving to the next title with an arrow key
        // hides one menu and shows another, and the bar keeps the keyboard
        // for that one.
        QObject::connect(menu, &QMenu::aboutToHide, bar, [bar, to] {
            QTimer::singleShot(0, bar, [bar, to] {
                if (to && !QApplication::activePopupWidget() && bar->hasFocus()) to->setFocus();
            });
        });
    }
}

}  // namespace vuvoza
