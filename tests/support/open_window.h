// The game's windows as a player finds them on the screen.
#pragma once

#include <QApplication>
#include <QWidget>

namespace vuvoza::testing {

// The shown top-level window of type W, or null: none is open, or the one
// that was has been closed (a closed window is hidden at once, even while its
// deletion is still pending).
template <class W>
W* OpenWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<W*>(top); w && w->isVisible()) return w;
    return nullptr;
}

}  // namespace vuvoza::testing
