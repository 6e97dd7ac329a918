// The start and the session bus: a bus that takes connections and never
// answers does not keep the window from the screen, and with no bus at all
// none is launched for the game (one would outlive it).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QString>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "assets/assets.h"
#include "render/sheet.h"
#include "tests/e2e/screen_reader.h"
#include "tests/e2e/x_session.h"

namespace vuvoza::e2e {
namespace {

using namespace std::chrono_literals;

// Generous: the game may be the sanitizer build on a loaded machine.
constexpr auto kPatience = 20s;

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class SessionBus : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x_.ok()) << "Xvfb did not start (is the xvfb package installed?)";
        QString error;
        sheet_ = LoadSpriteSheet(QStringLiteral(":/chara.gif"), &error);
        ASSERT_TRUE(sheet_) << error.toStdString();
        char tmpl[] = "/tmp/vuvoza-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        home_ = tmpl;
        std::filesystem::create_directories(home_ / ".config");
        std::filesystem::create_directories(home_ / "run");
        chmod((home_ / "run").c_str(), 0700);
    }

    void TearDown() override {
        game_.Kill();
        if (HasFailure())
            std::fprintf(stderr, "kept %s; the game's stderr:\n%s\n", home_.c_str(),
                         ReadFile(Log()).c_str());
        else
            std::filesystem::remove_all(home_);
    }

    std::filesystem::path Log() const { return home_ / "stderr"; }

    // Starts the game on the fresh home with `env` on top, and waits for its
    // title screen.
    void StartGame(std::map<std::string, std::string> env) {
        env["DISPLAY"] = x_.displayName();
        env["HOME"] = home_.string();
        env["XDG_CONFIG_HOME"] = (home_ / ".config").string();
        env["XDG_RUNTIME_DIR"] = (home_ / "run").string();
        env["QT_QPA_PLATFORM"] = "xcb";
        env["LSAN_OPTIONS"] = "print_suppressions=0:suppressions=" VUVOZA_LSAN_SUPPRESSIONS;
        PinSourceTexts(env);
        posix_spawn_file_actions_t log;
        posix_spawn_file_actions_init(&log);
        posix_spawn_file_actions_addopen(&log, 2, Log().c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        game_ = Process({VUVOZA_GAME_PATH}, env, &log);
        posix_spawn_file_actions_destroy(&log);
        ASSERT_TRUE(game_.started());
        EXPECT_TRUE(WaitFor(
            [&] {
                return FindRegion(x_.GrabAll(), *sheet_, sheet::kTitleLogo).size() == 1 ||
                       !game_.Running();
            },
            kPatience, 20ms))
            << "no title screen; the game's threads:\n"
            << ThreadStacks(game_.pid());
        ASSERT_TRUE(game_.Running()) << "the game ended at start";
    }

    XSession x_{640, 480};
    std::optional<Surface> sheet_;
    std::filesystem::path home_;
    Process game_;
};

// Where the bus waited on the interface thread, no window came at all.
TEST_F(SessionBus, HungBusDoesNotHoldUpTheWindow) {
    // Listening and never reading: the kernel completes every connection into
    // the backlog, so to the game the bus took it, and nothing ever answers.
    const std::filesystem::path socketPath = home_ / "bus";
    const int bus = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(bus, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(bind(bus, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(bus, 64), 0);

    ASSERT_NO_FATAL_FAILURE(
        StartGame({{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socketPath.string()},
                   {"AT_SPI_BUS_ADDRESS", ""}}));
    game_.Kill();
    close(bus);
    const std::string said = ReadFile(Log());
    const std::string line = "the session bus unix:path=" + socketPath.string() + " did not answer";
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line), said.rfind(line)) << "said more than once:\n" << said;
}

// libdbus launches a bus of its own (dbus-launch --autolaunch) for a client
// that finds none named and none at $XDG_RUNTIME_DIR/bus: a stand-in on the
// PATH tells whether that was tried.
TEST_F(SessionBus, NoBusAtAllLaunchesNone) {
    const std::filesystem::path bin = home_ / "bin", launched = home_ / "launched";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "dbus-launch")
        << "#!/bin/sh\necho \"$@\" >>'" << launched.string() << "'\nexit 1\n";
    std::filesystem::permissions(bin / "dbus-launch", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    // Unset, not empty, as on a machine without a session: the test's own
    // environment passes on to the game.
    const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string kept = named ? named : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    StartGame({{"PATH", bin.string() + ":" + (path ? path : "/usr/bin:/bin")},
               {"AT_SPI_BUS_ADDRESS", ""}});
    if (named) setenv("DBUS_SESSION_BUS_ADDRESS", kept.c_str(), 1);
    // The title screen comes after the window's first questions of
    // accessibility, at which Qt connects.
    game_.Kill();
    EXPECT_FALSE(std::filesystem::exists(launched)) << ReadFile(launched);
}

}  // namespace
}  // namespace vuvoza::e2e
