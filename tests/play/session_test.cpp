// The play layer on its own: a memory store, the core's fake seam and a hint
// service whose answers the test hands back when it chooses.
#include "play/session.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/memory_store.h"
#include "store/records.h"
#include "store/settings.h"
#include "tests/game/fake_seam.h"

namespace vuvoza {
namespace {

class HeldHints final : public HintService {
public:
    std::vector<int> prepared;
    std::vector<std::pair<Position, Answer>> asked;

    void Prepare(int rows) override { prepared.push_back(rows); }
    void Request(const Position& p, Answer answer) override {
        asked.emplace_back(p, std::move(answer));
    }
};

// A deal service whose answers the test hands back when it chooses.
class HeldDeals final : public DealService {
public:
    std::vector<Answer> asked;
    int cancelled = 0;
    std::vector<ShortestAnswer> shortest;

    std::vector<int> lastRows;  // the size of each Prepare

    void Prepare(DealKind, int lastRow, double, Answer answer) override {
        lastRows.push_back(lastRow);
        asked.push_back(std::move(answer));
    }
    void PrepareCoded(const CodedDeal&, Answer answer) override {
        asked.push_back(std::move(answer));
    }
    void Cancel() override { ++cancelled; }
    void FindShortest(const Position&, ShortestAnswer answer) override {
        shortest.push_back(std::move(answer));
    }
};

// A 4-row board two turns from home, as a deal service prepares one.
DealService::Ready TwoTurnsAway(GroupTurn a, GroupTurn b) {
    Position p = SolvedPosition(3);
    ApplyDealTurn(p, a);
    ApplyDealTurn(p, b);
    return {p, KnownShortest{2, true}};
}

class SessionTest : public ::testing::Test {
protected:
    void Open() {
        session.emplace(Session::Services{seam, seam, store, hints, [] { return "2027-01-02"; },
                                          [this](const std::string& s) { said.push_back(s); }});
        session->SetListener([this](const PlayChanges& c) { heard.push_back(c); });
    }
    // A scrambled 4-row deal, then a board one counter-clockwise turn of
    // `group` from home in its place, as a fresh deal shows it.
    void DealOneTurnAway(GroupAddress group) {
        store.Set("Property/Layers", "3");
        Open();
        session->Shuffle();
        Position p = SolvedPosition(3);
        ApplyDealTurn(p, {group, true});
        session->ShowPosition(p);
        heard.clear();
    }
    void RunFrames() {
        for (int i = 0; i < 100 && seam.timerRunning; ++i) {
            seam.now += kFrameMs;
            session->NextFrame();
        }
    }

    testing::FakeSeam seam;
    MemoryStore store;
    HeldHints hints;
    std::vector<std::string> said;
    std::vector<PlayChanges> heard;
    std::optional<Session> session;
};

// The record and the kept game are settled when the solving turn is applied:
// a quit before its swing ends (and before the message opens) loses nothing.
TEST_F(SessionTest, ASolveIsRecordedTheMomentItsTurnIsApplied) {
    const GroupAddress g{0, 1};
    DealOneTurnAway(g);
    session->Play({g, true});
    ASSERT_TRUE(store.Value("Game/Kept4")) << "one turn is kept";
    session->Play({g, true});  // the third third: home
    EXPECT_EQ(seam.messages, 0) << "the message waits for the swing";
    EXPECT_EQ(store.Value("Records/4"), "2:2027-01-02");
    EXPECT_FALSE(store.Value("Game/Kept4")) << "a solved board keeps nothing";
    ASSERT_FALSE(heard.empty());
    EXPECT_TRUE(heard.back().solved);
    ASSERT_TRUE(session->solve());
    EXPECT_EQ(session->solve()->kind, Solve::Kind::NewRecord);
    session->End();
    EXPECT_EQ(store.Value("Records/4"), "2:2027-01-02");
}

// Undoing the solving turn and solving again judges again; the record of the
// first solve stays, and the message opens once the swing is over.
TEST_F(SessionTest, SolvingAgainAfterUndoJudgesAgain) {
    const GroupAddress g{0, 1};
    DealOneTurnAway(g);
    session->Play({g, false});
    EXPECT_EQ(store.Value("Records/4"), "1:2027-01-02");
    session->Undo();
    session->Play({g, true});
    session->Play({g, true});
    EXPECT_EQ(session->solve()->kind, Solve::Kind::NotBetter);
    EXPECT_EQ(store.Value("Records/4"), "1:2027-01-02");
    RunFrames();
    EXPECT_EQ(seam.messages, 1);
}

// The listener hears a verb only when it changed something, and what.
TEST_F(SessionTest, ChangesSayWhatChanged) {
    Open();
    session->Shuffle();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].board);
    EXPECT_FALSE(heard[0].rows);
    heard.clear();
    session->Select(GroupAddress{0, 1});
    session->Select(GroupAddress{0, 1});  // still the same group
    ASSERT_EQ(heard.size(), 1u) << "a pointer within its group changes nothing";
    EXPECT_FALSE(heard[0].commands);
    heard.clear();
    session->Turn(true);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].commands) << "Undo becomes possible";
    heard.clear();
    RunFrames();
    EXPECT_TRUE(heard.empty()) << "frames change nothing the window follows";
    session->ChooseRows(5);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].rows);
    EXPECT_EQ(store.Value("Property/Layers"), "4");
    session->ChooseRows(9);
    EXPECT_EQ(heard.size(), 1u) << "no such size";
}

