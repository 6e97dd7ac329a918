// The history file: its lines read and written, its bound, and what it does
// with whatever else may be at its path.
#include "store/history.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace vuvoza {
namespace {

namespace fs = std::filesystem;

// The sample solve the other tests vary. Its fields match BASE_DATE TAIL column by column, so a
// change here must be made in those macros too.
HistoryEntry Entry(int turns = 23, double seconds = 84.2) {
    return {"2027-01-02T10:15:30+01:00", 5, "classic", "K3QX-7RTA", turns, seconds, false, 11};
}

// Binary mode keeps carriage returns and torn ends as they are, which the byte-for-byte
// comparisons need. A file that cannot be opened comes back as an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// text is on disk before the caller goes on. The parent directory must exist already: nothing here
// reports a failed open.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Gives a test its own directory, so nothing touches a real history. The path lies one level
// deeper, in a Vuvoza directory that SetUp does not make: a test that plants something there first
// has to create it.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "vuvoza-history-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X's, so it needs the string's own writable
        // buffer. The directory name is taken from templ only after that.
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir = templ;
        path = dir + "/Vuvoza/history";
    }
    void TearDown() override {
        std::error_code ec;
        // A directory without owner rights could not be emptied, so they are given back before the
        // removal. Both calls report into ec instead of throwing, and a failed cleanup does not
        // fail the test.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    // Shortens the call for tests with a single writer. The 200 ms passed here is far below the
    // ten seconds the two-writer test allows, since nobody else competes for the file.
    bool Append(const HistoryEntry& e, std::size_t maxBytes = kHistoryMaxBytes,
                std::string* why = nullptr) {
        return AppendHistory(path, e, maxBytes, std::chrono::milliseconds(200), why);
    }
    std::string dir, path;
};

// --- One line ---------------------------------------------------------------

struct LineCase {
    const char* name;
    const char* line;
    // What it reads as, from Entry(): nothing for a line that does not hold up.
    std::function<std::optional<HistoryEntry>()> expect;
};

std::function<std::optional<HistoryEntry>()> Bad() {
    return [] { return std::optional<HistoryEntry>(); };
}
// Starts from Entry() and lets the change touch just the columns in which the case's line differs.
// The change is captured by copy, because the returned function is called long after this one has
// returned.
std::function<std::optional<HistoryEntry>()> Good(std::function<void(HistoryEntry&)> change) {
    return [change] {
        HistoryEntry e = Entry();
        change(e);
        return std::optional<HistoryEntry>(e);
    };
}

class Line : public ::testing::TestWithParam<LineCase> {};

TEST_P(Line, ReadsAsItShould) {
    const LineCase& c = GetParam();
    // Comparing optionals covers both ways to go wrong: a line refused that should be read, and a
    // line read with a wrong field.
    EXPECT_EQ(ParseHistoryLine(c.line), c.expect()) << c.line;
}

// Macros, because the compiler joins neighbouring string literals but not constants. BASE_DATE
// TAIL thus becomes one literal, and a case can put another date before TAIL, which brings its own
// leading tab.
#define BASE_DATE "2027-01-02T10:15:30+01:00"
#define TAIL "\t5\tclassic\tK3QX-7RTA\t23\t84.2\t0\t11"

