// The puzzle core: the position on the table, what the player points at, the
// turn animation, and the verbs a player has.
//
// Input of every kind (pointer, keys, menus, the hint) reaches the game as
// one of the verbs below; everything else is read through accessors. The
// core reaches drawing and the platform only through the Drawing and
// Platform it is constructed with (game/seam.h), and never waits: a turn is
// stored at once and animated one NextFrame call per frame-timer slot.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/board.h"
#include "game/played_deal.h"
#include "game/position.h"
#include "game/seam.h"

namespace vuvoza {

// NoBoard: the title screen, before the first deal. Ready: a board is shown
// and nothing moves. Turning: a turn is animating.
enum class Phase : std::uint8_t { NoBoard, Ready, Turning };

// Who made a turn: a hinted turn marks its deal as hinted.
enum class TurnBy : std::uint8_t { Player, Hint };

// The starting angle of a turn: 8 * pi/12, a third of a full turn.
inline constexpr float kTurnStartAngle = static_cast<float>(8 * kPiOver12);
inline constexpr int kFrameMs = 30;

// The angle of the next animation frame: three quarters of `angle`, computed
// in double and stored as float, and 0 once below 0.0625.
constexpr float NextFrameAngle(float angle) {
    const auto next = static_cast<float>(static_cast<double>(angle) * 0.75);
    return next < 0.0625f && next > -0.0625f ? 0.0f : next;
}

class Game {
public:
    // Starts on the title screen of a board of lastRow + 1 rows (lastRow
    // kMinLastRow..kMaxLastRow) and draws it; nothing is dealt yet. drawing
    // and platform must outlive the game.
    Game(Drawing& drawing, Platform& platform, int lastRow = kMaxLastRow);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // --- Verbs --------------------------------------------------------------
    // While the completion message is open, and after End, every verb does
    // nothing.

    // On the title screen, deals the board the title stands for: solved, as
    // no shuffle can be pending there. Otherwise nothing.
    void LeaveTitle();
    // Deals a scrambled board, and keeps dealing scrambled boards (a size
    // change included) until the player completes one. A scrambled deal is
    // never solved: one that comes out so is dealt again with fresh random
    // values (so a platform whose values keep solving the board never lets it
    // return).
    void Shuffle();
    // Deals p, a board prepared whole elsewhere, as Shuffle deals one: it
    // becomes a scrambled deal at counter 0 (its turns the deal's own, which
    // must lead from the solved board to it), the board on the table kept for
    // Undo, the shuffle pending after it. p may be of another size than the
    // table's; it must be a reachable, unsolved arrangement.
    void DealPrepared(Position p);
    // Deals the board on the table again as it was dealt: counter 0, the
    // player's turns gone (a hint seen on it stays seen), the board as it
    // stood kept for Undo as a deal keeps one. Nothing on the title screen or on a deal not yet
    // turned.
    void Restart();
    // Another board size, lastRow kMinLastRow..kMaxLastRow: deals a board of
    // it, scrambled while a shuffle is pending, else solved. Returns whether
    // the size changed; the current size or one out of range does nothing.
    bool SetSize(int lastRow);
    // The pointer's verb: selects group g, or none where g is nothing or no
    // valid group of the board. A change drops the group selected before,
    // lifts the new one and ends a running animation after its current frame.
    // Nothing can be selected on the title screen or on a solved board.
    void Select(std::optional<GroupAddress> g);
    // A third of a turn of t.group: it becomes the selection first, as
    // Select(t.group) would make it, and the turn is made only if it is then
    // the selection. Counted and animated from the full angle; during a
    // running animation of the same group the animation restarts from the
    // full angle on its running schedule.
    void Play(GroupTurn t, TurnBy by = TurnBy::Player);
    // Takes back the player's last turn on this board, animated as the
    // opposite turn of its group (which becomes the selection) and counted
    // back by one. With no turn left to take back, brings back the board
    // dealt before this one as it was left, with its own history, as a deal
    // shows a board; the first deal after the title screen is where it
    // stops. A board made playable again by it is played as before it was
    // completed.
    void Undo();
    // Plays again the last turn Undo took back, animated and counted as a
    // turn; with none, goes forward to the board Undo left. A turn or a deal
    // drops everything Redo could bring back.
    void Redo();
    // On the title screen only: a game to come back to, the kept game of
    // its size (one per size; a later offer of the same size replaces an
    // earlier one). The first deal of that size shows d instead of a new
    // board: LeaveTitle when the title stands for d's size, SetSize to it at
    // any time after; a Shuffle on the title screen deals anew with the
    // title size's d before it in the undo history. d must be a scrambled,
    // unsolved deal whose turns lead to its board (as DecodeKeptGame gives
    // it).
    void OfferKeptDeal(PlayedDeal d);
    // Whether a kept game of lastRow + 1 rows is still offered.
    bool hasKeptDealFor(int lastRow) const {
        return lastRow >= kMinLastRow && lastRow <= kMaxLastRow &&
               offered_[static_cast<std::size_t>(lastRow - kMinLastRow)].has_value();
    }
    // One slot of the frame timer: draws the next frame of the animation, or,
    // at the slot after the last frame, ends it; a completed board then shows
    // the completion message. Does nothing when no turn is animating.
    void NextFrame();
    // The player dismissed the completion message: the group goes back into
    // the board, nothing is selected and the pending shuffle is over.
    void DismissCompletion();
    // Shows p in place of the board, as a deal shows a new one: nothing
    // selected, no animation; the pending shuffle stays as it was. p.lastRow
    // must lie in kMinLastRow..kMaxLastRow and p.cells hold the home tiles in
    // some order, with every row below lastRow at home.
    void SetPosition(Position p);
    // Draws everything on the table afresh, as it stands, through the
    // Drawing: for pictures that changed their colours. Changes nothing.
    void Redraw();
    // The program is ending: the animation stops and no verb acts any more.
    void End();