// A size's tables are wanted once a scrambled board of it is on the table,
// and asked for once.
TEST_F(SessionTest, TablesAreWantedWithTheFirstScrambledDealOfTheirSize) {
    Open();
    session->LeaveTitle();
    session->ChooseRows(6);
    EXPECT_TRUE(hints.prepared.empty()) << "solved boards want no hint";
    session->Shuffle();
    session->Shuffle();
    session->ChooseRows(5);
    EXPECT_EQ(hints.prepared, (std::vector<int>{6, 5}));
}

// A hint plays only on the board it was asked about, the latest asked, and
// takes the pointer along; one asked before the session went finds nothing.
TEST_F(SessionTest, AHintAnswerPlaysOnlyWhereItWasAsked) {
    const GroupAddress g{0, 1};
    DealOneTurnAway(g);
    session->AskHint();
    session->AskHint();
    ASSERT_EQ(hints.asked.size(), 1u) << "one answer at a time";
    session->Play({GroupAddress{2, 2}, true});
    hints.asked[0].second(GroupTurn{g, false});
    EXPECT_EQ(session->game().position().moveCount, 1) << "the board changed since";
    ASSERT_TRUE(session->canHint());

    session->AskHint();
    ASSERT_EQ(hints.asked.size(), 2u);
    heard.clear();
    hints.asked[1].second(GroupTurn{GroupAddress{2, 2}, false});
    EXPECT_EQ(session->game().position().moveCount, 2);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].hinted, (GroupAddress{2, 2}));
    EXPECT_TRUE(session->game().deal().hinted);

    session->AskHint();
    HintService::Answer late = hints.asked.back().second;
    session.reset();
    late(GroupTurn{g, false});  // nothing left to call
}

// A kept game that does not hold up is said once and stays in the store
// until a game to keep replaces it; one that holds up comes back.
TEST_F(SessionTest, TheKeptGameComesBackOrIsSaidOnce) {
    store.Set("Property/Layers", "3");
    store.Set("Game/Kept4", "2:3:nonsense");
    Open();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("kept game"), std::string::npos);
    session->LeaveTitle();
    EXPECT_EQ(store.Value("Game/Kept4"), "2:3:nonsense") << "a solved board replaces nothing";
    session->Shuffle();
    session->Turn(true);
    session->Select(GroupAddress{0, 1});
    session->Turn(true);
    const std::optional<std::string> kept = store.Value("Game/Kept4");
    ASSERT_TRUE(kept);
    EXPECT_NE(*kept, "2:3:nonsense");
    const Position left = session->game().position();

    session.reset();
    Open();
    EXPECT_EQ(said.size(), 1u);
    session->LeaveTitle();
    EXPECT_EQ(session->game().position(), left);
    EXPECT_TRUE(session->game().canUndo());
}

// Each size keeps its own game: a 7-row game left for a 4-row one comes back
// after a restart when 7 rows are chosen again.
TEST_F(SessionTest, EachSizeKeepsItsOwnGame) {
    Open();
    session->Shuffle();
    session->Select(GroupAddress{0, 1});
    session->Turn(true);
    const Position seven = session->game().position();
    session->ChooseRows(4);  // scrambled too: the shuffle is pending
    session->Select(GroupAddress{0, 1});
    session->Turn(false);
    const Position four = session->game().position();
    ASSERT_TRUE(store.Value("Game/Kept7") && store.Value("Game/Kept4"));

    session.reset();
    Open();
    session->LeaveTitle();
    EXPECT_EQ(session->game().position(), four) << "the stored size's game";
    session->ChooseRows(7);
    EXPECT_EQ(session->game().position(), seven);
    session->Undo();
    EXPECT_EQ(session->game().position().moveCount, 0);
}

