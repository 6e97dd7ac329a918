// A headless stand-in for both of the core's collaborators: a fake clock, a
// scripted event pump and a record of every seam call. Also the do-nothing
// platform of tests and benchmarks that draw for real.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/game.h"

namespace vuvoza::testing {

class FakeSeam : public Drawing, public Platform {
public:
    // The seam calls in order, e.g. "DrawCounter(-1)", "DrawGroupView".
    std::vector<std::string> calls;
    // turnAngle and the clock at each DrawGroupView.
    std::vector<float> frameAngles;
    std::vector<std::int32_t> frameTicks;
    int pumps = 0;
    int messages = 0;
    // How many pumps are on the stack now, and the most there ever were: one
    // for each animation loop running.
    int pumpDepth = 0;
    int maxPumpDepth = 0;
    // Runs at the start of every pump, after the scripted actions.
    std::function<void()> everyPump;

    std::int32_t now = 1000;
    bool closing = false;

    // Runs `action` inside the first pump after frame `frame` (1-based count
    // of DrawGroupView calls so far) has been drawn.
    void At(int frame, std::function<void()> action) {
        script_[frame].push_back(std::move(action));
    }
    // Makes the pump after frame `frame` overrun by `ms` (a slow handler).
    void DelayAt(int frame, std::int32_t ms) { delays_[frame] += ms; }
    // Random values to hand out before falling back to the seeded generator.
    std::deque<double> randoms;
    std::mt19937_64 rng{12345};

    int frames() const { return static_cast<int>(frameAngles.size()); }
    int count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    void DrawCounter(const Game&, Flag present) override {
        calls.push_back("DrawCounter(" + std::to_string(present) + ")");
    }
    void LiftGroup(const Game&, Flag drop) override {
        calls.push_back("LiftGroup(" + std::to_string(drop) + ")");
    }
    void DrawGroupView(const Game& g) override {
        calls.push_back("DrawGroupView");
        frameAngles.push_back(g.turnAngle);
        frameTicks.push_back(now);
    }
    void ComposeBoard(const Game&) override { calls.push_back("ComposeBoard"); }
    void PresentBoard() override { calls.push_back("PresentBoard"); }
    void SetDefaultPointer() override { calls.push_back("SetDefaultPointer"); }
    void SetCrosshairPointer() override { calls.push_back("SetCrosshairPointer"); }
    void ShowCompletionMessage() override {
        calls.push_back("ShowCompletionMessage");
        ++messages;
    }
    bool ProcessEvents(std::int32_t due) override {
        ++pumps;
        maxPumpDepth = std::max(maxPumpDepth, ++pumpDepth);
        const int frame = frames();
        if (auto it = script_.find(frame); it != script_.end()) {
            auto actions = std::move(it->second);
            script_.erase(it);
            for (auto& a : actions) a();
        }
        if (everyPump) everyPump();
        --pumpDepth;
        if (auto it = delays_.find(frame); it != delays_.end()) {
            now = TickAdd(now, it->second);
            delays_.erase(it);
        }
        // Wait until due, as a real pump would, unless we are already late.
        if (TickDiff(due, now) > 0) now = due;
        return !closing;
    }
    std::int32_t GetTickCount() override { return now; }
    double RandomValue() override {
        if (!randoms.empty()) {
            const double r = randoms.front();
            randoms.pop_front();
            return r;
        }
        return UnitInterval(rng());
    }

private:
    std::map<int, std::vector<std::function<void()>>> script_;
    std::map<int, std::int32_t> delays_;
};

inline void Turn(Game& g, bool clockwise) {
    g.turnClockwise = clockwise ? kTrue : kFalse;
    g.TurnGroup();
}

inline int Recount(const Game& g) {
    int n = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c <= r; ++c) n += g.Board[r][c] == HomeNumber(r, c);
    return n;
}

inline bool IsPermutationOfHomes(const Game& g) {
    std::vector<int> seen;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c <= r; ++c) seen.push_back(g.Board[r][c]);
    std::vector<int> homes;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c <= r; ++c) homes.push_back(HomeNumber(r, c));
    std::sort(seen.begin(), seen.end());
    return seen == homes;
}

}  // namespace vuvoza::testing
