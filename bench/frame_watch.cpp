// The turn animation's frame schedule seen from outside the game: on the
// screen of an X server, as a player would see it.
//
//   frame_watch GAME [turns]   (default 30)
//
// Starts its own Xvfb and the game in a scratch home of its own holding a
// zoom of 1 and the 4-row size (which builds no tables of the hint), deals,
// points at group (0, 1) and clicks it `turns` times with xdotool, one turn
// after another. Meanwhile it grabs the client area as fast as the server
// gives it (a grab takes a fraction of a millisecond) and notes when it
// changes: the first change after a click is the turn's first frame, and
// frame k is due 30 k ms after it. Changes closer together than 5 ms are one
// frame reaching the screen in parts. Prints the frames per turn and each
// frame's distance from its slot; exits 1 when a turn has other than 13
// frames or a frame lies more than 2 ms from its slot, 2 when the run could
// not be made.
#include <stdlib.h>
#include <sys/stat.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "game/game.h"
#include "game/seam.h"
#include "render/layout.h"
#include "render/sheet.h"
#include "tests/e2e/screen_reader.h"
#include "tests/e2e/x_session.h"

using namespace vuvoza;
using namespace vuvoza::e2e;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kFramesPerTurn = 13;
constexpr double kGoalMs = 2.0;
constexpr double kSameFrameMs = 5.0;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: frame_watch GAME [turns]\n");
        return 2;
    }
    const std::string game = argv[1];
    const int turns = argc > 2 ? std::atoi(argv[2]) : 30;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::optional<Surface> sheet = LoadSpriteSheet();
    if (!sheet) return 2;

    XSession x(800, 600);
    if (!x.ok()) return 2;
    char tmpl[] = "/tmp/vuvoza-watch-XXXXXX";
    if (!mkdtemp(tmpl)) return 2;
    const std::filesystem::path home = tmpl;
    std::filesystem::create_directories(home / ".config" / "Vuvoza");
    std::filesystem::create_directories(home / "run");
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    std::ofstream(home / ".config" / "Vuvoza" / "Vuvoza.conf") << "[Property]\nLayers=3\nZoom=1\n";
    std::map<std::string, std::string> env{{"DISPLAY", x.displayName()},
                                           {"HOME", home.string()},
                                           {"XDG_CONFIG_HOME", (home / ".config").string()},
                                           {"XDG_CACHE_HOME", (home / ".cache").string()},
                                           {"XDG_RUNTIME_DIR", (home / "run").string()},
                                           {"QT_QPA_PLATFORM", "xcb"}};
    PinSourceTexts(env);
    NoSessionBus(env);
    Process p({game}, env);
    int status = 2;
    [&] {
        std::vector<Point> logo;
        if (!WaitFor(
                [&] {
                    logo = FindRegion(x.GrabAll(), *sheet, sheet::kTitleLogo);
                    return logo.size() == 1 || !p.Running();
                },
                std::chrono::seconds(20), std::chrono::milliseconds(20)) ||
            logo.size() != 1)
            return;
        const Point origin{logo[0].x - 40, logo[0].y - 60};
        const auto client = [&] { return x.Grab(origin.x, origin.y, kClientWidth, kClientHeight); };
        const auto at = [&](int cx, int cy) {
            return std::vector<std::string>{"mousemove", std::to_string(origin.x + cx),
                                            std::to_string(origin.y + cy)};
        };
        const std::vector<unsigned long> windows = x.FindMappedWindows("Vuvoza");
        if (windows.empty() || !x.Xdotool({"windowfocus", "--sync", std::to_string(windows[0])}))
            return;
        // Settled: the same picture over 200 ms.
        const auto settle = [&] {
            Surface was = client();
            auto since = Clock::now();
            return WaitFor(
                [&] {
                    Surface now = client();
                    if (now != was) {
                        was = std::move(now);
                        since = Clock::now();
                    }
                    return Clock::now() - since > std::chrono::milliseconds(200);
                },
                std::chrono::seconds(20));
        };
        if (!x.Xdotool(at(2, 2)) || !x.Xdotool({"key", "BackSpace"}) || !settle() ||
            !x.Xdotool(at(91, 73)) || !settle())
            return;

        int minFrames = 1 << 30, maxFrames = 0;
        std::vector<double> devs;
        double earliest = 0, latest = 0, grabMs = 0;
        long grabs = 0;
        for (int t = 0; t < turns; ++t) {
            Surface was = client();
            // Not waited for: the screen is watched from before the press.
            Process click({"xdotool", "click", "1"}, {{"DISPLAY", x.displayName()}});
            std::vector<Clock::time_point> frames;
            const auto begun = Clock::now();
            auto last = begun;
            while (Clock::now() - begun < std::chrono::seconds(2)) {
                const auto before = Clock::now();
                Surface now = client();
                const auto after = Clock::now();
                grabMs += Ms(after - before);
                ++grabs;
                const auto seen = before + (after - before) / 2;
                if (now != was) {
                    if (frames.empty() || Ms(seen - last) >= kSameFrameMs) frames.push_back(seen);
                    last = seen;
                    was = std::move(now);
                }
                // Well past the turn's last slot.
                if (!frames.empty() &&
                    Ms(Clock::now() - frames[0]) > kFrameMs * (kFramesPerTurn + 1))
                    break;
            }
            if (!click.Wait(std::chrono::seconds(10))) return;
            const int n = static_cast<int>(frames.size());
            minFrames = std::min(minFrames, n);
            maxFrames = std::max(maxFrames, n);
            // A frame that draws the picture of the one before changes nothing on
            // the screen: each change is measured against the slot nearest it.
            for (int k = 0; k < n; ++k) {
                const double since = Ms(frames[static_cast<std::size_t>(k)] - frames[0]);
                const double dev = since - kFrameMs * std::round(since / kFrameMs);
                earliest = std::min(earliest, dev);
                latest = std::max(latest, dev);
                devs.push_back(std::fabs(dev));
            }
            // The next click finds the turn over.
            if (!settle()) return;
        }
        std::sort(devs.begin(), devs.end());
        double sum = 0;
        for (double d : devs) sum += d;
        const double worst = devs.empty() ? 0.0 : devs.back();
        std::printf("%d turns on Xvfb, the client area grabbed every %.2f ms on average\n", turns,
                    grabs ? grabMs / static_cast<double>(grabs) : 0.0);
        std::printf("frames per turn: %d to %d (goal %d)\n", minFrames, maxFrames, kFramesPerTurn);
        std::printf(
            "deviation of a frame from its slot: mean %.2f ms, 99th percentile %.2f ms, worst "
            "%.2f ms (goal <= %.0f ms)\n",
            devs.empty() ? 0.0 : sum / static_cast<double>(devs.size()),
            devs.empty() ? 0.0 : devs[devs.size() * 99 / 100], worst, kGoalMs);
        std::printf("earliest frame %.2f ms before its slot, latest %.2f ms after it\n", -earliest,
                    latest);
        const bool met =
            minFrames == kFramesPerTurn && maxFrames == kFramesPerTurn && worst <= kGoalMs;
        if (!met) std::printf("goal missed\n");
        status = met ? 0 : 1;
    }();
    p.Kill();
    std::filesystem::remove_all(home);
    if (status == 2) std::fprintf(stderr, "frame_watch: the run could not be made\n");
    return status;
}
