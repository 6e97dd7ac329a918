#include "game/game.h"

#include <cmath>
#include <utility>

namespace vuvoza {

Game::Game(Drawing& drawing, Platform& platform, int lastRow)
    : drawing_(drawing), platform_(platform) {
    deal_.position = SolvedPosition(lastRow);
    drawing_.DrawTitle();
}

void Game::LeaveTitle() {
    if (!takesInput() || phase_ != Phase::NoBoard) return;
    if (TakeOfferedDeal(lastRow())) return;
    NewDeal(lastRow(), false);
}

void Game::Shuffle() {
    if (!takesInput()) return;
    // Behind the new deal, so that Undo brings the kept game back.
    std::optional<PlayedDeal>& kept = offered_[static_cast<std::size_t>(lastRow() - kMinLastRow)];
    if (phase_ == Phase::NoBoard && kept) {
        earlier_.push_back({std::move(*kept), true});
        kept.reset();
    }
    NewDeal(lastRow(), true);
}

void Game::DealPrepared(Position p) {
    if (!takesInput() || p.lastRow < kMinLastRow || p.lastRow > kMaxLastRow) return;
    std::optional<PlayedDeal>& kept = offered_[static_cast<std::size_t>(lastRow() - kMinLastRow)];
    if (phase_ == Phase::NoBoard && kept) {
        earlier_.push_back({std::move(*kept), true});
        kept.reset();
    }
    StopAnimation();
    if (phase_ != Phase::NoBoard) earlier_.push_back({std::move(deal_), shufflePending_});
    later_.clear();
    shufflePending_ = true;
    p.moveCount = 0;
    const std::size_t dealt = p.turns.size();
    deal_ = {std::move(p), dealt, {}, true, false};
    ShowNewBoard();
}

void Game::Restart() {
    if (!takesInput() || phase_ == Phase::NoBoard) return;
    if (deal_.playerTurns() == 0 && deal_.redo.empty()) return;
    StopAnimation();
    // The board as dealt is where the deal's own turns lead.
    Position dealt = SolvedPosition(lastRow());
    for (std::size_t i = 0; i < deal_.dealTurns; ++i) ApplyDealTurn(dealt, deal_.position.turns[i]);
    // A hint seen on the deal stays seen: its solve still sets no record.
    PlayedDeal again{std::move(dealt), deal_.dealTurns, {}, deal_.shuffled, deal_.hinted};
    earlier_.push_back({std::move(deal_), shufflePending_});
    later_.clear();
    shufflePending_ = again.shuffled;
    deal_ = std::move(again);
    ShowNewBoard();
}

bool Game::SetSize(int lastRow) {
    if (!takesInput() || lastRow < kMinLastRow || lastRow > kMaxLastRow) return false;
    // A size whose kept game has not come back yet brings it back.
    const int before = this->lastRow();
    if (TakeOfferedDeal(lastRow)) return lastRow != before;
    if (lastRow == before) return false;
    NewDeal(lastRow, shufflePending_);
    return true;
}

void Game::OfferKeptDeal(PlayedDeal d) {
    const int at = d.position.lastRow - kMinLastRow;
    if (phase_ != Phase::NoBoard || at < 0 || at >= static_cast<int>(offered_.size())) return;
    offered_[static_cast<std::size_t>(at)] = std::move(d);
}

void Game::Select(std::optional<GroupAddress> g) {
    // A solved board is not played: not the solved first deal, and not a
    // completed board while its last turn still swings into place.
    if (!takesInput() || phase_ == Phase::NoBoard || isSolved()) return;
    if (g && !IsValidGroup(*g, lastRow())) g.reset();
    if (g == selection_) return;
    if (selection_) drawing_.DropGroup(deal_.position, *selection_);
    selection_ = g;
    // A running animation ends at its next slot, without drawing again.
    turnAngle_ = 0.0f;
    if (g) {
        drawing_.LiftGroup(deal_.position, *g);
        platform_.SetCrosshairPointer();
    } else {
        platform_.SetDefaultPointer();
    }
}

void Game::Play(GroupTurn t, TurnBy by) {
    if (completionOpen_ || ended_ || phase_ == Phase::NoBoard) return;
    if (selection_ != t.group) {
        Select(t.group);
        if (selection_ != t.group) return;
    }
    ApplyPlayerTurn(deal_.position, t);
    ++dealRevision_;
    if (deal_.position.solved()) ++solvingTurns_;
    if (by == TurnBy::Hint) deal_.hinted = true;
    // A new turn is a new branch of the game: what was undone is gone.
    deal_.redo.clear();
    later_.clear();
    AnimateTurn(t);
}

Game::Status Game::status() const {
    // Written out rather than through the accessors: the play layer reads it
    // after every verb.
    const bool input = !completionOpen_ && !ended_;
    const bool dealt = phase_ != Phase::NoBoard;
    Status s;
    s.rows = deal_.position.lastRow + 1;
    s.moveCount = deal_.position.moveCount;
    s.phase = phase_;
    s.selection = selection_;
    s.dealRevision = dealRevision_;
    s.solvingTurns = solvingTurns_;
    s.dealsShown = dealsShown_;
    s.solved = deal_.position.inPlace == kCells;
    s.canUndo =
        input && dealt && (deal_.position.turns.size() > deal_.dealTurns || !earlier_.empty());
    s.canRedo = input && dealt && (!deal_.redo.empty() || !later_.empty());
    s.completionOpen = completionOpen_;
    s.takesInput = input;
    return s;
}

bool Game::canUndo() const {
    return !completionOpen_ && !ended_ && phase_ != Phase::NoBoard &&
           (deal_.playerTurns() > 0 || !earlier_.empty());
}

bool Game::canRedo() const {
    return !completionOpen_ && !ended_ && phase_ != Phase::NoBoard &&
           (!deal_.redo.empty() || !later_.empty());
}

void Game::Undo() {
    if (!canUndo()) return;
    const std::size_t taken = deal_.playerTurns();
    if (taken == 0) {
        later_.push_back({std::move(deal_), shufflePending_});
        LeftDeal back = std::move(earlier_.back());
        earlier_.pop_back();
        ShowLeftDeal(std::move(back));
        return;
    }
    const GroupTurn last = deal_.position.turns.back();
    TakeBackPlayerTurn(deal_.position, taken);
    ++dealRevision_;
    deal_.redo.push_back(last);
    if (!deal_.position.solved()) shufflePending_ = deal_.shuffled;
    // Selected only now: on a completed board nothing can be, and the turn
    // taken back made it playable.
    if (selection_ != last.group) Select(last.group);
    AnimateTurn({last.group, !last.clockwise});
}

void Game::Redo() {
    if (!canRedo()) return;
    if (deal_.redo.empty()) {
        earlier_.push_back({std::move(deal_), shufflePending_});
        LeftDeal next = std::move(later_.back());
        later_.pop_back();
        ShowLeftDeal(std::move(next));
        return;
    }
    const GroupTurn t = deal_.redo.back();
    deal_.redo.pop_back();
    Select(t.group);
    ApplyPlayerTurn(deal_.position, t);
    ++dealRevision_;
    if (isSolved()) ++solvingTurns_;
    AnimateTurn(t);
}

void Game::AnimateTurn(GroupTurn t) {
    // Drawn from where the tiles stood before the turn, swinging into place.
    turnAngle_ = t.clockwise ? kTurnStartAngle : -kTurnStartAngle;
    drawing_.ShowCounter(deal_.position);
    // A running animation plays this turn from the full angle on its own
    // schedule, rather than starting the slots afresh.
    if (phase_ == Phase::Turning) return;
    phase_ = Phase::Turning;
    // The slots count from the press, and the first frame comes at once, at
    // three quarters of the full angle: the tiles are never drawn where they
    // stood.
    platform_.StartFrameTimer();
    NextFrame();
}

void Game::NextFrame() {
    if (phase_ != Phase::Turning) return;
    if (turnAngle_ != 0.0f) {
        turnAngle_ = NextFrameAngle(turnAngle_);
        drawing_.DrawGroupView(deal_.position, *selection_, turnAngle_);
        return;
    }
    // The slot after the last frame (or after a selection change set the
    // angle to 0): the turn is over.
    StopAnimation();
    if (!isSolved()) return;
    platform_.SetDefaultPointer();
    completionOpen_ = true;
    platform_.ShowCompletionMessage();
}

void Game::DismissCompletion() {
    if (!completionOpen_ || ended_) return;
    completionOpen_ = false;
    if (selection_) drawing_.DropGroup(deal_.position, *selection_);
    selection_.reset();
    shufflePending_ = false;
}

void Game::SetPosition(Position p) {
    if (!takesInput()) return;
    StopAnimation();
    const std::size_t dealt = p.turns.size();
    deal_ = {std::move(p), dealt, {}, shufflePending_, false};
    later_.clear();
    ShowNewBoard();
}

bool Game::isDealToKeep() const {
    return phase_ != Phase::NoBoard && deal_.shuffled && !isSolved();
}

void Game::Redraw() {
    if (phase_ == Phase::NoBoard) {
        drawing_.DrawTitle();
        return;
    }
    drawing_.ShowBoard(deal_.position);
    if (!selection_) return;
    drawing_.LiftGroup(deal_.position, *selection_);
    if (turnAngle_ != 0.0f) drawing_.DrawGroupView(deal_.position, *selection_, turnAngle_);
}

void Game::End() {
    StopAnimation();
    ended_ = true;
}

void Game::NewDeal(int lastRow, bool scramble) {
    if (phase_ != Phase::NoBoard) earlier_.push_back({std::move(deal_), shufflePending_});
    later_.clear();
    shufflePending_ = scramble;
    deal_ = {};
    deal_.position.lastRow = static_cast<std::int16_t>(lastRow);
    Deal();
}

bool Game::TakeOfferedDeal(int lastRow) {
    std::optional<PlayedDeal>& offer = offered_[static_cast<std::size_t>(lastRow - kMinLastRow)];
    if (!offer) return false;
    LeftDeal kept{std::move(*offer), true};
    offer.reset();
    if (phase_ != Phase::NoBoard) earlier_.push_back({std::move(deal_), shufflePending_});
    later_.clear();
    ShowLeftDeal(std::move(kept));
    offeredRevision_ = dealRevision_;
    return true;
}

void Game::ShowLeftDeal(LeftDeal d) {
    StopAnimation();
    deal_ = std::move(d.deal);
    shufflePending_ = d.shufflePending;
    ShowNewBoard();
}

void Game::Deal() {
    StopAnimation();
    // A scrambled deal that comes out solved (about one in 350 on four rows)
    // would leave nothing to play after a Shuffle: it is dealt again from the
    // solved board with fresh draws, rather than given one more turn, which
    // would make some boards likelier than the rule makes them.
    do {
        deal_.position = SolvedPosition(lastRow());
        if (!shufflePending_) break;
        const int n = GroupCount(lastRow());
        for (int t = 0; t < n + 9; ++t) {
            // Two draws per turn, the group's first.
            const int k = static_cast<int>(std::floor(platform_.RandomValue() * n)) + 1;
            const bool clockwise = platform_.RandomValue() < 0.5;
            ApplyDealTurn(deal_.position, {ShuffleEntry(k), clockwise});
        }
    } while (deal_.position.solved());
    deal_.dealTurns = deal_.position.turns.size();
    deal_.shuffled = shufflePending_;
    ShowNewBoard();
}

void Game::ShowNewBoard() {
    ++dealRevision_;
    ++dealsShown_;
    phase_ = Phase::Ready;
    selection_.reset();
    turnAngle_ = 0.0f;
    drawing_.ShowBoard(deal_.position);
    platform_.SetDefaultPointer();
}

void Game::StopAnimation() {
    if (phase_ != Phase::Turning) return;
    platform_.StopFrameTimer();
    phase_ = Phase::Ready;
}

}  // namespace vuvoza
