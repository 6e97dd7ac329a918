// The Statistics window's figures from fixture histories: the streaks over
// month and year ends and time-zone changes, the best and mean figures, the
// chart's solves and the played counts.
#include "play/statistics.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace vuvoza {
namespace {

// A history written as its file would hold it, header and all.
std::vector<HistoryEntry> Fixture(const std::string& text) {
    std::vector<HistoryEntry> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The parser refuses both a blank line and the header, so they are passed over here and do
        // not count as faulty fixture lines.
        if (line.empty() || line == kHistoryHeader) continue;
        std::optional<HistoryEntry> e = ParseHistoryLine(line);
        // A mistyped fixture fails the test by showing the line, instead of quietly changing the
        // figures computed from the rest. The bad line is then left out, so the optional is never
        // read empty.
        EXPECT_TRUE(e) << "fixture line does not hold up: " << line;
        if (e) out.push_back(*e);
    }
    return out;
}

// DayStreaks takes pointers to the entries. They point into the caller's vector, which lives until
// the call has returned, even when it is a temporary as in the test below.
Streaks StreaksOf(const std::vector<HistoryEntry>& solves, const char* now) {
    std::vector<const HistoryEntry*> list;
    for (const HistoryEntry& e : solves) list.push_back(&e);
    return DayStreaks(list, now);
}

// Solves are timestamps in the order the file would hold them, not sorted by instant or date. The
// expected streaks are given as current, then longest.
struct StreakCase {
    const char* name;
    std::vector<const char*> solves;
    const char* now;
    Streaks expect;
};

class DayStreak : public ::testing::TestWithParam<StreakCase> {};

TEST_P(DayStreak, CountsDaysInARow) {
    const StreakCase& c = GetParam();
    std::string text;
    // Everything but the date is the same on each line, so the result can depend on nothing else.
    // The last column is left empty, which reads as an unknown shortest.
    for (const char* when : c.solves)
        text += std::string(when) + "\t4\tclassic\tC\t20\t60.0\t0\t\n";
    const Streaks s = StreaksOf(Fixture(text), c.now);
    EXPECT_EQ(s.current, c.expect.current);
    EXPECT_EQ(s.longest, c.expect.longest);
}

