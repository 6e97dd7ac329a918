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
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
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

    bool any() const { return board || rows || commands || dealt || solved || hinted; }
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

    using Listener = std::function<void(const PlayChanges&)>;
    void SetListener(Listener listener) { listener_ = std::move(listener); }

    // --- Verbs, as Game has them (game/game.h) ------------------------------
    void LeaveTitle();
    void Shuffle();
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
    // selects nothing), else a turn of the selected group.
    void Press(bool clockwise);
    // Asks for a hint; its turn is played when the answer comes, if the board
    // is still the one asked about. Nothing while an answer is on its way, on
    // the title screen, on a solved board or with the message open.
    void AskHint();
    void NextFrame();
    void DismissCompletion();
    // Draws the game afresh as it stands (Game::Redraw); changes nothing.
    void Redraw() { game_.Redraw(); }
    // Shows p in place of the board, as a deal shows a new one
    // (Game::SetPosition).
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

private:
    struct Seen;
    Seen Look() const;
    // Everything a verb leads to: the stored size, the kept game, the record
    // of a completion, the tables a deal will want; then the listener.
    void Settle(const Seen& before, PlayChanges changes = {});
    void StoreKeptGame();
    void JudgeCompletion();
    void HintAnswered(std::uint64_t asked, std::optional<GroupTurn> hint);
    void Say(const std::string& line) const;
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
