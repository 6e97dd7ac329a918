#include "solver/table_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace vuvoza::solver {

namespace {

// Raised whenever what a table's file holds changes meaning: the layout
// below, a table's encoding, or the searches' idea of a table's contents.
constexpr std::uint32_t kFormatVersion = 1;
constexpr std::array<char, 8> kMagic{'V', 'u', 'v', 'o', 'z', 'a', 'T', 'b'};
// Written in this machine's order: a file from a machine of the other order
// reads it reversed.
constexpr std::uint32_t kByteOrder = 0x01020304;

struct Header {
    std::array<char, 8> magic;
    std::uint32_t version;
    std::uint32_t byteOrder;
    std::uint32_t kind;
    std::uint32_t rows;
    std::uint32_t which;
    std::array<std::uint32_t, 4> parameters;
    std::uint32_t reserved;
    std::uint64_t length;    // of the contents after the header
    std::uint64_t checksum;  // of the contents
};
// Contents start on a 64-byte boundary, so that the arrays in them are
// aligned in the mapping as in memory.
static_assert(sizeof(Header) == 64);

// 64 bits over the contents eight bytes at a time, four lanes at once: a
// few gigabytes a second, so checking a file costs milliseconds. Not
// against tampering, only against a file cut short or written over.
struct Checksum {
    std::array<std::uint64_t, 4> lane{0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full,
                                      0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull};
    std::uint64_t bytes = 0;
    std::array<std::uint8_t, 32> pending{};
    std::size_t held = 0;

    static std::uint64_t Mix(std::uint64_t h, std::uint64_t w) {
        h ^= w * 0x9FB21C651E98DF25ull;
        h = (h << 29) | (h >> 35);
        return h * 0xBF58476D1CE4E5B9ull;
    }
    void Block(const std::uint8_t* p) {
        for (std::size_t i = 0; i < 4; ++i) {
            std::uint64_t w;
            std::memcpy(&w, p + 8 * i, 8);
            lane[i] = Mix(lane[i], w);
        }
    }
    void Add(std::span<const std::uint8_t> data) {
        bytes += data.size();
        std::size_t i = 0;
        if (held > 0) {
            const std::size_t take = std::min(data.size(), pending.size() - held);
            std::memcpy(pending.data() + held, data.data(), take);
            held += take;
            i = take;
            if (held < pending.size()) return;
            Block(pending.data());
            held = 0;
        }
        for (; i + 32 <= data.size(); i += 32) Block(data.data() + i);
        std::memcpy(pending.data(), data.data() + i, data.size() - i);
        held = data.size() - i;
    }
    std::uint64_t Value() {
        std::fill(pending.begin() + static_cast<std::ptrdiff_t>(held), pending.end(), 0);
        Block(pending.data());
        std::uint64_t h = bytes;
        for (std::uint64_t l : lane) h = Mix(h, l);
        return h ^ (h >> 31);
    }
};

Header HeaderFor(const TableId& id) {
    Header h{};
    h.magic = kMagic;
    h.version = kFormatVersion;
    h.byteOrder = kByteOrder;
    h.kind = static_cast<std::uint32_t>(id.kind);
    h.rows = id.rows;
    h.which = id.which;
    h.parameters = id.parameters;
    return h;
}

}  // namespace

