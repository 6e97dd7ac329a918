// The per-user settings file: read once when the store is made, written on a
// worker thread, so that no read or write ever holds up the window.
//
// The file is in Qt's INI format, as QSettings reads and writes it
// ("[Property]" / "Layers=5"), and it may hold other people's lines:
// comments, other sections, bytes in any encoding, lines ended by LF, CRLF or
// a CR alone. A write changes only the keys this store changed since its
// last write, in place, merged into the file as it stands then, and leaves
// every other byte as it was: two games on one file each keep what the other
// wrote. A write either replaces the file with its complete new contents
// (written, checked, flushed to disk, then renamed over the old one) or
// leaves the old file exactly as it was. It holds an flock() on
// "<path>.lock" meanwhile, as QLockFile (and so QSettings) also does, so
// another program writing the file through QSettings, or a second game, is
// never overwritten half-way; a lock whose holder has ended, however it
// ended, holds up nothing. Temporary files of writers that were killed are
// taken away.
//
// What cannot be read is passed over alone and said once at start: a line
// with a NUL byte (the lines around it are read), and what lies beyond
// maxBytes of a larger file (the lines before it are read; such a file is
// not rewritten). A file size limit (ulimit -f) fails the write it stops,
// never the game.
//
// Nothing at the path that is not a regular file, directly or through
// symlinks, is opened, read or replaced; a symlink to a regular file is
// followed, and its target replaced (the link stays a link). The first time a
// write cannot be made, whatever the cause, one line on stderr says so; the
// game plays on with what it holds in memory.
//
// Plain C++ and POSIX: paths are bytes and stay bytes.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "store/store.h"

namespace vuvoza {

class SettingsStore final : public Store {
public:
    struct Options {
        // How soon a busy lock is tried again while the game runs.
        std::chrono::milliseconds retry{100};
        // The most the destructor waits for a write still due (a busy lock,
        // a slow disk) before it gives up and says the settings were lost.
        std::chrono::milliseconds exitWait{2000};
        // A file larger than this is read only as far as this and never
        // rewritten: it is not the game's (its own content is a few
        // kilobytes, its four kept games some more). Reading the most, in
        // short lines, takes some 3 ms.
        std::size_t maxBytes = std::size_t(256) << 10;
        // Where the lines go (a failed write's, once; what the read at start
        // passed over); stderr when empty. May be called from the worker thread.
        std::function<void(const std::string&)> say;
    };

    // Reads the file at `path` once, on the calling thread: a bounded read of
    // at most maxBytes. The path need not exist yet.
    explicit SettingsStore(std::string path);
    SettingsStore(std::string path, Options options);
    // Waits for a write that is still due: exitWait for a busy lock, and a
    // second more for a write in hand.
    ~SettingsStore() override;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The value under "Section/Key" as read at start, or as set since;
    // nothing when absent, or when the text there is not one this store could
    // have written (see Storable). The same snapshot answers every key.
    std::optional<std::string> Value(std::string_view key) const override;

    // Keeps the value in memory at once and has it written soon, merged into
    // the file as it is then; the newest value of each key wins. Returns at
    // once. False (and nothing kept) for a key or value that is not Storable.
    // A write that fails is tried again with the next change.
    bool Set(std::string_view key, std::string_view value) override;

    // Takes the key out of the file (every line of it) and out of memory;
    // the same way as Set otherwise. A section left with nothing but blank
    // lines goes too.
    bool Remove(std::string_view key) override;

    // See Store::Update: the rule runs here at once, and on the worker again,
    // under the lock, on the value the file holds then.
    bool Update(std::string_view key, Rule rule) override;

    // Whether the file's last line for the key held a value that is not
    // Storable when it was read at start, and the key was not set or
    // removed since.
    bool Unreadable(std::string_view key) const override;

    // Waits until everything set so far has been written, or the store has
    // given up on it (said once); false when `timeout` ran out first.
    bool WaitWritten(std::chrono::milliseconds timeout) const;

    // Keys are "Section/Key" of letters, digits, '_', '.' and '-'. Values are
    // non-empty text of letters, digits and "-_.:/+|~*": text that QSettings
    // and this store read back unchanged, with no quoting or escapes.
    static bool StorableKey(std::string_view key);
    static bool Storable(std::string_view value);

    // "Section/Key" to its new value, or to nothing for a key to remove.
    using Changes = std::map<std::string, std::optional<std::string>>;

    // The file's bytes with `changes` put in: each key's last line changed in
    // place, a missing key added to its section, a missing section added at
    // the end, a removed key's lines taken out (and its section's header,
    // where nothing else is left in it). Nothing for bytes that are
    // not text (a NUL byte): those are not rewritten at all.
    static std::optional<std::string> Merge(std::string_view file, const Changes& changes);

    struct Pending;
    struct State;

private:
    bool Change(std::string_view key, std::optional<std::string> value);

    std::shared_ptr<State> state_;
    std::chrono::milliseconds exitWait_;
};

}  // namespace vuvoza
