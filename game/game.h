// The puzzle core: the game state and the two operations that change the
// board, TurnGroup and NewBoard.
//
// Fields are plain and public on purpose: the window's handlers, the drawing
// layer and the tests all read and write them directly, with the widths the
// rest of the game assumes (16-bit counts and flags, a 32-bit float angle).
// The core reaches drawing and the platform only through Host.
#pragma once

#include <cstdint>

#include "game/board.h"
#include "game/host.h"

namespace vuvoza {

// Compared by order: > NoBoard a board is shown; < Shuffling a turn is the
// player's; > Ready a turn or a deal is already running.
enum Phase : std::int16_t { NoBoard = 0, Ready = 1, Turning = 2, Shuffling = 3 };

// The starting angle of a turn: 8 * pi/12, a third of a full turn. The group
// view uses the same truncated pi/12.
inline constexpr double kPiOver12 = 0.2617993877991;
inline constexpr float kTurnStartAngle = static_cast<float>(8 * kPiOver12);
inline constexpr std::int32_t kFrameMs = 30;
inline constexpr std::int16_t kMaxMoveCount = 9999;

class Game {
public:
    explicit Game(Host* host = nullptr) : host_(host) {}
    void SetHost(Host* host) { host_ = host; }

    // State. Board cells with column > row are never touched and stay 0.
    TileNumber Board[kRows][kRows] = {};
    TileNumber Ring[6] = {};
    std::int16_t selSlot = 0;
    std::int16_t selRow = 0;
    std::int16_t inPlaceCount = 0;
    std::int16_t lastRow = kMaxLastRow;
    Phase phase = NoBoard;
    Flag turnClockwise = kFalse;
    float turnAngle = 0.0f;
    std::int16_t moveCount = 0;
    Flag shufflePending = kFalse;
    std::int16_t groupViewX = 0;
    std::int16_t groupViewY = 0;

    // Copies the selected group between Board and Ring: store false loads the
    // Ring, store true writes it back and keeps inPlaceCount up to date. The
    // selected group must be valid for lastRow.
    void TransferRing(Flag store);
    // Permutes the Ring by a third of a turn in the direction of turnClockwise.
    void CycleRing();
    // Every cell of rows 0..6 to its home tile; inPlaceCount 28.
    void ResetBoard();
    // One third of a turn of the selected group, counted, animated and checked
    // for completion. Needs phase > NoBoard and a valid group selected with its
    // tiles in the Ring. Re-entrant: a call from inside the animation's event
    // pump turns at once and lets the running loop animate it.
    void TurnGroup();
    // Deals a board: solved, or scrambled while shufflePending is set.
    void NewBoard();
    // The Shuffle command: ask for a scrambled deal and deal it.
    void Shuffle();

    bool IsValid(int slot, int row) const { return IsValidGroup(slot, row, lastRow); }
    int GroupCount() const { return vuvoza::GroupCount(lastRow); }
    // The i-th cell of the selected group in ring order.
    Cell SelectedCell(int i) const { return RingCell(selSlot, selRow, i); }

private:
    Host* host_;
};

}  // namespace vuvoza