// Days are counted, not solves or hours: in januaryIntoFebruary four solves on three dates give 3,
// and in yearEnd two solves a second apart on either side of midnight count as two days. A streak
// whose last day was yesterday is still current, but two days back it drops to 0 while the longest
// stays. In flyingEastSkipsADate, 07:00 on 1 February at +09:00 is 17:00 on 31 January at -05:00,
// the day after the previous solve. Without a usable present time the current streak is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DayStreak,
    ::testing::Values(StreakCase{"none", {}, "2027-02-01T12:00:00+01:00", {0, 0}},
                      StreakCase{"januaryIntoFebruary",
                                 {"2027-01-30T09:00:00+01:00", "2027-01-31T22:00:00+01:00",
                                  "2027-02-01T07:00:00+01:00", "2027-02-01T20:00:00+01:00"},
                                 "2027-02-01T21:00:00+01:00",
                                 {3, 3}},
                      StreakCase{"februaryIntoMarch",
                                 {"2027-02-27T09:00:00+01:00", "2027-02-28T09:00:00+01:00",
                                  "2027-03-01T09:00:00+01:00"},
                                 "2027-03-02T08:00:00+01:00",
                                 {3, 3}},
                      StreakCase{"leapDayInBetween",
                                 {"2028-02-28T09:00:00+01:00", "2028-03-01T09:00:00+01:00"},
                                 "2028-03-01T10:00:00+01:00",
                                 {1, 1}},
                      StreakCase{"leapDayPlayed",
                                 {"2028-02-28T09:00:00+01:00", "2028-02-29T09:00:00+01:00",
                                  "2028-03-01T09:00:00+01:00"},
                                 "2028-03-01T10:00:00+01:00",
                                 {3, 3}},
                      StreakCase{"yearEnd",
                                 {"2026-12-30T23:59:59+01:00", "2026-12-31T00:00:00+01:00",
                                  "2027-01-01T00:00:01+01:00"},
                                 "2027-01-01T10:00:00+01:00",
                                 {3, 3}},
                      StreakCase{"yesterdayStillCounts",
                                 {"2027-04-29T09:00:00+02:00", "2027-04-30T09:00:00+02:00"},
                                 "2027-05-01T23:00:00+02:00",
                                 {2, 2}},
                      StreakCase{"aDayMissedEndsIt",
                                 {"2027-04-29T09:00:00+02:00", "2027-04-30T09:00:00+02:00"},
                                 "2027-05-02T00:30:00+02:00",
                                 {0, 2}},
                      StreakCase{"aGapStartsAgain",
                                 {"2027-01-01T09:00:00+01:00", "2027-01-02T09:00:00+01:00",
                                  "2027-01-03T09:00:00+01:00", "2027-01-05T09:00:00+01:00",
                                  "2027-01-06T09:00:00+01:00"},
                                 "2027-01-06T10:00:00+01:00",
                                 {2, 3}},
                      // Late-night solves across the spring change of clocks: the local
                      // dates follow one another, whatever the offset did.
                      StreakCase{"summerTimeBegins",
                                 {"2027-03-27T23:30:00+01:00", "2027-03-28T23:50:00+02:00",
                                  "2027-03-29T00:10:00+02:00"},
                                 "2027-03-29T09:00:00+02:00",
                                 {3, 3}},
                      StreakCase{"summerTimeEnds",
                                 {"2027-10-30T23:30:00+02:00", "2027-10-31T02:30:00+02:00",
                                  "2027-10-31T02:10:00+01:00", "2027-11-01T00:05:00+01:00"},
                                 "2027-11-01T08:00:00+01:00",
                                 {3, 3}},
                      // New York to Tokyo overnight: the local 31st of January passed in
                      // the air. Seen in New York's offset the solve in Tokyo is on the
                      // 31st, so the run goes on.
                      StreakCase{"flyingEastSkipsADate",
                                 {"2027-01-29T20:00:00-05:00", "2027-01-30T20:00:00-05:00",
                                  "2027-02-01T07:00:00+09:00"},
                                 "2027-02-01T12:00:00+09:00",
                                 {3, 3}},
                      // Tokyo to New York: the 1st of March comes twice, and an earlier
                      // date after the flight adds no day.
                      StreakCase{"flyingWestRepeatsADate",
                                 {"2027-02-28T09:00:00+09:00", "2027-03-01T08:00:00+09:00",
                                  "2027-02-28T20:00:00-05:00", "2027-03-01T09:00:00-05:00",
                                  "2027-03-02T09:00:00-05:00"},
                                 "2027-03-02T10:00:00-05:00",
                                 {3, 3}},
                      // The same two dates in one zone are a day missed: only a change of
                      // offset excuses a date jump.
                      StreakCase{"sameJumpWithoutAFlightBreaks",
                                 {"2027-01-29T20:00:00-05:00", "2027-01-30T20:00:00-05:00",
                                  "2027-02-01T07:00:00-05:00"},
                                 "2027-02-01T12:00:00-05:00",
                                 {1, 2}},
                      // Today judged the same way: after flying east the day after the
                      // last solve may never have come.
                      StreakCase{"nowAfterFlyingEast",
                                 {"2027-01-29T20:00:00-05:00", "2027-01-30T20:00:00-05:00"},
                                 "2027-02-01T07:00:00+09:00",
                                 {2, 2}},
                      StreakCase{"nowNotATimestamp", {"2027-01-29T20:00:00-05:00"}, "", {0, 1}}),
    [](const auto& p) { return std::string(p.param.name); });

