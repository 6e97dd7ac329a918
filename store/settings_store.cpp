#include "store/settings_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "store/files.h"
#include "store/writer.h"

namespace vuvoza {

namespace {

using Clock = std::chrono::steady_clock;

// --- Reading the INI text ---------------------------------------------------

bool KeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-';
}

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
    return s;
}

// Where the line at pos ends and the next begins: "\n", "\r\n" and a "\r"
// alone all end a line (the last is how some old editors write).
struct LineBreak {
    std::size_t end, next;
    bool found;
};

LineBreak LineEndAt(std::string_view file, std::size_t pos) {
    const std::size_t end = file.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) return {file.size(), file.size(), false};
    const bool crlf = file[end] == '\r' && end + 1 < file.size() && file[end + 1] == '\n';
    return {end, end + (crlf ? 2 : 1), true};
}

bool EndsWithLineBreak(std::string_view text) {
    return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

// One "key=value" line of the file, by byte offsets into it.
struct Entry {
    std::size_t valueBegin, valueEnd;  // the value, blanks around it excluded
    std::size_t lineBegin, lineEnd;    // the whole line, its newline included
};

struct Section {
    std::size_t insertAt;  // just after its header, or after its last entry
    bool endsWithNewline;  // whether the text up to insertAt ends a line
};

// QSettings' reading, as far as the game's keys need it: "[Section]" headers,
// "key = value" lines, ';' and '#' comments. Lines it cannot place (a broken
// header, a line without '=') are someone else's and are passed over; what
// follows a broken header belongs to no section of ours. Calls
// header(section, next, newline) for each good header and entry(section,
// key, Entry, next, newline) for each key line, where next is the offset
// after the line and newline whether it ends with one. Views into `file`,
// nothing copied: a file of many short lines is read at start, on the
// window's thread.
template <typename Header, typename EntryLine>
void Scan(std::string_view file, Header header, EntryLine entry) {
    std::string_view section = "General";
    bool sectionUsable = true;
    std::size_t pos = 0;
    while (pos < file.size()) {
        const auto [end, next, newline] = LineEndAt(file, pos);
        const std::string_view line = Trim(file.substr(pos, end - pos));
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            // neither ends nor extends a block
        } else if (line.front() == '[') {
            sectionUsable = line.size() > 2 && line.back() == ']';
            section = sectionUsable ? line.substr(1, line.size() - 2) : std::string_view();
            if (sectionUsable) header(section, next, newline);
        } else if (const std::size_t eq = line.find('='); eq != std::string_view::npos) {
            const std::string_view key = Trim(line.substr(0, eq));
            if (sectionUsable && !key.empty()) {
                const std::size_t lineBegin = static_cast<std::size_t>(line.data() - file.data());
                std::string_view value = line.substr(eq + 1);
                while (!value.empty() && Blank(value.front())) value.remove_prefix(1);
                const std::size_t vb =
                    lineBegin + static_cast<std::size_t>(value.data() - line.data());
                entry(section, key, Entry{vb, vb + value.size(), pos, next}, next, newline);
            }
        }
        pos = next;
    }
}

// The line end the file's first line has, for the lines a merge adds.
std::string_view LineEndOf(std::string_view file) {
    const LineBreak b = LineEndAt(file, 0);
    if (!b.found) return "\n";
    return file.substr(b.end, b.next - b.end);
}

std::string_view SectionOf(std::string_view key) {
    return key.substr(0, key.find('/'));
}

// Takes out every "[section]" header that heads nothing but blank lines,
// with the blank line before it: a section that removals leave with nothing
// in it goes, so the file returns to how it was before the game added it
// (QSettings writes no empty section either). A comment or any other line in
// it keeps the header.
void DropEmptySection(std::string& out, std::string_view section, std::string_view eol) {
    const std::string header = "[" + std::string(section) + "]";
    const std::string blankLine = std::string(eol) + std::string(eol);
    // The line at pos, without its newline, and where the next one begins.
    const auto lineAt = [&](std::size_t pos, std::size_t& next) {
        const LineBreak b = LineEndAt(out, pos);
        next = b.next;
        return Trim(std::string_view(out).substr(pos, b.end - pos));
    };
    std::size_t pos = 0;
    while (pos < out.size()) {
        std::size_t blockEnd = 0;
        if (lineAt(pos, blockEnd) != header) {
            pos = blockEnd;
            continue;
        }
        std::string_view line;
        for (std::size_t next = 0; blockEnd < out.size(); blockEnd = next)
            if (!(line = lineAt(blockEnd, next)).empty()) break;
        if (blockEnd < out.size() && line.front() != '[') {
            pos = blockEnd;
            continue;
        }
        // The blank line before it separated it from what came before; one
        // after it goes with it and leaves the next section its own.
        std::size_t from = pos;
        if (blockEnd == out.size() && from >= blankLine.size() &&
            out.compare(from - blankLine.size(), blankLine.size(), blankLine) == 0)
            from -= eol.size();
        out.erase(from, blockEnd - from);
        pos = from;
    }
}

