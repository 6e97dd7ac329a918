// The hint's tables kept in the cache directory: read back as written, and
// every fault of the directory or of a file met the same way: the game plays
// on, says so once, never uses a bad file and never leaves a half-written
// one under the final name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "game/position.h"
#include "solver/solver.h"
#include "solver/table_file.h"
#include "solver/tables.h"

namespace vuvoza {

namespace testing {
struct TablesAccess {
    static std::mutex& MakingNear(solver::Tables& t, int rows) { return t.SizeOf(rows).makingNear; }
};
}  // namespace testing

namespace {

namespace fs = std::filesystem;

const std::atomic<bool> kGoOn{false};
// The smallest size's table near home: milliseconds to build.
constexpr int kRows = 4;
constexpr const char* kFile = "near-4.table";

struct ScratchDirectory {
    fs::path path;
    ScratchDirectory() {
        std::string name = (fs::temp_directory_path() / "vuvoza-cache-XXXXXX").string();
        path = ::mkdtemp(name.data());
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        fs::permissions(path, fs::perms::owner_all, ignored);
        fs::remove_all(path, ignored);
    }
};

// A 4-row board three turns from home and its history.
struct Board {
    Position p = SolvedPosition(kRows - 1);
    Board() {
        for (int g : {1, 2, 3}) ApplyPlayerTurn(p, {ShuffleEntry(g), g % 2 == 0});
    }
};

std::optional<GroupTurn> HintWith(const std::string& directory) {
    Solver solver(directory);
    EXPECT_TRUE(solver.BuildTables(kRows, kGoOn));
    const Board b;
    return solver.Hint(b.p.cells, kRows, b.p.turns, kGoOn);
}

// What a solver that keeps nothing answers.
std::optional<GroupTurn> Expected() {
    return HintWith({});
}

bool ValidTableIn(const fs::path& directory) {
    // A fresh solver that finds the file good reads it without a word.
    ::testing::internal::CaptureStderr();
    Solver solver(directory.string());
    solver.BuildTables(kRows, kGoOn);
    return ::testing::internal::GetCapturedStderr().empty() &&
           fs::is_regular_file(directory / kFile);
}

bool NoTemporaryLeft(const fs::path& directory) {
    std::error_code e;
    for (const auto& f : fs::directory_iterator(directory, e))
        if (f.path().filename().string().find(".tmp") != std::string::npos) return false;
    return true;
}

void Flip(const fs::path& file, std::size_t at) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(static_cast<std::streamoff>(at));
    const char c = static_cast<char>(f.get());
    f.seekp(static_cast<std::streamoff>(at));
    f.put(static_cast<char>(c ^ 0x10));
}

void Overwrite(const fs::path& file, std::size_t at, const std::string& bytes) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(at));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteGoodTable(const fs::path& directory) {
    Solver solver(directory.string());
    ASSERT_TRUE(solver.BuildTables(kRows, kGoOn));
}

struct Fault {
    const char* name;
    // Spoils the directory, given a good table in it; returns the cache
    // directory the game is given.
    std::function<fs::path(const fs::path&)> spoil;
    const char* said;  // what the game says, once; nothing for a silent case
    bool tableAfter;   // a good table is in place afterwards
};

class Faults : public ::testing::TestWithParam<Fault> {};

TEST_P(Faults, PlayOnSayOnceAndNeverUseABadFile) {
    const Fault& f = GetParam();
    ScratchDirectory scratch;
    WriteGoodTable(scratch.path);
    const fs::path directory = f.spoil(scratch.path);
    ::testing::internal::CaptureStderr();
    const std::optional<GroupTurn> hint = HintWith(directory.string());
    // The same solver meets the fault for every size: still said once.
    Solver again(directory.string());
    again.BuildTables(kRows, kGoOn);
    again.BuildTables(kRows, kGoOn);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(hint, Expected());
    if (f.said[0] == '\0') {
        EXPECT_EQ(said, "");
    } else {
        // Once by the first solver, and at most once more by the second,
        // which meets the fault only where the first could not mend it.
        int times = 0;
        for (std::size_t at = said.find(f.said); at != std::string::npos;
             at = said.find(f.said, at + 1))
            ++times;
        EXPECT_GE(times, 1) << said;
        EXPECT_LE(times, f.tableAfter ? 1 : 2) << said;
    }
    if (fs::is_directory(directory)) {
        EXPECT_TRUE(NoTemporaryLeft(directory));
        if (f.tableAfter) {
            EXPECT_TRUE(ValidTableIn(directory));
        }
    }
}

