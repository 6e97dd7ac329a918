#include "tests/e2e/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <utility>

extern char** environ;

namespace vuvoza::e2e {

namespace {

// Xlib's default handler exits the process on any protocol error; a window
// that vanishes between XQueryTree and a property read is normal here.
int IgnoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& env) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        const auto eq = kv.find('=');
        if (eq != std::string::npos && env.count(kv.substr(0, eq))) continue;
        out.push_back(kv);
    }
    for (const auto& [k, v] : env) out.push_back(k + "=" + v);
    return out;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
            const posix_spawn_file_actions_t* actions) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const std::vector<std::string> merged = MergedEnvironment(env);
    std::vector<char*> envp;
    for (const auto& e : merged) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], actions, nullptr, args.data(), envp.data()) != 0) return -1;
    return pid;
}

std::string WindowName(Display* d, Window w) {
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &n, &after,
                           &data) == Success &&
        data) {
        name.assign(reinterpret_cast<char*>(data), n);
        XFree(data);
        if (!name.empty()) return name;
    }
    char* title = nullptr;
    if (XFetchName(d, w, &title) && title) {
        name = title;
        XFree(title);
    }
    return name;
}

}  // namespace

Process::Process(const std::vector<std::string>& argv,
                 const std::map<std::string, std::string>& env)
    : pid_(Spawn(argv, env, nullptr)) {}

Process::Process(const std::vector<std::string>& argv,
                 const std::map<std::string, std::string>& env,
                 const posix_spawn_file_actions_t* actions)
    : pid_(Spawn(argv, env, actions)) {}

Process::~Process() {
    Kill();
}

Process::Process(Process&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), status_(other.status_) {}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        Kill();
        pid_ = std::exchange(other.pid_, -1);
        status_ = other.status_;
    }
    return *this;
}

std::optional<int> Process::Wait(std::chrono::milliseconds timeout) {
    if (status_ || pid_ <= 0) return status_;
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int st = 0;
        const pid_t r = waitpid(pid_, &st, WNOHANG);
        if (r == pid_) {
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            return status_;
        }
        if (r < 0) {
            status_ = -1;
            return status_;
        }
        if (std::chrono::steady_clock::now() >= end) return std::nullopt;
        usleep(1000);
    }
}

bool Process::Running() {
    return pid_ > 0 && !Wait(std::chrono::milliseconds(0));
}

void Process::Kill() {
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        Wait(std::chrono::seconds(10));
    }
}

XSession::XSession(int width, int height) : width_(width), height_(height) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    // The child gets the pipe's writing end as fd 9 (dup2 clears close-on-exec
    // there); Xvfb writes the display number it chose to it once it listens.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 9);
    const std::string geometry = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const pid_t pid =
        Spawn({"Xvfb", "-displayfd", "9", "-screen", "0", geometry, "-nolisten", "tcp", "-noreset"},
              {}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (pid <= 0) {
        close(fds[0]);
        return;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end && number.find('\n') == std::string::npos) {
        if (poll(&p, 1, 100) > 0) {
            char buf[32];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, static_cast<std::size_t>(n));
        }
    }
    close(fds[0]);
    serverPid_ = pid;
    if (number.empty() || number.find('\n') == std::string::npos) return;
    // Built by one constructor: g++ 12 at -O2 warns wrongly (-Wrestrict, GCC
    // bug 105329) about both ":" + number and assigning ":" to the member.
    number.erase(number.find('\n'));
    name_ = std::string(1, ':') + number;
    XSetErrorHandler(IgnoreXErrors);
    display_ = XOpenDisplay(name_.c_str());
}

XSession::~XSession() {
    if (display_) XCloseDisplay(display_);
    if (serverPid_ > 0) {
        kill(serverPid_, SIGTERM);
        int st = 0;
        waitpid(serverPid_, &st, 0);
    }
}

Surface XSession::Grab(int x, int y, int w, int h) const {
    Surface out(w, h);
    XImage* img = XGetImage(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(w),
                            static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!img) return out;
    // The usual 24-bit visual comes as 32-bit words 0x00RRGGBB already: copy
    // the rows (XGetPixel per pixel would make a full-screen grab take 10 ms).
    const bool direct = img->bits_per_pixel == 32 && img->byte_order == LSBFirst &&
                        img->red_mask == 0xFF0000 && img->green_mask == 0xFF00 &&
                        img->blue_mask == 0xFF;
    for (int yy = 0; yy < h; ++yy) {
        Pixel* row = out.row(yy);
        if (direct) {
            std::memcpy(row, img->data + static_cast<std::ptrdiff_t>(yy) * img->bytes_per_line,
                        static_cast<std::size_t>(w) * sizeof(Pixel));
            for (int xx = 0; xx < w; ++xx) row[xx] &= 0xFFFFFF;
        } else {
            for (int xx = 0; xx < w; ++xx)
                row[xx] = static_cast<Pixel>(XGetPixel(img, xx, yy)) & 0xFFFFFF;
        }
    }
    XDestroyImage(img);
    return out;
}

std::string ThreadStacks(pid_t pid) {
    char path[] = "/tmp/vuvoza-stacks-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    posix_spawn_file_actions_adddup2(&actions, fd, 2);
    Process gdb({"gdb", "-batch", "-nx", "-p", std::to_string(pid), "-ex", "thread apply all bt"},
                {}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    if (gdb.started() && !gdb.Wait(std::chrono::seconds(60))) gdb.Kill();
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = pread(fd, buf, sizeof buf, static_cast<off_t>(out.size()))) > 0;)
        out.append(buf, static_cast<std::size_t>(n));
    close(fd);
    unlink(path);
    return out;
}

bool XSession::Xdotool(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    Process p(argv, {{"DISPLAY", name_}});
    const auto st = p.Wait(std::chrono::seconds(30));
    return st && *st == 0;
}

std::vector<unsigned long> XSession::FindMappedWindows(const std::string& title) const {
    std::vector<unsigned long> found;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    XSync(display_, False);
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &n))
        return found;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display_, children[i], &a) || a.map_state != IsViewable) continue;
        if (WindowName(display_, children[i]) == title) found.push_back(children[i]);
    }
    if (children) XFree(children);
    return found;
}

bool XSession::PopupMapped() const {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    XSync(display_, False);
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &n))
        return false;
    bool any = false;
    for (unsigned int i = 0; i < n && !any; ++i) {
        XWindowAttributes a;
        any = XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable &&
              a.override_redirect;
    }
    if (children) XFree(children);
    return any;
}

std::optional<Rect> XSession::Geometry(unsigned long window) const {
    XWindowAttributes a;
    XSync(display_, False);
    if (!XGetWindowAttributes(display_, window, &a)) return std::nullopt;
    return Rect{a.x, a.y, a.width, a.height};
}

std::optional<std::pair<int, int>> XSession::PointerPosition() const {
    Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &wx, &wy,
                       &mask))
        return std::nullopt;
    return std::pair{x, y};
}

}  // namespace vuvoza::e2e