// What a merge needs of the sections its keys are in.
struct Parsed {
    std::map<std::string, Entry> entries;               // "Section/Key": its last line
    std::map<std::string, std::vector<Entry>> repeats;  // and every one of its lines
    std::map<std::string, Section> sections;            // each section's first block
};

template <typename Keys>
Parsed Parse(std::string_view file, const Keys& keys) {
    std::set<std::string_view> wanted;
    for (const auto& [key, value] : keys) wanted.insert(SectionOf(key));
    Parsed p;
    std::string_view current;  // the section whose first block is being read
    bool inFirst = false;
    Scan(
        file,
        [&](std::string_view section, std::size_t next, bool newline) {
            inFirst = wanted.count(section) && !p.sections.count(std::string(section));
            current = section;
            if (inFirst) p.sections[std::string(section)] = {next, newline};
        },
        [&](std::string_view section, std::string_view key, const Entry& e, std::size_t next,
            bool newline) {
            if (!wanted.count(section)) return;
            // A key added to the section goes after its last entry, anyone's.
            if (inFirst && current == section) p.sections[std::string(section)] = {next, newline};
            std::string name = std::string(section) + "/" + std::string(key);
            if (!keys.count(name)) return;
            p.entries[name] = e;
            p.repeats[name].push_back(e);
        });
    return p;
}

// --- Files, by their bytes: store/files.h -----------------------------------

using namespace files;

// --- The lock ---------------------------------------------------------------
//
// An flock() on "<file>.lock": the kernel lets go of it the moment its holder
// ends, however it ends, so a lock file left by a game that was killed holds
// up nothing. Its name is taken away (unlinked) before the lock is let go, as
// QLockFile does, so that a QSettings program finds no lock file at all once
// it is free; one left by a killed holder is locked and used as it is. The
// holder's pid, program and host are written into it, one a line, which is
// what QLockFile reads to judge one stale: a QSettings program that finds
// ours therefore waits only while we live. A QLockFile holds an flock() on
// its file too, so each side sees the other's lock as taken.

std::string HostName() {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) return {};
    return host;
}

std::string ProgramName() {
    char exe[PATH_MAX] = {};
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "vuvoza";
    const std::string_view path(exe, static_cast<std::size_t>(n));
    return std::string(path.substr(path.rfind('/') + 1));
}

enum class Outcome { Written, Busy, Failed };

struct Failure {
    std::string line;
};

class Lock {
public:
    // Busy, or Failed with the reason in `why`. Never waits.
    Outcome Take(const std::string& lockPath, Failure& why) {
        // A holder that lets go between our open and our flock has taken the
        // name away: the inode we hold is then no lock, and we try again.
        for (int attempt = 0; attempt < 8; ++attempt) {
            const int fd = ::open(lockPath.c_str(),
                                  O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0644);
            if (fd < 0) {
                why.line = errno == ELOOP
                               ? lockPath + " is not a regular file"
                               : lockPath + " could not be made: " + std::strerror(errno);
                return Outcome::Failed;
            }
            struct stat held {};
            if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
                ::close(fd);
                why.line = lockPath + " is not a regular file";
                return Outcome::Failed;
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                const int err = errno;
                ::close(fd);
                if (err == EWOULDBLOCK || err == EINTR) return Outcome::Busy;
                why.line = lockPath + " could not be locked: " + std::strerror(err);
                return Outcome::Failed;
            }
            struct stat named {};
            if (::lstat(lockPath.c_str(), &named) != 0 || named.st_ino != held.st_ino ||
                named.st_dev != held.st_dev) {
                ::close(fd);
                continue;
            }
            fd_ = fd;
            path_ = lockPath;
            // For QLockFile's staleness test only: the flock is the lock, so
            // a file that cannot be filled in (a full disk) is still one.
            const std::string text =
                std::to_string(::getpid()) + "\n" + ProgramName() + "\n" + HostName() + "\n";
            if (::ftruncate(fd_, 0) == 0) {
                const ssize_t put = ::pwrite(fd_, text.data(), text.size(), 0);
                static_cast<void>(put);
            }
            return Outcome::Written;
        }
        return Outcome::Busy;
    }

    void Release() {
        if (fd_ < 0) return;
        ::unlink(path_.c_str());
        ::close(fd_);
        fd_ = -1;
    }

    ~Lock() { Release(); }

