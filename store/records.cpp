/*
 * Turns solves into short text entries in a Store and back, and decides when a finished deal sets
 * a new record. Reading runs from key to stored text to ParseRecord, which gives a whole valid
 * record or nothing, so damaged text and a missing entry both count as no record. JudgeSolve
 * compares with a record handed to it and writes nothing; KeepRecordIfBetter reads the store
 * afresh and repeats the comparison inside Update.
 */
#include "store/records.h"

#include <array>

#include "game/board.h"
#include "game/decimal.h"
#include "game/position.h"

namespace vuvoza {

namespace {

// The decimal number of exactly text, lo..hi, with no sign or leading zero
// (unless width fixes the number of digits).
std::optional<int> Number(std::string_view text, int lo, int hi, std::size_t width = 0) {
    const std::optional<int> n = ParseDecimal(text, width ? width : 4, width != 0);
    if (!n || *n < lo || *n > hi) return std::nullopt;
    return n;
}

// Must match what RecordKey gives for "classic", because KeepRecordIfBetter writes the entry that
// ReadRecord reads through this key: lastRow 4 gives "Records/5" from both.
std::string Key(int lastRow) {
    return "Records/" + std::to_string(lastRow + 1);
}

}  // namespace

bool IsIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    const std::optional<int> year = Number(text.substr(0, 4), 1, 9999, 4);
    const std::optional<int> month = Number(text.substr(5, 2), 1, 12, 2);
    const std::optional<int> day = Number(text.substr(8, 2), 1, 31, 2);
    if (!year || !month || !day) return false;
    constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
    // 1900-02-29 fails, since 1900 divides by 100 but not by 400, while 2000-02-29 passes with 28
    // + 1 days.
    return *day <= kDays[static_cast<std::size_t>(*month - 1)] + (*month == 2 && leap ? 1 : 0);
}

std::optional<Record> ParseRecord(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    const std::string_view v = *value;
    const std::size_t colon = v.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::optional<int> turns = Number(v.substr(0, colon), 1, kMaxMoveCount);
    const std::string_view date = v.substr(colon + 1);
    if (!turns || !IsIsoDate(date)) return std::nullopt;
    return Record{*turns, std::string(date)};
}

std::string FormatRecord(const Record& record) {
    return std::to_string(record.turns) + ":" + record.date;
}

std::optional<Record> ReadRecord(const Store& store, int lastRow,
                                 std::vector<std::string>* complaints) {
    const std::string key = Key(lastRow);
    const std::optional<std::string> value = store.Value(key);
    const std::optional<Record> record = ParseRecord(value);
    // An absent entry is normal and stays silent; one that exists but gives no record is reported.
    if (complaints && !record && (value || store.Unreadable(key)))
        complaints->push_back("the record of " + std::to_string(lastRow + 1) +
                              " rows is unreadable (not <turns>:<yyyy-mm-dd>); it is passed over");
    return record;
}

void WriteRecord(Store& store, int lastRow, const Record& record) {
    store.Set(Key(lastRow), FormatRecord(record));
}

namespace {

std::string KindSuffix(int lastRow, std::string_view kind) {
    std::string suffix = std::to_string(lastRow + 1);
    if (!kind.empty() && kind != "classic") {
        suffix += '-';
        suffix += kind;
    }
    return suffix;
}

}  // namespace

std::string RecordKey(int lastRow, std::string_view kind) {
    return "Records/" + KindSuffix(lastRow, kind);
}

std::optional<Record> ReadKindRecord(const Store& store, int lastRow, std::string_view kind) {
    return ParseRecord(store.Value(RecordKey(lastRow, kind)));
}

std::optional<int> ReadRecordWay(const Store& store, int lastRow, std::string_view kind) {
    const std::optional<std::string> value = store.Value("RecordWays/" + KindSuffix(lastRow, kind));
    if (!value) return std::nullopt;
    return Number(*value, 1, kMaxMoveCount);
}

// The way is an entry apart from the record, so a new record whose way is unknown needs this call
// with nothing; otherwise the former deal's way would stay beside it.
void WriteRecordWay(Store& store, int lastRow, std::string_view kind, std::optional<int> turns) {
    const std::string key = "RecordWays/" + KindSuffix(lastRow, kind);
    if (turns)
        store.Set(key, std::to_string(*turns));
    else
        store.Remove(key);
}

bool KeepRecordIfBetter(Store& store, int lastRow, const Record& record, std::string_view kind) {
    const auto beats = [record](const std::optional<std::string>& stored) {
        const std::optional<Record> old = ParseRecord(stored);
        return !old || record.turns < old->turns;
    };
    const std::string key = RecordKey(lastRow, kind);
    // Asked before Update, which may store the record at once: compared afterwards, 23 turns would
    // meet their own 23 and count as no better.
    const bool better = beats(store.Value(key));
    // Holds copies, so a store may run the rule after this returns. It compares again with the
    // value found then, and returning nothing leaves that value alone.
    store.Update(key, [record, beats](const std::optional<std::string>& stored) {
        return beats(stored) ? std::optional<std::string>(FormatRecord(record)) : std::nullopt;
    });
    return better;
}

Solve JudgeSolve(const PlayedDeal& deal, const std::optional<Record>& stored,
                 std::string_view today) {
    Solve s{Solve::Kind::NotBetter, deal.position.moveCount, stored, std::nullopt};
    // The order matters: an unshuffled deal is reported as such even if hinted, and neither
    // reaches the comparison. With 23 stored, 21 turns make a new record with 23 as the earlier
    // one; 23 turns leave it standing.
    if (!deal.shuffled)
        s.kind = Solve::Kind::NotShuffled;
    else if (deal.hinted)
        s.kind = Solve::Kind::Hinted;
    else if (!stored || s.turns < stored->turns) {
        s.kind = Solve::Kind::NewRecord;
        s.record = Record{s.turns, std::string(today)};
        s.earlier = stored;
    }
    return s;
}

}  // namespace vuvoza
