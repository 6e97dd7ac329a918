// What the game keeps between runs, as the play layer sees it: text values
// under "Section/Key" names. The per-user settings file (SettingsStore) is
// one such store; tests hand the play layer one held in memory (MemoryStore).
//
// A store is only ever a convenience: every call returns at once, a write that
// cannot be made costs what it would have kept and never the game.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vuvoza {

class Store {
public:
    virtual ~Store() = default;

    // The value under "Section/Key" as read at start or set since; nothing
    // when absent or not a value this store could have written.
    virtual std::optional<std::string> Value(std::string_view key) const = 0;
    // Keeps the value and has it written soon; false (and nothing kept) for a
    // key or value the store cannot hold.
    virtual bool Set(std::string_view key, std::string_view value) = 0;
    // Takes the key out; the same way as Set otherwise.
    virtual bool Remove(std::string_view key) = 0;

    // A change judged against what is stored: given the stored value (or
    // nothing), the new one, or nothing to leave the key as it is. A rule
    // may be called more than once and on another thread: it must depend on
    // nothing but its argument and what it holds.
    using Rule =
        std::function<std::optional<std::string>(const std::optional<std::string>& stored)>;
    // Applies `rule` to the value in memory at once, and again to the value
    // the file holds when the change is written (another game may have
    // written it since), so that the file gets the rule's verdict on what it
    // holds then. False (and nothing kept) for a key the store cannot hold;
    // a value the rule returns that the store cannot hold leaves the key.
    virtual bool Update(std::string_view key, Rule rule) = 0;

    // Whether a value under the key was there at start that this store
    // could not have written (Value then says nothing), and the key has not
    // been set or removed since: what a reader may name when it says what it
    // ignored.
    virtual bool Unreadable(std::string_view key) const {
        static_cast<void>(key);
        return false;
    }
};

}  // namespace vuvoza
