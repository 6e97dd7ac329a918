// The records per board size: for each of 4 to 7 rows, the fewest turns in
// which a shuffled deal was completed without a hint, and the day it was. Kept
// in the game's SettingsStore under "Records/<rows>" ("Records/4" to
// "Records/7") as "<turns>:<yyyy-mm-dd>", for example "23:2026-12-20".
//
// Plain C++: the window supplies the day and shows the result. A bad value
// counts as no record and stays in the file until a new record replaces it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/played_deal.h"
#include "store/store.h"

namespace vuvoza {

struct Record {
    int turns = 0;     // 1..kMaxMoveCount
    std::string date;  // yyyy-mm-dd, a day of the Gregorian calendar
    friend bool operator==(const Record&, const Record&) = default;
};

// Whether text is a real day written yyyy-mm-dd (year 0001 to 9999).
bool IsIsoDate(std::string_view text);

// The record a stored value stands for, or nothing unless it is exactly
// "<turns>:<date>": turns in decimal from 1 to kMaxMoveCount without a sign
// or leading zeros, and the date as IsIsoDate has it.
std::optional<Record> ParseRecord(const std::optional<std::string>& value);
std::string FormatRecord(const Record& record);

// The record of a board of lastRow + 1 rows (lastRow kMinLastRow..kMaxLastRow)
// as the store holds it, and its write (which returns at once). A value there
// that is not a record adds one line to *complaints (if given) saying so, in
// English and without the "vuvoza: " its saying puts in front.
std::optional<Record> ReadRecord(const Store& store, int lastRow,
                                 std::vector<std::string>* complaints = nullptr);
void WriteRecord(Store& store, int lastRow, const Record& record);

// The records of deals of another kind than the classic shuffle, each kind
// beside the size's own: under "Records/<rows>-<kind>", kind "any" or a
// distance ("Records/4-any", "Records/5-13"), in the same form. The kind
// "classic" is the size's own record above.
std::string RecordKey(int lastRow, std::string_view kind);
std::optional<Record> ReadKindRecord(const Store& store, int lastRow, std::string_view kind);
// The shortest way home of the deal a record was set on, where it was known:
// "RecordWays/<rows>" or "RecordWays/<rows>-<kind>" as the decimal number of
// turns, 1..kMaxMoveCount; nothing where unknown or unreadable. Writing
// nothing removes it.
std::optional<int> ReadRecordWay(const Store& store, int lastRow, std::string_view kind);
void WriteRecordWay(Store& store, int lastRow, std::string_view kind, std::optional<int> turns);

// Keeps record as the size's record unless the one stored is as good (as few
// turns, or fewer) when it is written: another game on the same store may
// have set a better one since this one read it, and that one stays. True when
// record beats the record this store holds now.
bool KeepRecordIfBetter(Store& store, int lastRow, const Record& record,
                        std::string_view kind = "classic");

// What a completed deal means for its size's record.
struct Solve {
    enum class Kind {
        NewRecord,   // fewer turns than the record, or the first record
        NotBetter,   // as many turns as the record or more
        Hinted,      // a hint turned the board: not recorded
        NotShuffled  // a board that was not dealt scrambled: not recorded
    };
    Kind kind = Kind::NotBetter;
    int turns = 0;                  // the counter at completion
    std::optional<Record> record;   // the size's record after this solve
    std::optional<Record> earlier;  // the record this solve beat, if any
};

// Judges the completed deal against the size's stored record; today is the
// date a new record gets. A tie keeps the earlier record and its date.
Solve JudgeSolve(const PlayedDeal& deal, const std::optional<Record>& stored,
                 std::string_view today);

}  // namespace vuvoza
