// The settings file's mechanics, away from any window: tables of files in,
// files and said lines out. What sits at the path, what a write leaves of
// other people's bytes, locks, full disks and size limits, two games on one
// file, and what the read at start passes over.
#include "store/settings_store.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/records.h"
#include "store/settings.h"
#include "tests/store/store_support.h"

namespace vuvoza::testing {
namespace {

using Opt = std::optional<std::string>;
using namespace std::string_literals;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Makes a FIFO, a socket, a directory or a character device at path.
bool MakeThing(const std::string& thing, const std::string& path) {
    if (thing == "FIFO") return ::mkfifo(path.c_str(), 0600) == 0;
    if (thing == "directory") return ::mkdir(path.c_str(), 0700) == 0;
    if (thing == "device")  // the numbers of /dev/zero, on a node of our own
        return ::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.data(), path.size());
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return bound;
}

// A pid that ran and is gone.
pid_t DeadPid() {
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    return dead;
}

// Undoes what a row did to the machine (a mount, a flag, a limit) however
// the row ends.
struct Undo {
    std::function<void()> f;
    ~Undo() {
        if (f) f();
    }
};

// The settings lock held by another program, for as long as it lives.
class LockHolder {
public:
    explicit LockHolder(const std::string& path)
        : fd_(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0) std::abort();
    }
    ~LockHolder() { ::close(fd_); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    int fd_;
};

// --- What a write leaves of the file ----------------------------------------

struct MergeRow {
    const char* name;
    std::string before;  // empty: no file
    std::string after;   // with Layers=4 and Zoom=2 set
};

// Every byte that is not one of the game's values stays as it was: the
// game's values change in place, missing ones join their section.
TEST(SettingsStore, ForeignContentSurvivesAWrite) {
    const MergeRow rows[] = {
        {"no file", "", "[Property]\nLayers=4\nZoom=2\n"},
        {"comments, other sections, other encodings",
         "; mine\n[Other]\nname=caf\xe9 \xff\xfe\n# also mine\n"
         "[Property]\nLayers=5  \nZoom=1\nColour=%U00e9\n",
         "; mine\n[Other]\nname=caf\xe9 \xff\xfe\n# also mine\n"
         "[Property]\nLayers=4  \nZoom=2\nColour=%U00e9\n"},
        {"garbage lines and a broken header",
         "\x01\x02garbage\n[Broken\nLayers=6\n[Property]\nLayers = 5\n",
         "\x01\x02garbage\n[Broken\nLayers=6\n[Property]\nLayers = 4\nZoom=2\n"},
        {"a missing key joins its section", "[Property]\nLayers=5\n; tail\n\n[Other]\nx=1\n",
         "[Property]\nLayers=4\nZoom=2\n; tail\n\n[Other]\nx=1\n"},
        {"no section yet, no last newline", "[Other]\nx=1",
         "[Other]\nx=1\n\n[Property]\nLayers=4\nZoom=2\n"},
        {"a last line without newline", "[Property]\nLayers=", "[Property]\nLayers=4\nZoom=2\n"},
        {"CRLF lines", "[Property]\r\nLayers=5\r\n", "[Property]\r\nLayers=4\r\nZoom=2\r\n"},
        {"CR lines", "[Property]\rLayers=5\r[Other]\rx=1\r",
         "[Property]\rLayers=4\rZoom=2\r[Other]\rx=1\r"},
        {"CR lines, no section yet", "[Other]\rx=1\r",
         "[Other]\rx=1\r\r[Property]\rLayers=4\rZoom=2\r"},
        {"bad values are replaced, the last of two",
         "[Property]\nLayers=four\nZoom=\"2\"\nZoom=9\n",
         "[Property]\nLayers=4\nZoom=\"2\"\nZoom=2\n"},
        {"the section twice", "[Property]\nLayers=5\n[Other]\n[Property]\nx=1\n",
         "[Property]\nLayers=4\nZoom=2\n[Other]\n[Property]\nx=1\n"},
    };
    for (const MergeRow& row : rows) {
        SCOPED_TRACE(row.name);
        Scratch s;
        if (!row.before.empty()) s.Put(row.before);
        {
            SettingsStore store(s.path, s.Options());
            EXPECT_TRUE(store.Set("Property/Layers", "4"));
            EXPECT_TRUE(store.Set("Property/Zoom", "2"));
            EXPECT_TRUE(store.WaitWritten(kPatience));
            EXPECT_EQ(s.Contents(), row.after);
            // Read back by a second run, the same.
            SettingsStore again(s.path, s.Options());
            EXPECT_EQ(again.Value("Property/Layers"), Opt("4"));
            EXPECT_EQ(again.Value("Property/Zoom"), Opt("2"));
        }
        EXPECT_TRUE(s.Said().empty());
        EXPECT_EQ(Names(s.dir), std::vector<std::string>{"Vuvoza.conf"})
            << "nothing left beside it";
    }
}

// The pure merge, for what the table above cannot reach: removals and a
// value on a last line without newline.
TEST(SettingsStore, MergeAlone) {
    EXPECT_EQ(SettingsStore::Merge("[A]\nk=", {{"A/k", "1"}, {"A/j", "2"}}),
              Opt("[A]\nk=1\nj=2\n"));
    EXPECT_EQ(SettingsStore::Merge("[A]\nk=1\n", {{"A/k", std::nullopt}}), Opt(""));
    EXPECT_EQ(SettingsStore::Merge("[A]\nk=1\0\n"s, {{"A/k", "2"}}), std::nullopt)
        << "bytes that are not text are not rewritten";
}

struct RemoveRow {
    const char* name;
    std::string before;  // empty: no file
    std::string after;
};

// A removed key leaves with every line of it; the rest stays.
TEST(SettingsStore, RemovedKeysLeaveTheFile) {
    const RemoveRow rows[] = {
        {"every line of it", "[Game]\nKept=old\n; note\nx=1\nKept=1:2\n[Property]\nLayers=5\n",
         "[Game]\n; note\nx=1\n[Property]\nLayers=5\n"},
        {"not there", "[Game]\nx=1\n", "[Game]\nx=1\n"},
        {"no file", "", "(none)"},
        {"the section it leaves empty, with the blank line before it",
         "[Property]\nLayers=5\n\n[Game]\nKept=1:2\n\n[Records]\n4=9:x\n",
         "[Property]\nLayers=5\n\n[Records]\n4=9:x\n"},
        {"the section it leaves empty, CRLF, at the end",
         "[Property]\r\nLayers=5\r\n\r\n[Game]\r\nKept=1:2\r\n", "[Property]\r\nLayers=5\r\n"},
        {"the section it leaves empty, CR", "[Property]\rLayers=5\r\r[Game]\rKept=1:2\r",
         "[Property]\rLayers=5\r"},
        {"the only section", "[Game]\nKept=1:2\n", ""},
        {"a comment keeps the section", "[Game]\n; mine\nKept=1:2\n", "[Game]\n; mine\n"},
    };
    for (const RemoveRow& row : rows) {
        SCOPED_TRACE(row.name);
        Scratch s;
        if (!row.before.empty()) s.Put(row.before);
        {
            SettingsStore store(s.path, s.Options());
            EXPECT_TRUE(store.Remove("Game/Kept"));
            EXPECT_EQ(store.Value("Game/Kept"), std::nullopt);
            EXPECT_TRUE(store.WaitWritten(kPatience));
        }
        EXPECT_EQ(s.Contents(), row.after);
        EXPECT_TRUE(s.Said().empty());
    }
}

// What the store refuses to take.
TEST(SettingsStore, StorableKeysAndValues) {
    for (const char* ok : {"4", "4:0123/5|6+7~8*9", "a.b_c-D"})
        EXPECT_TRUE(SettingsStore::Storable(ok)) << ok;
    for (const char* bad :
         {"", " 4", "4,5", "\"4\"", "a;b", "@ByteArray(4)", "a=b", "\xc3\xa9", "a?"})
        EXPECT_FALSE(SettingsStore::Storable(bad)) << bad;
    EXPECT_TRUE(SettingsStore::StorableKey("Property/Layers"));
    for (const char* bad : {"Layers", "/Layers", "Property/", "Property/La yers", "a/b/c"})
        EXPECT_FALSE(SettingsStore::StorableKey(bad)) << bad;
    Scratch s;
    SettingsStore store(s.path, s.Options());
    EXPECT_FALSE(store.Set("Property/Layers", "a b"));
    EXPECT_FALSE(store.Set("Layers", "4"));
    EXPECT_EQ(store.Value("Property/Layers"), std::nullopt);
}

// --- What the read at start makes of a file -----------------------------------

struct ReadRow {
    const char* name;
    std::string file;
    Opt layers, zoom;
    const char* said;  // a part of the one line said at start, or nullptr
};

// Read what can be read: every line end, the lines around a bad byte, the
// first 256 KiB of a file too large; what is passed over is said once.
TEST(SettingsStore, ReadsWhatCanBeRead) {
    const std::string big = "[Property]\nZoom=2\nLayers=4\n[Other]\n" + std::string(300'000, 'x') +
                            "\n[Property]\nZoom=3\n";
    const ReadRow rows[] = {
        {"LF", "[Property]\nLayers=4\nZoom=2\n", "4", "2", nullptr},
        {"CRLF", "[Property]\r\nLayers=4\r\nZoom=2\r\n", "4", "2", nullptr},
        {"CR alone", "[Property]\rLayers=4\rZoom=2\r", "4", "2", nullptr},
        {"a NUL byte in a line", "[Property]\nLayers=4\nx=a\0b\nZoom=2\n"s, "4", "2",
         "holds a NUL byte in 1 line"},
        {"a NUL byte in the key's own line", "[Property]\nLayers=4\nZoom=3\0\n"s, "4", std::nullopt,
         "holds a NUL byte in 1 line"},
        {"a NUL byte in two lines", "[Property]\nZoom=\0\nLayers=4\nk=\0\n"s, "4", std::nullopt,
         "holds a NUL byte in 2 lines"},
        {"a NUL byte alone on a line", "[Property]\nLayers=4\n\0\nZoom=2\n"s, "4", "2", nullptr},
        {"over 256 KiB", big, "4", "2", "only the lines in its first 262144 bytes are read"},
        {"over 256 KiB, the key cut in two",
         "[Property]\nZoom=2\nLayers=" + std::string((256 << 10) + 10, '4') + "\n", std::nullopt,
         "2", "is larger than 262144 bytes"},
    };
    for (const ReadRow& row : rows) {
        SCOPED_TRACE(row.name);
        Scratch s;
        s.Put(row.file);
        {
            SettingsStore store(s.path, s.Options());
            EXPECT_EQ(store.Value("Property/Layers"), row.layers);
            EXPECT_EQ(store.Value("Property/Zoom"), row.zoom);
        }
        const std::vector<std::string> said = s.Said();
        ASSERT_EQ(said.size(), row.said ? 1u : 0u);
        if (row.said) {
            EXPECT_TRUE(Contains(said[0], row.said)) << said[0];
            EXPECT_EQ(said[0].rfind("vuvoza: " + s.path, 0), 0u) << said[0];
        }
        EXPECT_EQ(s.Contents(), row.file) << "reading writes nothing";
    }
}

struct ComplaintRow {
    const char* name;
    std::string file;
    std::vector<std::string> said;  // what the readers hand back, in order
};

// Stored values the game cannot use are said once, each with its key; the
// store's own Value says nothing of them.
TEST(SettingsStore, BadKeptGamesAndRecordsAreSaid) {
    const std::string good = "1:3:14.15.21.24.23.8.0.7.22.16:2:AbC:BC:a:0";
    const std::string unreadable = "the kept game is unreadable (";
    const ComplaintRow rows[] = {
        {"good", "[Game]\nKept=" + good + "\n[Records]\n4=12:2026-01-01\n", {}},
        {"a '?'",
         "[Game]\nKept=1:3:?\n",
         {unreadable + "not text the game writes); starting afresh"}},
        {"quoted",
         "[Game]\nKept=\"" + good + "\"\n",
         {unreadable + "not text the game writes); starting afresh"}},
        {"empty", "[Game]\nKept=\n", {unreadable + "not text the game writes); starting afresh"}},
        {"garbage", "[Game]\nKept=hello\n", {unreadable + "not a kept game); starting afresh"}},
        {"of a size, a '?'",
         "[Game]\nKept6=2:?\n",
         {"the kept game of 6 rows is unreadable (not text the game writes); starting afresh"}},
        {"of a size, another size's board",
         "[Game]\nKept6=2" + good.substr(1) + "::\n",
         {"the kept game of 6 rows is unreadable (a board of another size); starting afresh"}},
        {"records",
         "[Records]\n4=0:2026-01-01\n5=12\n6=\"12:2026-01-01\"\n7=\n",
         {"the record of 4 rows is unreadable (not <turns>:<yyyy-mm-dd>); it is passed over",
          "the record of 5 rows is unreadable (not <turns>:<yyyy-mm-dd>); it is passed over",
          "the record of 6 rows is unreadable (not <turns>:<yyyy-mm-dd>); it is passed over",
          "the record of 7 rows is unreadable (not <turns>:<yyyy-mm-dd>); it is passed over"}},
    };
    for (const ComplaintRow& row : rows) {
        SCOPED_TRACE(row.name);
        Scratch s;
        s.Put(row.file);
        SettingsStore store(s.path, s.Options());
        std::vector<std::string> said;
        const auto kept = ReadKeptGames(store, &said);
        for (int lastRow = kMinLastRow; lastRow <= kMaxLastRow; ++lastRow)
            ReadRecord(store, lastRow, &said);
        EXPECT_EQ(said, row.said);
        EXPECT_EQ(kept[0].has_value(), row.said.empty() && Contains(row.file, "Kept="));
    }
}

// --- What sits at the path ----------------------------------------------------

struct OddRow {
    std::string thing;
    bool viaSymlink;
};

// Never opened: a FIFO would block the start for good, a device would be
// replaced by a regular file on the first write. The game plays on with the
// value in memory, and one line says the settings are not saved.
TEST(SettingsStore, OddThingsAtThePathAreNeverOpened) {
    std::vector<OddRow> rows;
    for (const bool link : {false, true})
        for (const char* thing : {"FIFO", "socket", "directory", "device"})
            rows.push_back({thing, link});
    rows.push_back({"loop", true});
    for (const OddRow& row : rows) {
        SCOPED_TRACE(row.thing + (row.viaSymlink ? " via a symlink" : ""));
        Scratch s;
        // Targets of symlinks beside the store, as dotfile managers keep them.
        const std::string target = row.viaSymlink ? s.dir + "/elsewhere" : s.path;
        if (row.thing == "loop") {
            ASSERT_EQ(::symlink(s.path.c_str(), s.path.c_str()), 0);
        } else {
            if (!MakeThing(row.thing, target)) {
                ASSERT_EQ(row.thing, "device") << "cannot make it";
                continue;  // no device nodes here
            }
            if (row.viaSymlink) {
                ASSERT_EQ(::symlink(target.c_str(), s.path.c_str()), 0);
            }
        }
        const FileKind before = KindAt(s.path);
        const FileKind targetBefore = KindAt(target);
        {
            SettingsStore store(s.path, s.Options());
            EXPECT_EQ(store.Value("Property/Layers"), std::nullopt);
            EXPECT_TRUE(store.Set("Property/Layers", "3"));
            EXPECT_TRUE(store.WaitWritten(kPatience));
            EXPECT_EQ(store.Value("Property/Layers"), Opt("3"));
        }
        EXPECT_EQ(KindAt(s.path), before);
        EXPECT_EQ(KindAt(target), targetBefore);
        EXPECT_EQ(KindAt(s.path + ".lock"), FileKind{});
        ASSERT_EQ(s.Said().size(), 1u);
        EXPECT_TRUE(Contains(s.Said()[0], "is not a regular file")) << s.Said()[0];
    }
}

// Nothing but a regular file is a lock: no write is made past anything else
// at the lock's path, and that thing stays as it was.
TEST(SettingsStore, OddThingsAtTheLockPath) {
    for (const std::string thing : {"FIFO", "directory", "dangling symlink"}) {
        SCOPED_TRACE(thing);
        Scratch s;
        const std::string file = "[Property]\nLayers=4\n";
        s.Put(file);
        const std::string lock = s.path + ".lock";
        if (thing == "dangling symlink")
            ASSERT_EQ(::symlink((s.dir + "/nowhere").c_str(), lock.c_str()), 0);
        else
            ASSERT_TRUE(MakeThing(thing, lock));
        const FileKind before = KindAt(lock);
        {
            SettingsStore store(s.path, s.Options());
            EXPECT_EQ(store.Value("Property/Layers"), Opt("4"));
            EXPECT_TRUE(store.Set("Property/Layers", "3"));
            EXPECT_TRUE(store.WaitWritten(kPatience));
        }
        EXPECT_EQ(s.Contents(), file);
        EXPECT_EQ(KindAt(lock), before);
        ASSERT_EQ(s.Said().size(), 1u);
        EXPECT_TRUE(Contains(s.Said()[0], ".lock is not a regular file")) << s.Said()[0];
    }
}

// A symlink to a file is read and written through: the link stays, its
// target gets the new value. A dangling one names a file not made yet.
TEST(SettingsStore, StoreBehindASymlink) {
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling" : "to a file");
        Scratch s;
        const std::string target = s.dir + "/elsewhere";
        if (!dangling) Put(target, "[Property]\nLayers=4\n");
        ASSERT_EQ(::symlink(target.c_str(), s.path.c_str()), 0);
        {
            SettingsStore store(s.path, s.Options());
            EXPECT_EQ(store.Value("Property/Layers"), dangling ? std::nullopt : Opt("4"));
            EXPECT_TRUE(store.Set("Property/Layers", "3"));
            EXPECT_TRUE(store.WaitWritten(kPatience));
        }
        EXPECT_EQ(KindAt(s.path), (FileKind{S_IFLNK, target}));
        EXPECT_EQ(Contents(target), "[Property]\nLayers=3\n");
        SettingsStore again(s.path, s.Options());
        EXPECT_EQ(again.Value("Property/Layers"), Opt("3"));
        EXPECT_TRUE(s.Said().empty());
    }
}

// --- Locks ----------------------------------------------------------------------

struct LockRow {
    const char* name;
    std::string lock;  // what the lock file holds; "PID": this live process
    int ageSeconds;
    bool held;  // whether something holds an flock() on it
};

// A lock file that nothing holds is taken at once, whatever it says and
// however young: it is what a game killed mid-write leaves (an empty one when
// it was killed between making it and filling it in). A lock held by a live
// process holds up the write, never the caller: the newest value goes in as
// soon as it is let go.
TEST(SettingsStore, ALockOnlyHoldsWhileItsHolderLives) {
    const LockRow rows[] = {
        {"empty, young, its holder killed", "", 0, false},
        {"unparsable, young", "\xff\x01\n", 5, false},
        {"naming this live process, not held", "PID\nvuvoza\nHOST\n", 0, false},
        {"naming a process gone", "DEAD\nvuvoza\nHOST\n", 0, false},
        {"empty, 40 s old", "", 40, false},
        {"held, empty", "", 0, true},
        {"held, naming a process gone", "DEAD\nvuvoza\nHOST\n", 0, true},
    };
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    for (const LockRow& row : rows) {
        SCOPED_TRACE(row.name);
        Scratch s;
        const std::string file = "[Property]\nLayers=5\n";
        s.Put(file);
        std::string lock = row.lock;
        const std::pair<std::string, std::string> names[] = {{"PID", std::to_string(::getpid())},
                                                             {"DEAD", std::to_string(DeadPid())},
                                                             {"HOST", host}};
        for (const auto& [from, to] : names)
            if (const std::size_t at = lock.find(from); at != std::string::npos)
                lock.replace(at, from.size(), to);
        const std::string lockPath = s.path + ".lock";
        Put(lockPath, lock);
        const timespec then[2] = {{std::time(nullptr) - row.ageSeconds, 0},
                                  {std::time(nullptr) - row.ageSeconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, lockPath.c_str(), then, 0), 0);
        // An flock() is the open file's: a second open in this process is
        // another holder, as another program would be.
        const int holder = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        if (row.held) {
            ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
        }

        {
            SettingsStore store(s.path, s.Options());
            EXPECT_TRUE(store.Set("Property/Layers", "3"));
            EXPECT_TRUE(store.Set("Property/Layers", "4"));
            if (row.held) {
                EXPECT_FALSE(store.WaitWritten(200ms));
                EXPECT_EQ(s.Contents(), file);
                EXPECT_TRUE(store.Set("Property/Zoom", "2"));
                ::close(holder);
            }
            EXPECT_TRUE(store.WaitWritten(kPatience));
            EXPECT_EQ(s.Contents(),
                      row.held ? "[Property]\nLayers=4\nZoom=2\n" : "[Property]\nLayers=4\n");
        }
        if (!row.held) ::close(holder);
        EXPECT_EQ(KindAt(lockPath), FileKind{}) << "let go, the lock's name goes";
        EXPECT_TRUE(s.Said().empty());
    }
}

// A lock file no one holds costs a Quit nothing: the write still due goes
// in, nothing is said to have been lost, and the store goes.
TEST(SettingsStore, AQuitNeverWaitsForALockNoOneHolds) {
    Scratch s;
    s.Put("[Property]\nLayers=5\n");
    Put(s.path + ".lock", "");
    {
        SettingsStore store(s.path, s.Options());
        EXPECT_TRUE(store.Set("Property/Layers", "4"));
    }
    EXPECT_EQ(s.Contents(), "[Property]\nLayers=4\n");
    EXPECT_TRUE(s.Said().empty());
}

// --- Writes that cannot be made -------------------------------------------------

struct FailureRow {
    const char* cause;
    const char* line;  // what the one line must contain
};

// Whatever keeps a write from being made: the old file stays exactly as it
// was (no empty file after a full disk), nothing is left beside it, and one
// line says so, once however often the game tries. Under a file size limit
// the signal the kernel sends is not ignored here: the game must live
// through it by itself.
TEST(SettingsStore, UnsavedWritesAreSaidOnce) {
    const FailureRow rows[] = {
        {"directory", "Vuvoza.conf is not a regular file"},
        {"FIFO", "Vuvoza.conf is not a regular file"},
        {"read-only", "Vuvoza.conf is read-only"},
        {"immutable", "Vuvoza.conf is read-only"},
        {"full disk", "No space left on device"},
        {"size limit", "File too large"},
        {"lock", "Vuvoza.conf.lock stayed taken"},
        {"100 MB", "is larger than 262144 bytes"},
        {"NUL", "is not a settings file the game can read"},
    };
    for (const FailureRow& row : rows) {
        const std::string cause = row.cause;
        SCOPED_TRACE(cause);
        Scratch s;
        std::string dir = s.dir;
        Undo undo;
        // Long enough that a 64-byte size limit cuts the new file short.
        std::string file = "; " + std::string(100, 'x') + "\n[Property]\nLayers=5\nZoom=2\n";
        int holder = -1;
        if (cause == "full disk") {
            // Exactly one 4 KiB block free, which the lock file takes.
            dir += "/mnt";
            ::mkdir(dir.c_str(), 0700);
            if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0) continue;  // needs root
            undo.f = [dir] { ::umount2(dir.c_str(), MNT_DETACH); };
            s.path = dir + "/Vuvoza.conf";
            file = "[Property]\nLayers=5\nZoom=2\n";
            s.Put(file);
            struct statvfs fs {};
            ASSERT_EQ(::statvfs(dir.c_str(), &fs), 0);
            const int fd = ::open((dir + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
            ASSERT_EQ(::posix_fallocate(fd, 0, off_t(fs.f_bavail * fs.f_frsize) - 4096), 0);
            ::close(fd);
        } else if (cause == "directory") {
            ASSERT_EQ(::mkdir(s.path.c_str(), 0700), 0);
        } else if (cause == "FIFO") {
            ASSERT_EQ(::mkfifo(s.path.c_str(), 0600), 0);
        } else if (cause == "100 MB") {
            s.Put(file);
            ASSERT_EQ(::truncate(s.path.c_str(), 100'000'000), 0);  // sparse: no disk used
        } else {
            if (cause == "NUL") file += '\0';
            s.Put(file);
        }
        if (cause == "read-only") {
            ASSERT_EQ(::chmod(s.path.c_str(), 0444), 0);
        }
        if (cause == "immutable") {
            const int fd = ::open(s.path.c_str(), O_RDONLY);
            int flags = 0;
            if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) continue;  // no file flags here
            flags |= FS_IMMUTABLE_FL;
            if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) continue;  // needs root
            undo.f = [fd, flags] {
                const int off = flags & ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &off);
                ::close(fd);
            };
        }
        if (cause == "lock") {
            Put(s.path + ".lock", "");
            holder = ::open((s.path + ".lock").c_str(), O_RDWR | O_CLOEXEC);
            ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
        }
        struct stat st0 {};
        ::lstat(s.path.c_str(), &st0);
        // (Reading a FIFO would block the test.)
        const bool readable = S_ISREG(st0.st_mode) && cause != "100 MB";
        const std::string before = readable ? s.Contents() : "";
        {
            SettingsStore store(s.path, s.Options());
            if (cause == "size limit") {
                rlimit old{};
                ::getrlimit(RLIMIT_FSIZE, &old);
                rlimit small = old;
                small.rlim_cur = 64;
                ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
                undo.f = [old] { ::setrlimit(RLIMIT_FSIZE, &old); };
            }
            // A lock held for good is given up on only when the store goes.
            const auto patience = cause == "lock" ? 100ms : kPatience;
            EXPECT_TRUE(store.Set("Property/Layers", "3"));
            store.WaitWritten(patience);
            EXPECT_TRUE(store.Set("Property/Layers", "4"));
            store.WaitWritten(patience);
            // Still the game's value in memory: it plays on with it.
            EXPECT_EQ(store.Value("Property/Layers"), Opt("4"));
        }
        if (cause == "size limit") {
            undo.f();
            undo.f = nullptr;
        }
        if (holder >= 0) ::close(holder);
        const std::vector<std::string> said = s.Said();
        // The 100 MB file is also said at start, as read in part.
        const std::size_t readLines = cause == "100 MB" ? 1 : 0;
        ASSERT_EQ(said.size(), 1 + readLines);
        EXPECT_TRUE(Contains(said.back(), row.line)) << said.back();
        EXPECT_TRUE(said.back().ends_with("; settings are not saved")) << said.back();
        struct stat st1 {};
        ::lstat(s.path.c_str(), &st1);
        EXPECT_EQ(st1.st_mode, st0.st_mode);
        EXPECT_EQ(st1.st_size, st0.st_size);
        if (readable) {
            EXPECT_EQ(s.Contents(), before);
        }
        // No temporary file and no lock left behind.
        for (const std::string& name : Names(dir))
            EXPECT_TRUE(name == "Vuvoza.conf" || name == "mnt" || name == "filler" ||
                        (cause == "lock" && name == "Vuvoza.conf.lock"))
                << name;
    }
}

