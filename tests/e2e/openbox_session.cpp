#include "tests/e2e/openbox_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sstream>

namespace vuvoza::e2e {

using namespace std::chrono_literals;

OpenboxDesktop::OpenboxDesktop(int width, int height) : x_(width, height) {
    if (!x_.ok()) {
        problem_ = "Xvfb did not start (is the xvfb package installed?)";
        return;
    }
    wm_ = Process({"openbox", "--sm-disable"}, {{"DISPLAY", x_.displayName()}});
    // The manager is up once it has announced itself on the root window.
    const Window root = DefaultRootWindow(x_.display());
    if (!wm_.started() ||
        !WaitFor(
            [&] {
                return !Cardinals(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty() ||
                       !wm_.Running();
            },
            20s, 20ms) ||
        !wm_.Running())
        problem_ = "openbox did not start (is the openbox package installed?)";
}

std::map<std::string, std::string> OpenboxDesktop::GameEnvironment() const {
    return {{"DISPLAY", x_.displayName()}, {"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", ""}};
}

bool OpenboxDesktop::Keys(const std::string& keys) {
    std::vector<std::string> args{"key"};
    std::istringstream in(keys);
    for (std::string k; in >> k;) args.push_back(k);
    return x_.Xdotool(args);
}

bool OpenboxDesktop::MoveTo(Point p) {
    return x_.Xdotool({"mousemove", std::to_string(p.x), std::to_string(p.y)});
}

bool OpenboxDesktop::Click(int button) {
    return x_.Xdotool({"click", std::to_string(button)});
}

std::vector<unsigned long> OpenboxDesktop::Cardinals(unsigned long window, const char* property,
                                                     unsigned long type) {
    Display* d = x_.display();
    std::vector<unsigned long> out;
    Atom actual = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    XSync(d, False);
    if (XGetWindowProperty(d, window, XInternAtom(d, property, False), 0, 1024, False, type,
                           &actual, &format, &n, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        out.assign(items, items + n);
    }
    if (data) XFree(data);
    return out;
}

std::vector<std::string> OpenboxDesktop::WindowTitles() {
    std::vector<std::string> titles;
    Display* d = x_.display();
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    for (unsigned long w : Cardinals(DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW)) {
        Atom actual = None;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False, utf8,
                               &actual, &format, &n, &after, &data) == Success &&
            data)
            titles.emplace_back(reinterpret_cast<char*>(data), n);
        if (data) XFree(data);
    }
    return titles;
}

std::optional<unsigned long> OpenboxDesktop::Client(const std::string& title) {
    Display* d = x_.display();
    const std::vector<unsigned long> clients =
        Cardinals(DefaultRootWindow(d), "_NET_CLIENT_LIST", XA_WINDOW);
    const std::vector<std::string> titles = WindowTitles();
    for (std::size_t i = 0; i < clients.size() && i < titles.size(); ++i)
        if (titles[i] == title) return clients[i];
    return std::nullopt;
}

bool OpenboxDesktop::Focused(const std::string& title) {
    const std::optional<unsigned long> window = Client(title);
    return window && ActiveWindow() == *window;
}

unsigned long OpenboxDesktop::ActiveWindow() {
    const std::vector<unsigned long> w =
        Cardinals(DefaultRootWindow(x_.display()), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return w.empty() ? 0 : w[0];
}

std::vector<std::string> OpenboxDesktop::AtomNames(unsigned long window, const char* property) {
    std::vector<std::string> names;
    for (unsigned long a : Cardinals(window, property, XA_ATOM)) {
        char* name = XGetAtomName(x_.display(), a);
        if (name) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    return names;
}

std::optional<std::string> OpenboxDesktop::WindowClass(unsigned long window) {
    XClassHint hint{};
    if (!XGetClassHint(x_.display(), window, &hint)) return std::nullopt;
    std::optional<std::string> name;
    if (hint.res_class) name = hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return name;
}

std::vector<unsigned long> OpenboxDesktop::FrameExtents(unsigned long window) {
    return Cardinals(window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
}

std::optional<Rect16> OpenboxDesktop::FrameOf(unsigned long window) {
    Display* d = x_.display();
    const std::vector<unsigned long> e = FrameExtents(window);
    XWindowAttributes a;
    Window child = 0;
    int x = 0, y = 0;
    if (e.size() != 4 || !XGetWindowAttributes(d, window, &a) ||
        !XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child))
        return std::nullopt;
    // Extents: left, right, top, bottom.
    const int l = static_cast<int>(e[0]), r = static_cast<int>(e[1]);
    const int t = static_cast<int>(e[2]), b = static_cast<int>(e[3]);
    return Rect16{x - l, y - t, a.width + l + r, a.height + t + b};
}

bool OpenboxDesktop::RequestClose(unsigned long window) {
    Display* d = x_.display();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = 2;  // from a pager, as a task bar's close is
    const Status sent = XSendEvent(d, DefaultRootWindow(d), False,
                                   SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(d, False);
    return sent != 0;
}

bool OpenboxDesktop::ResizeScreen(int width, int height) {
    // Xvfb has one output mode, so xrandr also fails to fit the output to
    // the new size and says so; the screen and the manager's work area
    // change all the same.
    Process xrandr({"xrandr", "--fb", std::to_string(width) + "x" + std::to_string(height)},
                   {{"DISPLAY", x_.displayName()}});
    return xrandr.started() && xrandr.Wait(20s).has_value();
}

}  // namespace vuvoza::e2e
