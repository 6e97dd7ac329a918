/*
 * Puts a proxy over the application's style on one widget: items of one control element pass
 * through a callback that may alter their option, and all other drawing goes straight to the base
 * style.
 */
#include "ui/menu_item_style.h"

#include <QWidget>
#include <utility>

namespace vuvoza {

namespace {

class MenuItemStyle final : public QProxyStyle {
public:
    MenuItemStyle(ControlElement element, MenuItemChange change)
        : element_(element), change_(std::move(change)) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            element == element_ && item) {
            // The option is const, so the callback edits a copy; if it returns false the copy is
            // dropped, edits included.
            QStyleOptionMenuItem changed(*item);
            if (change_(changed, widget)) {
                QProxyStyle::drawControl(element, &changed, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    ControlElement element_;
    MenuItemChange change_;
};

}  // namespace

void RestyleMenuItems(QWidget* widget, QObject* owner, QStyle::ControlElement element,
                      MenuItemChange change) {
    auto* style = new MenuItemStyle(element, std::move(change));
    // QWidget::setStyle takes no ownership, so this parent is what deletes the style.
    style->setParent(owner);
    widget->setStyle(style);
}

}  // namespace vuvoza
