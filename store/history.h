// Every solved deal, one line each, in a text file of its own beside the
// settings: $XDG_DATA_HOME/Vuvoza/history. The first line names the columns;
// every other line is one solve, its fields separated by tabs:
//
//   date       local date and time, ISO 8601 with its offset
//              ("2027-01-02T10:15:30+01:00")
//   rows       4 to 7
//   kind       the deal kind ("classic", "any", "1" to "13")
//   code       the deal code, or empty where the deal had none
//   turns      the counter at completion, 1 to 9999
//   seconds    the playing time, with a decimal point ("84.2")
//   hinted     1 when a hint turned the board, else 0
//   shortest   the shortest (or best known) way home, empty where unknown
//
// A line that does not hold up (a torn write, an edit, a line of a later
// version the reading cannot place) is skipped when read and stays in the
// file as it is. Columns are found by their place: fields after the eighth
// are a later version's and are passed over.
//
// The file is bounded by rotation: an append that would take it past
// maxBytes first renames it to "history.1" (replacing the one before) and
// starts a new file. Each append stays one write of whole lines, old lines
// are never rewritten, and the newest solves are always kept: at most two
// files of maxBytes each, the last few tens of thousands of solves.
//
// Nothing at the path that is not a regular file, directly or through
// symlinks, is opened, read or replaced; a symlink to a regular file is
// followed, and its target appended to and rotated (the link stays a link).
// Plain C++ and POSIX: paths are bytes and stay bytes.
#pragma once

#include <chrono>
#include <cstddef>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vuvoza {

// One solved deal.
struct HistoryEntry {
    std::string when;             // "2027-01-02T10:15:30+01:00"
    int rows = 0;                 // 4..7
    std::string kind;             // 1 to 16 of letters, digits, '-', '_', '.'
    std::string code;             // printable ASCII without blanks, at most 64; may be empty
    int turns = 0;                // 1..kMaxMoveCount
    double seconds = 0;           // >= 0; kept to a tenth
    bool hinted = false;          // a hint turned the board
    std::optional<int> shortest;  // 1..kMaxMoveCount, where known
    friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};

inline constexpr std::string_view kHistoryHeader =
    "date\trows\tkind\tcode\tturns\tseconds\thinted\tshortest";
// One file's bound; the history keeps two. A line is some 60 bytes, so one
// file holds about 17,000 solves and is read in a few milliseconds.
inline constexpr std::size_t kHistoryMaxBytes = std::size_t(1) << 20;

// $XDG_DATA_HOME/Vuvoza/history, or $HOME/.local/share/Vuvoza/history when
// XDG_DATA_HOME is unset, empty or relative; HOME as the store takes it.
std::string HistoryPath();
// Where a rotation moves the file at `path`.
std::string RotatedHistoryPath(const std::string& path);

// The local date and time of t, ISO 8601 with the zone's offset at that
// moment: "2027-01-02T10:15:30+01:00".
std::string LocalTimestamp(std::time_t t);

// Whether text is a date and time as LocalTimestamp writes it, of a real day
// (year 0001..9999), hour 00..23, minute 00..59, second 00..60 and an offset
// within +-23:59.
bool IsTimestamp(std::string_view text);

// The line of e, its newline included, with the seconds rounded to a tenth;
// nothing for an entry whose line would not read back as e.
std::optional<std::string> FormatHistoryLine(const HistoryEntry& e);
// The entry a line stands for (its newline, and a '\r' before it, already
// taken off), or nothing when it does not hold up. The seconds may have any
// number of decimals up to six and are rounded to a tenth.
std::optional<HistoryEntry> ParseHistoryLine(std::string_view line);

// Every entry of the two files, the rotated one first, in the order written.
struct HistoryRead {
    std::vector<HistoryEntry> entries;
    int skipped = 0;  // lines that did not hold up, the header not counted
};
// A file that is missing, not regular, or larger than maxBytes counts as
// empty. A last line without its newline is a write cut short and skipped.
HistoryRead ReadHistory(const std::string& path, std::size_t maxBytes = kHistoryMaxBytes);

// Appends e's line to the file at `path` now, on the calling thread: the
// directory made if need be (0700), the header written first into an empty
// file, a last line left without its end by a write cut short closed with
// " (cut short)" so that it never holds up, the file rotated first where
// the line would take it past maxBytes, then one write and fdatasync. The file
// is locked (flock) throughout against a second game. False, with *whyNot
// saying why in a few words, when nothing was appended; a lock held by
// another process for more than lockWait counts as a failure.
bool AppendHistory(const std::string& path, const HistoryEntry& e, std::size_t maxBytes,
                   std::chrono::milliseconds lockWait, std::string* whyNot);

// The history as the game keeps it: read once when made, on the calling
// thread; added to in memory at once and on disk by a worker thread, so that
// a solve never waits for the disk.
class History {
public:
    struct Options {
        std::size_t maxBytes = kHistoryMaxBytes;
        // How long an append waits for a lock another game holds.
        std::chrono::milliseconds lockWait{2000};
        // The most the destructor waits for the lines still due.
        std::chrono::milliseconds exitWait{3000};
        // Where the one line about a failed write goes; stderr when empty.
        // Called from the worker thread.
        std::function<void(const std::string&)> say;
    };

    explicit History(std::string path);
    History(std::string path, Options options);
    ~History();
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // Keeps e (its seconds rounded as the file keeps them) and has its line
    // appended soon; returns at once. False, and nothing kept, for an entry
    // FormatHistoryLine refuses.
    bool Add(const HistoryEntry& e);

    // What was read at start and added since, oldest first.
    const std::vector<HistoryEntry>& entries() const { return entries_; }
    // Lines of the files that did not hold up when they were read.
    int skipped() const { return skipped_; }

    // Waits until every line added so far is on disk, or given up on (said
    // once); false when `timeout` ran out first.
    bool WaitWritten(std::chrono::milliseconds timeout) const;

    struct State;

private:
    std::shared_ptr<State> state_;
    std::vector<HistoryEntry> entries_;
    int skipped_ = 0;
    std::chrono::milliseconds exitWait_;
};

}  // namespace vuvoza
