// A private X server for end-to-end tests, the processes that run against it,
// and screenshots of it.
//
// Everything a test does to the game goes through real X input (xdotool) and
// everything it learns comes from the screen, as a player would; the only
// other thing it looks at is the settings file the game writes.
#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "render/surface.h"

using Display = struct _XDisplay;

namespace vuvoza::e2e {

// The game's locale in every test that starts it: the C locale, in which it
// shows its source texts, whatever the machine's own LANG and LANGUAGE say.
inline void PinSourceTexts(std::map<std::string, std::string>& env) {
    env["LC_ALL"] = "C.UTF-8";
    env["LANGUAGE"] = "";
}

// No session bus for the game: none of the machine's or the desktop's, and
// none launched for it, which would outlive it. (An address of a kind the
// bus library does not know fails at once.)
inline void NoSessionBus(std::map<std::string, std::string>& env) {
    env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:";
    env["AT_SPI_BUS_ADDRESS"] = "";
}

// The test run's table cache, filled once before the tests (the
// vuvoza_tables fixture): the game reads the hint's tables instead of building
// them, so that no build at the lowest priority is still under way when a
// test quits (the sanitizer build's leak check at exit stops every thread,
// and a loaded machine runs that one last). Where no cache is named, the
// game builds in its own home as a player's first start does.
inline void SharedTableCache(std::map<std::string, std::string>& env) {
    if (const char* cache = std::getenv("VUVOZA_TEST_CACHE_HOME"); cache && *cache)
        env["XDG_CACHE_HOME"] = cache;
}

// A child process started by posix_spawnp (no shell, so no quoting pitfalls).
class Process {
public:
    Process() = default;
    // env: the variables to set or override on top of this process's own.
    Process(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env);
    // The same with file actions for the child, e.g. pipes on its stdin and stdout.
    Process(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
            const posix_spawn_file_actions_t* actions);
    ~Process();
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // The exit status once the process has ended within `timeout`; nothing if
    // it is still running. A signal death reads as 128 + signal.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    bool Running();
    // SIGKILL and reap; nothing if already gone.
    void Kill();

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// The stacks of every thread of a running process, as gdb prints them, for a
// failure in which the process seems stuck; empty where gdb is not installed
// or cannot attach.
std::string ThreadStacks(pid_t pid);

class XSession {
public:
    // Starts Xvfb on a free display (it picks one and reports it through
    // -displayfd) with one 24-bit screen of width x height, and connects.
    XSession(int width, int height);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool ok() const { return display_ != nullptr; }
    const std::string& displayName() const { return name_; }
    Display* display() const { return display_; }

    // The screen's pixels in the drawing layer's format, 0x00RRGGBB.
    Surface Grab(int x, int y, int w, int h) const;
    Surface GrabAll() const { return Grab(0, 0, width_, height_); }

    // Runs xdotool with the given arguments and waits for it.
    bool Xdotool(const std::vector<std::string>& args) const;

    // Top-level windows (children of the root, mapped or not) whose
    // _NET_WM_NAME (or WM_NAME) is exactly `title`, mapped ones only.
    std::vector<unsigned long> FindMappedWindows(const std::string& title) const;
    // Any mapped override-redirect top-level window: menus and popups.
    bool PopupMapped() const;
    // Where a top-level window lies on the screen (with no window manager its
    // position is the screen's), or nothing if it is gone.
    std::optional<Rect> Geometry(unsigned long window) const;
    // Where the pointer is, in screen pixels.
    std::optional<std::pair<int, int>> PointerPosition() const;

private:
    pid_t serverPid_ = -1;
    Display* display_ = nullptr;
    std::string name_;
    int width_, height_;
};

// Polls `probe` until it returns true or `timeout` passes; true if it did.
template <class F>
bool WaitFor(F probe, std::chrono::milliseconds timeout,
             std::chrono::milliseconds step = std::chrono::milliseconds(5)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (probe()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        struct timespec ts {
            0, static_cast<long>(std::chrono::nanoseconds(step).count())
        };
        nanosleep(&ts, nullptr);
    }
}

}  // namespace vuvoza::e2e