fs::path Kept(const fs::path& d) {
    return d;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Faults,
    ::testing::Values(Fault{"goodFile", Kept, "", true},
                      Fault{"cutShort",
                            [](const fs::path& d) {
                                fs::resize_file(d / kFile, fs::file_size(d / kFile) / 2);
                                return d;
                            },
                            "is cut short; building it again", true},
                      Fault{"headerOnly",
                            [](const fs::path& d) {
                                fs::resize_file(d / kFile, 64);
                                return d;
                            },
                            "is cut short", true},
                      Fault{"empty",
                            [](const fs::path& d) {
                                fs::resize_file(d / kFile, 0);
                                return d;
                            },
                            "is cut short", true},
                      Fault{"garbage",
                            [](const fs::path& d) {
                                std::mt19937 rng(7);
                                std::string noise(fs::file_size(d / kFile), '\0');
                                for (char& c : noise) c = static_cast<char>(rng());
                                Overwrite(d / kFile, 0, noise);
                                return d;
                            },
                            "of another version or another machine", true},
                      Fault{"oneByteOfTheContentsChanged",
                            [](const fs::path& d) {
                                Flip(d / kFile, 1000);
                                return d;
                            },
                            "is damaged", true},
                      Fault{"anotherVersion",
                            [](const fs::path& d) {
                                Overwrite(d / kFile, 8, std::string("\x02\0\0\0", 4));
                                return d;
                            },
                            "of another version or another machine", true},
                      Fault{"anotherByteOrder",
                            [](const fs::path& d) {
                                Overwrite(d / kFile, 12, std::string("\x01\x02\x03\x04", 4));
                                return d;
                            },
                            "of another version or another machine", true},
                      Fault{"aDirectoryInItsPlace",
                            [](const fs::path& d) {
                                fs::remove(d / kFile);
                                fs::create_directories(d / kFile / "inside");
                                return d;
                            },
                            "not a regular file", false},
                      Fault{"aFifoInItsPlace",
                            [](const fs::path& d) {
                                fs::remove(d / kFile);
                                ::mkfifo((d / kFile).c_str(), 0600);
                                return d;
                            },
                            "not a regular file", true},
                      Fault{"aTemporaryLeftByAGameThatEnded",
                            [](const fs::path& d) {
                                fs::remove(d / kFile);
                                // No process has this id: above the kernel's largest.
                                std::ofstream(d / (std::string(kFile) + ".tmp-99999999-7"))
                                    << "half";
                                return d;
                            },
                            "", true},
                      Fault{"aFileInTheDirectorysPlace",
                            [](const fs::path& d) {
                                std::ofstream(d / "file") << "x";
                                return d / "file" / "vuvoza";
                            },
                            "cannot keep the hint's tables", false},
                      Fault{"readOnlyDirectory",
                            // Where not even root may create a file.
                            [](const fs::path&) { return fs::path("/proc/self"); },
                            "cannot keep the hint's tables", false}),
    [](const auto& p) { return std::string(p.param.name); });

// A write the file system refuses part of the way, as a full disk does:
// no file under the final name, and no temporary left behind.
TEST(Faults, AFullDiskLeavesNoFile) {
    ScratchDirectory scratch;
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    ::testing::internal::CaptureStderr();
    const std::optional<GroupTurn> hint = HintWith(scratch.path.string());
    const std::string said = ::testing::internal::GetCapturedStderr();
    ::setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_EQ(hint, Expected());
    EXPECT_NE(said.find("cannot keep the hint's tables"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(scratch.path / kFile));
    EXPECT_TRUE(NoTemporaryLeft(scratch.path));
}

// Two games building the same tables into one directory at once: each
// renames a whole file into place, and the one left is good.
TEST(Faults, TwoGamesBuildingAtOnce) {
    for (int i = 0; i < 5; ++i) {
        ScratchDirectory scratch;
        std::thread other([&] { WriteGoodTable(scratch.path); });
        WriteGoodTable(scratch.path);
        other.join();
        EXPECT_TRUE(NoTemporaryLeft(scratch.path));
        EXPECT_TRUE(ValidTableIn(scratch.path));
    }
}

// A build at the lowest priority may sit on a table's making for as long as
// a busy machine keeps it from running; a hint that waited for it held up
// the Quit that waits for the hint. The answer makes its own copy, and only
// the build writes the file.
TEST(TableCache, AnAnswerNeverWaitsForAnotherThreadMakingItsTable) {
    ScratchDirectory scratch;
    solver::Tables tables(scratch.path.string());
    std::promise<void> held, release;
    std::thread builder([&] {
        const std::lock_guard making(testing::TablesAccess::MakingNear(tables, kRows));
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    auto answer = std::async(std::launch::async, [&] { return tables.Near(kRows, kGoOn); });
    // Generous: the table takes milliseconds; waiting, the answer never comes.
    const bool answered = answer.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    const bool written = fs::exists(scratch.path / kFile);
    release.set_value();
    builder.join();
    ASSERT_TRUE(answered) << "the answer waited for the other thread's making";
    const solver::Table* t = answer.get();
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(written) << "the copy was written while the other thread held the making";
    ASSERT_TRUE(tables.Build(kRows, kGoOn));
    EXPECT_EQ(tables.Near(kRows, kGoOn), t) << "published once";
    EXPECT_TRUE(NoTemporaryLeft(scratch.path));
}

// Loading takes what the cache holds and builds nothing: the hint's worker
// reads kept tables without dropping to the lowest priority that a build
// runs at.
TEST(TableCache, LoadingBuildsNothing) {
    ScratchDirectory scratch;
    Solver empty(scratch.path.string());
    EXPECT_FALSE(empty.LoadTables(kRows));
    EXPECT_FALSE(empty.Ready(kRows));
    EXPECT_FALSE(fs::exists(scratch.path / kFile));
    ASSERT_TRUE(Solver(scratch.path.string()).BuildTables(kRows, kGoOn));
    Solver kept(scratch.path.string());
    EXPECT_TRUE(kept.LoadTables(kRows));
    const Board b;
    EXPECT_EQ(kept.Hint(b.p.cells, kRows, b.p.turns, kGoOn), Expected());
}

// A table read back is the table built: the same hints, the same size.
TEST(TableCache, ReadsBackWhatItWrote) {
    ScratchDirectory scratch;
    Solver built(scratch.path.string());
    ASSERT_TRUE(built.BuildTables(kRows, kGoOn));
    Solver read(scratch.path.string());
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(read.BuildTables(kRows, kGoOn));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(read.TableBytes(kRows), built.TableBytes(kRows));
    const Board b;
    EXPECT_EQ(read.Hint(b.p.cells, kRows, b.p.turns, kGoOn), Expected());
}

}  // namespace
}  // namespace vuvoza