// One size and kind's figures: hinted solves counted as solved and in the
// chart, never in the best or mean figures.
TEST(Figures, BestMeansAndLastFiveAreThePlayersOwn) {
    // Solve B is hinted and has the fewest turns and the shortest time of its group, so it would
    // show up at once in any best or mean figure that failed to leave it out.
    const std::vector<HistoryEntry> solves = Fixture(
        "date\trows\tkind\tcode\tturns\tseconds\thinted\tshortest\n"
        "2027-01-01T10:00:00+01:00\t5\tclassic\tA\t30\t120.5\t0\t12\n"
        "2027-01-01T11:00:00+01:00\t5\tclassic\tB\t9\t20.0\t1\t9\n"  // hinted: fastest
        "2027-01-02T10:00:00+01:00\t5\tclassic\tC\t25\t99.0\t0\t\n"
        "2027-01-03T10:00:00+01:00\t5\tclassic\tD\t20\t150.0\t0\t11\n"
        "2027-01-04T10:00:00+01:00\t5\tclassic\tE\t40\t60.0\t0\t\n"
        "2027-01-05T10:00:00+01:00\t5\tclassic\tF\t35\t80.5\t0\t13\n"
        "2027-01-06T10:00:00+01:00\t5\tclassic\tG\t30\t90.0\t0\t10\n"
        "2027-01-06T11:00:00+01:00\t4\tany\tH\t15\t45.0\t0\t10\n");
    // A played count is given for 5 classic alone. The group of 4 any gets none, to show what
    // happens without one.
    const Statistics st =
        ComputeStatistics(solves, {{{5, "classic"}, 9}}, "2027-01-06T12:00:00+01:00");
    // Groups are ordered by size, so 4 any comes first and 5 classic is at index 1, although its
    // solves come first in the fixture.
    ASSERT_EQ(st.groups.size(), 2u);
    const GroupStatistics& g = st.groups[1];
    EXPECT_EQ(g.rows, 5);
    EXPECT_EQ(g.kind, "classic");
    EXPECT_EQ(g.played, 9);
    // Solves A to G, the hinted one included.
    EXPECT_EQ(g.solved, 7);
    // The two bests are found separately: 20 turns come from D, which was the slowest, and 60.0
    // seconds from E, which took the most turns.
    EXPECT_EQ(g.bestTurns, 20);
    EXPECT_EQ(g.bestSeconds, 60.0);
    // Six solves go into the mean, B being left out of both the sum and the divisor.
    EXPECT_DOUBLE_EQ(*g.meanTurns, (30 + 25 + 20 + 40 + 35 + 30) / 6.0);
    EXPECT_DOUBLE_EQ(*g.meanSeconds, (120.5 + 99 + 150 + 60 + 80.5 + 90) / 6.0);
    // The last five are C to G, with A the one that drops out. Both means of turns come to 30, so
    // it is the seconds that tell them apart: 100.0 over six solves against 95.9 over five.
    EXPECT_DOUBLE_EQ(*g.lastFiveTurns, (25 + 20 + 40 + 35 + 30) / 5.0);
    EXPECT_DOUBLE_EQ(*g.lastFiveSeconds, (99 + 150 + 60 + 80.5 + 90) / 5.0);
    // One or more solves on every date from the 1st to the 6th, and the present is on the 6th, so
    // the longest streak is also the current one.
    EXPECT_EQ(g.streaks, (Streaks{6, 6}));
    ASSERT_EQ(g.recent.size(), 7u);
    // The hinted solve stays in its place in the chart with its flag set, so it can be told from
    // the others there.
    EXPECT_EQ(g.recent[1], (ChartPoint{"2027-01-01T11:00:00+01:00", 9, 20.0, 9, true}));
    // Solve C has an empty last column. That reaches the chart as no value rather than as 0.
    EXPECT_EQ(g.recent[2].shortest, std::nullopt);

    const GroupStatistics& any = st.groups[0];
    EXPECT_EQ(any.rows, 4);
    EXPECT_EQ(any.played, 1) << "a solve counts as played when no count was kept";
    EXPECT_EQ(any.lastFiveTurns, std::nullopt) << "fewer than five";
    EXPECT_EQ(any.streaks, (Streaks{1, 1}));
    // Taken over all groups together. The solve of 4 any falls on a day that 5 classic already
    // has, so it adds no day.
    EXPECT_EQ(st.streaks, (Streaks{6, 6})) << "days with a solve of any kind";
}

// With nothing but a hinted solve, the best and mean figures must be missing rather than 0, which
// would read as a real result. The solve still counts as solved and still has its point in the
// chart.
TEST(Figures, OnlyHintedSolvesLeaveTheBestEmpty) {
    const Statistics st = ComputeStatistics(
        Fixture("2027-01-01T10:00:00+01:00\t6\tclassic\tA\t30\t120.5\t1\t\n"), {}, "");
    ASSERT_EQ(st.groups.size(), 1u);
    EXPECT_EQ(st.groups[0].solved, 1);
    EXPECT_EQ(st.groups[0].bestTurns, std::nullopt);
    EXPECT_EQ(st.groups[0].meanSeconds, std::nullopt);
    EXPECT_EQ(st.groups[0].recent.size(), 1u);
}

TEST(Figures, TheChartHoldsTheLastFiftyOldestFirst) {
    std::string text;
    // The turns carry the running number, so a point's turns tell which solve it came from. All
    // sixty share one timestamp, so their order can come from nothing but their order in the
    // history.
    for (int i = 1; i <= 60; ++i)
        text += "2027-01-01T10:00:00+01:00\t7\t13\tC\t" + std::to_string(i) + "\t1.5\t0\t13\n";
    const Statistics st = ComputeStatistics(Fixture(text), {}, "2027-01-01T11:00:00+01:00");
    ASSERT_EQ(st.groups.size(), 1u);
    const std::vector<ChartPoint>& recent = st.groups[0].recent;
    ASSERT_EQ(recent.size(), static_cast<std::size_t>(kChartSolves));
    // Of 60 solves the first ten drop out, which leaves 11 to 60 with the newest at the end.
    EXPECT_EQ(recent.front().turns, 11);
    EXPECT_EQ(recent.back().turns, 60);
    // The last five are 56 to 60, a mean of 58, taken from the end of the same order as the chart.
    EXPECT_DOUBLE_EQ(*st.groups[0].lastFiveTurns, (56 + 57 + 58 + 59 + 60) / 5.0);
}