// Temporary files of writers killed mid-write go with the next write; a live
// process's, and what is not ours, stay.
TEST(SettingsStore, TemporaryFilesOfTheDeadAreTakenAway) {
    Scratch s;
    s.Put("[Property]\nLayers=5\n");
    const std::string dead = ".Vuvoza.conf." + std::to_string(DeadPid()) + ".3";
    const std::string live = ".Vuvoza.conf." + std::to_string(::getppid()) + ".0";
    for (const std::string& name :
         {dead, live, std::string(".Vuvoza.conf.x.1"), std::string("Vuvoza.conf.1.1")})
        Put(s.dir + "/" + name, "[Property]\nLayers=");
    {
        SettingsStore store(s.path, s.Options());
        EXPECT_TRUE(store.Set("Property/Layers", "4"));
        EXPECT_TRUE(store.WaitWritten(kPatience));
    }
    EXPECT_EQ(Names(s.dir), (std::vector<std::string>{live, ".Vuvoza.conf.x.1", "Vuvoza.conf",
                                                      "Vuvoza.conf.1.1"}));
    EXPECT_EQ(s.Contents(), "[Property]\nLayers=4\n");
}

// --- Two games on one file ----------------------------------------------------

// Each game writes only what it changed since its last write, merged into the
// file as it stands: neither takes back what the other wrote.
TEST(SettingsStore, TwoGamesKeepEachOthersChanges) {
    Scratch s;
    s.Put("[Property]\nLayers=5\nZoom=1\n");
    SettingsStore a(s.path, s.Options());
    EXPECT_TRUE(a.Set("Property/Layers", "3"));
    ASSERT_TRUE(a.WaitWritten(kPatience));
    SettingsStore b(s.path, s.Options());
    EXPECT_TRUE(b.Set("Property/Zoom", "2"));
    ASSERT_TRUE(b.WaitWritten(kPatience));
    EXPECT_TRUE(a.Set("Game/Kept4", "x"));
    ASSERT_TRUE(a.WaitWritten(kPatience));
    EXPECT_EQ(s.Contents(), "[Property]\nLayers=3\nZoom=2\n\n[Game]\nKept4=x\n");
    EXPECT_EQ(a.Value("Property/Zoom"), Opt("1")) << "a game holds what it read and set";
}

