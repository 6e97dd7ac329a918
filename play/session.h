// The game in progress, below the window: the Game and what follows from
// playing it — the hint's requests and whether an answer still applies, the
// kept game, the records and the board size the player chose. Plain C++, no
// Qt: the desktop window and the browser page drive it alike.
//
// Input reaches it as verbs. After a verb that changed anything the listener
// hears once, with what changed, and nothing when nothing did (a pointer
// moving within its group). A completed deal is an event of its own: its
// record is judged and the kept game cleared the moment the solving turn is
// applied, so a quit during the last swing loses nothing; the completion
// message that opens after the swing only shows what was decided then.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/deal_code.h"
#include "game/deal_kind.h"
#include "game/game.h"
#include "play/deal_service.h"
#include "play/hint_service.h"
#include "store/records.h"
#include "store/store.h"

namespace vuvoza {

class History;

// What one verb changed, for the window to follow.
struct PlayChanges {
    // The tiles, the counter, the selection or the deal: what a screen reader
    // is told.
    bool board = false;
    // The board size (already stored): the size menu's check mark.
    bool rows = false;
    // What Undo, Redo and the hint can do (and the completion message opening
    // or closing, which takes them away).
    bool commands = false;
    // A board was shown as a deal shows one, with nothing selected: the group
    // under a resting pointer is for the window to select.
    bool dealt = false;
    // This verb completed a scrambled deal; solve() tells how it was judged,
    // and the record, if beaten, is stored already.
    bool solved = false;
    // A hint's turn was played on this group: the pointer should go there.
    std::optional<GroupAddress> hinted;
    // A deal began or stopped being prepared (isPreparingDeal()).
    bool preparing = false;

    bool any() const { return board || rows || commands || dealt || solved || hinted || preparing; }
};

class Session {
public:
    struct Services {
        Drawing& drawing;
        Platform& platform;
        Store& store;
        HintService& hints;
        // The local day, yyyy-mm-dd, a new record is dated with.
        std::function<std::string()> today;
        // Where a stored entry that did not hold up is said, once; stderr
        // when empty.
        std::function<void(const std::string&)> say;
    };

    // Reads the stored size and kept game and shows the title screen of that
    // size; the services must outlive the session.
    explicit Session(Services services);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Who prepares the deals of every kind but classic, and of codes; must
    // outlive the session. Without one every Shuffle is classic and no code
    // is dealt.
    void SetDealService(DealService* deals) { deals_ = deals; }

    using Listener = std::function<void(const PlayChanges&)>;
    void SetListener(Listener listener) { listener_ = std::move(listener); }

    // --- Verbs, as Game has them (game/game.h) ------------------------------
    void LeaveTitle();
    // A new deal of the chosen kind as the size deals it (DealtKind): the
    // classic one at once, as Game::Shuffle deals it; any other prepared in
    // the background and dealt when ready, as Game::DealPrepared deals it,
    // if the game still takes input then.
    void Shuffle();
    // What Shuffle deals from now on, stored at once as Property/Deal.
    void ChooseDealKind(DealKind kind);
    // The board of a code at its own size, prepared and dealt as Shuffle
    // deals a prepared one.
    void PlayCode(const CodedDeal& coded);
    // The deal on the table again as it was dealt (Game::Restart).
    void Restart();
    // A board of `rows` rows (4..7); a size out of range does nothing.
    void ChooseRows(int rows);
    void Undo();
    void Redo();
    void Select(std::optional<GroupAddress> g);
    // The player's turn t (Game::Play).
    void Play(GroupTurn t);
    // A turn of the selected group, if there is one.
    void Turn(bool clockwise);
    // A button press on the board: on the title screen the first deal (which
    // selects nothing), else a turn of the selected group. Returns whether it
    // met a solved board at rest, which does not play: the window may say how
    // a puzzle is dealt.
    bool Press(bool clockwise);
    // Asks for a hint; its turn is played when the answer comes, if the board
    // is still the one asked about. Nothing while an answer is on its way, on
    // the title screen, on a solved board or with the message open.
    void AskHint();
    void NextFrame();
    void DismissCompletion();
    // Draws the game afresh as it stands (Game::Redraw); changes nothing.
    void Redraw() { game_.Redraw(); }
    // Shows p in place of the board, as a deal shows a new one
    // (Game::SetPosition). It is no deal of its own: nothing looks for its
    // shortest way.
    void ShowPosition(Position p);
    // The program is ending: nothing acts any more and no answer is played.
    void End();