// Most cases alter one column of the sample line, so a failure points at that column's rule. The
// accepted 84.16 is expected as 84.2, which is why its change function is empty. Among the refused
// are a kind of 17 characters, 10000 turns, seven decimals and nine digits before the point. The
// names also become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Line,
    ::testing::Values(
        LineCase{"plain", BASE_DATE TAIL, Good([](HistoryEntry&) {})},
        LineCase{"shortestUnknown", BASE_DATE "\t5\tclassic\tK3QX-7RTA\t23\t84.2\t0\t",
                 Good([](HistoryEntry& e) { e.shortest.reset(); })},
        LineCase{"hinted", BASE_DATE "\t5\tclassic\tK3QX-7RTA\t23\t84.2\t1\t11",
                 Good([](HistoryEntry& e) { e.hinted = true; })},
        LineCase{"noCode", BASE_DATE "\t5\tclassic\t\t23\t84.2\t0\t11",
                 Good([](HistoryEntry& e) { e.code.clear(); })},
        LineCase{"distanceKind", BASE_DATE "\t4\t13\tK3QX-7RTA\t23\t84.2\t0\t11",
                 Good([](HistoryEntry& e) { e.rows = 4, e.kind = "13"; })},
        LineCase{"manyDecimalsRoundToATenth", BASE_DATE "\t5\tclassic\tK3QX-7RTA\t23\t84.16\t0\t11",
                 Good([](HistoryEntry&) {})},
        LineCase{"laterColumnsPassedOver", BASE_DATE TAIL "\tsomething\tnew",
                 Good([](HistoryEntry&) {})},
        LineCase{"westOfUtcAndALeapSecond",
                 "2027-01-02T10:15:60-03:30\t5\tclassic\tK3QX-7RTA\t23\t84.2\t0\t11",
                 Good([](HistoryEntry& e) { e.when = "2027-01-02T10:15:60-03:30"; })},
        LineCase{"leapDay", "2028-02-29T00:00:00+00:00" TAIL,
                 Good([](HistoryEntry& e) { e.when = "2028-02-29T00:00:00+00:00"; })},
        LineCase{"tooFewFields", BASE_DATE "\t5\tclassic\tK3QX-7RTA\t23\t84.2\t0", Bad()},
        LineCase{"empty", "", Bad()},
        LineCase{"header", "date\trows\tkind\tcode\tturns\tseconds\thinted\tshortest", Bad()},
        LineCase{"spacesForTabs", "2027-01-02T10:15:30+01:00 5 classic K3QX-7RTA 23 84.2 0 11",
                 Bad()},
        LineCase{"notALeapYear", "2027-02-29T10:15:30+01:00" TAIL, Bad()},
        LineCase{"spaceForT", "2027-01-02 10:15:30+01:00" TAIL, Bad()},
        LineCase{"noOffset", "2027-01-02T10:15:30" TAIL, Bad()},
        LineCase{"zuluNotWritten", "2027-01-02T10:15:30Z" TAIL, Bad()},
        LineCase{"hour24", "2027-01-02T24:00:00+01:00" TAIL, Bad()},
        LineCase{"shortOffset", "2027-01-02T10:15:30+1:00" TAIL, Bad()},
        LineCase{"threeRows", BASE_DATE "\t3\tclassic\tK3QX-7RTA\t23\t84.2\t0\t11", Bad()},
        LineCase{"eightRows", BASE_DATE "\t8\tclassic\tK3QX-7RTA\t23\t84.2\t0\t11", Bad()},
        LineCase{"rowsLeadingZero", BASE_DATE "\t05\tclassic\tK3QX-7RTA\t23\t84.2\t0\t11", Bad()},
        LineCase{"noKind", BASE_DATE "\t5\t\tK3QX-7RTA\t23\t84.2\t0\t11", Bad()},
        LineCase{"kindWithABlank", BASE_DATE "\t5\tclas sic\tK3QX-7RTA\t23\t84.2\t0\t11", Bad()},
        LineCase{"kindTooLong", BASE_DATE "\t5\tabcdefghijklmnopq\tK3QX-7RTA\t23\t84.2\t0\t11",
                 Bad()},
        LineCase{"codeWithABlank", BASE_DATE "\t5\tclassic\tK3QX 7RTA\t23\t84.2\t0\t11", Bad()},
        LineCase{"noTurns", BASE_DATE "\t5\tclassic\tK3QX-7RTA\t0\t84.2\t0\t11", Bad()},
        LineCase{"turnsPastTheCounter", BASE_DATE "\t5\tclassic\tK3QX-7RTA\t10000\t84.2\t0\t11",
                 Bad()},
        LineCase{"turnsSigned", BASE_DATE "\t5\tclassic\tK3QX-7RTA\t+23\t84.2\t0\t11", Bad()},
        LineCase{"secondsWithoutPoint", BASE_DATE "\t5\tclassic\tK3QX-7RTA\t23\t84\t0\t11", Bad()},
        LineCase{"secondsNoWholePart", BASE_DATE "\t5\tclassic\tK3QX-7RTA\t23\t.5\t0\t11", Bad()},
        LineCase{"secondsNoFraction", BASE_DATE "\t5\tclassic\tK3QX-7RTA\t23\t84.\t0\t11", Bad()},
        LineCase{"secondsNegative", BASE_DATE "\t5\tclassic\tK3QX-7RTA\t23\t-1.0\t0\t11", Bad()},
        LineCase{"secondsDecimalComma", BASE_DATE "\t5\tclassic\tK3QX-7RTA\t23\t84,2\t0\t11",
                 Bad()},
        LineCase{"secondsSevenDecimals", BASE_DATE "\t5\tclassic\tK3QX-7RTA\t23\t84.1234567\t0\t11",
                 Bad()},
        LineCase{"secondsNineDigits", BASE_DATE "\t5\tclassic\tK3QX-7RTA\t23\t123456789.0\t0\t11",
                 Bad()},
        LineCase{"hintedTwo", BASE_DATE "\t5\tclassic\tK3QX-7RTA\t23\t84.2\t2\t11", Bad()},
        LineCase{"hintedEmpty", BASE_DATE "\t5\tclassic\tK3QX-7RTA\t23\t84.2\t\t11", Bad()},
        LineCase{"shortestZero", BASE_DATE "\t5\tclassic\tK3QX-7RTA\t23\t84.2\t0\t0", Bad()},
        LineCase{"shortestText", BASE_DATE "\t5\tclassic\tK3QX-7RTA\t23\t84.2\t0\tn/a", Bad()},
        LineCase{"carriageReturnLeftOn", BASE_DATE TAIL "\r", Bad()},
        LineCase{"tornAndClosed", BASE_DATE "\t5\tclassic\tK3QX-7RTA\t23\t84.2\t0\t1 (cut short)",
                 Bad()},
        LineCase{"tornAfterItsLastTab",
                 BASE_DATE "\t5\tclassic\tK3QX-7RTA\t23\t84.2\t0\t (cut short)", Bad()}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(LineWriting, WritesWhatReadsBackAndRefusesTheRest) {
    // Writing rounds to one decimal, so 84.16 comes out as 84.2, just as the parser rounds it when
    // reading.
    HistoryEntry e = Entry(23, 84.16);
    EXPECT_EQ(FormatHistoryLine(e),
              "2027-01-02T10:15:30+01:00\t5\tclassic\tK3QX-7RTA\t23\t84.2\t0\t11\n");
    // Small times may round down to 0.0 and are still written. An unknown shortest leaves its
    // column empty but keeps the tab before it, because a line without that tab has too few fields
    // to be read.
    e.seconds = 0.04;
    e.shortest.reset();
    e.hinted = true;
    EXPECT_EQ(FormatHistoryLine(e),
              "2027-01-02T10:15:30+01:00\t5\tclassic\tK3QX-7RTA\t23\t0.0\t1\t\n");
    // Rounding has to carry through the whole part: 3599.96 becomes 3600.0, not 3599.10 or 3599.9.
    e.seconds = 3599.96;
    std::string rounded = *FormatHistoryLine(e);
    // The formatter ends its line with a newline, while the parser takes the line without one.
    rounded.pop_back();
    EXPECT_EQ(ParseHistoryLine(rounded)->seconds, 3600.0);

    // Each change spoils one field. A tab inside a kind would shift the columns after it, and a
    // newline inside a code would split the entry over two lines, so such entries must yield no
    // line at all.
    const std::function<void(HistoryEntry&)> refused[] = {
        [](HistoryEntry& x) { x.kind = "clas\tsic"; },
        [](HistoryEntry& x) { x.code = "K3QX\n7RTA"; },
        [](HistoryEntry& x) { x.rows = 8; },
        [](HistoryEntry& x) { x.turns = 0; },
        [](HistoryEntry& x) { x.seconds = std::nan(""); },
        [](HistoryEntry& x) { x.seconds = -0.2; },
        [](HistoryEntry& x) { x.shortest = 0; },
        [](HistoryEntry& x) { x.when = "yesterday"; },
    };
    for (const auto& change : refused) {
        HistoryEntry x = Entry();
        change(x);
        EXPECT_FALSE(FormatHistoryLine(x)) << *FormatHistoryLine(Entry());
    }
}

TEST(LocalTimestamp, WritesTheZonesOffsetAtThatMoment) {
    const char* old = std::getenv("TZ");
    // Copied at once, because the pointer from getenv may no longer be good after the setenv calls
    // below.
    const std::string saved = old ? old : "";
    struct Case {
        const char* tz;
        std::time_t t;
        const char* expect;
    };
    // 2027-01-02T09:15:30Z and 2027-07-02T09:15:30Z, in POSIX zone rules so
    // that no zone database is needed.
    const std::time_t winter = 1798881330, summer = 1814519730;
    // POSIX zone strings count westwards, so CET-1 means one hour east of UTC. In winter 09:15:30Z
    // becomes 10:15:30+01:00, and in summer the daylight rule makes it 11:15:30+02:00. The zones
    // with half hours check the minutes of the offset, and NST3:30 its minus sign: 09:15:30 less
    // 3:30 is 05:45:30.
    for (const Case c : {Case{"CET-1CEST,M3.5.0,M10.5.0/3", winter, "2027-01-02T10:15:30+01:00"},
                         Case{"CET-1CEST,M3.5.0,M10.5.0/3", summer, "2027-07-02T11:15:30+02:00"},
                         Case{"NST3:30NDT,M3.2.0,M11.1.0", winter, "2027-01-02T05:45:30-03:30"},
                         Case{"UTC0", winter, "2027-01-02T09:15:30+00:00"},
                         Case{"IST-5:30", summer, "2027-07-02T14:45:30+05:30"}}) {
        ::setenv("TZ", c.tz, 1);
        ::tzset();
        EXPECT_EQ(LocalTimestamp(c.t), c.expect) << c.tz;
        // The writer's output must also pass the check that timestamps are held to, or a solve
        // stamped here could not be stored.
        EXPECT_TRUE(IsTimestamp(LocalTimestamp(c.t)));
    }
    // An unset TZ and an empty one mean different things, so the variable is removed again if it
    // was not there. The tzset after it makes the C library take up the restored zone for later
    // tests.
    if (old)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(HistoryPath, FollowsTheXdgRules) {
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Both values are copied before the first setenv, and HOME gets a fixed value so that the
    // expected fallback paths do not depend on who runs the test.
    const std::string savedData = oldData ? oldData : "", savedHome = oldHome ? oldHome : "";
    ::setenv("HOME", "/home/player", 1);
    struct Case {
        const char* data;  // nullptr: unset
        const char* expect;
    };
    // An absolute XDG_DATA_HOME is used as it stands. Unset, empty and relative values all lead to
    // .local/share under HOME.
    for (const Case c : {Case{"/data", "/data/Vuvoza/history"},
                         Case{nullptr, "/home/player/.local/share/Vuvoza/history"},
                         Case{"", "/home/player/.local/share/Vuvoza/history"},
                         Case{"relative/data", "/home/player/.local/share/Vuvoza/history"}}) {
        if (c.data)
            ::setenv("XDG_DATA_HOME", c.data, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        // Streaming a null char pointer is undefined, so the unset case prints a word instead.
        EXPECT_EQ(HistoryPath(), c.expect) << (c.data ? c.data : "(unset)");
    }
    // The old pointers are used here just to tell set from unset. The text put back comes from the
    // copies.
    oldData ? ::setenv("XDG_DATA_HOME", savedData.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    oldHome ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
}

// --- The file -----------------------------------------------------------------

using HistoryFile = TempDir;

TEST_F(HistoryFile, FirstAppendMakesTheDirectoryAndTheHeader) {
    ASSERT_TRUE(Append(Entry()));
    // Comparing the whole file shows that the header comes first, exactly once, with the solve's
    // line right after it.
    EXPECT_EQ(Slurp(path), std::string(kHistoryHeader) + "\n" + *FormatHistoryLine(Entry()));
    struct stat st {};
    ASSERT_EQ(::stat((dir + "/Vuvoza").c_str(), &st), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions: the directory is
    // the owner's alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_TRUE(Append(Entry(24)));
    const HistoryRead r = ReadHistory(path);
    // Entries come back in the order they were appended. The second append found the directory and
    // header already there.
    EXPECT_EQ(r.entries, (std::vector<HistoryEntry>{Entry(), Entry(24)}));
    EXPECT_EQ(r.skipped, 0);
}

// Lines that do not hold up are skipped when read and left where they are:
// an append only ever adds at the end.
TEST_F(HistoryFile, BadLinesAreSkippedAndLeftInPlace) {
    fs::create_directories(dir + "/Vuvoza");
    const std::string good = *FormatHistoryLine(Entry());
    std::string crlf = good;
    // Goes in just before the final newline. ParseHistoryLine refuses a trailing carriage return,
    // yet this line is one of the two good ones below, so ReadHistory has to take it off first.
    crlf.insert(crlf.size() - 1, "\r");
    // The header carries an extra column and still counts as a header, not as a skipped line.
    const std::string text = std::string(kHistoryHeader) + "\tcolumn of a later version\n" + good +
                             "written by hand\n" + "\n" + crlf +
                             "2027-02-29T10:15:30+01:00\t5\tclassic\tX\t23\t84.2\t0\t11\n" +
                             good.substr(0, good.size() - 2);  // cut short: "...\t1"
    Write(path, text);
    // The tail ends in "\t1" without a newline. Its fields alone would pass, with 1 as the
    // shortest, so the missing newline is what has to disqualify it.
    const HistoryRead before = ReadHistory(path);
    EXPECT_EQ(before.entries.size(), 2u);
    EXPECT_EQ(before.skipped, 4) << "by hand, the blank line, the 29th, the torn tail";
    EXPECT_EQ(Slurp(path), text) << "reading changes nothing";

    ASSERT_TRUE(Append(Entry(30)));
    // The mark is added to the torn tail together with a newline, and the new solve then starts on
    // a line of its own. Without the mark, the newline alone would turn the tail into a valid
    // entry.
    EXPECT_EQ(Slurp(path), text + " (cut short)\n" + *FormatHistoryLine(Entry(30)))
        << "the torn tail closed so that it never holds up: \"\\t1\" must not read as 1";
    const HistoryRead after = ReadHistory(path);
    EXPECT_EQ(after.entries.size(), 3u);
    EXPECT_EQ(after.entries.back(), Entry(30));
    // Still four: closing the tail keeps it a single bad line and adds no other.
    EXPECT_EQ(after.skipped, 4);
}

// The bound: every file at most maxBytes, the newest solves kept, each file
// starting with its header, the oldest gone with the second rotation.
TEST_F(HistoryFile, RotationBoundsTheFilesAndKeepsTheNewest) {
    const std::size_t line = FormatHistoryLine(Entry())->size();
    // The size is taken from a line with two-digit turns. Lines for turns 1 to 9 are a byte
    // shorter, but four bytes saved do not make room for a fifth line.
    const std::size_t maxBytes = kHistoryHeader.size() + 1 + 4 * line;  // four solves a file
    for (int turns = 1; turns <= 11; ++turns) ASSERT_TRUE(Append(Entry(turns), maxBytes));
    const std::string rotated = RotatedHistoryPath(path);
    EXPECT_LE(fs::file_size(path), maxBytes);
    EXPECT_LE(fs::file_size(rotated), maxBytes);
    for (const std::string& p : {path, rotated})
        EXPECT_EQ(Slurp(p).substr(0, kHistoryHeader.size() + 1),
                  std::string(kHistoryHeader) + "\n");
    const HistoryRead r = ReadHistory(path, maxBytes);
    std::vector<int> turns;
    for (const HistoryEntry& e : r.entries) turns.push_back(e.turns);
    // Solves 1 to 4 fill the first file, the fifth rotates it away, and 5 to 8 fill the next. The
    // ninth rotates again and replaces the file with 1 to 4, leaving 5 to 8 rotated and 9 to 11
    // current. Reading puts the rotated file first, so the order stays oldest to newest.
    EXPECT_EQ(turns, (std::vector<int>{5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(r.skipped, 0);
}

// Two games appending at once, through rotations: the lock keeps every line
// whole and every file within its bound.
TEST_F(HistoryFile, TwoWritersAtOnceKeepEveryLineWhole) {
    const std::size_t line = FormatHistoryLine(Entry())->size();
    const std::size_t maxBytes = kHistoryHeader.size() + 1 + 50 * line;
    auto write = [&](int first) {
        // Sixty solves from each writer make 120 lines against about fifty a file, so rotations
        // happen while both are at work. The long wait is there because each may have to let the
        // other finish.
        for (int turns = first; turns < first + 60; ++turns)
            EXPECT_TRUE(
                AppendHistory(path, Entry(turns), maxBytes, std::chrono::seconds(10), nullptr));
    };
    std::thread a(write, 1), b(write, 101);
    // Both threads use locals of this test by reference, so they must end before the files are
    // read and before the test returns.
    a.join();
    b.join();
    const HistoryRead r = ReadHistory(path, maxBytes);
    EXPECT_EQ(r.skipped, 0);
    // A sample line is 59 bytes and one with three-digit turns 60, so a file sized for 50 sample
    // lines holds at least 49 of any mix. A rotation happens for the sake of a new line, so a full
    // file and that line together give at least 50.
    EXPECT_GE(r.entries.size(), 50u);
    EXPECT_LE(fs::file_size(path), maxBytes);
    EXPECT_LE(fs::file_size(RotatedHistoryPath(path)), maxBytes);
    // The search starts at offset 1, past the header at the very start, so any hit would be a
    // second header written by a writer that lost the race for a new file.
    for (const std::string& p : {path, RotatedHistoryPath(path)})
        EXPECT_EQ(Slurp(p).find(kHistoryHeader, 1), std::string::npos) << "one header a file";
}

// A file larger than the bound is not the game's: not read, and rotated
// out of the way by the next solve rather than appended to.
TEST_F(HistoryFile, AnOversizedFileIsNotReadAndMovedAside) {
    fs::create_directories(dir + "/Vuvoza");
    // The solve of 7 turns is perfectly valid. An empty result therefore shows that the size kept
    // the file from being read, not that nothing in it held up.
    const std::string big = std::string(kHistoryHeader) + "\n" + *FormatHistoryLine(Entry(7)) +
                            std::string(600, 'x') + "\n";
    Write(path, big);
    EXPECT_TRUE(ReadHistory(path, 500).entries.empty());
    ASSERT_TRUE(Append(Entry(8), 500));
    // Moved whole, byte for byte. The read below still gives the new solve alone, because the
    // bound applies to the rotated file as well.
    EXPECT_EQ(Slurp(RotatedHistoryPath(path)), big);
    EXPECT_EQ(ReadHistory(path, 500).entries, std::vector<HistoryEntry>{Entry(8)});
}

// What may be at the path besides a file of ours. Nothing that is not a
// regular file is opened, read or written; a symlink to one is followed.
struct OddCase {
    const char* name;
    // Makes the odd thing at `path` in `dir`.
    std::function<void(const std::string& dir, const std::string& path)> make;
    // Whether an append to the odd thing should succeed. Where it should not, the append must also
    // give a reason.
    bool appends;
};

// TempDir is already a gtest Test, so the parameter comes through WithParamInterface.
// TestWithParam would bring in Test a second time.
class OddPath : public TempDir, public ::testing::WithParamInterface<OddCase> {};

TEST_P(OddPath, IsTreatedWithCare) {
    const OddCase& c = GetParam();
    // Made for all the cases, since most of them put something inside it. A case that needs
    // something else in its place has to remove it first.
    fs::create_directories(dir + "/Vuvoza");
    c.make(dir, path);
    const HistoryRead before = ReadHistory(path);  // must not block or fail
    EXPECT_TRUE(before.entries.empty());
    std::string why;
    // The reason is printed if the outcome is not the expected one, so an append that fails by
    // surprise explains itself.
    EXPECT_EQ(Append(Entry(), kHistoryMaxBytes, &why), c.appends) << why;
    if (c.appends) {
        EXPECT_EQ(ReadHistory(path).entries, std::vector<HistoryEntry>{Entry()});
    } else {
        EXPECT_FALSE(why.empty());
    }
}

// The two cases at the end of the list and the read-only file under root are those where an append
// works. For the dangling link that means its target gets created.
INSTANTIATE_TEST_SUITE_P(
    Cases, OddPath,
    ::testing::Values(
        OddCase{"directory", [](auto&, auto& p) { fs::create_directory(p); }, false},
        OddCase{"fifo", [](auto&, auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false},
        OddCase{"symlinkToADevice", [](auto&, auto& p) { fs::create_symlink("/dev/null", p); },
                false},
        OddCase{"symlinkLoop", [](auto&, auto& p) { fs::create_symlink(p, p); }, false},
        OddCase{"readOnlyFile",
                [](auto&, auto& p) {
                    // Written before the rights are taken away, as an ordinary user could not
                    // write it afterwards.
                    Write(p, std::string(kHistoryHeader) + "\n");
                    fs::permissions(p, fs::perms::owner_read);
                },
                // root writes anything: then it is appended to like any file
                ::geteuid() == 0},
        OddCase{"directoryIsAFile",
                [](auto& d, auto&) {
                    // The test body has already made the directory, so it is removed before a
                    // plain file takes its name. No history can then exist below it.
                    fs::remove_all(d + "/Vuvoza");
                    Write(d + "/Vuvoza", "not a directory");
                },
                false},
        OddCase{"emptyFile", [](auto&, auto& p) { Write(p, ""); }, true},
        OddCase{"danglingSymlink",
                [](auto& d, auto& p) { fs::create_symlink(d + "/elsewhere", p); }, true}),
    [](const auto& p) { return std::string(p.param.name); });

// A symlink to a regular file: appended through, rotated beside its target,
// and still a link afterwards.
TEST_F(HistoryFile, ASymlinkIsFollowedAndStaysALink) {
    fs::create_directories(dir + "/Vuvoza");
    fs::create_directories(dir + "/synced");
    const std::string target = dir + "/synced/history";
    Write(target, "");
    fs::create_symlink(target, path);
    const std::size_t line = FormatHistoryLine(Entry())->size();
    const std::size_t maxBytes = kHistoryHeader.size() + 1 + 2 * line;
    // The bound has room for two lines, so the third append rotates: solves 1 and 2 move aside and
    // 3 starts a new file.
    for (int turns = 1; turns <= 3; ++turns) ASSERT_TRUE(Append(Entry(turns), maxBytes));
    EXPECT_TRUE(fs::is_symlink(path));
    // The rotated file must be found next to the target. Renaming by the link's own path would
    // move the link away and break the tie to the synced directory.
    EXPECT_TRUE(fs::exists(RotatedHistoryPath(target)));
    EXPECT_FALSE(fs::exists(RotatedHistoryPath(path)));
    EXPECT_EQ(ReadHistory(path, maxBytes).entries.size(), 3u);
}

// --- The history object ---------------------------------------------------------

TEST_F(HistoryFile, AddKeepsInMemoryAtOnceAndOnDiskSoon) {
    fs::create_directories(dir + "/Vuvoza");
    // One good line and one bad one, so that the object is seen to take over both the entries and
    // the skipped count of what it finds.
    Write(path, std::string(kHistoryHeader) + "\n" + *FormatHistoryLine(Entry(3)) + "junk\n");
    {
        History h(path);
        EXPECT_EQ(h.entries(), std::vector<HistoryEntry>{Entry(3)});
        EXPECT_EQ(h.skipped(), 1);
        EXPECT_TRUE(h.Add(Entry(4, 61.04)));
        // 61.04 is held as 61.0 in memory as well, so the figures do not change when the file is
        // read again in a later run.
        EXPECT_EQ(h.entries().back(), Entry(4, 61.0)) << "as the file will keep it";
        HistoryEntry bad = Entry();
        // Nine rows would make a line that does not read back. Add refuses the entry before it
        // reaches either memory or disk, so the count stays at two.
        bad.rows = 9;
        EXPECT_FALSE(h.Add(bad));
        EXPECT_EQ(h.entries().size(), 2u);
        // Add does not promise that the line is on disk when it returns, so the comparison with
        // the file has to wait for it.
        EXPECT_TRUE(h.WaitWritten(std::chrono::seconds(5)));
        EXPECT_EQ(ReadHistory(path).entries, h.entries());
        // No wait follows on purpose: the object goes out of scope right after, and its destructor
        // has to finish the write that the check below looks for.
        EXPECT_TRUE(h.Add(Entry(5)));
    }
    EXPECT_EQ(ReadHistory(path).entries.back(), Entry(5)) << "written before the end";
}

TEST_F(HistoryFile, AFailedWriteIsSaidOnceAndCostsOnlyTheHistory) {
    fs::create_directories(path);  // a directory where the file should be
    // Declared outside the inner scope because the callback refers to it, and the history may
    // still call that until it is destroyed.
    std::vector<std::string> said;
    {
        History::Options o;
        o.say = [&](const std::string& line) { said.push_back(line); };
        History h(path, o);
        // The result tells whether the entry is valid, not whether it reached the disk, so it is
        // true even here.
        EXPECT_TRUE(h.Add(Entry(1)));
        EXPECT_TRUE(h.Add(Entry(2)));
        // True although no line could be stored: a write that has failed does not keep the wait
        // going until its timeout.
        EXPECT_TRUE(h.WaitWritten(std::chrono::seconds(5)));
        EXPECT_EQ(h.entries().size(), 2u) << "the statistics still see this run's solves";
    }
    // Two solves failed to be written but one message came. Counting after the object is gone
    // includes anything said during its destruction.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("not a regular file"), std::string::npos) << said[0];
}

}  // namespace
}  // namespace vuvoza