TEST(Figures, GroupsComeBySizeThenKind) {
    std::string text;
    // Each string holds two columns, rows and kind, with the tab between them already in place.
    // The list is deliberately out of order.
    for (const char* g : {"5\tany", "4\t13", "4\tany", "4\t2", "4\tclassic", "4\tweird"})
        text += std::string("2027-01-01T10:00:00+01:00\t") + g + "\tC\t9\t1.5\t0\t\n";
    // No solve in the fixture has six rows. That group can come from the played counts alone.
    const Statistics st =
        ComputeStatistics(Fixture(text), {{{6, "classic"}, 3}}, "2027-01-01T11:00:00+01:00");
    std::vector<std::string> order;
    for (const GroupStatistics& g : st.groups) order.push_back(std::to_string(g.rows) + g.kind);
    // Within a size, classic comes first, then any, then the numeric kinds by value, so 2 goes
    // before 13 although as text it would come after. A kind that is none of these goes last.
    EXPECT_EQ(order, (std::vector<std::string>{"4classic", "4any", "42", "413", "4weird", "5any",
                                               "6classic"}));
    EXPECT_EQ(st.groups.back().solved, 0) << "played and never solved";
    EXPECT_EQ(st.groups.back().played, 3);
}

// --- Played counts ------------------------------------------------------------

// Takes any text, bad counts included (store/memory_store.h refuses what the
// file could not hold).
class RawStore final : public Store {
public:
    std::optional<std::string> Value(std::string_view key) const override {
        const auto i = values.find(std::string(key));
        if (i == values.end()) return std::nullopt;
        return i->second;
    }
    bool Set(std::string_view key, std::string_view value) override {
        values[std::string(key)] = std::string(value);
        return true;
    }
    bool Remove(std::string_view key) override { return values.erase(std::string(key)) > 0; }
    // The rule gets the present text, or nothing for a missing key, and returns the text to store.
    // If it returns nothing the value stays as it was, and the call still reports success.
    bool Update(std::string_view key, Rule rule) override {
        if (const std::optional<std::string> next = rule(Value(key))) return Set(key, *next);
        return true;
    }
    std::map<std::string, std::string> values;
};

TEST(Played, CountsUnderTheirKeysAndReadsBadValuesAsNone) {
    RawStore store;
    EXPECT_EQ(PlayedKey(5, "classic"), "Played/5-classic");
    // A key that was never written reads as 0, so a first count needs no preparation.
    EXPECT_EQ(ReadPlayed(store, 5, "classic"), 0);
    CountPlayed(store, 5, "classic");
    CountPlayed(store, 5, "classic");
    CountPlayed(store, 4, "13");
    // The whole map is compared, so a stray key would fail the test as well as a wrong count.
    // Sizes and kinds are counted apart, and two counts of the same pair add up to 2.
    EXPECT_EQ(store.values, (std::map<std::string, std::string>{{"Played/5-classic", "2"},
                                                                {"Played/4-13", "1"}}));
    // A count has to be plain digits without sign, blank, point or leading zero, and the last text
    // is too large for a 32-bit int. These all read as 0 instead of being partly accepted.
    for (const char* bad : {"-1", "01", "1.0", "", " 3", "three", "99999999999999"}) {
        store.values["Played/6-any"] = bad;
        EXPECT_EQ(ReadPlayed(store, 6, "any"), 0) << bad;
    }
    // Were the -1 taken at its word, adding one would store 0. Read as none, it gives 1.
    store.values["Played/6-any"] = "-1";
    CountPlayed(store, 6, "any");
    EXPECT_EQ(store.values["Played/6-any"], "1") << "a bad count starts again";
    // The kinds to look for are passed in, and the sizes are found by the function. Kind 1 has no
    // count under any size and so leaves no entry, rather than one of 0. The 6 any entry is the
    // count restarted just above.
    EXPECT_EQ(ReadPlayedCounts(store, {"classic", "any", "13", "1"}),
              (PlayedCounts{{{5, "classic"}, 2}, {{4, "13"}, 1}, {{6, "any"}, 1}}));
}

}  // namespace
}  // namespace vuvoza
