#include "ui/platform_guard.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

}  // namespace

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
