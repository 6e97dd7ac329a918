#include "play/session.h"

#include <array>
#include <cstdio>
#include <utility>
#include <vector>

#include "store/settings.h"

namespace vuvoza {

namespace {

int RowsBit(int rows) {
    return 1 << rows;
}

}  // namespace

// What the listener and the stored state follow, read before a verb and
// compared after it. Cheap to take: no copy of the deal.
struct Session::Seen : Game::Status {
    bool canHint = false;
    bool dealt = false;
};

Session::Session(Services services)
    : services_(std::move(services)),
      game_(services_.drawing, services_.platform,
            ReadLayers(services_.store).value_or(kMaxLastRow)),
      self_(std::make_shared<Session*>(this)) {
    // Read once, each size's kept game offered to the first deal of its size.
    // One that does not hold up is left in the store as it is: the next game
    // of its size worth keeping replaces it. What the store passed over is
    // said once, here.
    std::vector<std::string> complaints;
    std::array<std::optional<PlayedDeal>, 4> kept = ReadKeptGames(services_.store, &complaints);
    for (std::optional<PlayedDeal>& d : kept) {
        if (!d) continue;
        keptInStore_ |= RowsBit(d->position.lastRow + 1);
        game_.OfferKeptDeal(std::move(*d));
    }
    for (int lastRow = kMinLastRow; lastRow <= kMaxLastRow; ++lastRow)
        ReadRecord(services_.store, lastRow, &complaints);
    for (const std::string& line : complaints) Say(line);
}

Session::~Session() = default;

Session::Seen Session::Look() const {
    Seen seen;
    static_cast<Game::Status&>(seen) = game_.status();
    seen.dealt = seen.phase != Phase::NoBoard;
    seen.canHint = seen.dealt && !seen.solved && seen.takesInput;
    return seen;
}

void Session::LeaveTitle() {
    const Seen before = Look();
    game_.LeaveTitle();
    Settle(before);
}

void Session::Shuffle() {
    const Seen before = Look();
    game_.Shuffle();
    Settle(before);
}

void Session::ChooseRows(int rows) {
    const Seen before = Look();
    game_.SetSize(rows - 1);
    Settle(before);
}

void Session::Undo() {
    const Seen before = Look();
    game_.Undo();
    Settle(before);
}

void Session::Redo() {
    const Seen before = Look();
    game_.Redo();
    Settle(before);
}

void Session::Select(std::optional<GroupAddress> g) {
    const Seen before = Look();
    game_.Select(g);
    Settle(before);
}

void Session::Play(GroupTurn t) {
    const Seen before = Look();
    game_.Play(t);
    Settle(before);
}

void Session::Turn(bool clockwise) {
    const Seen before = Look();
    if (const std::optional<GroupAddress> g = game_.selection()) game_.Play({*g, clockwise});
    Settle(before);
}

bool Session::Press(bool clockwise) {
    const Seen before = Look();
    if (!before.dealt)
        game_.LeaveTitle();
    else if (before.selection)
        game_.Play({*before.selection, clockwise});
    Settle(before);
    return before.phase == Phase::Ready && before.solved && before.takesInput;
}

bool Session::canHint() const {
    return game_.phase() != Phase::NoBoard && !game_.isSolved() && game_.takesInput();
}

void Session::AskHint() {
    if (!canHint() || hintAsked_) return;
    PrepareTables();
    hintAsked_ = game_.position();
    const std::uint64_t asked = ++hintsAsked_;
    services_.hints.Request(
        *hintAsked_, [self = std::weak_ptr<Session*>(self_), asked](std::optional<GroupTurn> hint) {
            if (const std::shared_ptr<Session*> session = self.lock())
                (*session)->HintAnswered(asked, hint);
        });
}

void Session::HintAnswered(std::uint64_t asked, std::optional<GroupTurn> hint) {
    if (asked != hintsAsked_ || !hintAsked_) return;
    const Position position = std::move(*hintAsked_);
    hintAsked_.reset();
    // A board turned or dealt since, or a game over, has no use for it.
    if (!hint || !game_.takesInput() || game_.position() != position) return;
    const Seen before = Look();
    game_.Play(*hint, TurnBy::Hint);
    PlayChanges changes;
    changes.hinted = hint->group;
    Settle(before, changes);
}

void Session::NextFrame() {
    const Seen before = Look();
    game_.NextFrame();
    // A frame changes no deal: only the last one can open the message.
    if (game_.isCompletionOpen() != before.completionOpen) Settle(before);
}

void Session::DismissCompletion() {
    const Seen before = Look();
    game_.DismissCompletion();
    Settle(before);
}

void Session::ShowPosition(Position p) {
    const Seen before = Look();
    game_.SetPosition(std::move(p));
    Settle(before);
}

void Session::End() {
    game_.End();
    hintAsked_.reset();
}

void Session::Settle(const Seen& before, PlayChanges changes) {
    if (game_.hasEnded()) return;
    const Seen now = Look();
    changes.rows = now.rows != before.rows;
    changes.commands = now.canUndo != before.canUndo || now.canRedo != before.canRedo ||
                       now.canHint != before.canHint || now.completionOpen != before.completionOpen;
    changes.dealt = now.dealsShown != before.dealsShown;
    changes.board = changes.rows || now.dealRevision != before.dealRevision ||
                    now.selection != before.selection || now.dealt != before.dealt ||
                    now.completionOpen != before.completionOpen;
    // Undo and Redo can bring back a board of another size as well as the
    // size commands: the size is kept whichever verb changed it.
    if (changes.rows) WriteLayers(services_.store, static_cast<std::int16_t>(now.rows - 1));
    if (now.solvingTurns != before.solvingTurns) {
        JudgeCompletion();
        changes.solved = true;
    }
    if (now.dealRevision != before.dealRevision) StoreKeptGame();
    // A size's tables are wanted once a scrambled board of it is on the
    // table: before that there is nothing to hint.
    if (game_.isDealToKeep()) PrepareTables();
    if (changes.any() && listener_) listener_(changes);
}

void Session::PrepareTables() {
    const int rows = game_.rows();
    if (preparedRows_ & RowsBit(rows)) return;
    preparedRows_ |= RowsBit(rows);
    services_.hints.Prepare(rows);
}

void Session::StoreKeptGame() {
    // The title screen keeps what was kept until the first deal brings it
    // back, rather than clearing it because nothing is on the table yet.
    // Nor is a kept game that came back written again before it changes.
    if (game_.phase() == Phase::NoBoard || game_.isDealAsOffered()) return;
    const int rows = game_.rows();
    const bool keep = game_.isDealToKeep();
    if (!keep && !(keptInStore_ & RowsBit(rows))) return;
    // A store that cannot be written costs the kept game, not the game.
    WriteKeptGame(services_.store, rows, keep ? &game_.deal() : nullptr);
    if (keep)
        keptInStore_ |= RowsBit(rows);
    else
        keptInStore_ &= ~RowsBit(rows);
}

void Session::JudgeCompletion() {
    const int lastRow = game_.lastRow();
    solve_ = JudgeSolve(game_.deal(), ReadRecord(services_.store, lastRow),
                        services_.today ? services_.today() : std::string());
    // A store that cannot be written costs the record, not the game.
    if (solve_->kind == Solve::Kind::NewRecord)
        WriteRecord(services_.store, lastRow, *solve_->record);
}

void Session::Say(const std::string& line) const {
    if (services_.say)
        services_.say(line);
    else
        std::fprintf(stderr, "vuvoza: %s\n", line.c_str());
}

}  // namespace vuvoza
