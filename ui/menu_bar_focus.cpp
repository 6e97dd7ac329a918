#include "ui/menu_bar_focus.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include "ui/menu_item_style.h"

namespace vuvoza {

namespace {

// Hands the keyboard back to the board once a menu has gone. A window that is
// not active yet (on Wayland the popup held the keyboard until the compositor
// says otherwise) gives its focus to the bar only on activation, so the hand-
// back waits for the bar's focus-in then instead of being lost to the race.
class HandBack final : public QObject {
public:
    HandBack(QMenuBar* bar, QWidget* board) : QObject(bar), bar_(bar), board_(board) {}

    void MenuHidden() {
        SetPending(true);
        QTimer::singleShot(0, this, [this] {
            if (QApplication::activePopupWidget()) {
                SetPending(false);
                return;
            }
            if (bar_->hasFocus())
                Give();
            else if (bar_->window()->isActiveWindow())
                SetPending(false);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Focus that came back to the board by itself leaves a later Alt its
        // bar.
        if (watched == board_ && event->type() == QEvent::FocusIn) SetPending(false);
        if (watched == bar_ && event->type() == QEvent::FocusIn && pending_ &&
            !QApplication::activePopupWidget()) {
            QTimer::singleShot(0, this, [this] {
                if (pending_ && bar_->hasFocus() && !QApplication::activePopupWidget()) Give();
            });
        }
        return false;
    }

private:
    // Watched only while a hand-back is due: a filter kept on the board
    // would be asked about every event the board gets, each key and pointer
    // move among them.
    void SetPending(bool on) {
        if (on == pending_) return;
        pending_ = on;
        for (QObject* watched :
             {static_cast<QObject*>(bar_), static_cast<QObject*>(board_.data())}) {
            if (!watched) continue;
            if (on)
                watched->installEventFilter(this);
            else
                watched->removeEventFilter(this);
        }
    }

    void Give() {
        SetPending(false);
        if (board_) board_->setFocus();
    }

    QMenuBar* bar_;
    QPointer<QWidget> board_;
    bool pending_ = false;
};

}  // namespace

void ShareKeyboardWithBoard(QMenuBar* bar, QWidget* board) {
    // Fusion and most styles draw a bar title highlighted only while its
    // menu is down (selected and sunken); a bar that has the keyboard with no
    // menu down draws its current title as if it had none.
    RestyleMenuItems(
        bar, bar, QStyle::CE_MenuBarItem, [](QStyleOptionMenuItem& item, const QWidget* widget) {
            if (!widget || !widget->hasFocus() || !(item.state & QStyle::State_Selected))
                return false;
            item.state |= QStyle::State_Sunken;
            return true;
        });
    auto* handBack = new HandBack(bar, board);
    for (QAction* title : bar->actions()) {
        QMenu* menu = title->menu();
        if (!menu) continue;
        menu->setAttribute(Qt::WA_NoMouseReplay);
        // After the menu has gone: moving to the next title with an arrow key
        // hides one menu and shows another, and the bar keeps the keyboard
        // for that one.
        QObject::connect(menu, &QMenu::aboutToHide, handBack, &HandBack::MenuHidden);
    }
}

}  // namespace vuvoza