private:
    int fd_ = -1;
    std::string path_;
};

// Takes away the temporary files ReplaceFile left beside `target` in processes
// that were killed mid-write: ".<name>.<pid>.<n>" of a pid that no longer
// runs. Only under the lock, which every writer holds while its temporary
// file exists.
void SweepTemporaryFiles(const std::string& dir, const std::string& base) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const std::string prefix = "." + base + ".";
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
        const std::string_view rest = name.substr(prefix.size());
        const std::size_t dot = rest.find('.');
        if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size()) continue;
        const std::string_view pidText = rest.substr(0, dot);
        const std::string_view n = rest.substr(dot + 1);
        const auto digits = [](std::string_view t) {
            return t.size() <= 10 &&
                   std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        if (!digits(pidText) || !digits(n)) continue;
        const long long pid = std::stoll(std::string(pidText));
        if (pid <= 0 || pid > INT_MAX || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

// A file no one may write is the player's way of keeping it as it is, and
// root's too: root may write anything, so for root only the mode bits say it.
bool ReadOnly(const Resolved& r) {
    if (r.kind != Kind::Regular) return false;
    if ((r.st.st_mode & 0222) == 0) return true;
    // EPERM for an immutable file, EACCES for one the user may not write.
    return ::access(r.target.c_str(), W_OK) != 0;
}

std::atomic<unsigned> tempCounter{0};

// Writes `data` beside `target` and renames it over: complete and on disk,
// or nothing changed.
bool ReplaceFile(const Resolved& r, std::string_view data, Failure& why) {
    const std::string dir = DirOf(r.target);
    const std::string base = r.target.substr(r.target.rfind('/') + 1);
    std::string temp;
    int fd = -1;
    for (int i = 0; i < 100 && fd < 0; ++i) {
        temp = dir + "/." + base + "." + std::to_string(::getpid()) + "." +
               std::to_string(tempCounter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        why.line = r.target + " could not be written: " + std::strerror(errno);
        return false;
    }
    if (r.kind == Kind::Regular) {
        // The new file is the old one with new contents: same mode, and the
        // same owner when it is root who writes a user's file.
        ::fchmod(fd, r.st.st_mode & 07777);
        if (r.st.st_uid != ::geteuid() || r.st.st_gid != ::getegid()) {
            // Best effort: a user may not give a file away, and need not.
            const int given = ::fchown(fd, r.st.st_uid, r.st.st_gid);
            static_cast<void>(given);
        }
    }
    const bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    const int err = errno;
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed || ::rename(temp.c_str(), r.target.c_str()) != 0) {
        const int e = !ok ? err : errno;
        ::unlink(temp.c_str());
        why.line = r.target + " could not be written: " + std::strerror(e);
        return false;
    }
    // The rename itself reaches the disk with the directory.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace

// --- The store ----------------------------------------------------------------

// What the game changed in one key since its last write: a value set (or
// nothing, removed), then rules to judge against the stored value in turn.
struct SettingsStore::Pending {
    std::optional<std::optional<std::string>> set;
    std::vector<Rule> rules;
};

namespace {

// The value a key's last line holds, as Value would read it: nothing when
// absent or not Storable.
std::map<std::string, std::optional<std::string>> StoredValues(
    std::string_view file, const std::map<std::string, SettingsStore::Pending>& keys) {
    std::map<std::string, std::optional<std::string>> out;
    Scan(
        file, [](std::string_view, std::size_t, bool) {},
        [&](std::string_view section, std::string_view key, const Entry& e, std::size_t, bool) {
            std::string name = std::string(section) + "/" + std::string(key);
            if (!keys.count(name)) return;
            const std::string_view v = file.substr(e.valueBegin, e.valueEnd - e.valueBegin);
            out[std::move(name)] =
                SettingsStore::Storable(v) ? std::optional<std::string>(v) : std::nullopt;
        });
    return out;
}

}  // namespace

struct SettingsStore::State : files::WriterState {
    Options options;

    std::map<std::string, std::string> memory;  // what Value answers
    std::set<std::string> unreadable;           // keys read at start that were not Storable
    std::map<std::string, Pending> pending;     // changed since the last write
    std::uint64_t changes = 0;                  // every Set, Remove and Update counts
    std::optional<std::uint64_t> failedAt;      // `changes` when a write last failed
    bool writing = false;                       // the worker is at it
    bool swept = false;                         // temporary files of the dead taken away

    // Whether there is a write to try: something changed, and not only what
    // already failed to be written.
    bool Due() const { return !pending.empty() && failedAt != changes; }

    // A batch that was not written goes back in front of what came since.
    void PutBack(std::map<std::string, Pending>& batch) {
        for (auto& [key, old] : batch) {
            const auto i = pending.find(key);
            if (i == pending.end()) {
                pending.emplace(key, std::move(old));
            } else if (!i->second.set) {
                i->second.set = std::move(old.set);
                old.rules.insert(old.rules.end(), i->second.rules.begin(), i->second.rules.end());
                i->second.rules = std::move(old.rules);
            }
        }
    }

    // One attempt at putting `batch` into the file; `verdicts` gets the value
    // each key with rules ends with.
    Outcome Write(const std::map<std::string, Pending>& batch,
                  std::map<std::string, std::optional<std::string>>& verdicts, Failure& why) {
        const Resolved r = Resolve(path);
        if (r.kind == Kind::Other) {
            why.line = path + " is not a regular file";
            return Outcome::Failed;
        }
        // Not even a lock is tried at a FIFO: opened, it could block.
        const std::string lockPath = path + ".lock";
        if (KindOf(lockPath) == Kind::Other) {
            why.line = lockPath + " is not a regular file";
            return Outcome::Failed;
        }
        if (ReadOnly(r)) {
            why.line = r.target + " is read-only";
            return Outcome::Failed;
        }
        // Only the store's own directory: where a symlink points is the
        // business of whoever made the link.
        if (!MakeDirs(DirOf(path))) {
            why.line = DirOf(path) + " could not be made: " + std::strerror(errno);
            return Outcome::Failed;
        }
        Lock lock;
        if (const Outcome o = lock.Take(lockPath, why); o != Outcome::Written) return o;
        if (!swept) {
            swept = true;
            SweepTemporaryFiles(DirOf(r.target), r.target.substr(r.target.rfind('/') + 1));
        }
        std::string current;
        switch (ReadFile(r.target, options.maxBytes, current)) {
            case ReadResult::Read:
            case ReadResult::Missing: break;
            case ReadResult::NotRegular:
                why.line = path + " is not a regular file";
                return Outcome::Failed;
            case ReadResult::TooLarge:
                why.line =
                    r.target + " is larger than " + std::to_string(options.maxBytes) + " bytes";
                return Outcome::Failed;
            case ReadResult::Failed:
                why.line = r.target + " could not be read: " + std::strerror(errno);
                return Outcome::Failed;
        }
        // The rules are judged against the file as it stands under the lock.
        const auto stored = StoredValues(current, batch);
        Changes values;
        for (const auto& [key, p] : batch) {
            std::optional<std::string> value;
            if (p.set) {
                value = *p.set;
            } else if (const auto i = stored.find(key); i != stored.end()) {
                value = i->second;
            }
            bool change = p.set.has_value();
            for (const Rule& rule : p.rules)
                if (std::optional<std::string> v = rule(value); v && Storable(*v)) {
                    value = std::move(v);
                    change = true;
                }
            if (!p.rules.empty()) verdicts[key] = value;
            if (change) values[key] = std::move(value);
        }
        const std::optional<std::string> merged = Merge(current, values);
        if (!merged) {
            why.line = r.target + " is not a settings file the game can read";
            return Outcome::Failed;
        }
        // Nothing new: not even an empty file for a key removed from none.
        if (*merged == current) return Outcome::Written;
        // The file as it is now: another instance may have replaced it.
        const Resolved now = Resolve(path);
        if (now.kind == Kind::Other) {
            why.line = path + " is not a regular file";
            return Outcome::Failed;
        }
        return ReplaceFile(now, *merged, why) ? Outcome::Written : Outcome::Failed;
    }

    void Run() {
        // A file size limit (ulimit -f) raises SIGXFSZ at the write that
        // passes it, and that ends the process unless the signal is blocked:
        // blocked on this thread, which makes every write, the write fails
        // with EFBIG instead and the game plays on. The signal is directed
        // at this thread alone and dies with it.
        sigset_t xfsz;
        sigemptyset(&xfsz);
        sigaddset(&xfsz, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &xfsz, nullptr);

        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return Due() || stopping; });
            if (!Due()) break;
            std::map<std::string, Pending> batch = std::move(pending);
            pending.clear();
            const std::uint64_t seen = changes;
            writing = true;
            lock.unlock();
            Failure why;
            std::map<std::string, std::optional<std::string>> verdicts;
            const Outcome outcome = Write(batch, verdicts, why);
            if (outcome == Outcome::Failed) Say(why.line);
            lock.lock();
            writing = false;
            if (outcome == Outcome::Written) {
                // What the rules made of the file is what this game now holds,
                // unless it changed the key again meanwhile.
                for (auto& [key, value] : verdicts) {
                    if (pending.count(key)) continue;
                    if (value)
                        memory[key] = std::move(*value);
                    else
                        memory.erase(key);
                }
                changed.notify_all();
                continue;
            }
            PutBack(batch);
            if (outcome == Outcome::Failed) {
                // Tried again with the next change, not in a loop.
                if (changes == seen) failedAt = changes;
                changed.notify_all();
                continue;
            }
            // Busy: tried again soon; a busy lock holds up nothing but this
            // thread.
            changed.notify_all();
            const Clock::time_point retryAt = Clock::now() + options.retry;
            changed.wait_until(lock, stopping ? std::min(retryAt, deadline) : retryAt,
                               [&] { return stopping && Clock::now() >= deadline; });
            if (stopping && Clock::now() >= deadline) {
                pending.clear();
                lock.unlock();
                Say(path + ".lock stayed taken");
                lock.lock();
                break;
            }
        }
        done = true;
        changed.notify_all();
    }
};

