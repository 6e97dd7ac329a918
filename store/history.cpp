#include "store/history.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "game/position.h"
#include "store/files.h"
#include "store/records.h"
#include "store/user_dirs.h"
#include "store/writer.h"

namespace vuvoza {

namespace {

using Clock = std::chrono::steady_clock;

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// A count from lo to hi written as the game writes one: decimal, no sign, no
// leading zero.
std::optional<int> ParseCount(std::string_view s, int lo, int hi) {
    if (s.empty() || s.size() > 5 || (s.size() > 1 && s.front() == '0')) return std::nullopt;
    int v = 0;
    for (const char c : s) {
        if (!Digit(c)) return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

// Two digits from lo to hi.
bool TwoDigits(std::string_view s, std::size_t at, int lo, int hi) {
    if (!Digit(s[at]) || !Digit(s[at + 1])) return false;
    const int v = (s[at] - '0') * 10 + (s[at + 1] - '0');
    return v >= lo && v <= hi;
}

bool KindChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || Digit(c) || c == '-' || c == '_' ||
           c == '.';
}

bool ValidKind(std::string_view s) {
    if (s.empty() || s.size() > 16) return false;
    for (const char c : s)
        if (!KindChar(c)) return false;
    return true;
}

bool ValidCode(std::string_view s) {
    if (s.size() > 64) return false;
    for (const char c : s)
        if (c <= ' ' || c > '~') return false;
    return true;
}

// What closes a line a write left without its end: a blank holds up in
// none of the eight fields, and whatever is cut, the eighth is then bad or
// the line has fewer than eight.
constexpr std::string_view kTornLineEnd = " (cut short)\n";

// The largest time a line holds: eight digits before the point.
constexpr double kMaxSeconds = 99999999.9;

double ToTenth(double seconds) {
    return std::round(seconds * 10) / 10;
}

// "84.2": up to eight digits, a point, one to six digits.
std::optional<double> ParseSeconds(std::string_view s) {
    const std::size_t point = s.find('.');
    if (point == std::string_view::npos || point == 0 || point > 8 || point + 1 == s.size() ||
        s.size() - point - 1 > 6)
        return std::nullopt;
    double whole = 0, fraction = 0, scale = 1;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i == point) continue;
        if (!Digit(s[i])) return std::nullopt;
        if (i < point) {
            whole = whole * 10 + (s[i] - '0');
        } else {
            scale /= 10;
            fraction += (s[i] - '0') * scale;
        }
    }
    return ToTenth(whole + fraction);
}

std::string FormatSeconds(double seconds) {
    const long long tenths = std::llround(seconds * 10);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// --- Files ---------------------------------------------------------------

using namespace files;

// The whole of a regular file of at most `limit` bytes, or nothing. The type
// is looked at before the open, so that a FIFO or a device is never opened,
// and again on the descriptor, for one swapped in meanwhile.
std::optional<std::string> ReadRegular(const std::string& path, std::size_t limit) {
    if (KindOf(path) != Kind::Regular) return std::nullopt;
    std::string out;
    if (ReadFile(path, limit, out) != ReadResult::Read) return std::nullopt;
    return out;
}

void ReadInto(const std::string& path, std::size_t limit, HistoryRead& r) {
    const std::optional<std::string> file = ReadRegular(path, limit);
    if (!file) return;
    const std::string_view text(*file);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            ++r.skipped;  // cut short: its last field may be too
            break;
        }
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.substr(0, kHistoryHeader.size()) == kHistoryHeader &&
            (line.size() == kHistoryHeader.size() || line[kHistoryHeader.size()] == '\t'))
            continue;
        if (std::optional<HistoryEntry> e = ParseHistoryLine(line))
            r.entries.push_back(std::move(*e));
        else
            ++r.skipped;
    }
}

bool Fail(std::string* whyNot, const std::string& why) {
    if (whyNot) *whyNot = why;
    return false;
}

std::string Errno(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Closes a descriptor on every way out.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

// --- Lines -----------------------------------------------------------------

std::string HistoryPath() {
    return UserBaseDirectory("XDG_DATA_HOME", ".local/share") + "/Vuvoza/history";
}

std::string RotatedHistoryPath(const std::string& path) {
    return path + ".1";
}

std::string LocalTimestamp(std::time_t t) {
    std::tm tm{};
    ::localtime_r(&t, &tm);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &tm);
    const long offset = tm.tm_gmtoff / 60;
    const long a = offset < 0 ? -offset : offset;
    char zone[8];
    std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset < 0 ? '-' : '+', a / 60 % 100, a % 60);
    return std::string(when) + zone;
}

