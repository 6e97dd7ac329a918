// The records' stored form and the judgement of a completed deal, away from
// any window.
#include "store/records.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vuvoza {
namespace {

TEST(Records, ParsesWhatItFormats) {
    for (const Record& r : {Record{1, "2026-12-20"}, Record{9999, "0001-01-01"},
                            Record{42, "2024-02-29"}, Record{307, "2000-02-29"}}) {
        const std::string stored = FormatRecord(r);
        EXPECT_EQ(ParseRecord(stored), r) << stored;
    }
    EXPECT_EQ(FormatRecord({23, "2026-12-20"}), "23:2026-12-20");
}

// Anything but "<turns>:<yyyy-mm-dd>" with a real day is no record at all.
TEST(Records, BadValuesAreNoRecord) {
    for (const char* bad : {"",
                            ":",
                            "23",
                            "23:",
                            ":2026-12-20",
                            "0:2026-12-20",
                            "-5:2026-12-20",
                            "+5:2026-12-20",
                            "05:2026-12-20",
                            "10000:2026-12-20",
                            "99999999999999999999:2026-12-20",
                            "2.5:2026-12-20",
                            "23:2026-12-20:x",
                            "23:2026-12-2",
                            "23:26-12-20",
                            "23:2026/12/20",
                            "23:2026-13-01",
                            "23:2026-00-10",
                            "23:2026-12-00",
                            "23:2026-04-31",
                            "23:2026-02-29",
                            "23:1900-02-29",
                            "23:0000-01-01",
                            "23:2026-1a-20",
                            "23: 2026-12-20",
                            " 23:2026-12-20",
                            "23:2026-12-20 ",
                            "x:2026-12-20",
                            "23|2026-12-20"})
        EXPECT_EQ(ParseRecord(std::string(bad)), std::nullopt) << '"' << bad << '"';
    EXPECT_EQ(ParseRecord(std::nullopt), std::nullopt);
}

PlayedDeal Completed(int turns, bool shuffled, bool hinted) {
    PlayedDeal d;
    d.position.moveCount = static_cast<std::int16_t>(turns);
    d.shuffled = shuffled;
    d.hinted = hinted;
    return d;
}

struct JudgeCase {
    const char* name;
    PlayedDeal deal;
    std::optional<Record> stored;
    Solve::Kind kind;
    std::optional<Record> record;
    std::optional<Record> earlier;
};

TEST(Records, JudgesACompletedDeal) {
    const Record old{20, "2025-01-02"};
    const Record today19{19, "2026-12-20"};
    const JudgeCase cases[] = {
        {"first record", Completed(30, true, false), std::nullopt, Solve::Kind::NewRecord,
         Record{30, "2026-12-20"}, std::nullopt},
        {"fewer turns", Completed(19, true, false), old, Solve::Kind::NewRecord, today19, old},
        {"a tie keeps the earlier day", Completed(20, true, false), old, Solve::Kind::NotBetter,
         old, std::nullopt},
        {"more turns", Completed(21, true, false), old, Solve::Kind::NotBetter, old, std::nullopt},
        {"hinted, fewer turns", Completed(3, true, true), old, Solve::Kind::Hinted, old,
         std::nullopt},
        {"hinted, no record yet", Completed(3, true, true), std::nullopt, Solve::Kind::Hinted,
         std::nullopt, std::nullopt},
        {"not shuffled", Completed(1, false, false), std::nullopt, Solve::Kind::NotShuffled,
         std::nullopt, std::nullopt},
    };
    for (const JudgeCase& c : cases) {
        const Solve s = JudgeSolve(c.deal, c.stored, "2026-12-20");
        EXPECT_EQ(s.kind, c.kind) << c.name;
        EXPECT_EQ(s.turns, c.deal.position.moveCount) << c.name;
        EXPECT_EQ(s.record, c.record) << c.name;
        EXPECT_EQ(s.earlier, c.earlier) << c.name;
    }
}

}  // namespace
}  // namespace vuvoza