    // --- Time ----------------------------------------------------------------
    // A deal's playing time runs while it is timed (a scrambled, unsolved deal
    // on screen with the completion message closed), not paused and not away,
    // and is kept with the kept game of its size. Each deal has its own: one
    // Undo brings back comes back with its time.
    struct Clocks {
        // Seconds on a steady clock from any origin; without it no time runs.
        std::function<double()> steady;
        // The local date and time a solve's history line is dated with
        // (LocalTimestamp's form).
        std::function<std::string()> stamp;
    };
    void SetClocks(Clocks clocks);
    // Where each completion adds its line; none by default. It must outlive
    // the session.
    void SetHistory(History* history) { history_ = history; }
    // Pause: the time stops until resumed. Only a timed deal can be paused,
    // and a pause ends when the deal stops being timed.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // The player is elsewhere (the window lost focus or is minimised): the
    // time stops meanwhile.
    void SetAway(bool away);
    bool isTimed() const;
    bool isTimeRunning() const { return since_.has_value(); }
    // The time of the deal on screen so far, in seconds.
    double playSeconds() const;
    // The time the last completed deal took.
    double solveSeconds() const { return solveSeconds_; }

    // --- Reading -------------------------------------------------------------
    const Game& game() const { return game_; }
    int rows() const { return game_.rows(); }
    // The last completion's judgement, for the message's line.
    const std::optional<Solve>& solve() const { return solve_; }
    bool canHint() const;
    DealKind dealKind() const { return kind_; }
    // Whether Restart would deal anything: turns made or undone on a deal.
    bool canRestart() const;
    // The code of the deal on the table as dealt; nothing on the title
    // screen or for a board dealt solved.
    std::optional<std::string> dealCode() const;
    // Whether a deal asked for is still being prepared.
    bool isPreparingDeal() const { return dealsAsked_ != dealsAnswered_; }
    // The shortest way home of the deal on the table as dealt, once known.
    std::optional<KnownShortest> shortest() const;

private:
    struct Seen;
    Seen Look() const;
    struct DealFacts;
    DealFacts FactsOfDeal() const;
    // Everything a verb leads to: the stored size, the kept game, the record
    // of a completion, the tables a deal will want; then the listener.
    void Settle(const Seen& before, PlayChanges changes = {});
    void StoreKeptGame();
    // The tables of the size on the table are wanted: asked for once.
    void PrepareTables();
    void JudgeCompletion();
    void HintAnswered(std::uint64_t asked, std::optional<GroupTurn> hint);
    void Say(const std::string& line) const;
    // Asks the deal service for a deal; `coded`, if given, instead of one of
    // the chosen kind.
    // Asks the deal service for a deal of lastRow + 1 rows (the size on the
    // table when not given).
    void AskDeal(const std::optional<CodedDeal>& coded, std::optional<int> lastRow = {});
    void DealReady(std::uint64_t asked, DealService::Ready ready);
    void CancelDeal();
    // Asks for the shortest way of the deal on the table unless known or
    // asked for.
    void LookForShortest();
    // The time of the deal left behind is kept for Undo to bring back; the
    // new one's is found there, taken from the kept game, or starts at 0.
    void SwitchDealTime();
    // Starts or stops the time as the deal and the pause now stand.
    void Retime();
    void StoreKeptSeconds();
    double Now() const;

    Services services_;
    Game game_;
    Listener listener_;
    std::optional<Solve> solve_;
    // The position a hint was last asked for, and how many have been asked:
    // an answer plays only if it is the latest and the position unchanged.
    std::optional<Position> hintAsked_;
    std::uint64_t hintsAsked_ = 0;
    // The sizes (bit `rows`) whose kept game the store holds, this run's or
    // one read at start that held up: only there is anything for a solved
    // board to clear. (One that did not hold up stays until a game of its
    // size to keep replaces it.)
    unsigned keptInStore_ = 0;
    // The sizes whose tables have been asked for.
    unsigned preparedRows_ = 0;
    DealService* deals_ = nullptr;
    DealKind kind_;
    // Deals asked for and answered (or dropped): only the latest is dealt.
    std::uint64_t dealsAsked_ = 0;
    std::uint64_t dealsAnswered_ = 0;
    // The shortest ways known, by the code of the board as dealt; nothing
    // while asked for and not answered.
    std::map<std::string, std::optional<KnownShortest>> shortest_;
    // The kind each deal was dealt as (FormatDealKind's words), by the code
    // of its board; classic where not named. Its records are that kind's.
    std::map<std::string, std::string> kindOf_;
    // The kind of the deal asked for: nothing for a code, whose kind is its
    // distance where known.
    std::optional<DealKind> kindAsked_;
    // Set while ShowPosition settles.
    bool showingPosition_ = false;
    // Answers hold a weak reference: one that arrives after the session is
    // gone finds nothing to call.
    std::shared_ptr<Session*> self_;

    Clocks clocks_;
    History* history_ = nullptr;
    // A deal's time and whether it counts as played already, found again by
    // its size and the deal's own turns.
    struct DealTime {
        int rows = 0;
        std::vector<GroupTurn> start;
        double seconds = 0;
        bool counted = false;
    };
    DealTime current_;
    // The deals Undo may bring back, the most recent last; bounded.
    std::vector<DealTime> earlier_;
    // The kept games' times as read at start, index rows - 4.
    std::array<std::optional<double>, 4> keptSeconds_{};
    // When the running time started, on the steady clock.
    std::optional<double> since_;
    double solveSeconds_ = 0;
    bool paused_ = false;
    bool away_ = false;
};

}  // namespace vuvoza