bool IsTimestamp(std::string_view s) {
    // 2027-01-02T10:15:30+01:00
    if (s.size() != 25 || s[10] != 'T' || s[13] != ':' || s[16] != ':' || s[22] != ':' ||
        (s[19] != '+' && s[19] != '-'))
        return false;
    return IsIsoDate(s.substr(0, 10)) && TwoDigits(s, 11, 0, 23) && TwoDigits(s, 14, 0, 59) &&
           TwoDigits(s, 17, 0, 60) && TwoDigits(s, 20, 0, 23) && TwoDigits(s, 23, 0, 59);
}

std::optional<std::string> FormatHistoryLine(const HistoryEntry& e) {
    if (!(e.seconds >= 0 && e.seconds <= kMaxSeconds)) return std::nullopt;  // NaN too
    std::string line = e.when + "\t" + std::to_string(e.rows) + "\t" + e.kind + "\t" + e.code +
                       "\t" + std::to_string(e.turns) + "\t" + FormatSeconds(e.seconds) + "\t" +
                       (e.hinted ? "1" : "0") + "\t" +
                       (e.shortest ? std::to_string(*e.shortest) : std::string());
    // Whatever would not come back as it went is not written: the reading
    // is the one judge of a line.
    if (!ParseHistoryLine(line)) return std::nullopt;
    return line + "\n";
}

std::optional<HistoryEntry> ParseHistoryLine(std::string_view line) {
    std::string_view fields[8];
    std::size_t n = 0, pos = 0;
    for (; n < 8; ++n) {
        const std::size_t tab = line.find('\t', pos);
        fields[n] = line.substr(pos, tab == std::string_view::npos ? line.size() - pos : tab - pos);
        if (tab == std::string_view::npos) {
            ++n;
            break;
        }
        pos = tab + 1;
    }
    if (n < 8) return std::nullopt;
    HistoryEntry e;
    const std::optional<int> rows = ParseCount(fields[1], kMinLastRow + 1, kMaxLastRow + 1);
    const std::optional<int> turns = ParseCount(fields[4], 1, kMaxMoveCount);
    const std::optional<double> seconds = ParseSeconds(fields[5]);
    if (!IsTimestamp(fields[0]) || !rows || !ValidKind(fields[2]) || !ValidCode(fields[3]) ||
        !turns || !seconds || (fields[6] != "0" && fields[6] != "1"))
        return std::nullopt;
    if (!fields[7].empty()) {
        e.shortest = ParseCount(fields[7], 1, kMaxMoveCount);
        if (!e.shortest) return std::nullopt;
    }
    e.when = fields[0];
    e.rows = *rows;
    e.kind = fields[2];
    e.code = fields[3];
    e.turns = *turns;
    e.seconds = *seconds;
    e.hinted = fields[6] == "1";
    return e;
}

HistoryRead ReadHistory(const std::string& path, std::size_t maxBytes) {
    HistoryRead r;
    // Through a symlink, the rotated file lies beside the link's target.
    const Resolved at = Resolve(path);
    if (at.kind != Kind::Regular && at.kind != Kind::Nothing) return r;
    ReadInto(RotatedHistoryPath(at.target), maxBytes, r);
    ReadInto(at.target, maxBytes, r);
    return r;
}

