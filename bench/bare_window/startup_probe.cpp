// Start-up time and peak memory of the game against the bare Qt window.
//
//   startup_probe GAME BARE [runs]
//
// Starts its own Xvfb, then runs the two programs in turn, `runs` times each
// (default 15), each with a fresh home. Start-up is the time from spawning
// the process to the first screenshot that shows its first picture complete:
// the game's title logo, or the bare window's 192 x 152 of its colour. The
// screen is polled as fast as it can be grabbed (about a millisecond).
// Memory is the process's peak resident set (VmHWM) one second after that,
// read from /proc. Prints the medians and their ratios.
#include <signal.h>
#include <stdlib.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "assets/assets.h"
#include "bench/bare_window/bare_colour.h"
#include "render/sheet.h"
#include "tests/e2e/screen_reader.h"
#include "tests/e2e/x_session.h"

using namespace vuvoza;
using namespace vuvoza::e2e;
using Clock = std::chrono::steady_clock;

namespace {

long PeakKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

bool BarePainted(const Surface& s) {
    long n = 0;
    for (Pixel p : s.pixels()) n += p == bench::kBareColour;
    return n >= 192L * 152;
}

struct Sample {
    double ms;
    long kib;
};

Sample RunOnce(XSession& x, const std::string& bin, const Surface* sheet) {
    char tmpl[] = "/tmp/vuvoza-probe-XXXXXX";
    const std::filesystem::path home = mkdtemp(tmpl);
    std::filesystem::create_directories(home / "run");
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    const auto start = Clock::now();
    Process p({bin}, {{"DISPLAY", x.displayName()},
                      {"HOME", home.string()},
                      {"XDG_CONFIG_HOME", (home / ".config").string()},
                      {"XDG_RUNTIME_DIR", (home / "run").string()},
                      {"QT_QPA_PLATFORM", "xcb"}});
    Sample s{-1, -1};
    const bool shown = WaitFor(
        [&] {
            const Surface screen = x.GrabAll();
            return sheet ? FindRegion(screen, *sheet, sheet::kTitleLogo).size() == 1
                         : BarePainted(screen);
        },
        std::chrono::seconds(30), std::chrono::milliseconds(0));
    if (shown) s.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    s.kib = PeakKiB(p.pid());
    kill(p.pid(), SIGTERM);
    p.Wait(std::chrono::seconds(5));
    p.Kill();
    std::filesystem::remove_all(home);
    // Let the server settle: the next run must not see this window's pixels.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return s;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s GAME BARE [runs]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 15;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::optional<Surface> sheet = LoadSpriteSheet();
    if (!sheet) return 2;
    XSession x(800, 600);
    if (!x.ok()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 2;
    }
    std::vector<double> gameMs, bareMs, gameKiB, bareKiB;
    for (int i = 0; i < runs; ++i) {
        const Sample g = RunOnce(x, argv[1], &*sheet);
        const Sample b = RunOnce(x, argv[2], nullptr);
        if (g.ms < 0 || b.ms < 0) {
            std::fprintf(stderr, "run %d: a window never showed its first picture\n", i);
            return 1;
        }
        gameMs.push_back(g.ms);
        bareMs.push_back(b.ms);
        gameKiB.push_back(static_cast<double>(g.kib));
        bareKiB.push_back(static_cast<double>(b.kib));
    }
    const double gm = Median(gameMs), bm = Median(bareMs), gk = Median(gameKiB),
                 bk = Median(bareKiB);
    std::printf("runs: %d each, medians\n", runs);
    std::printf(
        "start-up to first picture: game %.1f ms, bare window %.1f ms, ratio %.2f (goal <= 1.2)\n",
        gm, bm, gm / bm);
    std::printf(
        "peak resident memory (VmHWM): game %.0f KiB, bare window %.0f KiB, ratio %.2f (goal <= "
        "1.15)\n",
        gk, bk, gk / bk);
    return 0;
}