namespace {

bool ReadAll(int fd, void* to, std::size_t n, off_t at) {
    auto* p = static_cast<std::uint8_t*>(to);
    while (n > 0) {
        const ssize_t got = ::pread(fd, p, n, at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= static_cast<std::size_t>(got);
        at += got;
    }
    return true;
}

bool WriteAll(int fd, std::span<const std::uint8_t> data) {
    while (!data.empty()) {
        const ssize_t put = ::write(fd, data.data(), data.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data = data.subspan(static_cast<std::size_t>(put));
    }
    return true;
}

// Creates the directory and its missing parents, private to the user.
int MakeDirectories(const std::string& path) {
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// Temporaries of this table left by games that ended in the middle of a
// write (killed, or quit during a build): their names carry the writer's
// process id, and a writer no longer running will not rename them.
void RemoveLeftTemporaries(const std::string& directory, const std::string& name) {
    DIR* d = ::opendir(directory.c_str());
    if (!d) return;
    const std::string prefix = name + ".tmp-";
    while (const dirent* e = ::readdir(d)) {
        const std::string entry = e->d_name;
        if (entry.rfind(prefix, 0) != 0) continue;
        const long pid = std::strtol(entry.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            ::unlink((directory + "/" + entry).c_str());
    }
    ::closedir(d);
}

struct Mapping {
    void* at = nullptr;
    std::size_t size = 0;
    ~Mapping() {
        if (at) ::munmap(at, size);
    }
};

}  // namespace

std::string TableId::FileName() const {
    static constexpr const char* kNames[] = {"", "near", "pattern", "edges"};
    return std::string(kNames[static_cast<std::size_t>(kind)]) + "-" + std::to_string(rows) +
           (kind == TableKind::Pattern ? "-" + std::to_string(which) : std::string()) + ".table";
}

TableCache::TableCache(std::string directory) : directory_(std::move(directory)) {}

void TableCache::SayUnusable(const std::string& path, const char* why) const {
    if (said_[0].exchange(true)) return;
    std::fprintf(stderr, "vuvoza: the hint's table file %s is %s; building it again\n",
                 path.c_str(), why);
}

void TableCache::SayUnwritable(int error) const {
    if (said_[1].exchange(true)) return;
    std::fprintf(stderr,
                 "vuvoza: cannot keep the hint's tables in %s (%s); they are kept in memory "
                 "for this run\n",
                 directory_.c_str(), std::strerror(error));
}

std::optional<MappedTable> TableCache::Read(const TableId& id) const {
    if (directory_.empty()) return std::nullopt;
    const std::string path = directory_ + "/" + id.FileName();
    // Not blocking: a FIFO in the file's place must not hold the build up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) SayUnusable(path, "unreadable");
        return std::nullopt;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        SayUnusable(path, "not a regular file");
        return std::nullopt;
    }
    const Header want = HeaderFor(id);
    Header got{};
    if (static_cast<std::size_t>(st.st_size) < sizeof(Header) ||
        !ReadAll(fd, &got, sizeof got, 0)) {
        SayUnusable(path, "cut short");
        return std::nullopt;
    }
    if (got.magic != want.magic || got.version != want.version || got.byteOrder != want.byteOrder ||
        got.kind != want.kind || got.rows != want.rows || got.which != want.which ||
        got.parameters != want.parameters) {
        SayUnusable(path, "of another version or another machine");
        return std::nullopt;
    }
    if (got.length != static_cast<std::uint64_t>(st.st_size) - sizeof(Header)) {
        SayUnusable(path, "cut short");
        return std::nullopt;
    }
    // The contents are checked through a buffer, not the mapping: the
    // mapping's pages stay out of this process until a search reads them.
    Checksum sum;
    std::vector<std::uint8_t> buffer(std::size_t{1} << 20);
    for (std::uint64_t at = 0; at < got.length; at += buffer.size()) {
        const auto n =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), got.length - at));
        if (!ReadAll(fd, buffer.data(), n, static_cast<off_t>(sizeof(Header) + at))) {
            SayUnusable(path, "unreadable");
            return std::nullopt;
        }
        sum.Add({buffer.data(), n});
    }
    if (sum.Value() != got.checksum) {
        SayUnusable(path, "damaged");
        return std::nullopt;
    }
    auto map = std::make_shared<Mapping>();
    map->size = static_cast<std::size_t>(st.st_size);
    void* at = ::mmap(nullptr, map->size, PROT_READ, MAP_SHARED, fd, 0);
    if (at == MAP_FAILED) {
        SayUnusable(path, "unreadable");
        return std::nullopt;
    }
    map->at = at;
    return MappedTable{{static_cast<const std::uint8_t*>(at) + sizeof(Header),
                        static_cast<std::size_t>(got.length)},
                       std::move(map)};
}

bool TableCache::Write(const TableId& id,
                       std::span<const std::span<const std::uint8_t>> parts) const {
    if (directory_.empty()) return false;
    if (const int e = MakeDirectories(directory_); e != 0) {
        SayUnwritable(e);
        return false;
    }
    Header h = HeaderFor(id);
    Checksum sum;
    for (const auto& p : parts) {
        sum.Add(p);
        h.length += p.size();
    }
    h.checksum = sum.Value();
    const std::string path = directory_ + "/" + id.FileName();
    RemoveLeftTemporaries(directory_, id.FileName());
    // A name of this process's own: two games writing the same table at
    // once each rename a whole file into place.
    std::random_device seed;
    const std::string temporary =
        path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(seed() & 0xFFFFFF);
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        SayUnwritable(errno);
        return false;
    }
    bool ok = WriteAll(fd, {reinterpret_cast<const std::uint8_t*>(&h), sizeof h});
    for (const auto& p : parts) ok = ok && WriteAll(fd, p);
    ok = ok && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        SayUnwritable(error);
        return false;
    }
    return true;
}

}  // namespace vuvoza::solver