// A prepared deal is dealt whole when its answer comes, as a Shuffle deals:
// only the latest one asked for, never after a size change dropped it.
TEST_F(SessionTest, OnlyTheLatestPreparedDealIsDealt) {
    store.Set("Property/Layers", "3");
    store.Set("Property/Deal", "2");
    Open();
    HeldDeals deals;
    session->SetDealService(&deals);
    session->Shuffle();
    ASSERT_EQ(deals.asked.size(), 1u);
    EXPECT_TRUE(session->isPreparingDeal());
    EXPECT_EQ(session->game().phase(), Phase::NoBoard) << "nothing half made is shown";
    session->Shuffle();
    ASSERT_EQ(deals.asked.size(), 2u);

    const GroupAddress a{0, 1}, b{1, 2};
    deals.asked[0](TwoTurnsAway({a, true}, {b, true}));
    EXPECT_EQ(session->game().phase(), Phase::NoBoard) << "a replaced request deals nothing";
    const DealService::Ready second = TwoTurnsAway({a, false}, {b, true});
    deals.asked[1](second);
    EXPECT_FALSE(session->isPreparingDeal());
    const Game& g = session->game();
    EXPECT_EQ(g.position(), second.position);
    EXPECT_EQ(g.deal().dealTurns, 2u);
    EXPECT_TRUE(g.deal().shuffled);
    EXPECT_TRUE(g.isShufflePending());
    EXPECT_EQ(session->shortest(), second.shortest);
    EXPECT_TRUE(deals.shortest.empty()) << "a known shortest way is not looked for again";
    EXPECT_TRUE(store.Value("Game/Kept4")) << "kept as a Shuffle's deal is";

    session->Shuffle();
    session->ChooseRows(5);
    EXPECT_TRUE(session->isPreparingDeal()) << "the new size's deal of the chosen kind";
    ASSERT_EQ(deals.asked.size(), 4u);
    const Position before = g.position();
    deals.asked[2](TwoTurnsAway({a, true}, {b, false}));
    EXPECT_EQ(g.position(), before) << "the answer of the request the size change replaced";
    session->End();
}

// A size chosen while a shuffle is pending deals the chosen kind of the new
// size, as Shuffle would, not the classic scramble.
TEST_F(SessionTest, ASizeChangeDealsTheChosenKind) {
    store.Set("Property/Layers", "3");
    store.Set("Property/Deal", "2");
    Open();
    HeldDeals deals;
    session->SetDealService(&deals);
    session->Shuffle();
    deals.asked[0](TwoTurnsAway({{0, 1}, true}, {{2, 2}, true}));
    ASSERT_TRUE(session->game().isShufflePending());
    session->ChooseRows(5);
    ASSERT_EQ(deals.lastRows, (std::vector<int>{3, 4}));
    EXPECT_EQ(session->game().rows(), 4) << "the new size comes with its deal";
    Position p = SolvedPosition(4);
    ApplyDealTurn(p, {{0, 1}, true});
    ApplyDealTurn(p, {{2, 2}, true});
    deals.asked[1](DealService::Ready{p, KnownShortest{2, true}});
    EXPECT_EQ(session->game().rows(), 5);
    EXPECT_EQ(session->game().position().cells, p.cells);
    EXPECT_EQ(store.Value("Property/Layers"), "4");
    session->End();
}

// A kept deal of a chosen kind is judged with that kind's records after a
// restart too.
TEST_F(SessionTest, AKeptDealKeepsItsKind) {
    store.Set("Property/Layers", "3");
    store.Set("Property/Deal", "2");
    Open();
    HeldDeals deals;
    session->SetDealService(&deals);
    session->Shuffle();
    deals.asked[0](TwoTurnsAway({{0, 1}, true}, {{2, 2}, true}));
    session->Play({{2, 2}, true});
    EXPECT_EQ(store.Value("Game/KeptKind4"), "2");
    session.reset();
    Open();
    session->LeaveTitle();
    session->Play({{2, 2}, true});
    session->Play({{0, 1}, false});
    ASSERT_TRUE(session->game().isSolved());
    EXPECT_TRUE(store.Value("Records/4-2"));
    EXPECT_FALSE(store.Value("Records/4")) << "not the classic shuffle's record";
    EXPECT_FALSE(store.Value("Game/KeptKind4"));
}

