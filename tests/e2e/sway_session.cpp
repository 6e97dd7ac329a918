#include "tests/e2e/sway_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <QString>
#include <fstream>
#include <regex>
#include <sstream>

namespace vuvoza::e2e {

using namespace std::chrono_literals;

namespace {

std::map<std::string, std::string> Env(const std::filesystem::path& runtime,
                                       const std::filesystem::path& socket,
                                       const std::filesystem::path& ipc) {
    return {{"XDG_RUNTIME_DIR", runtime.string()},
            {"WAYLAND_DISPLAY", socket.string()},
            {"SWAYSOCK", ipc.string()},
            {"DISPLAY", ""}};
}

// Reads one line from fd within `timeout`; nothing on timeout or end of file.
std::optional<std::string> ReadLine(int fd, std::chrono::milliseconds timeout) {
    std::string line;
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return std::nullopt;
        char c = 0;
        if (read(fd, &c, 1) != 1) return std::nullopt;
        if (c == '\n') return line;
        line += c;
    }
}

}  // namespace

SwayDesktop::SwayDesktop(int width, int height) : width_(width), height_(height) {
    char tmpl[] = "/tmp/vuvoza-sway-XXXXXX";
    if (!mkdtemp(tmpl)) {
        problem_ = "no scratch directory";
        return;
    }
    dir_ = tmpl;
    runtime_ = dir_ / "run";
    std::filesystem::create_directories(runtime_);
    const bool root = geteuid() == 0;
    // The compositor's own user must reach its config and own its runtime dir.
    chmod(dir_.c_str(), 0755);
    if (root && chown(runtime_.c_str(), 65534, 65534) != 0) {
        problem_ = "cannot hand the runtime directory to user 65534";
        return;
    }
    chmod(runtime_.c_str(), 0700);
    const std::filesystem::path config = dir_ / "config";
    {
        std::ofstream out(config);
        out << "output HEADLESS-1 resolution " << width << "x" << height
            << " position 0 0\n"
            // The headless output draws the cursor into screenshots.
            << "seat * hide_cursor 100\n";
    }
    chmod(config.c_str(), 0644);

    std::vector<std::string> argv{"sway", "-c", config.string()};
    if (root)
        argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    const std::string log = (dir_ / "sway.log").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    sway_ = Process(argv,
                    {{"XDG_RUNTIME_DIR", runtime_.string()},
                     {"WLR_BACKENDS", "headless"},
                     {"WLR_LIBINPUT_NO_DEVICES", "1"},
                     // No GPU on a CI machine: draw in software, the same everywhere.
                     {"WLR_RENDERER", "pixman"},
                     {"WAYLAND_DISPLAY", ""},
                     {"DISPLAY", ""}},
                    &actions);
    posix_spawn_file_actions_destroy(&actions);
    if (!sway_.started()) {
        problem_ = "sway could not be started (is the sway package installed?)";
        return;
    }
    // Ready once both sockets are there.
    const bool up = WaitFor(
        [&] {
            for (const auto& e : std::filesystem::directory_iterator(runtime_)) {
                const std::string name = e.path().filename().string();
                if (name.starts_with("wayland-") && !name.ends_with(".lock")) socket_ = e.path();
                if (name.starts_with("sway-ipc.")) ipc_ = e.path();
            }
            return (!socket_.empty() && !ipc_.empty()) || !sway_.Running();
        },
        20s, 20ms);
    if (!up || !sway_.Running()) {
        std::ifstream in(log);
        std::stringstream ss;
        ss << in.rdbuf();
        problem_ = "sway did not come up; its log:\n" + ss.str();
        return;
    }
    // One keyboard, made before any client: a keyboard made later would
    // reach the focused client as a new keymap and a new focus. A Shift
    // tapped now, with no client to receive it, makes it the seat's keyboard,
    // so every client gets its keymap along with its wl_keyboard, before any
    // key can come.
    if (!keyboard_.Start({VUVOZA_VIRTUAL_KEYBOARD_PATH}, Env(runtime_, socket_, ipc_)) ||
        !keyboard_.Send("key Shift_L"))
        problem_ = "the virtual keyboard did not start";
}

