#include "store/settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "game/board.h"
#include "game/kept_game.h"
#include "render/zoom.h"

namespace vuvoza {

namespace {

constexpr std::string_view kLayers = "Property/Layers";
constexpr std::string_view kZoom = "Property/Zoom";
constexpr std::string_view kColourSafe = "Property/ColourSafeTiles";
// A section of its own: the game's state, not a preference.
constexpr std::string_view kKept = "Game/Kept";

// The home directory: $HOME when it is an absolute path, else the password
// database's entry, as Qt's QDir::homePath() falls back.
std::string Home() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd pw{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return "/";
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
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string base = config && config[0] == '/' ? std::string(config) : Home() + "/.config";
    return base + "/Vuvoza/Vuvoza.conf";
}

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

std::optional<PlayedDeal> ReadKeptGame(const Store& store, std::string* whyNot) {
    const std::optional<std::string> entry = store.Value(kKept);
    if (!entry) return std::nullopt;
    return DecodeKeptGame(*entry, whyNot);
}

void WriteKeptGame(Store& store, const std::optional<PlayedDeal>& d) {
    const std::optional<std::string> entry = d ? EncodeKeptGame(*d) : std::nullopt;
    if (entry)
        store.Set(kKept, *entry);
    else
        store.Remove(kKept);
}

}  // namespace vuvoza
