// What the game remembers between runs, in its per-user SettingsStore: the
// board size under "Property/Layers" as the decimal text of lastRow ("3" to
// "6"), the window's zoom under "Property/Zoom" ("1" to "4"), and whether the
// tiles are drawn in the colour-safe table under "Property/ColourSafeTiles"
// ("true" or "false", as QSettings writes a bool), and the game in progress
// under "Game/Kept" (its form in game/kept_game.h).
//
// The store is only ever a convenience: a missing, garbled, unreadable or
// unwritable one never stops the game, which then plays with what it holds in
// memory. A bad value counts as no value and stays in the file as it is until
// the game writes that key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/played_deal.h"
#include "store/store.h"

namespace vuvoza {

// $XDG_CONFIG_HOME/Vuvoza/Vuvoza.conf, or $HOME/.config/Vuvoza/Vuvoza.conf
// when XDG_CONFIG_HOME is unset, empty or relative (the XDG base directory
// rules ignore a relative value): the file Qt's per-user QSettings names for
// organisation and application "Vuvoza". The bytes of the environment are
// kept as they are, whatever their encoding.
std::string StorePath();

// lastRow for a stored value, or nothing unless the value is exactly one of
// "3", "4", "5", "6". Anything else (other text, numbers out of range, blanks
// around a digit, leading zeros or signs, quotes, lists) is no value at all.
std::optional<std::int16_t> ParseLayers(const std::optional<std::string>& value);
// The same for the zoom: exactly one of "1", "2", "3", "4".
std::optional<int> ParseZoom(const std::optional<std::string>& value);

// The colour-safe choice: exactly "true" or "false"; anything else ("1",
// "True", "yes", blanks inside quotes ...) is no value.
std::optional<bool> ParseColourSafe(const std::optional<std::string>& value);

// The board size, the zoom and the colour-safe choice as the store holds
// them, and their writes
// (which return at once; see SettingsStore::Set).
std::optional<std::int16_t> ReadLayers(const Store& store);
void WriteLayers(Store& store, std::int16_t lastRow);
std::optional<int> ReadZoom(const Store& store);
void WriteZoom(Store& store, int zoom);
std::optional<bool> ReadColourSafe(const Store& store);
void WriteColourSafe(Store& store, bool on);

// The kept game; nothing when none is stored, and nothing when the one stored
// does not hold up, *whyNot then saying why in a few English words.
std::optional<PlayedDeal> ReadKeptGame(const Store& store, std::string* whyNot);
// Keeps d (see EncodeKeptGame), or clears the key for nothing and for a game
// too long to keep, which must not leave an older board to come back.
void WriteKeptGame(Store& store, const std::optional<PlayedDeal>& d);

}  // namespace vuvoza
