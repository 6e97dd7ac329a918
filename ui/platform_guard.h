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

#include <string>
#include <string_view>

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

// The failure line (without its newline), from what Qt printed while trying
// and from the environment variables that choose the platform.
std::string PlatformFailureLine(std::string_view qtOutput);

}  // namespace vuvoza
