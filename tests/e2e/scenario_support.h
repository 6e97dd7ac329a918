// What both desktop scenarios start from: the sprite sheet, a fresh home for
// the game, and how long a scenario took.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "render/surface.h"

namespace vuvoza::e2e {

// The game's own sprite sheet, or nothing with the reason in *error.
std::optional<Surface> GameSheet(std::string* error);

// A new empty directory under /tmp, removed at the end unless the test has
// failed: then it is kept, with the failure pictures, and named on stderr.
class ScratchHome {
public:
    ScratchHome();
    ~ScratchHome();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Prints how long the scenario ran when it ends, for the record.
class Stopwatch {
public:
    explicit Stopwatch(std::string what)
        : what_(std::move(what)), start_(std::chrono::steady_clock::now()) {}
    ~Stopwatch();

private:
    std::string what_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace vuvoza::e2e
