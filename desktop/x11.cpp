#include "desktop/x11.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace vuvoza {

namespace {

using Reply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;

Reply Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
               xcb_atom_t type) {
    const auto cookie = xcb_get_property(connection, 0, window, property, type, 0, 1024);
    return Reply(xcb_get_property_reply(connection, cookie, nullptr), &std::free);
}

std::optional<xcb_window_t> WindowProperty(xcb_connection_t* connection, xcb_window_t window,
                                           xcb_atom_t property) {
    const Reply reply = Property(connection, window, property, XCB_ATOM_WINDOW);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

}  // namespace

xcb_connection_t* X11Connection() {
    if (QGuiApplication::platformName() != u"xcb"_s) return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

std::uint32_t InternAtom(xcb_connection_t* connection, const char* name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string WindowManagerName(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (screens.rem == 0) return {};
    const xcb_atom_t check = InternAtom(connection, "_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t name = InternAtom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = InternAtom(connection, "UTF8_STRING");
    if (check == XCB_ATOM_NONE || name == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE) return {};
    // A manager that has gone leaves root's property behind; the window it
    // names only answers for a manager that is still there.
    const std::optional<xcb_window_t> support =
        WindowProperty(connection, screens.data->root, check);
    if (!support || WindowProperty(connection, *support, check) != support) return {};
    const Reply reply = Property(connection, *support, name, utf8);
    if (!reply || reply->format != 8) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

// Openbox ignores the Motif hints' minimise and maximise functions on purpose
// (only the fixed size takes maximise away there), and of the window types
// only a tool bar or a menu loses minimise, in the same frame with its title
// and close button. So under openbox alone the dialog is announced as a tool
// bar first, its dialog type kept after it. Elsewhere it stays a dialog: the
// Motif hints Qt sets already ask for no minimise, and what another manager
// makes of a tool bar (its frame, its focus) is not known here. (The utility
// type, Qt::Tool, keeps minimise under openbox.)
void OfferNoMinimise(QWidget* dialog) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr || WindowManagerName(connection) != "Openbox") return;
    const auto window = static_cast<xcb_window_t>(dialog->winId());
    const xcb_atom_t type = InternAtom(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t toolbar = InternAtom(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR");
    if (type == XCB_ATOM_NONE || toolbar == XCB_ATOM_NONE) return;
    // Openbox takes the first type it knows, so the tool bar goes in front of
    // the types Qt wrote, once.
    const Reply types = Property(connection, window, type, XCB_ATOM_ATOM);
    if (types && types->format == 32 && xcb_get_property_value_length(types.get()) >= 4 &&
        *static_cast<const xcb_atom_t*>(xcb_get_property_value(types.get())) == toolbar)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_PREPEND, window, type, XCB_ATOM_ATOM, 32, 1,
                        &toolbar);
    xcb_flush(connection);
}

}  // namespace vuvoza
