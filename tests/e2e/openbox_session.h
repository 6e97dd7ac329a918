// An X desktop with a real window manager for end-to-end tests: a private
// Xvfb with Debian's openbox managing it, driven by xdotool, read with Xlib.
// Windows are found through the manager's own client list (_NET_CLIENT_LIST),
// since the manager reparents them into its frames.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/desktop.h"
#include "tests/e2e/x_session.h"

namespace vuvoza::e2e {

struct Rect16 {
    int x, y, w, h;
};

class OpenboxDesktop final : public Desktop {
public:
    OpenboxDesktop(int width, int height);

    bool ok() const override { return problem_.empty(); }
    std::string problem() const override { return problem_; }
    Surface GrabAll() override { return x_.GrabAll(); }
    bool Keys(const std::string& keys) override;
    bool MoveTo(Point p) override;
    bool Click(int button) override;
    std::vector<std::string> WindowTitles() override;
    bool Focused(const std::string& title) override;
    std::map<std::string, std::string> GameEnvironment() const override;

    XSession& x() { return x_; }
    // The managed window titled `title`, if there is one.
    std::optional<unsigned long> Client(const std::string& title);
    // The window the manager says has the focus (_NET_ACTIVE_WINDOW).
    unsigned long ActiveWindow();
    // The names of the atoms in an ATOM[] property of `window`.
    std::vector<std::string> AtomNames(unsigned long window, const char* property);
    // The class half of `window`'s WM_CLASS (instance, class), if it has one.
    std::optional<std::string> WindowClass(unsigned long window);
    // The manager's frame around `window` (_NET_FRAME_EXTENTS: left, right,
    // top, bottom), empty before it is framed.
    std::vector<unsigned long> FrameExtents(unsigned long window);
    // `window` with its frame, in root coordinates, from _NET_FRAME_EXTENTS.
    std::optional<Rect16> FrameOf(unsigned long window);
    // Asks the manager to close `window` (_NET_CLOSE_WINDOW), as its close
    // button does: the manager sends the client WM_DELETE_WINDOW.
    bool RequestClose(unsigned long window);
    // Changes the screen's size under the running windows (xrandr --fb), no
    // larger than it was made.
    bool ResizeScreen(int width, int height);

private:
    std::vector<unsigned long> Cardinals(unsigned long window, const char* property,
                                         unsigned long type);

    XSession x_;
    Process wm_;
    std::string problem_;
};

}  // namespace vuvoza::e2e
