// The game's modeless windows (the Keys window, the Records window, the About
// box) exist at most once each: opening one that is open raises it.
#pragma once

#include <QDialog>
#include <QPointer>

namespace vuvoza {

template <class Dialog>
class SingleWindow {
public:
    // Shows the open window, or one made by `make` (a callable returning a
    // new Dialog*, readied for its first show) if none is, raised and
    // active. Returns it.
    template <class Make>
    Dialog* Show(Make make) {
        if (!open_) {
            Dialog* made = make();
            open_ = made;
            // Every way of closing a dialog ends in done(): from there on it is
            // not the open one, even while its deletion is still pending.
            QObject::connect(made, &QDialog::finished, made, [this, made] {
                if (open_ == made) open_ = nullptr;
            });
        }
        open_->show();
        open_->raise();
        open_->activateWindow();
        return open_;
    }
    // The open window, or null.
    Dialog* open() const { return open_.data(); }

private:
    QPointer<Dialog> open_;
};

}  // namespace vuvoza
