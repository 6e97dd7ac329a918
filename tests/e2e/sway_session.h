// A private Wayland compositor for end-to-end tests: Debian's sway on its
// headless back end, with grim for screenshots and two small clients for
// the keyboard and the pointer, of the virtual-keyboard and the wlroots
// virtual-pointer protocols (the headless seat has neither of its own).
//
// sway refuses to run as root, so under root it runs as the unprivileged
// user 65534 with a runtime directory of its own; clients reach it by the
// full path of its socket.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/desktop.h"
#include "tests/e2e/x_session.h"

namespace vuvoza::e2e {

class SwayDesktop final : public Desktop {
public:
    // One headless output of width x height at scale 1.
    SwayDesktop(int width, int height);
    ~SwayDesktop() override;

    bool ok() const override { return problem_.empty(); }
    std::string problem() const override { return problem_; }
    Surface GrabAll() override;
    bool Keys(const std::string& keys) override;
    // The pointer device is made at the first move: until then no surface has
    // ever had the pointer over it.
    bool MoveTo(Point p) override;
    bool Click(int button) override;
    std::vector<std::string> WindowTitles() override;
    bool Focused(const std::string& title) override;
    std::map<std::string, std::string> GameEnvironment() const override;

    // Runs one sway command through swaymsg; true if sway accepted it.
    bool Command(const std::string& command);
    // Where sway shows the window of `appId`, in output pixels, if it does.
    std::optional<Rect> WindowRect(const std::string& appId);

private:
    // A child driven line by line: a line to its stdin, one line back.
    class LineClient {
    public:
        LineClient() = default;
        LineClient(const LineClient&) = delete;
        LineClient& operator=(const LineClient&) = delete;
        ~LineClient();
        bool started() const { return in_ >= 0; }
        // Starts it and waits for its "ready".
        bool Start(const std::vector<std::string>& argv,
                   const std::map<std::string, std::string>& env);
        // Whether it answered "ok".
        bool Send(const std::string& line);
        // Ends its input, so that it leaves on its own, and kills it if it does not.
        void Stop();

    private:
        Process process_;
        int in_ = -1, out_ = -1;
    };

    std::optional<std::string> Capture(const std::vector<std::string>& argv);
    bool Pointer(const std::string& line);

    std::filesystem::path dir_, runtime_, socket_, ipc_;
    int width_, height_;
    std::string problem_;
    Process sway_;
    LineClient keyboard_, pointer_;
};

}  // namespace vuvoza::e2e
