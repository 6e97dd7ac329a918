#include "game/game.h"

#include <cmath>

namespace vuvoza {

namespace {

// Stands in for a missing host so that the core can run with no seam at all.
class NullHost final : public Host {
public:
    void DrawCounter(Flag) override {}
    void LiftGroup(Flag) override {}
    void DrawGroupView() override {}
    void ComposeBoard() override {}
    void PresentBoard() override {}
    void SetDefaultPointer() override {}
    void ShowCompletionMessage() override {}
    bool ProcessEvents(std::int32_t due) override {
        now_ = due;
        return true;
    }
    std::int32_t GetTickCount() override { return now_; }
    double RandomValue() override { return 0.0; }

private:
    std::int32_t now_ = 0;
};

Host& Fallback() {
    static NullHost host;
    return host;
}

}  // namespace

void Game::TransferRing(Flag store) {
    for (int i = 0; i < 6; ++i) {
        const Cell c = SelectedCell(i);
        TileNumber& cell = Board[c.row][c.col];
        if (store) {
            const TileNumber home = HomeNumber(c.row, c.col);
            inPlaceCount =
                static_cast<std::int16_t>(inPlaceCount - (cell == home) + (Ring[i] == home));
            cell = Ring[i];
        } else {
            Ring[i] = cell;
        }
    }
}

void Game::CycleRing() {
    TileNumber before[6];
    for (int i = 0; i < 6; ++i) before[i] = Ring[i];
    // Counter-clockwise moves the tile at index i to i + 2; clockwise to i - 2.
    const int from = turnClockwise ? 2 : 4;
    for (int i = 0; i < 6; ++i) Ring[i] = before[(i + from) % 6];
    turnAngle = turnClockwise ? kTurnStartAngle : -kTurnStartAngle;
}

void Game::ResetBoard() {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c <= r; ++c) Board[r][c] = HomeNumber(r, c);
    inPlaceCount = kCells;
}

void Game::TurnGroup() {
    Host& host = host_ ? *host_ : Fallback();

    CycleRing();
    TransferRing(kTrue);
    if (phase < Shuffling) {
        if (moveCount < kMaxMoveCount) ++moveCount;
        host.DrawCounter(kTrue);
    }
    if (phase > Ready) return;

    phase = Turning;
    // The mark advances by exactly one frame per frame and is never reset to
    // the clock, so a late frame shortens the following waits instead of
    // pushing the whole schedule back.
    std::int32_t mark = host.GetTickCount();
    do {
        turnAngle = static_cast<float>(static_cast<double>(turnAngle) * 0.75);
        if (std::fabs(turnAngle) < 0.0625f) turnAngle = 0.0f;
        host.DrawGroupView();
        do {
            // The program is closing: leave every loop on the stack at once,
            // without the completion sequence.
            if (!host.ProcessEvents(TickAdd(mark, kFrameMs))) return;
        } while (TickDiff(host.GetTickCount(), mark) < kFrameMs);
        mark = TickAdd(mark, kFrameMs);
        // Read afresh: a handler run by the pump may have turned again (full
        // angle) or ended the animation (0).
    } while (turnAngle != 0.0f);

    if (inPlaceCount == kCells && phase == Turning) {
        host.SetDefaultPointer();
        host.ShowCompletionMessage();
        host.LiftGroup(kTrue);
        selSlot = -1;
        shufflePending = kFalse;
    }
    phase = Ready;
}

void Game::NewBoard() {
    Host& host = host_ ? *host_ : Fallback();

    ResetBoard();
    if (shufflePending) {
        phase = Shuffling;
        const int n = GroupCount();
        for (int t = 0; t < n + 9; ++t) {
            const int k = static_cast<int>(std::floor(host.RandomValue() * n)) + 1;
            turnClockwise = host.RandomValue() < 0.5 ? kTrue : kFalse;
            const GroupAddress g = ShuffleEntry(k);
            selSlot = g.slot;
            selRow = g.row;
            TransferRing(kFalse);
            TurnGroup();
        }
    }
    host.ComposeBoard();
    phase = Ready;
    selSlot = -1;
    turnAngle = 0.0f;
    moveCount = 0;
    host.DrawCounter(kFalse);
    host.SetDefaultPointer();
    host.PresentBoard();
}

void Game::Shuffle() {
    shufflePending = kTrue;
    NewBoard();
}

}  // namespace vuvoza