SettingsStore::SettingsStore(std::string path) : SettingsStore(std::move(path), Options{}) {}

SettingsStore::SettingsStore(std::string path, Options options)
    : state_(std::make_shared<State>()), exitWait_(options.exitWait) {
    state_->say = options.say;
    state_->lost = "settings are not saved";
    state_->path = std::move(path);
    state_->options = std::move(options);
    // Nothing but a regular file is opened, and not a FIFO even for a moment.
    std::string file;
    ReadResult read = ReadResult::Missing;
    if (KindOf(state_->path) == Kind::Regular)
        read = ReadFile(state_->path, state_->options.maxBytes, file, true);
    if (read == ReadResult::TooLarge) {
        // The game's own lines come first in a file it made; what the bound
        // cuts is read no further, nor is the file rewritten.
        const std::size_t lastBreak = file.find_last_of("\r\n");
        file.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
        state_->Tell(state_->path + " is larger than " + std::to_string(state_->options.maxBytes) +
                     " bytes; only the lines in its first " +
                     std::to_string(state_->options.maxBytes) + " bytes are read");
    }
    std::size_t nulLines = 0;
    Scan(
        file, [](std::string_view, std::size_t, bool) {},
        [&](std::string_view section, std::string_view key, const Entry& e, std::size_t, bool) {
            std::string name = std::string(section) + "/" + std::string(key);
            const std::string_view value =
                std::string_view(file).substr(e.valueBegin, e.valueEnd - e.valueBegin);
            // A line with a NUL byte is no one's text: that line alone is
            // passed over.
            if (std::string_view(file).substr(e.lineBegin, e.lineEnd - e.lineBegin).find('\0') !=
                std::string_view::npos) {
                ++nulLines;
                return;
            }
            // The last line of a key counts, whatever it holds.
            if (Storable(value)) {
                state_->memory[name] = std::string(value);
                state_->unreadable.erase(name);
            } else {
                state_->memory.erase(name);
                state_->unreadable.insert(std::move(name));
            }
        });
    if (nulLines > 0)
        state_->Tell(state_->path + " holds a NUL byte in " + std::to_string(nulLines) +
                     (nulLines == 1 ? " line" : " lines") +
                     ", passed over; the lines around are read");
    files::StartWriter(state_);
}