// Game A solves in 16, game B (started later) in 12, then A in 14: the file
// keeps 12, and A learns of it when it writes.
TEST(SettingsStore, ABetterRecordAnotherGameWroteStays) {
    Scratch s;
    SettingsStore a(s.path, s.Options());
    EXPECT_TRUE(KeepRecordIfBetter(a, 4, {16, "2026-01-01"}));
    ASSERT_TRUE(a.WaitWritten(kPatience));
    SettingsStore b(s.path, s.Options());
    EXPECT_FALSE(KeepRecordIfBetter(b, 4, {17, "2026-01-02"})) << "worse than the one read";
    EXPECT_TRUE(KeepRecordIfBetter(b, 4, {12, "2026-01-02"}));
    ASSERT_TRUE(b.WaitWritten(kPatience));
    EXPECT_TRUE(a.Set("Game/Kept5", "x"));  // A turns once
    ASSERT_TRUE(a.WaitWritten(kPatience));
    {
        const LockHolder other(s.path);  // what memory holds, seen before the write
        EXPECT_TRUE(KeepRecordIfBetter(a, 4, {14, "2026-01-03"})) << "better than the one A read";
        EXPECT_EQ(ReadRecord(a, 4), (Record{14, "2026-01-03"})) << "in memory at once";
    }
    ASSERT_TRUE(a.WaitWritten(kPatience));
    EXPECT_EQ(s.Contents(), "[Records]\n5=12:2026-01-02\n\n[Game]\nKept5=x\n");
    EXPECT_EQ(ReadRecord(a, 4), (Record{12, "2026-01-02"})) << "what the file held, once written";
}

