// What both desktop scenarios start from: the sprite sheet, a fresh home for
// the game, and how long a scenario took.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "render/surface.h"
#include "tests/e2e/play.h"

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

// What every desktop scenario starts from: a desktop of D's kind, the game's
// sheet, a scratch home and a Play on them. Start fails the test where the
// desktop did not come up or the sheet did not load; play() is there after.
template <typename D>
class Scenario {
public:
    Scenario(int width, int height) : desktop(width, height) {}
    void Start() {
        ASSERT_TRUE(desktop.ok()) << desktop.problem();
        std::string error;
        sheet_ = GameSheet(&error);
        ASSERT_TRUE(sheet_) << error;
        play_.emplace(desktop, *sheet_, home_.path());
    }
    Play& play() { return *play_; }

    D desktop;

private:
    std::optional<Surface> sheet_;
    // After the desktop and before the game: the game ends first, then its
    // home goes.
    ScratchHome home_;
    std::optional<Play> play_;
};

}  // namespace vuvoza::e2e