SettingsStore::~SettingsStore() {
    files::StopWriter(*state_, exitWait_);
}

std::optional<std::string> SettingsStore::Value(std::string_view key) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (const auto i = state_->memory.find(std::string(key)); i != state_->memory.end())
        return i->second;
    return std::nullopt;
}

bool SettingsStore::Unreadable(std::string_view key) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->unreadable.count(std::string(key)) > 0;
}

bool SettingsStore::Set(std::string_view key, std::string_view value) {
    if (!Storable(value)) return false;
    return Change(key, std::string(value));
}

bool SettingsStore::Remove(std::string_view key) {
    return Change(key, std::nullopt);
}

bool SettingsStore::Change(std::string_view key, std::optional<std::string> value) {
    if (!StorableKey(key)) return false;
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->stopping) return false;
    const std::string k(key);
    state_->unreadable.erase(k);
    if (value)
        state_->memory[k] = *value;
    else
        state_->memory.erase(k);
    Pending& p = state_->pending[k];
    p.set = std::move(value);
    p.rules.clear();
    ++state_->changes;
    state_->changed.notify_all();
    return true;
}

bool SettingsStore::Update(std::string_view key, Rule rule) {
    if (!StorableKey(key) || !rule) return false;
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->stopping) return false;
    const std::string k(key);
    const auto i = state_->memory.find(k);
    const std::optional<std::string> now =
        i == state_->memory.end() ? std::nullopt : std::optional<std::string>(i->second);
    if (std::optional<std::string> v = rule(now); v && Storable(*v)) state_->memory[k] = *v;
    state_->pending[k].rules.push_back(std::move(rule));
    ++state_->changes;
    state_->changed.notify_all();
    return true;
}

