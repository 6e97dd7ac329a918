/*
 * Turns POSIX path and descriptor calls into small results that the store's code can branch on. No
 * state is kept between calls, so the order is the caller's: an append makes the directory,
 * resolves the path, writes through its own descriptor and then syncs the directory if an entry in
 * it changed. DirOf underlies both the link following and the recursive directory creation.
 */
#include "store/files.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vuvoza::files {

std::string DirOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

Resolved Resolve(const std::string& path) {
    Resolved r;
    std::string p = path;
    // The bound ends a loop such as a -> b -> a; r then still holds its defaults, Other and an
    // empty target.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) {
            r.kind = errno == ENOENT ? Kind::Nothing : Kind::Other;
            r.target = p;
            return r;
        }
        if (!S_ISLNK(st.st_mode)) {
            r.kind = S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
            r.target = p;
            r.st = st;
            return r;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
        if (n <= 0) return r;
        link.resize(static_cast<std::size_t>(n));
        // A relative link counts from the directory holding the link, not the working directory:
        // "/x/a" pointing to "b" gives "/x/b".
        p = link.front() == '/' ? link : DirOf(p) + "/" + link;
    }
    return r;  // a loop, or a chain too long to be meant
}

Kind KindOf(const std::string& path) {
    struct stat st {};
    // lstat sees the link itself, so only a path with no entry at all is Nothing.
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? Kind::Nothing : Kind::Other;
    if (::stat(path.c_str(), &st) != 0) return Kind::Other;  // a dangling link
    return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
}

ReadResult ReadFile(const std::string& path, std::size_t limit, std::string& out, bool prefix) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat st {};
    ReadResult result = ReadResult::Read;
    if (::fstat(fd, &st) != 0) {
        result = ReadResult::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        result = ReadResult::NotRegular;
    } else if (static_cast<unsigned long long>(st.st_size) > limit && !prefix) {
        result = ReadResult::TooLarge;
    } else {
        char buf[16384];
        for (;;) {
            // One byte past the limit is asked for, so a file that grew after fstat is noticed;
            // room never reaches 0, so a read of 0 means the end.
            const std::size_t room = std::min(sizeof buf, limit + 1 - out.size());
            const ssize_t n = ::read(fd, buf, room);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result = ReadResult::Failed;
                break;
            }
            if (n == 0) break;
            out.append(buf, static_cast<std::size_t>(n));
            if (out.size() > limit) {  // larger, or grew while being read
                result = ReadResult::TooLarge;
                out.resize(limit);
                break;
            }
        }
    }
    ::close(fd);
    if (result != ReadResult::Read && !(prefix && result == ReadResult::TooLarge)) out.clear();
    return result;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 sets no errno, yet callers report it.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool MakeDirs(const std::string& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (dir != "/" && dir != "." && !MakeDirs(DirOf(dir))) return false;
    // EEXIST is accepted because another process may make the directory after the stat above.
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

void SyncDir(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace vuvoza::files