// Restart: the deal as dealt again, one Undo away; a hint seen on it stays
// seen.
TEST_F(SessionTest, RestartDealsTheBoardAsDealt) {
    const GroupAddress g{0, 1};
    DealOneTurnAway(g);
    const Position dealt = session->game().position();
    EXPECT_FALSE(session->canRestart());
    const GroupAddress other{2, 2};
    session->Play({other, true});
    session->Play({other, true});
    RunFrames();
    ASSERT_FALSE(session->game().isSolved());
    const Position played = session->game().position();
    ASSERT_TRUE(session->canRestart());
    session->Restart();
    EXPECT_EQ(session->game().position(), dealt);
    EXPECT_FALSE(session->canRestart());
    session->Undo();
    EXPECT_EQ(session->game().position(), played);

    session->AskHint();
    ASSERT_EQ(hints.asked.size(), 1u);
    hints.asked[0].second(GroupTurn{other, true});
    RunFrames();
    ASSERT_TRUE(session->game().deal().hinted);
    session->Restart();
    EXPECT_TRUE(session->game().deal().hinted);
    session->End();
}

// The time runs only while a scrambled, unsolved deal is on screen and not
// paused or away; a deal Undo brings back has its own time, and the deal
// counts as played once, at its first turn.
TEST_F(SessionTest, TheTimeRunsOnlyWhileTheDealIsPlayed) {
    double now = 0;
    store.Set("Property/Layers", "3");
    Open();
    session->SetClocks({[&now] { return now; }, [] { return "2027-01-02T10:15:30+01:00"; }});
    session->LeaveTitle();  // solved: nothing to time
    now += 10;
    EXPECT_FALSE(session->isTimeRunning());
    EXPECT_EQ(session->playSeconds(), 0);

    const GroupAddress g{0, 1};
    session->Shuffle();
    Position p = SolvedPosition(3);
    ApplyDealTurn(p, {g, true});
    session->ShowPosition(p);
    EXPECT_TRUE(session->isTimeRunning());
    now += 4;
    session->SetPaused(true);
    now += 100;
    session->SetPaused(false);
    session->SetAway(true);
    now += 100;
    session->SetAway(false);
    now += 1;
    EXPECT_EQ(session->playSeconds(), 5);
    session->Play({g, false});
    EXPECT_EQ(store.Value("Played/4-classic"), "1");

    // Another deal starts at 0; undone back, the first comes with its 5 s.
    session->Undo();
    session->Shuffle();
    now += 2;
    EXPECT_EQ(session->playSeconds(), 2);
    session->Undo();
    EXPECT_EQ(session->playSeconds(), 5);
    session->Redo();  // home again, the turn taken back counted once
    EXPECT_EQ(store.Value("Played/4-classic"), "1");
    EXPECT_FALSE(session->isTimeRunning());
    EXPECT_EQ(session->solveSeconds(), 5);
    session->End();
}

// The kept game's time goes beside it and comes back with it.
TEST_F(SessionTest, TheTimeIsKeptWithTheKeptGame) {
    double now = 0;
    DealOneTurnAway({0, 1});
    session->SetClocks({[&now] { return now; }, {}});
    session->Play({{2, 2}, true});
    now += 61.26;
    session->End();
    EXPECT_EQ(store.Value("Game/Time4"), "61.3");
    session.reset();
    Open();
    session->SetClocks({[&now] { return now; }, {}});
    session->LeaveTitle();
    EXPECT_NEAR(session->playSeconds(), 61.3, 1e-9);
}

TEST(KeptSeconds, ReadsOnlyWhatTheGameWrites) {
    const struct {
        const char* text;
        std::optional<double> seconds;
    } cases[] = {
        {"0.0", 0.0},
        {"84.2", 84.2},
        {"7", 7.0},
        {"12.345678", 12.345678},
        {"99999999.9", 99999999.9},
        {"123456789", std::nullopt},
        {"", std::nullopt},
        {".5", std::nullopt},
        {"5.", std::nullopt},
        {"-1", std::nullopt},
        {"1e3", std::nullopt},
        {" 5", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> got = ParseKeptSeconds(std::string(c.text));
        ASSERT_EQ(got.has_value(), c.seconds.has_value()) << c.text;
        if (got) {
            EXPECT_NEAR(*got, *c.seconds, 1e-6) << c.text;
        }
    }
    EXPECT_EQ(ParseKeptSeconds(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace vuvoza
