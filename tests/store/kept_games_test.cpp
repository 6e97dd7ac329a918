// The kept game of each size in a store: written and read back per size, the
// single entry of version 1 still read and retired, and what is said of an
// entry that does not come back whole. On a MemoryStore, as the play layer's
// tests hold one.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/kept_game.h"
#include "store/memory_store.h"
#include "store/records.h"
#include "store/settings.h"
#include "store/settings_store.h"
#include "tests/store/store_support.h"

namespace vuvoza {
namespace {

// A scrambled deal of lastRow + 1 rows with `played` player turns.
PlayedDeal Deal(int lastRow, std::size_t played) {
    PlayedDeal d;
    d.position = SolvedPosition(lastRow);
    for (int k = 1; k <= 3; ++k) ApplyDealTurn(d.position, {ShuffleEntry(k), true});
    d.dealTurns = 3;
    for (std::size_t i = 0; i < played; ++i)
        ApplyPlayerTurn(d.position, {ShuffleEntry(static_cast<int>(i % 3) + 1), i % 5 == 0});
    d.shuffled = true;
    if (d.position.solved()) std::abort();
    return d;
}

const std::string kVersion1 = "1:3:14.15.21.24.23.8.0.7.22.16:2:AbC:BC:a:0";  // 4 rows

TEST(KeptGames, EachSizeKeepsItsOwnGame) {
    MemoryStore store;
    WriteKeptGame(store, 7, Deal(6, 5));
    WriteKeptGame(store, 4, Deal(3, 2));
    std::vector<std::string> said;
    const auto kept = ReadKeptGames(store, &said);
    EXPECT_TRUE(said.empty());
    EXPECT_EQ(kept[0], Deal(3, 2));
    EXPECT_EQ(kept[1], std::nullopt);
    EXPECT_EQ(kept[3], Deal(6, 5));
    ASSERT_TRUE(store.Value("Game/Kept7"));
    EXPECT_EQ(store.Value("Game/Kept7")->substr(0, 4), "2:6:");
    WriteKeptGame(store, 7, std::nullopt);
    EXPECT_EQ(store.values().count("Game/Kept7"), 0u) << "nothing takes the size's entry out";
    EXPECT_EQ(ReadKeptGames(store, nullptr)[0], Deal(3, 2));
}

struct LegacyRow {
    const char* name;
    std::string version1;  // under "Game/Kept"
    int writtenRows;       // the size then written, or 0
    bool retired;          // whether "Game/Kept" is gone after
    bool readAs4;          // whether the 4-row game reads back from it
};

// Version 1's single entry is the kept game of its size, until that size's
// game is written (or taken out); a write of another size leaves it.
TEST(KeptGames, TheSingleEntryOfVersion1) {
    const LegacyRow rows[] = {
        {"read as the 4-row game", kVersion1, 0, false, true},
        {"retired by a 4-row write", kVersion1, 4, true, false},
        {"left by a 6-row write", kVersion1, 6, false, true},
        {"one of no size, retired by any write", "hello", 6, true, false},
    };
    for (const LegacyRow& row : rows) {
        SCOPED_TRACE(row.name);
        MemoryStore store({{"Game/Kept", row.version1}});
        if (row.writtenRows) WriteKeptGame(store, row.writtenRows, std::nullopt);
        EXPECT_EQ(store.values().count("Game/Kept") == 0, row.retired);
        const auto kept = ReadKeptGames(store, nullptr);
        EXPECT_EQ(kept[0].has_value(), row.readAs4);
        if (row.readAs4) {
            EXPECT_EQ(kept[0]->position.moveCount, 2);
        }
    }
    // One the store could not even read goes with the first write too.
    {
        testing::Scratch s;
        s.Put("[Game]\nKept=\"" + kVersion1 + "\"\n");
        {
            SettingsStore store(s.path, s.Options());
            EXPECT_TRUE(store.Unreadable("Game/Kept"));
            WriteKeptGame(store, 5, std::nullopt);
            EXPECT_FALSE(store.Unreadable("Game/Kept"));
            EXPECT_TRUE(store.WaitWritten(testing::kPatience));
        }
        EXPECT_EQ(s.Contents(), "");
    }
    // A size's own entry comes before version 1's.
    MemoryStore both({{"Game/Kept", kVersion1}, {"Game/Kept4", EncodeKeptGame(Deal(3, 7))}});
    EXPECT_EQ(ReadKeptGames(both, nullptr)[0], Deal(3, 7));
}

// A game longer than an entry holds comes back cut, which is said once, and
// the write tells how much it left out.
TEST(KeptGames, ACutGameIsSaid) {
    MemoryStore store;
    std::size_t cut = 0;
    const PlayedDeal d = Deal(6, kKeptTurns + 500);
    WriteKeptGame(store, 7, d, &cut);
    EXPECT_EQ(cut, 503u) << "the deal's three turns and the 500 earliest of the player's";
    std::vector<std::string> said;
    const auto kept = ReadKeptGames(store, &said);
    ASSERT_TRUE(kept[3].has_value());
    EXPECT_EQ(kept[3]->position.cells, d.position.cells);
    EXPECT_EQ(kept[3]->position.moveCount, d.position.moveCount);
    EXPECT_EQ(said,
              std::vector<std::string>{"the kept game of 7 rows comes back with only its last "
                                       "2000 turns: the earlier ones cannot be undone"});
}

// The records through the same rule as the file's: a worse one never
// replaces a better one.
TEST(KeptGames, RecordsOnAMemoryStore) {
    MemoryStore store;
    EXPECT_TRUE(KeepRecordIfBetter(store, 3, {20, "2026-01-01"}));
    EXPECT_FALSE(KeepRecordIfBetter(store, 3, {20, "2026-01-02"})) << "a tie keeps the earlier";
    EXPECT_FALSE(KeepRecordIfBetter(store, 3, {25, "2026-01-02"}));
    EXPECT_TRUE(KeepRecordIfBetter(store, 3, {12, "2026-01-03"}));
    EXPECT_EQ(store.values(),
              (std::map<std::string, std::string, std::less<>>{{"Records/4", "12:2026-01-03"}}));
    EXPECT_FALSE(store.Set("Records/4", "a b")) << "what the file could not hold, neither can it";
}

}  // namespace
}  // namespace vuvoza
