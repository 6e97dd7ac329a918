// The whole seam of the puzzle core, backed by the drawing layer: drawing
// calls go to Pictures with the game's state, everything else to a Platform
// that the window (or a test) supplies. Keeps the core free of both.
#pragma once

#include <cstdint>

#include "game/game.h"
#include "game/host.h"
#include "render/pictures.h"

namespace vuvoza {

// The platform's part of the seam.
class Platform {
public:
    virtual ~Platform() = default;
    virtual void SetDefaultPointer() = 0;
    // Modal "完成しました" box; returns when dismissed.
    virtual void ShowCompletionMessage() = 0;
    // Same contract as Host::ProcessEvents: deliver pending events at least
    // once, wait for more until `due`, false once the program is ending.
    virtual bool ProcessEvents(std::int32_t due) = 0;
    virtual std::int32_t GetTickCount() = 0;
    // 0 <= r < 1.
    virtual double RandomValue() = 0;
};

class RenderHost final : public Host {
public:
    // Installs itself as g's host. g, p and platform must outlive it; the
    // destructor detaches it from g again.
    RenderHost(Game& g, Pictures& p, Platform& platform);
    ~RenderHost() override;
    RenderHost(const RenderHost&) = delete;
    RenderHost& operator=(const RenderHost&) = delete;

    void DrawCounter(Flag present) override;
    void LiftGroup(Flag drop) override;
    void DrawGroupView() override;
    void ComposeBoard() override;
    void PresentBoard() override;
    void SetDefaultPointer() override;
    void ShowCompletionMessage() override;
    bool ProcessEvents(std::int32_t due) override;
    std::int32_t GetTickCount() override;
    double RandomValue() override;

    // The window's paint event.
    void Form_Paint();

    Game& game() { return game_; }
    Pictures& pictures() { return pictures_; }

private:
    Game& game_;
    Pictures& pictures_;
    Platform& platform_;
};

}  // namespace vuvoza