    // --- Reading ------------------------------------------------------------
    const Position& position() const { return deal_.position; }
    int lastRow() const { return deal_.position.lastRow; }
    int rows() const { return deal_.position.lastRow + 1; }
    bool isSolved() const { return deal_.position.solved(); }
    Phase phase() const { return phase_; }
    bool isAnimating() const { return phase_ == Phase::Turning; }
    std::optional<GroupAddress> selection() const { return selection_; }
    // Radians the group view turns the selected group's tiles counter-
    // clockwise from their cells: 0 at rest.
    float turnAngle() const { return turnAngle_; }
    bool isShufflePending() const { return shufflePending_; }
    bool isCompletionOpen() const { return completionOpen_; }
    bool hasEnded() const { return ended_; }
    // Whether verbs act now (not while the completion message is open or
    // after End).
    bool takesInput() const { return !completionOpen_ && !ended_; }
    bool canUndo() const;
    bool canRedo() const;
    // The deal on the table and what the player did with it. Meaningful only
    // once a board is dealt.
    const PlayedDeal& deal() const { return deal_; }
    // Whether the deal on the table is one to keep for the next run: dealt,
    // scrambled and unsolved.
    bool isDealToKeep() const;
    // Grows with every change of the deal on the table (a turn, an undo, a
    // redo, another deal) and nothing else: what follows the deal compares it
    // rather than the deal itself.
    std::uint64_t dealRevision() const { return dealRevision_; }
    // Grows with every board shown as a deal shows it: a new deal, another
    // deal Undo or Redo went to, the kept game brought back.
    std::uint64_t dealsShown() const { return dealsShown_; }
    // What follows the game from outside reads after each verb, at once: the
    // revision counters above, the selection and what the verbs can do now.
    struct Status {
        int rows = 0;
        int moveCount = 0;
        Phase phase = Phase::NoBoard;
        std::optional<GroupAddress> selection;
        std::uint64_t dealRevision = 0, solvingTurns = 0, dealsShown = 0;
        bool solved = false, canUndo = false, canRedo = false, completionOpen = false,
             takesInput = false;
    };
    Status status() const;
    // Whether the deal on the table is an offered one (OfferKeptDeal) that
    // came back and has not changed since: the store holds it as it is.
    bool isDealAsOffered() const { return dealRevision_ == offeredRevision_; }
    // Grows with every turn that leaves the board solved, the moment it is
    // applied, before its swing is drawn.
    std::uint64_t solvingTurns() const { return solvingTurns_; }

private:
    // A board left for another deal, with the pending shuffle it was left
    // with: what Undo and Redo step between.
    struct LeftDeal {
        PlayedDeal deal;
        bool shufflePending = false;
    };

    // A new deal of lastRow + 1 rows, scrambled if scramble, with the board
    // on the table, if any, kept for Undo.
    void NewDeal(int lastRow, bool scramble);
    // A new board of the current size, scrambled while a shuffle is pending.
    void Deal();
    // The deal offered for lastRow, if any, becomes the one on the table, the
    // board there, if any, kept for Undo. Returns whether it did.
    bool TakeOfferedDeal(int lastRow);
    // Puts d on the table as a deal shows a board.
    void ShowLeftDeal(LeftDeal d);
    // Counts and animates turn t of the selected group, already applied.
    void AnimateTurn(GroupTurn t);
    // Shows the position as dealt: no selection, no animation.
    void ShowNewBoard();
    void StopAnimation();

    Drawing& drawing_;
    Platform& platform_;
    PlayedDeal deal_;
    // The deals Undo goes back to, the latest last, and those Redo goes
    // forward to, the nearest last.
    std::vector<LeftDeal> earlier_;
    std::vector<LeftDeal> later_;
    // The kept games not yet taken, index lastRow - kMinLastRow.
    std::array<std::optional<PlayedDeal>, kMaxLastRow - kMinLastRow + 1> offered_;
    Phase phase_ = Phase::NoBoard;
    std::optional<GroupAddress> selection_;
    float turnAngle_ = 0.0f;
    bool shufflePending_ = false;
    bool completionOpen_ = false;
    bool ended_ = false;
    std::uint64_t dealRevision_ = 0;
    std::uint64_t dealsShown_ = 0;
    // dealRevision_ when an offered deal came back; never a revision before.
    std::uint64_t offeredRevision_ = ~std::uint64_t{0};
    std::uint64_t solvingTurns_ = 0;
};

}  // namespace vuvoza
