// What the About dialog's tests share: every test ends with the dialog gone.
#pragma once

#include <QPointer>
#include <QTest>

#include "tests/support/open_window.h"
#include "about/about_dialog.h"

namespace vuvoza::testing {

// Closes the open dialog, if any, and waits until it is deleted, so that the
// next test starts without one.
inline bool CloseAboutDialog() {
    AboutDialog* dialog = OpenWindow<AboutDialog>();
    if (!dialog) return true;
    QPointer<AboutDialog> gone = dialog;
    dialog->close();
    return QTest::qWaitFor([&] { return gone.isNull(); });
}

}  // namespace vuvoza::testing
