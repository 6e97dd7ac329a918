// vuvoza_screenshot: the README's picture, taken from the real game.
//
//   vuvoza_screenshot GAME OUT.png [--zoom N]
//
// Starts a private Xvfb with the openbox window manager and the game on a
// fresh home with "Zoom" set to N (1 unless given) in its settings, shuffles with
// Backspace, turns one group twice with the left button, rests the pointer on
// another group so that it stands lifted in its frame, and saves the game
// window as the desktop shows it, openbox's frame and title bar included, as
// a PNG: software centres want a window with its decoration. X leaves the
// pointer out of the picture. The deal is the game's own random one: every
// run gives another board.
#include <stdlib.h>

#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "assets/assets.h"
#include "render/pictures.h"
#include "render/sheet.h"
#include "tests/e2e/openbox_session.h"
#include "tests/e2e/screen_reader.h"
#include "tests/e2e/x_session.h"

// Last: Xlib defines names (Bool, Status, CursorShape) that Qt's headers use.
#include <X11/Xlib.h>

using namespace vuvoza;
using namespace vuvoza::e2e;
using namespace std::chrono_literals;

namespace {

struct Area {
    int x = 0, y = 0, w = 0, h = 0;
};

int Fail(const char* what) {
    std::fprintf(stderr, "vuvoza_screenshot: %s\n", what);
    return 1;
}

// The client window's size (the window manager's frame is around it).
Area ClientSize(const XSession& x, unsigned long window) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(x.display(), window, &a)) return {};
    return {0, 0, a.width, a.height};
}

// Waits until the window's picture has stayed the same for `quiet`: the
// turn animations are over and the last pointer move has been drawn.
Surface SettledPicture(const XSession& x, const Area& r, std::chrono::milliseconds quiet) {
    Surface last = x.Grab(r.x, r.y, r.w, r.h);
    auto since = std::chrono::steady_clock::now();
    const auto end = since + 20s;
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(20ms);
        Surface now = x.Grab(r.x, r.y, r.w, r.h);
        if (now != last) {
            last = std::move(now);
            since = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - since >= quiet) {
            break;
        }
    }
    return last;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--zoom")) {
        std::fprintf(stderr, "usage: %s GAME OUT.png [--zoom N]\n", argv[0]);
        return 2;
    }
    const std::string game = argv[1], out = argv[2];
    const int zoom = argc == 5 ? std::atoi(argv[4]) : 1;
    if (zoom < 1 || zoom > 4) return Fail("the zoom is a whole number from 1 to 4");

    // Decodes the sheet, to find the title logo on the screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::optional<Surface> sheet = LoadSpriteSheet();
    if (!sheet) return Fail("the sprite sheet did not load");

    OpenboxDesktop desktop(800, 600);
    if (!desktop.ok()) return Fail(desktop.problem().c_str());
    XSession& x = desktop.x();
    char tmpl[] = "/tmp/vuvoza-shot-XXXXXX";
    if (!mkdtemp(tmpl)) return Fail("no scratch home");
    const std::filesystem::path home = tmpl;
    std::filesystem::create_directories(home / ".config" / "Vuvoza");
    std::filesystem::create_directories(home / "run");
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    // Stored even at 1x: with none stored the game opens at a zoom of the
    // screen's choosing.
    std::ofstream(home / ".config" / "Vuvoza" / "Vuvoza.conf")
        << "[Property]\nZoom=" << zoom << "\n";

    std::map<std::string, std::string> env{{"DISPLAY", x.displayName()},
                                           {"HOME", home.string()},
                                           {"XDG_CONFIG_HOME", (home / ".config").string()},
                                           {"XDG_RUNTIME_DIR", (home / "run").string()},
                                           {"QT_QPA_PLATFORM", "xcb"},
                                           {"ASAN_OPTIONS", "detect_leaks=0"}};
    PinSourceTexts(env);
    NoSessionBus(env);
    Process p({game}, env);
    int status = 0;
    std::optional<unsigned long> client;
    std::optional<Rect16> frame;
    // Managed and framed; at 1x the title logo is the sheet's own pixels,
    // zoomed, the frame is enough to go on.
    if (!WaitFor(
            [&] {
                client = desktop.Client("Vuvoza");
                frame = client ? desktop.FrameOf(*client) : std::nullopt;
                return (frame &&
                        (zoom > 1 ||
                         FindRegion(x.GrabAll(), *sheet, sheet::kTitleLogo).size() == 1)) ||
                       !p.Running();
            },
            20s, 20ms) ||
        !frame) {
        status = Fail("the game showed no framed window");
    }
    const Area win = status ? Area{} : ClientSize(x, *client);
    // The frame where it stands now: the game centres its window after the
    // manager first placed it.
    auto shot = [&] {
        frame = desktop.FrameOf(*client);
        return frame ? Area{frame->x, frame->y, frame->w, frame->h} : Area{};
    };
    const int k = win.w / kClientWidth;
    if (!status && (k != zoom || win.h <= kClientHeight * k))
        status = Fail("the window is not the size of the zoom asked for");

    if (!status) {
        const std::string id = std::to_string(*client);
        const int menu = win.h - kClientHeight * k;
        // A client pixel's centre, relative to the window.
        auto at = [&](int cx, int cy) {
            return std::vector<std::string>{"mousemove", "--window", id,
                                            std::to_string(cx * k + k / 2),
                                            std::to_string(menu + cy * k + k / 2)};
        };
        const bool ok =
            x.Xdotool({"windowfocus", "--sync", id}) && x.Xdotool({"key", "BackSpace"}) &&
            // The middle of the pointer cells of groups (4, 4) and then
            // (2, 3) on the 7-row board.
            x.Xdotool(at(103, 100)) && x.Xdotool({"click", "--repeat", "2", "--delay", "600", "1"});
        SettledPicture(x, shot(), 500ms);
        if (!ok || !x.Xdotool(at(91, 82))) status = Fail("xdotool failed");
    }
    if (!status) {
        const Surface s = SettledPicture(x, shot(), 500ms);
        QImage img(s.width(), s.height(), QImage::Format_RGB32);
        for (int y = 0; y < s.height(); ++y)
            for (int xx = 0; xx < s.width(); ++xx) img.setPixel(xx, y, 0xFF000000u | s.at(xx, y));
        if (!img.save(QString::fromStdString(out), "PNG"))
            status = Fail("cannot write the PNG");
        else
            std::printf("%s: %d x %d\n", out.c_str(), s.width(), s.height());
    }
    p.Kill();
    std::filesystem::remove_all(home);
    return status;
}
