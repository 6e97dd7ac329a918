#include "ui/platform_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vuvoza {

namespace {

// One guard at a time: Qt's message handler is a plain function.
QtMessageHandler previousHandler = nullptr;
int savedStderr = -1;
std::FILE* aside = nullptr;

std::string SetAside() {
    std::string text;
    struct stat st {};
    if (fstat(fileno(aside), &st) == 0 && st.st_size > 0) {
        text.resize(static_cast<std::size_t>(st.st_size));
        const ssize_t n = pread(fileno(aside), text.data(), text.size(), 0);
        text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    return text;
}

void RestoreStderr() {
    std::fflush(stderr);
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);
    savedStderr = -1;
}

void WriteAll(int fd, const std::string& s) {
    for (std::size_t done = 0; done < s.size();) {
        const ssize_t n = write(fd, s.data() + done, s.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg || savedStderr < 0) {
        previousHandler(type, context, message);
        return;
    }
    const std::string text = SetAside();
    RestoreStderr();
    WriteAll(STDERR_FILENO, PlatformFailureLine(text) + "\n");
    // Not exit(): the half-made application object must not be torn down.
    std::_Exit(1);
}

std::string Variable(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(name) + "=" + v : std::string(name) + " unset";
}

constexpr const char* kBusVariable = "DBUS_SESSION_BUS_ADDRESS";
// An address of a kind the bus library does not know: it fails at once, and
// launches nothing.
constexpr const char* kNoBus = "disabled:";
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bus's Hello, the first message of every client, little-endian and of
// no body: answered by any bus that serves.
std::string HelloMessage() {
    std::string m;
    const auto align = [&](std::size_t to) {
        while (m.size() % to) m.push_back('\0');
    };
    const auto u32 = [&](std::uint32_t v) {
        align(4);
        for (int i = 0; i < 4; ++i) m.push_back(static_cast<char>(v >> (8 * i)));
    };
    m += "l";
    m.push_back(1);  // a method call
    m.push_back(0);
    m.push_back(1);  // the protocol's version
    u32(0);          // body length
    u32(1);          // serial
    const std::size_t lengthAt = m.size();
    u32(0);
    const std::size_t fieldsAt = m.size();
    const auto field = [&](char code, char type, std::string_view value) {
        align(8);
        m.push_back(code);
        m.push_back(1);
        m.push_back(type);
        m.push_back('\0');
        u32(static_cast<std::uint32_t>(value.size()));
        m += value;
        m.push_back('\0');
    };
    field(1, 'o', "/org/freedesktop/DBus");  // path
    field(6, 's', "org.freedesktop.DBus");   // destination
    field(2, 's', "org.freedesktop.DBus");   // interface
    field(3, 's', "Hello");                  // member
    const auto length = static_cast<std::uint32_t>(m.size() - fieldsAt);
    for (int i = 0; i < 4; ++i)
        m[lengthAt + static_cast<std::size_t>(i)] = static_cast<char>(length >> (8 * i));
    align(8);
    return m;
}

// Waits for `events` on fd, or for a byte on stop; false on the stop or an
// error.
bool Await(int fd, short events, int stop) {
    pollfd p[2] = {{fd, events, 0}, {stop, POLLIN, 0}};
    for (;;) {
        if (poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (p[1].revents) return false;
        if (p[0].revents & events) return true;
        if (p[0].revents) return false;
    }
}

bool SendAll(int fd, std::string_view data, int stop) {
    while (!data.empty()) {
        const ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n > 0) {
            data.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!Await(fd, POLLOUT, stop)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// Reads until `done` says what came is enough; false at the end of the
// stream, an error or the stop.
template <typename Done>
bool ReceiveUntil(int fd, int stop, std::string& in, Done done) {
    while (!done(in)) {
        if (!Await(fd, POLLIN, stop)) return false;
        char buf[256];
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return false;
        if (n > 0) in.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

// Authenticates as this user and sends Hello: true once the bus has said
// anything after the authentication.
bool BusAnswers(const std::string& socketPath, int stop) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (socketPath.empty() || socketPath.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, socketPath.data(), socketPath.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + socketPath.size() +
                                               (socketPath[0] == '\0' ? 0 : 1));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    bool answered = false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), length) == 0 ||
        ((errno == EINPROGRESS || errno == EAGAIN) && Await(fd, POLLOUT, stop))) {
        std::string uid;
        for (const char c : std::to_string(getuid())) {
            static constexpr char kHex[] = "0123456789abcdef";
            uid += kHex[static_cast<unsigned char>(c) >> 4];
            uid += kHex[static_cast<unsigned char>(c) & 15];
        }
        std::string in;
        answered = SendAll(fd, std::string(1, '\0') + "AUTH EXTERNAL " + uid + "\r\n", stop) &&
                   ReceiveUntil(fd, stop, in,
                                [](const std::string& s) { return s.find("\r\n") != s.npos; }) &&
                   in.starts_with("OK ") && SendAll(fd, "BEGIN\r\n" + HelloMessage(), stop);
        if (answered) {
            in.erase(0, in.find("\r\n") + 2);
            answered = ReceiveUntil(fd, stop, in, [](const std::string& s) { return !s.empty(); });
        }
    }
    close(fd);
    return answered;
}

}  // namespace

std::optional<std::string> UnixSocketOfBusAddress(std::string_view address) {
    // Entries split by ';', each "transport:key=value,..." with values
    // %-escaped.
    while (!address.empty()) {
        const std::size_t end = std::min(address.find(';'), address.size());
        std::string_view entry = address.substr(0, end);
        address.remove_prefix(std::min(end + 1, address.size()));
        if (!entry.starts_with("unix:")) continue;
        entry.remove_prefix(5);
        while (!entry.empty()) {
            const std::size_t comma = std::min(entry.find(','), entry.size());
            const std::string_view pair = entry.substr(0, comma);
            entry.remove_prefix(std::min(comma + 1, entry.size()));
            const bool abstract = pair.starts_with("abstract=");
            if (!abstract && !pair.starts_with("path=")) continue;
            std::string value = abstract ? std::string(1, '\0') : std::string();
            for (std::size_t i = pair.find('=') + 1; i < pair.size(); ++i) {
                const int high = i + 2 < pair.size() ? HexDigit(pair[i + 1]) : -1;
                const int low = i + 2 < pair.size() ? HexDigit(pair[i + 2]) : -1;
                if (pair[i] == '%' && high >= 0 && low >= 0) {
                    value += static_cast<char>(high * 16 + low);
                    i += 2;
                } else {
                    value += pair[i];
                }
            }
            return value;
        }
    }
    return std::nullopt;
}

SessionBusCheck::SessionBusCheck() {
    const char* named = std::getenv(kBusVariable);
    if (named && *named) {
        address_ = named;
        if (const std::optional<std::string> socketPath = UnixSocketOfBusAddress(address_))
            Ask(*socketPath);
        return;
    }
    // The bus library's own next place, where a user session puts its bus.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    const std::string usual = runtime && *runtime ? std::string(runtime) + "/bus" : std::string();
    if (!usual.empty() && stat(usual.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
        address_ = "unix:path=" + usual;
        Ask(usual);
        return;
    }
    qputenv(kBusVariable, QByteArray(kNoBus));
}

SessionBusCheck::~SessionBusCheck() {
    // Unsettled, the run is ending before its window: nothing to wait for.
    Stop();
}

void SessionBusCheck::Ask(std::string socketPath) {
    if (pipe2(stop_, O_CLOEXEC) != 0) return;
    state_ = State::Pending;
    asker_ = std::thread([this, socketPath = std::move(socketPath)] {
        const bool answered = BusAnswers(socketPath, stop_[0]);
        State pending = State::Pending;
        state_.compare_exchange_strong(pending, answered ? State::Answered : State::Failed);
    });
}

std::optional<std::string> SessionBusCheck::Settle() {
    if (!asker_.joinable()) return std::nullopt;
    // Asked now rather than waited for: a bus that serves answers within
    // milliseconds, well inside the time the platform takes to open, and a
    // hung one never answers, so any wait here would be the first paint's.
    const bool unanswered = Stop();
    if (state_ == State::Answered) return std::nullopt;
    qputenv(kBusVariable, QByteArray(kNoBus));
    return unanswered ? std::optional<std::string>(address_) : std::nullopt;
}

bool SessionBusCheck::Stop() {
    if (!asker_.joinable()) return false;
    State pending = State::Pending;
    const bool stopped = state_.compare_exchange_strong(pending, State::Stopped);
    if (stopped) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = write(stop_[1], &byte, 1);
    }
    asker_.join();
    for (const int fd : stop_) close(fd);
    return stopped;
}

PlatformGuard::PlatformGuard() {
    std::fflush(stderr);
    aside = std::tmpfile();
    if (aside) {
        savedStderr = dup(STDERR_FILENO);
        if (savedStderr >= 0) dup2(fileno(aside), STDERR_FILENO);
    }
    // Without a place to set Qt's words aside the line still replaces the abort.
    if (savedStderr < 0) savedStderr = dup(STDERR_FILENO);
    previousHandler = qInstallMessageHandler(&OnMessage);
}

PlatformGuard::~PlatformGuard() {
    Opened();
}

void PlatformGuard::Opened() {
    if (savedStderr < 0) return;
    qInstallMessageHandler(previousHandler);
    const std::string text = aside ? SetAside() : std::string();
    RestoreStderr();
    WriteAll(STDERR_FILENO, text);
    if (aside) std::fclose(aside);
    aside = nullptr;
}

std::string PlatformFailureLine(std::string_view qtOutput) {
    // Qt names each plugin it tried in one of these two ways. A plain scan
    // rather than std::regex, whose templates would double the binary for
    // one line of text.
    static constexpr std::string_view kFind = "Could not find the Qt platform plugin \"";
    static constexpr std::string_view kLoad = "Could not load the Qt platform plugin \"";
    static_assert(kFind.size() == kLoad.size());
    std::vector<std::string_view> names;
    std::string list;
    for (std::size_t at = 0; at < qtOutput.size(); ++at) {
        const std::string_view rest = qtOutput.substr(at);
        const bool notFound = rest.starts_with(kFind);
        if (!notFound && !rest.starts_with(kLoad)) continue;
        const std::size_t from = at + kFind.size();
        const std::size_t to = qtOutput.find('"', from);
        if (to == std::string_view::npos) break;
        const std::string_view name = qtOutput.substr(from, to - from);
        at = to;
        if (std::find(names.begin(), names.end(), name) != names.end()) continue;
        names.push_back(name);
        if (!list.empty()) list += ", then ";
        list += "\"";
        list += name;
        list += notFound ? "\" (not installed)" : "\" (could not start)";
    }
    std::string line = "vuvoza: no window could be opened: tried Qt's platform ";
    line += list.empty() ? std::string("plugins (none started)") : list;
    line += " with " + Variable("QT_QPA_PLATFORM") + ", " + Variable("WAYLAND_DISPLAY") + ", " +
            Variable("DISPLAY");
    return line;
}

}  // namespace vuvoza
