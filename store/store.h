// What the game keeps between runs, as the play layer sees it: text values
// under "Section/Key" names. The per-user settings file (SettingsStore) is
// one such store; tests hand the play layer one held in memory.
//
// A store is only ever a convenience: every call returns at once, a write that
// cannot be made costs what it would have kept and never the game.
#pragma once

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
};

}  // namespace vuvoza