bool AppendHistory(const std::string& path, const HistoryEntry& e, std::size_t maxBytes,
                   std::chrono::milliseconds lockWait, std::string* whyNot) {
    const std::optional<std::string> line = FormatHistoryLine(e);
    if (!line) return Fail(whyNot, "a solve the history cannot hold");
    if (!MakeDirs(DirOf(path))) return Fail(whyNot, Errno(DirOf(path) + " could not be made"));
    const Clock::time_point giveUp = Clock::now() + lockWait;
    // Another game may rotate the file between our open and our lock: then
    // the lock is on history.1 and the file is opened again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const Resolved r = Resolve(path);
        if (r.kind == Kind::Other) return Fail(whyNot, path + " is not a regular file");
        Fd fd;
        fd.fd = ::open(r.target.c_str(),
                       O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW,
                       0666);
        if (fd.fd < 0) return Fail(whyNot, Errno(r.target + " could not be opened"));
        struct stat st {};
        if (::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode))
            return Fail(whyNot, path + " is not a regular file");
        while (::flock(fd.fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR)
                return Fail(whyNot, Errno(r.target + " could not be locked"));
            if (Clock::now() >= giveUp) return Fail(whyNot, r.target + " stayed locked");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        struct stat now {};
        if (::stat(r.target.c_str(), &now) != 0 || now.st_ino != st.st_ino ||
            now.st_dev != st.st_dev)
            continue;
        if (::fstat(fd.fd, &st) != 0) return Fail(whyNot, Errno(r.target + " could not be read"));
        const auto size = static_cast<std::size_t>(st.st_size);
        std::string text;
        if (size == 0) {
            text = std::string(kHistoryHeader) + "\n";
        } else {
            char last = '\n';
            if (::pread(fd.fd, &last, 1, st.st_size - 1) != 1)
                return Fail(whyNot, Errno(r.target + " could not be read"));
            // A write cut short left a line without its end, which a newline
            // alone could turn into one that holds up with a field cut
            // ("11" read as "1"). Closed with a blank and a word, it never
            // does, and says what happened to whoever reads the file.
            if (last != '\n') text = std::string(kTornLineEnd);
        }
        text += *line;
        if (size > 0 && size + text.size() > maxBytes) {
            if (::rename(r.target.c_str(), RotatedHistoryPath(r.target).c_str()) != 0)
                return Fail(whyNot, Errno(r.target + " could not be rotated"));
            SyncDir(DirOf(r.target));
            continue;  // the new file, with its header, on the next round
        }
        if (!WriteAll(fd.fd, text)) {
            const std::string why = Errno(r.target + " could not be written");
            // Nothing half-written stays behind where it can be helped.
            const int cut = ::ftruncate(fd.fd, st.st_size);
            static_cast<void>(cut);
            return Fail(whyNot, why);
        }
        if (::fdatasync(fd.fd) != 0) return Fail(whyNot, Errno(r.target + " could not be synced"));
        if (size == 0) SyncDir(DirOf(r.target));
        return true;
    }
    return Fail(whyNot, path + " kept being replaced");
}

// --- The history -------------------------------------------------------------

struct History::State : files::WriterState {
    Options options;

    std::deque<HistoryEntry> due;  // added, not yet on disk
    bool writing = false;          // the worker holds one

    void Run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return !due.empty() || stopping; });
            if (due.empty()) break;
            if (stopping && Clock::now() >= deadline) {
                due.clear();
                lock.unlock();
                Say(path + " could not be written in time");
                lock.lock();
                break;
            }
            const HistoryEntry e = std::move(due.front());
            due.pop_front();
            writing = true;
            lock.unlock();
            std::string why;
            if (!AppendHistory(path, e, options.maxBytes, options.lockWait, &why)) Say(why);
            lock.lock();
            writing = false;
            changed.notify_all();
        }
        done = true;
        changed.notify_all();
    }
};

History::History(std::string path) : History(std::move(path), Options{}) {}

History::History(std::string path, Options options)
    : state_(std::make_shared<State>()), exitWait_(options.exitWait) {
    HistoryRead read = ReadHistory(path, options.maxBytes);
    entries_ = std::move(read.entries);
    skipped_ = read.skipped;
    state_->path = std::move(path);
    state_->say = options.say;
    state_->lost = "the history is not saved";
    state_->options = std::move(options);
    files::StartWriter(state_);
}

History::~History() {
    files::StopWriter(*state_, exitWait_);
}

bool History::Add(const HistoryEntry& e) {
    const std::optional<std::string> line = FormatHistoryLine(e);
    if (!line) return false;
    HistoryEntry kept = e;
    kept.seconds = ToTenth(e.seconds);
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->stopping) return false;
        state_->due.push_back(kept);
        state_->changed.notify_all();
    }
    entries_.push_back(std::move(kept));
    return true;
}

bool History::WaitWritten(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(state_->mutex);
    return state_->changed.wait_for(
        lock, timeout, [&] { return (state_->due.empty() && !state_->writing) || state_->done; });
}

}  // namespace vuvoza
