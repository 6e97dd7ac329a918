// A scratch directory with a settings file in it, and what a store said:
// the fixture of the store's tables. Plain POSIX, paths as bytes.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "store/settings_store.h"

namespace vuvoza::testing {

using namespace std::chrono_literals;

// Generous: the sanitizer build on a loaded machine.
inline constexpr auto kPatience = std::chrono::milliseconds(20'000);

inline void Put(const std::string& at, const std::string& bytes) {
    const int fd = ::open(at.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    ::close(fd);
}

// The file's bytes, or "(none)".
inline std::string Contents(const std::string& at) {
    const int fd = ::open(at.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return "(none)";
    std::string out;
    char buf[65536];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, std::size_t(n));
    ::close(fd);
    return out;
}

// The names in a directory, "." and ".." left out, sorted.
inline std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// What lstat() says is at a path: its type and, for a symlink, its text.
struct FileKind {
    mode_t type = 0;
    std::string link;
    friend bool operator==(const FileKind&, const FileKind&) = default;
};

inline FileKind KindAt(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    FileKind k{st.st_mode & S_IFMT, {}};
    if (S_ISLNK(st.st_mode)) {
        char buf[4096];
        const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
        if (n > 0) k.link.assign(buf, std::size_t(n));
    }
    return k;
}

struct Scratch {
    std::string dir;
    std::string path;
    std::shared_ptr<std::vector<std::string>> said = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::mutex> mutex = std::make_shared<std::mutex>();

    Scratch() {
        const char* base = std::getenv("TMPDIR");
        std::string templ = std::string(base && base[0] ? base : "/tmp") + "/vuvoza-store-XXXXXX";
        if (!::mkdtemp(templ.data())) std::abort();
        dir = templ;
        path = dir + "/Vuvoza.conf";
    }
    ~Scratch() {
        // Leaves every row as it found the machine, whatever it made inside.
        ::nftw(
            dir.c_str(),
            [](const char* p, const struct stat*, int, FTW*) {
                ::chmod(p, 0700);
                ::remove(p);
                return 0;
            },
            16, FTW_DEPTH | FTW_PHYS);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    SettingsStore::Options Options() const {
        SettingsStore::Options o;
        o.retry = 20ms;
        o.exitWait = 300ms;
        o.say = [said = said, mutex = mutex](const std::string& line) {
            std::lock_guard<std::mutex> lock(*mutex);
            said->push_back(line);
        };
        return o;
    }
    std::vector<std::string> Said() const {
        std::lock_guard<std::mutex> lock(*mutex);
        return *said;
    }
    std::string Contents() const { return testing::Contents(path); }
    void Put(const std::string& bytes) const { testing::Put(path, bytes); }
};

}  // namespace vuvoza::testing
