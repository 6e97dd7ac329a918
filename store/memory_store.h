// A Store held in memory: what the play layer's tests hand it in place of the
// settings file. It takes the keys and values the settings file takes, so a
// test sees the refusals the game would meet.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "store/settings_store.h"
#include "store/store.h"

namespace vuvoza {

class MemoryStore final : public Store {
public:
    MemoryStore() = default;
    // Starts with these values, as a file read at start would.
    explicit MemoryStore(std::map<std::string, std::string, std::less<>> values)
        : values_(std::move(values)) {}

    std::optional<std::string> Value(std::string_view key) const override {
        const auto i = values_.find(key);
        if (i == values_.end()) return std::nullopt;
        return i->second;
    }
    bool Set(std::string_view key, std::string_view value) override {
        if (!SettingsStore::StorableKey(key) || !SettingsStore::Storable(value)) return false;
        values_.insert_or_assign(std::string(key), std::string(value));
        return true;
    }
    bool Remove(std::string_view key) override {
        if (!SettingsStore::StorableKey(key)) return false;
        if (const auto i = values_.find(key); i != values_.end()) values_.erase(i);
        return true;
    }
    bool Update(std::string_view key, Rule rule) override {
        if (!SettingsStore::StorableKey(key)) return false;
        if (const std::optional<std::string> v = rule(Value(key)); v && SettingsStore::Storable(*v))
            values_.insert_or_assign(std::string(key), *v);
        return true;
    }

    // Every value held, for a test to compare whole.
    const std::map<std::string, std::string, std::less<>>& values() const { return values_; }

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace vuvoza
