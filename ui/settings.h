// The one thing the game remembers between runs: the board size, kept in the
// per-user store of organisation and application "Vuvoza", group "Property",
// key "Layers", as the decimal text of lastRow ("3" to "6").
//
// The store is only ever a convenience: a missing, garbled, unreadable or
// unwritable one never stops the game, which then plays with the size it
// holds in memory.
#pragma once

#include <cstdint>
#include <optional>

class QVariant;

namespace vuvoza {

// lastRow for a stored value, or nothing unless the value is text that is
// exactly one of "3", "4", "5", "6". Anything else (other text, numbers out of
// range, blanks around a digit, leading zeros or signs, empty, huge, lists,
// byte arrays) counts as no value at all.
std::optional<std::int16_t> ParseLayers(const QVariant& value);

// Reads the store once. Nothing for an absent, bad or unreadable entry.
std::optional<std::int16_t> ReadLayers();

// Writes lastRow and flushes it to disk at once, so that a quit or a crash
// right afterwards loses nothing. False when the store reported a problem
// (it could not be written, or it was garbled before and has been rewritten);
// the caller plays on regardless.
bool WriteLayers(std::int16_t lastRow);

}  // namespace vuvoza