// A rule sees the value in memory at once and the file's under the lock; a
// Set after it wins, a rule after a Set sees the Set's value.
TEST(SettingsStore, UpdateJudgesWhatIsStored) {
    Scratch s;
    s.Put("[A]\nn=1\n");
    SettingsStore store(s.path, s.Options());
    std::vector<Opt> seen;
    std::mutex m;
    const auto add = [&](const Opt& stored) -> Opt {
        std::lock_guard<std::mutex> lock(m);
        seen.push_back(stored);
        return std::to_string(std::stoi(stored.value_or("0")) + 1);
    };
    Put(s.path, "[A]\nn=5\n");  // another game, after this one read the file
    {
        // Held, so that what memory holds is seen before the write.
        const LockHolder other(s.path);
        EXPECT_TRUE(store.Update("A/n", add));
        EXPECT_EQ(store.Value("A/n"), Opt("2"));
    }
    ASSERT_TRUE(store.WaitWritten(kPatience));
    EXPECT_EQ(s.Contents(), "[A]\nn=6\n");
    EXPECT_EQ(store.Value("A/n"), Opt("6"));
    EXPECT_EQ(seen, (std::vector<Opt>{"1", "5"}));
    EXPECT_TRUE(store.Set("A/m", "7"));
    EXPECT_TRUE(store.Update("A/m", [](const Opt& v) { return v == "7" ? Opt() : Opt("bad"); }));
    EXPECT_TRUE(store.Update("A/k", [](const Opt&) { return Opt("not storable"); }));
    ASSERT_TRUE(store.WaitWritten(kPatience));
    EXPECT_EQ(s.Contents(), "[A]\nn=6\nm=7\n");
    EXPECT_FALSE(store.Update("A", [](const Opt&) { return Opt("1"); }));
}

