// What the game remembers between runs, in the per-user store of organisation
// and application "Vuvoza": the board size under "Property/Layers" as the
// decimal text of lastRow ("3" to "6"), the window's zoom under
// "Property/Zoom" ("1" to "4"), and any further key the same way.
//
// The store is only ever a convenience: a missing, garbled, unreadable or
// unwritable one never stops the game, which then plays with what it holds in
// memory. Nor may an odd thing at the store's path stop or harm anything:
// whatever is there that is not a regular file, directly or through symlinks
// (a FIFO, a socket, a device, a directory), reads as an empty store and is
// never opened, read or written.
#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace vuvoza {

// $XDG_CONFIG_HOME/Vuvoza/Vuvoza.conf, or ~/.config/Vuvoza/Vuvoza.conf: the
// file Qt's own per-user store for the game has always used.
QString StorePath();

// The value stored under key (e.g. "Property/Layers"), or an invalid QVariant
// when there is none: no store, a garbled or unreadable one, or something at
// the path that is not a regular file.
QVariant ReadSetting(const QString& key);

// Stores value under key and flushes it to disk at once, so that a quit or a
// crash right afterwards loses nothing. Writes only where the path, after
// following symlinks, is a regular file or nothing yet; a symlink to a file
// stays a symlink and its target gets the new contents. Anything else is left
// untouched, and the first time that happens in a run the game says so on
// stderr. False when the value was not saved, or the store reported a problem
// (it was garbled before and has been rewritten); the caller plays on.
bool WriteSetting(const QString& key, const QString& value);

// lastRow for a stored value, or nothing unless the value is text that is
// exactly one of "3", "4", "5", "6". Anything else (other text, numbers out of
// range, blanks around a digit, leading zeros or signs, empty, huge, lists,
// byte arrays) counts as no value at all.
std::optional<std::int16_t> ParseLayers(const QVariant& value);
// The same for the zoom: exactly one of "1", "2", "3", "4".
std::optional<int> ParseZoom(const QVariant& value);

// Reads the board size once. Nothing for an absent, bad or unreadable entry.
std::optional<std::int16_t> ReadLayers();

// Writes lastRow as the board size; see WriteSetting.
bool WriteLayers(std::int16_t lastRow);

// Reads the zoom once, and writes it; as for the board size, a bad entry is
// no entry and is left as it is until the game writes the key.
std::optional<int> ReadZoom();
bool WriteZoom(int zoom);

}  // namespace vuvoza
