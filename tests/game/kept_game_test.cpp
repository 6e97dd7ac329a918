// The kept game's entry: real games read back as they were, long ones cut to
// their most recent turns, version 1 still read, and an entry that does not
// hold up refused with its reason.
#include "game/kept_game.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/game.h"
#include "tests/game/fake_seam.h"

namespace vuvoza {
namespace {

using testing::FakeSeam;

// A random valid group of the board.
GroupAddress AnyGroup(std::mt19937_64& rng, int lastRow) {
    return ShuffleEntry(static_cast<int>(rng() % static_cast<unsigned>(GroupCount(lastRow))) + 1);
}

std::string Entry(const PlayedDeal& d) {
    return EncodeKeptGame(d);
}

class KeptGame : public ::testing::TestWithParam<int> {};

// Deals, turns (some by the hint), undoes and redoes through the game's own
// verbs, and after every step the deal it would keep reads back the same.
TEST_P(KeptGame, EveryDealtPlayedAndUndoneGameReadsBackTheSame) {
    const int lastRow = GetParam();
    for (int seed = 0; seed < 8; ++seed) {
        FakeSeam seam;
        seam.rng.seed(static_cast<std::uint64_t>(seed));
        std::mt19937_64 rng(static_cast<std::uint64_t>(seed) + 100);
        Game g{seam, seam, lastRow};
        g.Shuffle();
        int kept = 0;
        for (int step = 0; step < 60; ++step) {
            switch (rng() % 6) {
                case 0: g.Undo(); break;
                case 1: g.Redo(); break;
                case 2: g.Play({AnyGroup(rng, lastRow), true}, TurnBy::Hint); break;
                default: g.Play({AnyGroup(rng, lastRow), rng() % 2 == 0}); break;
            }
            seam.RunTimer(g);
            if (g.isCompletionOpen()) break;
            const std::optional<PlayedDeal> d = testing::DealToKeep(g);
            if (!d) continue;
            ++kept;
            std::string why;
            const std::optional<PlayedDeal> back = DecodeKeptGame(Entry(*d), &why);
            ASSERT_TRUE(back.has_value()) << why << " in " << Entry(*d);
            EXPECT_EQ(*back, *d) << Entry(*d);
        }
        EXPECT_GT(kept, 30);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBoardSize, KeptGame, ::testing::Values(3, 4, 5, 6));

// A scrambled 4-row deal with two player turns and one undone, built by hand
// so that the table below can name its fields.
PlayedDeal SmallDeal() {
    PlayedDeal d;
    d.position = SolvedPosition(3);
    for (const GroupTurn t : {GroupTurn{ShuffleEntry(1), true}, GroupTurn{ShuffleEntry(2), false},
                              GroupTurn{ShuffleEntry(3), true}})
        ApplyDealTurn(d.position, t);
    d.dealTurns = 3;
    ApplyPlayerTurn(d.position, {ShuffleEntry(2), true});
    ApplyPlayerTurn(d.position, {ShuffleEntry(3), true});
    d.redo = {{ShuffleEntry(1), false}};
    d.shuffled = true;
    return d;
}

TEST(KeptGame, EntryHasItsDocumentedForm) {
    std::size_t cut = 99;
    const std::string e = EncodeKeptGame(SmallDeal(), &cut);
    EXPECT_EQ(e, "2:3:14.15.21.24.23.8.0.7.22.16:2:AbC:BC:a:0::");
    EXPECT_EQ(cut, 0u);
    bool wasCut = true;
    EXPECT_EQ(DecodeKeptGame(e, nullptr, &wasCut), SmallDeal());
    EXPECT_FALSE(wasCut);
    // Version 1, as the game wrote it before, reads as the same deal.
    EXPECT_EQ(DecodeKeptGame("1:3:14.15.21.24.23.8.0.7.22.16:2:AbC:BC:a:0"), SmallDeal());
}

struct BadEntry {
    const char* what;
    std::string entry;
    const char* reason;  // a part of what DecodeKeptGame says
};

// SmallDeal's entry with field i replaced; version 1's with eight fields.
std::string WithField(std::size_t i, const std::string& value, bool version1 = false) {
    std::vector<std::string> f = {
        "2", "3", "14.15.21.24.23.8.0.7.22.16", "2", "AbC", "BC", "a", "0", "", ""};
    if (version1) f = {"1", "3", "14.15.21.24.23.8.0.7.22.16", "2", "AbC", "BC", "a", "0"};
    f[i] = value;
    std::string e = f[0];
    for (std::size_t k = 1; k < f.size(); ++k) e += ":" + f[k];
    return e;
}

// SmallDeal cut after its deal: no deal turns, the dealt board to start from.
std::string Cut(const std::string& from, const std::string& fromCounter,
                const std::string& dealt = "") {
    return "2:3:14.15.21.24.23.8.0.7.22.16:2:" + dealt + ":BC:a:0:" + from + ":" + fromCounter;
}

TEST(KeptGame, EntriesThatDoNotHoldUpAreRefusedWithTheirReason) {
    ASSERT_TRUE(DecodeKeptGame(WithField(0, "2")).has_value()) << "the table's own base is good";
    ASSERT_TRUE(DecodeKeptGame(WithField(0, "1", true)).has_value());
    // The board SmallDeal's deal leaves, and boards near it.
    const auto board = [](std::vector<int> tiles) {
        std::string out;
        for (const int t : tiles) out += (out.empty() ? "" : ".") + std::to_string(t);
        return out;
    };
    std::vector<int> dealt;
    {
        PlayedDeal d = SmallDeal();
        d.position.turns.resize(d.dealTurns);
        Position p = SolvedPosition(3);
        for (const GroupTurn t : d.position.turns) ApplyDealTurn(p, t);
        for (int r = 0; r <= 3; ++r)
            for (int c = 0; c <= r; ++c) dealt.push_back(p.cells[r][c]);
    }
    const std::string dealtBoard = board(dealt);
    std::vector<int> twice = dealt, larger = dealt, swapped = dealt;
    twice[9] = twice[8];
    larger[9] = 48;
    std::swap(swapped[0], swapped[1]);
    ASSERT_TRUE(DecodeKeptGame(Cut(dealtBoard, "0")).has_value()) << "a cut base that is good";
    const std::vector<BadEntry> table = {
        {"empty", "", "not a kept game"},
        {"garbage", "hello world", "not a kept game"},
        {"separators only", ":::::::", "not a kept game"},
        {"a later version", WithField(0, "3"), "unknown version"},
        {"a version with a leading zero", WithField(0, "02"), "not a kept game"},
        {"a field more", WithField(9, ":"), "truncated"},
        {"a field less", WithField(0, "2", true), "truncated"},
        {"version 1 with version 2's fields", WithField(0, "1"), "truncated"},
        {"size below range", WithField(1, "2"), "size out of range"},
        {"size above range", WithField(1, "7"), "size out of range"},
        {"size not a digit", WithField(1, "x"), "size out of range"},
        {"a cell short", WithField(2, "14.15.21.24.23.8.0.7.22"), "number of cells"},
        {"a cell not a number", WithField(2, "14.15.21.24.23.8.0.7.22.x"), "tile number"},
        {"an empty cell", WithField(2, "14.15.21.24.23.8.0..22.16"), "tile number"},
        {"two tiles swapped", WithField(2, "15.14.21.24.23.8.0.7.22.16"), "do not lead"},
        {"a tile of a larger board", WithField(2, "14.15.21.24.23.8.0.7.22.48"), "do not lead"},
        {"counter one more", WithField(3, "3"), "counter that disagrees"},
        {"counter one less", WithField(3, "1"), "counter that disagrees"},
        {"counter with a leading zero", WithField(3, "02"), "not a number"},
        {"counter huge", WithField(3, "99999999999999999999"), "not a number"},
        {"counter signed", WithField(3, "-2"), "not a number"},
        {"a group not on 4 rows", WithField(5, "BD"), "not on the board"},
        {"a redo turn not on 4 rows", WithField(6, "u"), "not on the board"},
        {"a turn not a letter", WithField(5, "B3"), "not a letter"},
        {"a player turn more", WithField(5, "BCA"), "do not lead"},
        {"no deal turns", WithField(4, ""), "leaves the board solved"},
        {"deal turns that cancel", WithField(4, "Aa"), "leaves the board solved"},
        {"turns back to solved", "2:3:0.7.8.14.15.16.21.22.23.24:3:AbC:cBa::0::", "a solved board"},
        {"hinted neither 0 nor 1", WithField(7, "2"), "hinted"},
        {"hinted empty", WithField(7, ""), "hinted"},
        {"more player turns than an entry holds", WithField(5, std::string(kKeptTurns + 1, 'A')),
         "too many turns"},
        {"more redo turns than an entry holds", WithField(6, std::string(kKeptTurns + 1, 'a')),
         "too many turns"},
        {"version 1, huge turn counts", WithField(5, std::string(kMaxVersion1Turns + 1, 'A'), true),
         "too"},
        {"huge entry", WithField(6, std::string(2 * kMaxVersion1Turns, 'a')), "too long"},
        // A cut history: the board its turns start from must be one turns
        // lead to, its counter a number, and there are no deal turns.
        {"cut, with deal turns", Cut(dealtBoard, "0", "A"), "deal turns in a cut history"},
        {"cut, a start board with a tile twice", Cut(board(twice), "0"), "no turns lead to"},
        {"cut, a start board with another size's tile", Cut(board(larger), "0"),
         "no turns lead to"},
        {"cut, a start board two tiles apart", Cut(board(swapped), "0"), "no turns lead to"},
        {"cut, a start board short", Cut(board({0, 7, 8}), "0"), "number of cells"},
        {"cut, a start counter that is no number", Cut(dealtBoard, "x"), "start counter"},
        {"cut, a start counter missing", Cut(dealtBoard, ""), "start counter"},
        {"cut, a start counter that disagrees", Cut(dealtBoard, "1"), "counter that disagrees"},
        {"cut, a start board the turns do not lead on from", Cut("0.7.8.14.15.16.21.22.23.24", "0"),
         "do not lead"},
    };
    for (const BadEntry& row : table) {
        std::string why;
        EXPECT_FALSE(DecodeKeptGame(row.entry, &why).has_value()) << row.what;
        EXPECT_NE(why.find(row.reason), std::string::npos) << row.what << ": " << why;
    }
}

TEST(KeptGame, EveryTruncationIsRefused) {
    const std::string e = Entry(SmallDeal());
    for (std::size_t n = 0; n < e.size(); ++n)
        EXPECT_FALSE(DecodeKeptGame(e.substr(0, n)).has_value()) << e.substr(0, n);
}

// A 7-row deal with `played` player turns and `undone` more taken back.
PlayedDeal LongDeal(std::size_t played, std::size_t undone) {
    FakeSeam seam;
    Game g{seam, seam, kMaxLastRow};
    g.Shuffle();
    PlayedDeal d = g.deal();
    std::mt19937_64 rng(7);
    for (std::size_t i = 0; i < played + undone || d.position.solved(); ++i)
        ApplyPlayerTurn(d.position, {AnyGroup(rng, kMaxLastRow), rng() % 2 == 0});
    for (std::size_t i = 0; i < undone; ++i) {
        const GroupTurn t = d.position.turns.back();
        Turn(d.position.cells, t.group, !t.clockwise);
        d.position.turns.pop_back();
        d.redo.push_back(t);
    }
    d.position = [&] {  // counted and in place from the turns, as the game keeps them
        Position p = SolvedPosition(kMaxLastRow);
        for (std::size_t i = 0; i < d.position.turns.size(); ++i)
            (i < d.dealTurns ? ApplyDealTurn : ApplyPlayerTurn)(p, d.position.turns[i]);
        return p;
    }();
    return d;
}

// A game longer than an entry holds keeps its board, its counter, its most
// recent turns and the redo turns nearest the board; the entry is as long
// at 5,000 turns as at 70,000, and the deal read back plays on and is kept
// again the same.
TEST(KeptGame, LongGameKeepsItsBoardCounterAndMostRecentTurns) {
    for (const std::size_t played : {std::size_t(5'000), std::size_t(70'000)}) {
        SCOPED_TRACE(played);
        const PlayedDeal d = LongDeal(played, 3'000);
        ASSERT_FALSE(d.position.solved());
        std::size_t cut = 0;
        const std::string entry = EncodeKeptGame(d, &cut);
        EXPECT_LT(entry.size(), 2 * kKeptTurns + 256);
        EXPECT_EQ(cut, d.dealTurns + (played - kKeptTurns) + (3'000 - kKeptTurns));
        bool wasCut = false;
        std::string why;
        const std::optional<PlayedDeal> back = DecodeKeptGame(entry, &why, &wasCut);
        ASSERT_TRUE(back.has_value()) << why;
        EXPECT_TRUE(wasCut);
        EXPECT_EQ(back->position.cells, d.position.cells);
        EXPECT_EQ(back->position.inPlace, d.position.inPlace);
        EXPECT_EQ(back->position.moveCount, d.position.moveCount);
        EXPECT_EQ(back->dealTurns, 0u);
        ASSERT_EQ(back->position.turns.size(), kKeptTurns);
        EXPECT_TRUE(std::equal(back->position.turns.begin(), back->position.turns.end(),
                               d.position.turns.end() - kKeptTurns));
        ASSERT_EQ(back->redo.size(), kKeptTurns);
        EXPECT_TRUE(std::equal(back->redo.begin(), back->redo.end(), d.redo.end() - kKeptTurns))
            << "the turns to redo next are kept";
        EXPECT_EQ(back->hinted, d.hinted);

        // Played on after a restart, it is kept as it stands.
        PlayedDeal more = *back;
        ApplyPlayerTurn(more.position, {ShuffleEntry(5), true});
        const std::optional<PlayedDeal> again = DecodeKeptGame(EncodeKeptGame(more), &why);
        ASSERT_TRUE(again.has_value()) << why;
        EXPECT_EQ(again->position.cells, more.position.cells);
        EXPECT_EQ(again->position.moveCount, more.position.moveCount);
    }
    // Just within the bound nothing is cut.
    const PlayedDeal whole = LongDeal(kKeptTurns, 10);
    std::size_t cut = 1;
    EXPECT_EQ(DecodeKeptGame(EncodeKeptGame(whole, &cut)), whole);
    EXPECT_EQ(cut, 0u);
}

}  // namespace
}  // namespace vuvoza
