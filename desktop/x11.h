// The few X11 requests the windows make where Qt has no API for them.
#pragma once

#include <cstdint>
#include <string>

struct xcb_connection_t;
class QWidget;

namespace vuvoza {

// The X connection Qt's xcb platform uses, or null on any other platform.
xcb_connection_t* X11Connection();

// The atom of that name (created if need be), 0 (XCB_ATOM_NONE) if the
// server does not answer.
std::uint32_t InternAtom(xcb_connection_t* connection, const char* name);

// The name the running window manager announces (the _NET_WM_NAME of the
// window that root's _NET_SUPPORTING_WM_CHECK names and that names itself
// back), or empty when none is announced.
std::string WindowManagerName(xcb_connection_t* connection);

// Has the window manager offer no minimise for `dialog`, a fixed-size dialog
// whose Qt flags already leave out the minimise and maximise buttons. Only
// openbox needs more than those flags; elsewhere, and on any other platform,
// this does nothing. Call it once, after the native window exists and before
// the first show.
void OfferNoMinimise(QWidget* dialog);

}  // namespace vuvoza