SwayDesktop::~SwayDesktop() {
    keyboard_.Stop();
    pointer_.Stop();
    sway_.Kill();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

std::map<std::string, std::string> SwayDesktop::GameEnvironment() const {
    // As a Wayland session presents itself; no X server to fall back on.
    return {{"WAYLAND_DISPLAY", socket_.string()},
            {"XDG_SESSION_TYPE", "wayland"},
            {"QT_QPA_PLATFORM", ""},
            {"DISPLAY", ""},
            // Qt's Wayland plugin and Mesa's EGL keep some memory to the end;
            // their frames lack frame pointers, so only the full unwinder
            // reaches the libraries lsan.supp names.
            {"LSAN_OPTIONS", "fast_unwind_on_malloc=0"}};
}

std::optional<std::string> SwayDesktop::Capture(const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    Process p(argv, Env(runtime_, socket_, ipc_), &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buf[4096];
    pollfd pf{fds[0], POLLIN, 0};
    while (poll(&pf, 1, 10000) > 0) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    const auto st = p.Wait(10s);
    if (!st || *st != 0) return std::nullopt;
    return out;
}

Surface SwayDesktop::GrabAll() {
    const std::string file = (dir_ / "screen.ppm").string();
    Process grim({"grim", "-t", "ppm", file}, Env(runtime_, socket_, ipc_));
    const auto st = grim.Wait(10s);
    QImage img;
    if (!st || *st != 0 || !img.load(QString::fromStdString(file))) return Surface(0, 0);
    img = img.convertToFormat(QImage::Format_RGB32);
    Surface s(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) s.set(x, y, line[x] & 0xFFFFFFu);
    }
    return s;
}

bool SwayDesktop::Keys(const std::string& keys) {
    std::istringstream in(keys);
    for (std::string k; in >> k;)
        if (!keyboard_.Send("key " + k)) return false;
    return true;
}

SwayDesktop::LineClient::~LineClient() {
    Stop();
}

bool SwayDesktop::LineClient::Start(const std::vector<std::string>& argv,
                                    const std::map<std::string, std::string>& env) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return false;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    process_ = Process(argv, env, &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
    if (ReadLine(out_, 10s) == "ready") return true;
    Stop();
    return false;
}

bool SwayDesktop::LineClient::Send(const std::string& line) {
    const std::string l = line + "\n";
    if (write(in_, l.data(), l.size()) != static_cast<ssize_t>(l.size())) return false;
    return ReadLine(out_, 10s) == "ok";
}

void SwayDesktop::LineClient::Stop() {
    if (in_ < 0) return;
    close(in_);
    close(out_);
    in_ = out_ = -1;
    process_.Wait(2s);
    process_.Kill();
}

bool SwayDesktop::Pointer(const std::string& line) {
    if (!pointer_.started() && !pointer_.Start({VUVOZA_VIRTUAL_POINTER_PATH, std::to_string(width_),
                                                std::to_string(height_)},
                                               Env(runtime_, socket_, ipc_)))
        return false;
    return pointer_.Send(line);
}

bool SwayDesktop::MoveTo(Point p) {
    return Pointer("move " + std::to_string(p.x) + " " + std::to_string(p.y));
}

bool SwayDesktop::Click(int button) {
    // X numbers the buttons 1 left, 2 middle, 3 right; evdev from 272 (BTN_LEFT).
    const int code = button == 3 ? 273 : button == 2 ? 274 : 272;
    return Pointer("press " + std::to_string(code)) && Pointer("release " + std::to_string(code));
}

std::vector<std::string> SwayDesktop::WindowTitles() {
    std::vector<std::string> titles;
    const std::optional<std::string> tree = Capture({"swaymsg", "-r", "-t", "get_tree"});
    if (!tree) return titles;
    // Only windows carry an app_id; the name comes before it in every node.
    static const std::regex window(R"re("name": "((?:[^"\\]|\\.)*)",[^{}]*?"app_id": ")re");
    for (auto it = std::sregex_iterator(tree->begin(), tree->end(), window);
         it != std::sregex_iterator(); ++it)
        titles.push_back((*it)[1].str());
    return titles;
}

bool SwayDesktop::Focused(const std::string& title) {
    const std::optional<std::string> tree = Capture({"swaymsg", "-r", "-t", "get_tree"});
    if (!tree) return false;
    // A node's name comes after its focus flag, with no other name between.
    const std::size_t at = tree->find("\"focused\": true");
    if (at == std::string::npos) return false;
    static const std::regex name(R"re("name": "((?:[^"\\]|\\.)*)")re");
    std::smatch m;
    const std::string rest = tree->substr(at);
    return std::regex_search(rest, m, name) && m[1].str() == title;
}

std::optional<Rect> SwayDesktop::WindowRect(const std::string& appId) {
    const std::optional<std::string> tree = Capture({"swaymsg", "-r", "-t", "get_tree"});
    if (!tree) return std::nullopt;
    const std::size_t node = tree->find("\"app_id\": \"" + appId + "\"");
    if (node == std::string::npos) return std::nullopt;
    // A window's own rect is the last one before its app_id: a window has no
    // child nodes, and its deco_rect and window_rect are named otherwise.
    const std::size_t at = tree->rfind("\"rect\": {", node);
    if (at == std::string::npos) return std::nullopt;
    static const std::regex rect(
        R"re(^"rect": \{\s*"x": (-?\d+),\s*"y": (-?\d+),\s*"width": (\d+),\s*"height": (\d+))re");
    std::smatch m;
    const std::string from = tree->substr(at, 200);
    if (!std::regex_search(from, m, rect)) return std::nullopt;
    return Rect{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
}

bool SwayDesktop::Command(const std::string& command) {
    return Capture({"swaymsg", command}).has_value();
}

}  // namespace vuvoza::e2e
