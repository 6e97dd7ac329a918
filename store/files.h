// The file mechanics the store's files share (the settings file and the
// history): paths as bytes, symlinks followed by hand, nothing but a regular
// file ever opened for reading. Internal to the store library.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace vuvoza::files {

// The directory part of a path: "." for a bare name, "/" for one at the root.
std::string DirOf(const std::string& path);

enum class Kind { Nothing, Regular, Other };

// Where a path leads once its symlinks are followed: a dangling one yields
// the path of the file it names (which a write then creates), a loop or a
// chain too long to be meant is Other. st is the regular file's.
struct Resolved {
    Kind kind = Kind::Other;
    std::string target;
    struct stat st {};
};
Resolved Resolve(const std::string& path);

// What can be said about the path without opening anything: a FIFO, device,
// directory or dangling link comes back as Other.
Kind KindOf(const std::string& path);

enum class ReadResult { Read, Missing, NotRegular, TooLarge, Failed };

// The whole of a regular file, at most `limit` bytes; with `prefix`, a larger
// one still yields its first `limit` bytes (and TooLarge). O_NONBLOCK, and the
// type checked on the open descriptor: something swapped in for the file
// between a look (KindOf) and the open is still never read.
ReadResult ReadFile(const std::string& path, std::size_t limit, std::string& out,
                    bool prefix = false);

// All of data, through EINTR and short writes; false with errno set.
bool WriteAll(int fd, std::string_view data);

// mkdir -p, 0700 as the XDG base directory rules ask for what they create.
bool MakeDirs(const std::string& dir);

// fsync of a directory, for a rename or a new file in it to last.
void SyncDir(const std::string& dir);

}  // namespace vuvoza::files