bool SettingsStore::WaitWritten(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(state_->mutex);
    return state_->changed.wait_for(
        lock, timeout, [&] { return (!state_->Due() && !state_->writing) || state_->done; });
}

bool SettingsStore::StorableKey(std::string_view key) {
    const std::size_t slash = key.find('/');
    if (slash == 0 || slash == std::string_view::npos || slash + 1 == key.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i)
        if (i != slash && !KeyChar(key[i])) return false;
    return true;
}

bool SettingsStore::Storable(std::string_view value) {
    if (value.empty()) return false;
    for (const char c : value)
        if (!KeyChar(c) && !std::strchr(":/+|~*", c)) return false;
    return true;
}

std::optional<std::string> SettingsStore::Merge(std::string_view file, const Changes& values) {
    if (file.find('\0') != std::string_view::npos) return std::nullopt;
    const Parsed p = Parse(file, values);
    const std::string eol(LineEndOf(file));
    struct Edit {
        std::size_t at, erase;
        std::string text;
        bool insert;  // a line added to a section, not a value replaced
    };
    std::vector<Edit> edits;
    std::map<std::string, std::string> added;        // to sections the file has
    std::map<std::string, std::string> newSections;  // in order of their names
    std::set<std::string> removedFrom;               // sections that lost a key
    for (const auto& [key, value] : values) {
        if (!value) {
            // Every line of the key: an earlier one would otherwise come back.
            if (const auto r = p.repeats.find(key); r != p.repeats.end()) {
                for (const Entry& e : r->second)
                    edits.push_back({e.lineBegin, e.lineEnd - e.lineBegin, "", false});
                removedFrom.insert(std::string(SectionOf(key)));
            }
            continue;
        }
        if (const auto e = p.entries.find(key); e != p.entries.end()) {
            edits.push_back(
                {e->second.valueBegin, e->second.valueEnd - e->second.valueBegin, *value, false});
            continue;
        }
        const std::size_t slash = key.find('/');
        const std::string section = key.substr(0, slash);
        const std::string line = key.substr(slash + 1) + "=" + *value + eol;
        (p.sections.count(section) ? added : newSections)[section] += line;
    }
    for (const auto& [section, lines] : added) {
        const Section& s = p.sections.at(section);
        edits.push_back({s.insertAt, 0, (s.endsWithNewline ? "" : eol) + lines, true});
    }
    // From the back, so that the offsets before each edit still hold. At the
    // same offset (an empty value on a last line without a newline) the
    // added lines go in first, so that they end up after the value.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
        return a.at != b.at ? a.at > b.at : a.insert > b.insert;
    });
    std::string out(file);
    for (const Edit& e : edits) out.replace(e.at, e.erase, e.text);
    for (const std::string& section : removedFrom)
        if (!added.count(section)) DropEmptySection(out, section, eol);
    for (const auto& [section, lines] : newSections) {
        if (!out.empty() && !EndsWithLineBreak(out)) out += eol;
        if (!out.empty()) out += eol;
        out += "[" + section + "]" + eol + lines;
    }
    return out;
}

}  // namespace vuvoza
