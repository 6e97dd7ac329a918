#include "play/session.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "play/statistics.h"
#include "store/history.h"
#include "store/settings.h"

namespace vuvoza {

namespace {

int RowsBit(int rows) {
    return 1 << rows;
}

constexpr std::string_view kDealKey = "Property/Deal";

// The board of a deal as it was dealt: where its own turns lead.
Position DealtPosition(const PlayedDeal& deal) {
    Position p = SolvedPosition(deal.position.lastRow);
    for (std::size_t i = 0; i < deal.dealTurns; ++i) ApplyDealTurn(p, deal.position.turns[i]);
    return p;
}

// How many deals Undo can bring back with their own time.
constexpr std::size_t kEarlierDeals = 32;

}  // namespace

// What the listener and the stored state follow, read before a verb and
// compared after it. Cheap to take: no copy of the deal.
struct Session::Seen : Game::Status {
    bool canHint = false;
    bool dealt = false;
};

// What a solve's history line says of its deal beyond the board: its kind,
// its code and its shortest way, where that is proved.
struct Session::DealFacts {
    std::string kind;
    std::string code;
    std::optional<int> shortest;
};

Session::DealFacts Session::FactsOfDeal() const {
    const Position dealt = DealtPosition(game_.deal());
    DealFacts facts;
    facts.code = EncodeDealCode(dealt.cells, dealt.lastRow);
    const auto named = kindOf_.find(facts.code);
    facts.kind = named == kindOf_.end() ? "classic" : named->second;
    if (const std::optional<KnownShortest> way = shortest(); way && way->exact)
        facts.shortest = way->turns;
    return facts;
}

Session::Session(Services services)
    : services_(std::move(services)),
      game_(services_.drawing, services_.platform,
            ReadLayers(services_.store).value_or(kMaxLastRow)),
      kind_(ParseDealKind(services_.store.Value(kDealKey).value_or(std::string()))),
      self_(std::make_shared<Session*>(this)) {
    // Read once, each size's kept game offered to the first deal of its size.
    // One that does not hold up is left in the store as it is: the next game
    // of its size worth keeping replaces it. What the store passed over is
    // said once, here.
    std::vector<std::string> complaints;
    std::array<std::optional<PlayedDeal>, 4> kept = ReadKeptGames(services_.store, &complaints);
    for (std::optional<PlayedDeal>& d : kept) {
        if (!d) continue;
        const int rows = d->position.lastRow + 1;
        keptInStore_ |= RowsBit(rows);
        keptSeconds_[static_cast<std::size_t>(rows - 4)] = ReadKeptSeconds(services_.store, rows);
        // A kind the game does not write is no kind: the deal counts as classic.
        if (const std::optional<std::string> kind =
                services_.store.Value("Game/KeptKind" + std::to_string(rows))) {
            const DealKind parsed = ParseDealKind(*kind);
            if (parsed != DealKind::Classic() && FormatDealKind(parsed) == *kind) {
                const Position dealt = DealtPosition(*d);
                kindOf_[EncodeDealCode(dealt.cells, dealt.lastRow)] = *kind;
            }
        }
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
    if (!game_.takesInput()) return;
    if (deals_ && DealtKind(kind_, game_.lastRow()) != DealKind::Classic()) {
        AskDeal(std::nullopt);
        return;
    }
    const Seen before = Look();
    CancelDeal();
    game_.Shuffle();
    Settle(before);
}

void Session::ChooseDealKind(DealKind kind) {
    kind_ = kind;
    // A store that cannot be written costs the setting, not the game.
    services_.store.Set(kDealKey, FormatDealKind(kind));
}

void Session::PlayCode(const CodedDeal& coded) {
    if (!deals_ || !game_.takesInput()) return;
    AskDeal(coded);
}

void Session::AskDeal(const std::optional<CodedDeal>& coded, std::optional<int> lastRow) {
    const int size = lastRow.value_or(game_.lastRow());
    const bool wasPreparing = isPreparingDeal();
    const std::uint64_t asked = ++dealsAsked_;
    auto answer = [self = std::weak_ptr<Session*>(self_), asked](DealService::Ready ready) {
        if (const std::shared_ptr<Session*> session = self.lock())
            (*session)->DealReady(asked, std::move(ready));
    };
    kindAsked_.reset();
    if (!coded) kindAsked_ = DealtKind(kind_, size);
    if (coded)
        deals_->PrepareCoded(*coded, std::move(answer));
    else
        deals_->Prepare(kind_, size, services_.platform.RandomValue(), std::move(answer));
    if (!wasPreparing && listener_) {
        PlayChanges changes;
        changes.preparing = true;
        listener_(changes);
    }
}

void Session::DealReady(std::uint64_t asked, DealService::Ready ready) {
    if (asked != dealsAsked_ || !isPreparingDeal() || game_.hasEnded()) return;
    dealsAnswered_ = dealsAsked_;
    const Seen before = Look();
    const std::string code = EncodeDealCode(ready.position.cells, ready.position.lastRow);
    if (ready.shortest) shortest_[code] = ready.shortest;
    // A coded board is judged with the deals of its distance where that is
    // known exactly, else with any board's.
    DealKind kind = DealKind::Any();
    if (kindAsked_)
        kind = *kindAsked_;
    else if (ready.shortest && ready.shortest->exact && ready.shortest->turns >= 1 &&
             ready.shortest->turns <= kMaxDealDistance)
        kind = DealKind::Distance(ready.shortest->turns);
    kindOf_[code] = FormatDealKind(kind);
    // A board completed while its next deal was on its way keeps its
    // message: the deal is dropped.
    game_.DealPrepared(std::move(ready.position));
    PlayChanges changes;
    changes.preparing = true;
    Settle(before, changes);
}

void Session::CancelDeal() {
    if (!isPreparingDeal()) return;
    dealsAnswered_ = dealsAsked_;
    if (deals_) deals_->Cancel();
    if (listener_) {
        PlayChanges changes;
        changes.preparing = true;
        listener_(changes);
    }
}

void Session::Restart() {
    const Seen before = Look();
    CancelDeal();
    game_.Restart();
    Settle(before);
}

void Session::ChooseRows(int rows) {
    const int lastRow = rows - 1;
    // A size chosen while a shuffle is pending deals a puzzle of the chosen
    // kind, as Shuffle would; the size's kept game comes back first.
    if (deals_ && game_.takesInput() && game_.isShufflePending() && lastRow != game_.lastRow() &&
        lastRow >= kMinLastRow && lastRow <= kMaxLastRow && !game_.hasKeptDealFor(lastRow) &&
        DealtKind(kind_, lastRow) != DealKind::Classic()) {
        AskDeal(std::nullopt, lastRow);
        return;
    }
    const Seen before = Look();
    if (game_.takesInput() && rows - 1 != game_.lastRow()) CancelDeal();
    game_.SetSize(rows - 1);
    Settle(before);
}

void Session::Undo() {
    const Seen before = Look();
    if (before.canUndo && isPreparingDeal()) CancelDeal();
    game_.Undo();
    Settle(before);
}

void Session::Redo() {
    const Seen before = Look();
    if (before.canRedo && isPreparingDeal()) CancelDeal();
    game_.Redo();
    Settle(before);
}

bool Session::canRestart() const {
    return game_.takesInput() && game_.phase() != Phase::NoBoard &&
           (game_.deal().playerTurns() > 0 || !game_.deal().redo.empty());
}

std::optional<std::string> Session::dealCode() const {
    if (game_.phase() == Phase::NoBoard || !game_.deal().shuffled) return std::nullopt;
    const Position dealt = DealtPosition(game_.deal());
    if (dealt.solved()) return std::nullopt;
    return EncodeDealCode(dealt.cells, dealt.lastRow);
}

std::optional<KnownShortest> Session::shortest() const {
    if (game_.phase() == Phase::NoBoard || !game_.deal().shuffled) return std::nullopt;
    const Position dealt = DealtPosition(game_.deal());
    const auto found = shortest_.find(EncodeDealCode(dealt.cells, dealt.lastRow));
    return found == shortest_.end() ? std::nullopt : found->second;
}

void Session::LookForShortest() {
    if (!deals_ || game_.phase() == Phase::NoBoard || !game_.deal().shuffled) return;
    Position dealt = DealtPosition(game_.deal());
    std::string code = EncodeDealCode(dealt.cells, dealt.lastRow);
    if (shortest_.contains(code)) return;
    shortest_[code] = std::nullopt;
    deals_->FindShortest(
        dealt, [self = std::weak_ptr<Session*>(self_), code](std::optional<KnownShortest> found) {
            if (const std::shared_ptr<Session*> session = self.lock())
                (*session)->shortest_[code] = found;
        });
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
    showingPosition_ = true;
    Settle(before);
    showingPosition_ = false;
}

void Session::End() {
    if (game_.hasEnded()) return;
    StoreKeptSeconds();
    if (isPreparingDeal() && deals_) deals_->Cancel();
    dealsAnswered_ = dealsAsked_;
    game_.End();
    hintAsked_.reset();
    Retime();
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
    if (changes.dealt) SwitchDealTime();
    // Played from the first turn of a scrambled deal, whoever makes it.
    if (game_.deal().shuffled && !changes.dealt && now.moveCount > before.moveCount &&
        !current_.counted) {
        current_.counted = true;
        CountPlayed(services_.store, now.rows, FactsOfDeal().kind);
    }
    if (now.solvingTurns != before.solvingTurns) {
        JudgeCompletion();
        changes.solved = true;
    }
    if (now.dealRevision != before.dealRevision) StoreKeptGame();
    if (changes.dealt && !showingPosition_) LookForShortest();
    // A size's tables are wanted once a scrambled board of it is on the
    // table: before that there is nothing to hint.
    if (game_.isDealToKeep()) PrepareTables();
    Retime();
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
    WriteKeptSeconds(services_.store, rows,
                     keep ? std::optional<double>(playSeconds()) : std::nullopt);
    // Its kind beside it, where it is not the classic shuffle: a chosen
    // distance solved after a restart is judged with its own records.
    const std::string kindKey = "Game/KeptKind" + std::to_string(rows);
    const std::string kind = keep ? FactsOfDeal().kind : std::string("classic");
    if (kind != "classic")
        services_.store.Set(kindKey, kind);
    else if (services_.store.Value(kindKey))
        services_.store.Remove(kindKey);
    if (keep)
        keptInStore_ |= RowsBit(rows);
    else
        keptInStore_ &= ~RowsBit(rows);
}

void Session::JudgeCompletion() {
    const int lastRow = game_.lastRow();
    const DealFacts facts = FactsOfDeal();
    const std::string& kind = facts.kind;
    solveSeconds_ = playSeconds();
    if (history_) {
        HistoryEntry e;
        e.when = clocks_.stamp ? clocks_.stamp() : std::string();
        e.rows = lastRow + 1;
        e.kind = facts.kind;
        e.code = facts.code;
        e.turns = game_.position().moveCount;
        e.seconds = solveSeconds_;
        e.hinted = game_.deal().hinted;
        e.shortest = facts.shortest;
        history_->Add(e);
    }
    solve_ = JudgeSolve(game_.deal(), ReadKindRecord(services_.store, lastRow, kind),
                        services_.today ? services_.today() : std::string());
    // A store that cannot be written costs the record, not the game; a
    // better one another game stored since stays.
    if (solve_->kind == Solve::Kind::NewRecord) {
        KeepRecordIfBetter(services_.store, lastRow, *solve_->record, kind);
        const std::optional<KnownShortest> way = shortest();
        WriteRecordWay(services_.store, lastRow, kind,
                       way ? std::optional<int>(way->turns) : std::nullopt);
    }
}

// --- Time --------------------------------------------------------------------

void Session::SetClocks(Clocks clocks) {
    current_.seconds = playSeconds();
    since_.reset();
    clocks_ = std::move(clocks);
    Retime();
}

double Session::Now() const {
    return clocks_.steady ? clocks_.steady() : 0.0;
}

bool Session::isTimed() const {
    return !game_.hasEnded() && game_.isDealToKeep() && !game_.isCompletionOpen();
}

double Session::playSeconds() const {
    return current_.seconds + (since_ ? std::max(0.0, Now() - *since_) : 0.0);
}

void Session::SetPaused(bool paused) {
    paused_ = paused && isTimed();
    Retime();
    StoreKeptSeconds();
}

void Session::SetAway(bool away) {
    away_ = away;
    Retime();
    if (away) StoreKeptSeconds();
}

void Session::Retime() {
    if (!isTimed()) paused_ = false;
    const bool run = clocks_.steady && isTimed() && !paused_ && !away_;
    if (run && !since_) {
        since_ = Now();
    } else if (!run && since_) {
        current_.seconds = playSeconds();
        since_.reset();
    }
}

void Session::SwitchDealTime() {
    // The time up to this verb belongs to the deal it left.
    current_.seconds = playSeconds();
    since_.reset();
    if (current_.rows != 0) {
        earlier_.push_back(std::move(current_));
        if (earlier_.size() > kEarlierDeals) earlier_.erase(earlier_.begin());
    }
    const PlayedDeal& d = game_.deal();
    DealTime next;
    next.rows = game_.rows();
    const auto dealEnd = d.position.turns.begin() + static_cast<std::ptrdiff_t>(d.dealTurns);
    next.start.assign(d.position.turns.begin(), dealEnd);
    // A deal shown with turns made already was counted when they were.
    next.counted = d.position.moveCount > 0;
    const auto found = std::find_if(earlier_.rbegin(), earlier_.rend(), [&](const DealTime& t) {
        return t.rows == next.rows && t.start == next.start;
    });
    std::optional<double>& kept = keptSeconds_[static_cast<std::size_t>(next.rows - 4)];
    if (found != earlier_.rend()) {
        next.seconds = found->seconds;
        next.counted = next.counted || found->counted;
        earlier_.erase(std::next(found).base());
    } else if (game_.isDealAsOffered() && d.shuffled && kept) {
        next.seconds = *kept;
        next.counted = true;
    }
    // The kept time goes with the first deal that brings the kept game back.
    if (game_.isDealAsOffered()) kept.reset();
    current_ = std::move(next);
}

void Session::StoreKeptSeconds() {
    if (game_.hasEnded() || !game_.isDealToKeep() || !(keptInStore_ & RowsBit(game_.rows())))
        return;
    // Written only when it says something new: a kept game looked at and
    // left leaves the store as it was.
    const double seconds = playSeconds();
    const double stored = ReadKeptSeconds(services_.store, game_.rows()).value_or(0);
    if (std::lround(seconds * 10) != std::lround(stored * 10))
        WriteKeptSeconds(services_.store, game_.rows(), seconds);
}

void Session::Say(const std::string& line) const {
    if (services_.say)
        services_.say(line);
    else
        std::fprintf(stderr, "vuvoza: %s\n", line.c_str());
}

}  // namespace vuvoza