// --- Where the file is ---------------------------------------------------------

// Restores an environment variable at the end of a row.
class EnvRestorer {
public:
    explicit EnvRestorer(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvRestorer() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct PathRow {
    const char* name;
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* path;
};

// The XDG base directory rules: an absolute XDG_CONFIG_HOME, otherwise
// ~/.config; the bytes of either kept as they are.
TEST(SettingsStore, PathFollowsTheXdgRules) {
    const PathRow rows[] = {
        {"absolute", "/x/cfg", "/h", "/x/cfg/Vuvoza/Vuvoza.conf"},
        {"unset", nullptr, "/h", "/h/.config/Vuvoza/Vuvoza.conf"},
        {"empty", "", "/h", "/h/.config/Vuvoza/Vuvoza.conf"},
        {"relative", "cfg", "/h", "/h/.config/Vuvoza/Vuvoza.conf"},
        {"not UTF-8", "/x/caf\xe9", "/h", "/x/caf\xe9/Vuvoza/Vuvoza.conf"},
        {"home not UTF-8", nullptr, "/h\xff", "/h\xff/.config/Vuvoza/Vuvoza.conf"},
    };
    const EnvRestorer keepXdg("XDG_CONFIG_HOME"), keepHome("HOME");
    for (const PathRow& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.xdg)
            ::setenv("XDG_CONFIG_HOME", row.xdg, 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        ::setenv("HOME", row.home, 1);
        EXPECT_EQ(StorePath(), row.path);
    }
}

// A directory whose name is not UTF-8 is made and written in, by its bytes.
TEST(SettingsStore, StoreUnderANameThatIsNotUtf8) {
    Scratch s;
    s.path = s.dir + "/caf\xe9/Vuvoza/Vuvoza.conf";
    {
        SettingsStore store(s.path, s.Options());
        EXPECT_TRUE(store.Set("Property/Layers", "4"));
        EXPECT_TRUE(store.WaitWritten(kPatience));
    }
    EXPECT_EQ(s.Contents(), "[Property]\nLayers=4\n");
    EXPECT_EQ(Names(s.dir + "/caf\xe9/Vuvoza"), std::vector<std::string>{"Vuvoza.conf"});
    EXPECT_TRUE(s.Said().empty());
}

}  // namespace
}  // namespace vuvoza::testing
