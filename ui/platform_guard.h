// Opening Qt's platform without its abort.
//
// When no platform plugin can be started (no display, a display that does not
// answer, a plugin that is missing or broken) Qt reports it through qFatal,
// which prints several lines of advice and aborts. A guard made before the
// application object and told Opened() after it turns that into one line on
// stderr naming what was tried, and exit status 1. What Qt prints while it
// tries goes aside meanwhile and reaches stderr only once a platform opened,
// so a failure shows nothing but that line.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace vuvoza {

class PlatformGuard {
public:
    PlatformGuard();
    ~PlatformGuard();
    PlatformGuard(const PlatformGuard&) = delete;
    PlatformGuard& operator=(const PlatformGuard&) = delete;

    // The platform is open: what was set aside goes to stderr, and later
    // messages take Qt's usual way again.
    void Opened();
};

// The session bus, asked on a thread of its own whether it answers while the
// platform opens and the window is built. Qt connects to the bus from the
// interface thread and waits there until the bus answers (the accessibility
// bridge does so at the first question of accessibility, the window's first
// show, before the first paint), for as long as a hung bus takes; a bus that
// has not answered by then is named none for the run instead. With no bus
// named and none at $XDG_RUNTIME_DIR/bus, none is named for the run at once,
// so that the bus library does not launch a daemon that outlives the game.
class SessionBusCheck {
public:
    SessionBusCheck();
    ~SessionBusCheck();
    SessionBusCheck(const SessionBusCheck&) = delete;
    SessionBusCheck& operator=(const SessionBusCheck&) = delete;

    // Before anything could connect to the bus, and without waiting: a bus
    // that has not answered by now is named none for the rest of the run.
    // Returns the address of such a bus, to be said once; nothing where the
    // bus answered, failed at once (which Qt too finds at once), was never
    // asked or was settled already.
    std::optional<std::string> Settle();

private:
    enum class State { Pending, Answered, Failed, Stopped };
    void Ask(std::string socketPath);
    // Ends the asking; true if the bus had not answered by then.
    bool Stop();

    std::string address_;
    std::atomic<State> state_{State::Failed};
    int stop_[2] = {-1, -1};
    std::thread asker_;
};

// The bus address's first unix socket as a sockaddr_un path (a leading NUL
// for an abstract one); nothing for an address of no unix socket.
std::optional<std::string> UnixSocketOfBusAddress(std::string_view address);

// The failure line (without its newline), from what Qt printed while trying
// and from the environment variables that choose the platform.
std::string PlatformFailureLine(std::string_view qtOutput);

}  // namespace vuvoza
