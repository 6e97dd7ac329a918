// A headless stand-in for both of the core's collaborators: a fake frame
// timer that a test runs slot by slot, scripted random values and a record of
// every seam call. Also the do-nothing platform of tests and benchmarks that
// draw for real.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/game.h"

namespace vuvoza::testing {

class FakeSeam : public Drawing, public Platform {
public:
    // The seam calls in order, e.g. "ShowCounter", "DrawGroupView".
    std::vector<std::string> calls;
    // The angle and the fake clock (ms) at each DrawGroupView.
    std::vector<float> frameAngles;
    std::vector<int> frameTimes;
    int messages = 0;
    // The fake clock, advanced by one frame per slot the timer runs.
    int now = 0;
    bool timerRunning = false;
    // Random values to hand out before falling back to the seeded generator.
    std::deque<double> randoms;
    std::mt19937_64 rng{12345};

    int frames() const { return static_cast<int>(frameAngles.size()); }
    int count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    // Runs the timer's next slot: the clock moves on one frame and the game's
    // frame verb runs. Does nothing while the timer is stopped.
    void Slot(Game& g) {
        if (!timerRunning) return;
        now += kFrameMs;
        g.NextFrame();
    }
    // Runs slots until the timer stops (at most `limit`).
    void RunTimer(Game& g, int limit = 1000) {
        for (int i = 0; i < limit && timerRunning; ++i) Slot(g);
    }

    void DrawTitle() override { calls.push_back("DrawTitle"); }
    void ShowBoard(const Position&) override { calls.push_back("ShowBoard"); }
    void ShowCounter(const Position&) override { calls.push_back("ShowCounter"); }
    void LiftGroup(const Position&, GroupAddress) override { calls.push_back("LiftGroup"); }
    void DropGroup(const Position&, GroupAddress) override { calls.push_back("DropGroup"); }
    void DrawGroupView(const Position&, GroupAddress, float angle) override {
        calls.push_back("DrawGroupView");
        frameAngles.push_back(angle);
        frameTimes.push_back(now);
    }
    void SetDefaultPointer() override { calls.push_back("SetDefaultPointer"); }
    void SetCrosshairPointer() override { calls.push_back("SetCrosshairPointer"); }
    void ShowCompletionMessage() override {
        calls.push_back("ShowCompletionMessage");
        ++messages;
    }
    void StartFrameTimer() override {
        calls.push_back("StartFrameTimer");
        timerRunning = true;
    }
    void StopFrameTimer() override {
        calls.push_back("StopFrameTimer");
        timerRunning = false;
    }
    double RandomValue() override {
        if (!randoms.empty()) {
            const double r = randoms.front();
            randoms.pop_front();
            return r;
        }
        return UnitInterval(rng());
    }
};

// The deal the game would keep for the next run, as a copy; nothing for a
// solved board or the title screen.
inline std::optional<PlayedDeal> DealToKeep(const Game& g) {
    if (!g.isDealToKeep()) return std::nullopt;
    return g.deal();
}

// The solved board of lastRow + 1 rows after the deal turns `turns`.
inline Position DealtPosition(int lastRow, const std::vector<GroupTurn>& turns) {
    Position p = SolvedPosition(lastRow);
    for (const GroupTurn& t : turns) ApplyDealTurn(p, t);
    return p;
}

inline int Recount(const Position& p) {
    int n = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c <= r; ++c) n += p.cells[r][c] == HomeNumber(r, c);
    return n;
}

inline bool IsPermutationOfHomes(const Position& p) {
    std::vector<int> seen;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c <= r; ++c) seen.push_back(p.cells[r][c]);
    std::vector<int> homes;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c <= r; ++c) homes.push_back(HomeNumber(r, c));
    std::sort(seen.begin(), seen.end());
    return seen == homes;
}

}  // namespace vuvoza::testing
