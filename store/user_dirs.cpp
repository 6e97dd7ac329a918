/*
 * Picks each directory in steps, the environment variable first and then a path built under the
 * home; nothing is cached, so every call reads the environment afresh.
 */
#include "store/user_dirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace vuvoza {

std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd pw{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return found->pw_dir;
    return "/";
}

std::string UserBaseDirectory(const char* variable, const char* underHome) {
    if (const char* set = std::getenv(variable); set && set[0] == '/') return set;
    const std::string home = HomeDirectory();
    // A home of "/" is dropped before joining, so ".cache" gives "/.cache" and not "//.cache".
    return (home == "/" ? std::string() : home) + "/" + underHome;
}

std::string TableCacheDirectory() {
    return UserBaseDirectory("XDG_CACHE_HOME", ".cache") + "/vuvoza";
}

}  // namespace vuvoza
