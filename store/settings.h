// What the game remembers between runs, in its per-user SettingsStore: the
// board size under "Property/Layers" as the decimal text of lastRow ("3" to
// "6"), the window's zoom under "Property/Zoom" ("1" to "4"), and whether the
// tiles are drawn in the colour-safe table under "Property/ColourSafeTiles"
// ("true" or "false", as QSettings writes a bool), and the game in progress
// of each board size under "Game/Kept4" to "Game/Kept7" (its form in
// game/kept_game.h). "Game/Kept", where one game of any size was kept in
// version 1 of the form, is still read as the kept game of its size.
//
// The store is only ever a convenience: a missing, garbled, unreadable or
// unwritable one never stops the game, which then plays with what it holds in
// memory. A bad value counts as no value and stays in the file as it is until
// the game writes that key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The kept game of each size, index rows - 4 (lastRow - kMinLastRow);
// nothing where none is stored or the one stored does not hold up. Each entry
// that does not hold up, or that comes back cut, adds one line to
// *complaints (if given) saying so and why, in English and without the
// "vuvoza: " its saying puts in front. An entry of a size stays as it is until
// that size's game is written.
std::array<std::optional<PlayedDeal>, 4> ReadKeptGames(const Store& store,
                                                       std::vector<std::string>* complaints);
// Keeps d as the kept game of `rows` rows (see EncodeKeptGame), or takes that
// size's entry out for nothing. Either way a version 1 entry of that size (or
// one of no size at all, or one that is not text the game writes) goes too. *cutTurns, if given,
// gets how many of d's turns the entry leaves out (0 for nothing cut).
void WriteKeptGame(Store& store, int rows, const std::optional<PlayedDeal>& d,
                   std::size_t* cutTurns = nullptr);
// The same for the deal d points to, or nothing for null: what keeping a turn
// costs then does not grow with the game's length.
void WriteKeptGame(Store& store, int rows, const PlayedDeal* d, std::size_t* cutTurns = nullptr);

// The playing time of the kept game of `rows` rows, in seconds, under
// "Game/Time4" to "Game/Time7" beside the entry (which older games wrote
// alone): plain decimal, a point and at most six decimals ("84.2"), below
// 100,000,000. Anything else is no time: the kept game then comes back at 0.
std::optional<double> ParseKeptSeconds(const std::optional<std::string>& value);
std::optional<double> ReadKeptSeconds(const Store& store, int rows);
// Keeps the time (written to a tenth), or takes it out for nothing.
void WriteKeptSeconds(Store& store, int rows, std::optional<double> seconds);

// Whether the clock is shown, under "Property/Clock": exactly "true" or
// "false"; anything else is off.
bool ReadClockShown(const Store& store);
void WriteClockShown(Store& store, bool on);

}  // namespace vuvoza
