/*
 * Translates preferences, kept games and playing times between typed values and the text a Store
 * holds. Reads pass the stored text through strict parsers that give nothing for text outside the
 * accepted form, which leaves the default to the caller; only the clock setting supplies its own.
 * Kept games have one entry per board size, and an older single entry under the bare key fills in
 * on reading for a size without one, until WriteKeptGame removes it.
 */
#include "store/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "game/board.h"
#include "game/kept_game.h"
#include "render/zoom.h"
#include "store/user_dirs.h"

namespace vuvoza {

namespace {

constexpr std::string_view kLayers = "Property/Layers";
constexpr std::string_view kZoom = "Property/Zoom";
constexpr std::string_view kColourSafe = "Property/ColourSafeTiles";
// A section of its own: the game's state, not a preference. One key a size,
// "Game/Kept4" to "Game/Kept7"; the bare one is version 1's single game.
constexpr std::string_view kKept = "Game/Kept";
constexpr std::string_view kKeptTime = "Game/Time";
constexpr std::string_view kClock = "Property/Clock";

// Takes the count of rows, not the index of the last row: a board with lastRow 4 is kept under
// "Game/Kept5".
std::string KeptKey(int rows) {
    return std::string(kKept) + std::to_string(rows);
}

// The size a version 1 entry names, without reading the rest: "1:<lastRow>:".
std::optional<int> Version1Size(std::string_view entry) {
    // The length test comes first so that the fixed positions exist. The result is the last row,
    // not the count: "1:4:" gives 4, a board of 5 rows.
    if (entry.size() < 4 || entry.substr(0, 2) != "1:" || entry[3] != ':') return std::nullopt;
    const char c = entry[2];
    if (c < '0' + kMinLastRow || c > '0' + kMaxLastRow) return std::nullopt;
    return c - '0';
}

// The one digit from `lo` to `hi` that the game writes, or nothing.
std::optional<int> ParseDigit(const std::optional<std::string>& value, int lo, int hi) {
    if (!value || value->size() != 1) return std::nullopt;
    const char c = value->front();
    if (c < '0' + lo || c > '0' + hi) return std::nullopt;
    return c - '0';
}

}  // namespace

std::string StorePath() {
    return UserBaseDirectory("XDG_CONFIG_HOME", ".config") + "/Vuvoza/Vuvoza.conf";
}

// The value is the index of the last row, so 5 rows are stored as "4", while the kept games' keys
// count rows.
std::optional<std::int16_t> ParseLayers(const std::optional<std::string>& value) {
    const std::optional<int> v = ParseDigit(value, kMinLastRow, kMaxLastRow);
    if (!v) return std::nullopt;
    return static_cast<std::int16_t>(*v);
}

std::optional<int> ParseZoom(const std::optional<std::string>& value) {
    return ParseDigit(value, zoom::kMin, zoom::kMax);
}

std::optional<bool> ParseColourSafe(const std::optional<std::string>& value) {
    if (value == "true") return true;
    if (value == "false") return false;
    return std::nullopt;
}

std::optional<std::int16_t> ReadLayers(const Store& store) {
    return ParseLayers(store.Value(kLayers));
}

void WriteLayers(Store& store, std::int16_t lastRow) {
    store.Set(kLayers, std::to_string(lastRow));
}

std::optional<int> ReadZoom(const Store& store) {
    return ParseZoom(store.Value(kZoom));
}

void WriteZoom(Store& store, int zoom) {
    store.Set(kZoom, std::to_string(zoom));
}

std::optional<bool> ReadColourSafe(const Store& store) {
    return ParseColourSafe(store.Value(kColourSafe));
}

void WriteColourSafe(Store& store, bool on) {
    store.Set(kColourSafe, on ? "true" : "false");
}

std::array<std::optional<PlayedDeal>, 4> ReadKeptGames(const Store& store,
                                                       std::vector<std::string>* complaints) {
    std::array<std::optional<PlayedDeal>, 4> kept;
    const auto complain = [&](std::string line) {
        if (complaints) complaints->push_back(std::move(line));
    };
    std::array<bool, 4> stored{};
    for (int lastRow = kMinLastRow; lastRow <= kMaxLastRow; ++lastRow) {
        const int rows = lastRow + 1;
        const std::string key = KeptKey(rows);
        const std::string of = "the kept game of " + std::to_string(rows) + " rows";
        const std::optional<std::string> entry = store.Value(key);
        if (!entry) {
            if (store.Unreadable(key))
                complain(of + " is unreadable (not text the game writes); starting afresh");
            continue;
        }
        const auto index = static_cast<std::size_t>(lastRow - kMinLastRow);
        // Marked before decoding, so that an entry that then fails still keeps version 1's game
        // out of its slot.
        stored[index] = true;
        std::string why;
        bool cut = false;
        std::optional<PlayedDeal> d = DecodeKeptGame(*entry, &why, &cut);
        // The slot follows from the key, so a board of another size would otherwise be handed out
        // as this one.
        if (d && d->position.lastRow != lastRow) {
            d.reset();
            why = "a board of another size";
        }
        if (!d) {
            complain(of + " is unreadable (" + why + "); starting afresh");
            continue;
        }
        if (cut)
            complain(of + " comes back with only its last " + std::to_string(d->playerTurns()) +
                     " turns: the earlier ones cannot be undone");
        kept[index] = std::move(d);
    }
    // Version 1's single game, as the kept game of its size where that size
    // has no entry of its own.
    if (const std::optional<std::string> entry = store.Value(kKept)) {
        std::string why;
        std::optional<PlayedDeal> d = DecodeKeptGame(*entry, &why);
        if (!d) {
            complain("the kept game is unreadable (" + why + "); starting afresh");
        } else {
            // The bare key names no size, so the slot comes from the decoded board: lastRow 5 goes
            // to slot 2, the one for 6 rows.
            const auto index = static_cast<std::size_t>(d->position.lastRow - kMinLastRow);
            if (!stored[index]) kept[index] = std::move(d);
        }
    } else if (store.Unreadable(kKept)) {
        complain("the kept game is unreadable (not text the game writes); starting afresh");
    }
    return kept;
}

void WriteKeptGame(Store& store, int rows, const std::optional<PlayedDeal>& d,
                   std::size_t* cutTurns) {
    WriteKeptGame(store, rows, d ? &*d : nullptr, cutTurns);
}

void WriteKeptGame(Store& store, int rows, const PlayedDeal* d, std::size_t* cutTurns) {
    // Cleared first, so that a removal reports no turns cut.
    if (cutTurns) *cutTurns = 0;
    if (d)
        store.Set(KeptKey(rows), EncodeKeptGame(*d, cutTurns));
    else
        store.Remove(KeptKey(rows));
    // Version 1's game goes once its size is written or removed; left there, it would come back on
    // the next read after a removal. An entry starting "1:4:" goes when rows is 5 and stays when
    // rows is 7; one whose size cannot be told goes at once.
    if (const std::optional<std::string> old = store.Value(kKept)) {
        const std::optional<int> size = Version1Size(*old);
        if (!size || *size + 1 == rows) store.Remove(kKept);
    } else if (store.Unreadable(kKept)) {
        store.Remove(kKept);
    }
}

std::optional<double> ParseKeptSeconds(const std::optional<std::string>& value) {
    if (!value || value->empty()) return std::nullopt;
    const std::string& v = *value;
    const std::size_t point = v.find('.');
    const std::size_t whole = point == std::string::npos ? v.size() : point;
    const std::size_t decimals = point == std::string::npos ? 0 : v.size() - point - 1;
    // A point needs digits on both sides: "84.2" has whole 2 and decimals 1, while ".5" and "84."
    // are refused.
    if (whole < 1 || whole > 8 || (point != std::string::npos && (decimals < 1 || decimals > 6)))
        return std::nullopt;
    double seconds = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i == point) continue;
        if (v[i] < '0' || v[i] > '9') return std::nullopt;
        if (i < whole) seconds = seconds * 10 + (v[i] - '0');
    }
    double scale = 0.1;
    // Without a point, whole is the full length and this loop does not run. For "84.2" the first
    // loop gives 84 and this one adds 2 * 0.1.
    for (std::size_t i = whole + 1; i < v.size(); ++i, scale /= 10) seconds += (v[i] - '0') * scale;
    return seconds;
}

std::optional<double> ReadKeptSeconds(const Store& store, int rows) {
    return ParseKeptSeconds(store.Value(std::string(kKeptTime) + std::to_string(rows)));
}

void WriteKeptSeconds(Store& store, int rows, std::optional<double> seconds) {
    const std::string key = std::string(kKeptTime) + std::to_string(rows);
    if (!seconds) {
        store.Remove(key);
        return;
    }
    // Rounding happens in whole tenths, so a carry reaches the seconds: 59.96 becomes 600 tenths
    // and "60.0". The clamp turns a negative time into 0 and keeps to the 8 whole digits
    // ParseKeptSeconds accepts.
    const long tenths = std::lround(std::clamp(*seconds, 0.0, 99999999.9) * 10);
    store.Set(key, std::to_string(tenths / 10) + "." + std::to_string(tenths % 10));
}

// Shares the exact "true" and "false" of the colour-safe setting; other text, or no value, hides
// the clock.
bool ReadClockShown(const Store& store) {
    return ParseColourSafe(store.Value(kClock)).value_or(false);
}

void WriteClockShown(Store& store, bool on) {
    store.Set(kClock, on ? "true" : "false");
}

}  // namespace vuvoza
