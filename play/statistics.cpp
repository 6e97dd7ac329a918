#include "play/statistics.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace vuvoza {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's
// days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int Two(std::string_view s, std::size_t at) {
    return (s[at] - '0') * 10 + (s[at + 1] - '0');
}

// A timestamp taken apart: its local day and its offset, in seconds.
struct Moment {
    std::int64_t day;     // the local date, days since 1970-01-01
    std::int64_t local;   // local seconds since 1970-01-01T00:00
    std::int64_t offset;  // seconds east of UTC
    // The local day of this moment seen in another offset.
    std::int64_t DayIn(std::int64_t otherOffset) const {
        const std::int64_t t = local - offset + otherOffset;
        return t >= 0 ? t / 86400 : (t - 86399) / 86400;
    }
};

// Of a timestamp IsTimestamp accepts.
Moment MomentOf(std::string_view s) {
    const int year = (s[0] - '0') * 1000 + (s[1] - '0') * 100 + Two(s, 2);
    const std::int64_t day = DaysFromCivil(year, Two(s, 5), Two(s, 8));
    const std::int64_t local = day * 86400 + Two(s, 11) * 3600 + Two(s, 14) * 60 + Two(s, 17);
    const std::int64_t offset = (s[19] == '-' ? -1 : 1) * (Two(s, 20) * 3600 + Two(s, 23) * 60);
    return {day, local, offset};
}

// Whether `later` lies on the day after `earlier`'s, or on the same day,
// in either one's calendar.
bool Continues(const Moment& earlier, const Moment& later) {
    return later.day - earlier.day <= 1 || later.DayIn(earlier.offset) - earlier.day <= 1;
}

int KindRank(std::string_view kind) {
    if (kind == "classic") return 0;
    if (kind == "any") return 1;
    if (!kind.empty() && kind.size() <= 3 &&
        std::all_of(kind.begin(), kind.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 2 + std::stoi(std::string(kind));
    return INT_MAX;
}

bool GroupBefore(const GroupStatistics& a, const GroupStatistics& b) {
    if (a.rows != b.rows) return a.rows < b.rows;
    const int ra = KindRank(a.kind), rb = KindRank(b.kind);
    return ra != rb ? ra < rb : a.kind < b.kind;
}

GroupStatistics Figures(int rows, const std::string& kind,
                        const std::vector<const HistoryEntry*>& s, long played,
                        std::string_view now) {
    GroupStatistics g;
    g.rows = rows;
    g.kind = kind;
    g.solved = static_cast<int>(s.size());
    g.played = std::max<long>(played, g.solved);
    std::vector<const HistoryEntry*> own;
    for (const HistoryEntry* e : s)
        if (!e->hinted) own.push_back(e);
    if (!own.empty()) {
        double turns = 0, seconds = 0;
        int best = INT_MAX;
        double fastest = own.front()->seconds;
        for (const HistoryEntry* e : own) {
            turns += e->turns;
            seconds += e->seconds;
            best = std::min(best, e->turns);
            fastest = std::min(fastest, e->seconds);
        }
        g.bestTurns = best;
        g.bestSeconds = fastest;
        g.meanTurns = turns / static_cast<double>(own.size());
        g.meanSeconds = seconds / static_cast<double>(own.size());
    }
    if (own.size() >= static_cast<std::size_t>(kRecentSolves)) {
        double turns = 0, seconds = 0;
        for (auto i = own.end() - kRecentSolves; i != own.end(); ++i) {
            turns += (*i)->turns;
            seconds += (*i)->seconds;
        }
        g.lastFiveTurns = turns / kRecentSolves;
        g.lastFiveSeconds = seconds / kRecentSolves;
    }
    g.streaks = DayStreaks(s, now);
    const std::size_t from = s.size() > static_cast<std::size_t>(kChartSolves)
                                 ? s.size() - static_cast<std::size_t>(kChartSolves)
                                 : 0;
    for (std::size_t i = from; i < s.size(); ++i)
        g.recent.push_back({s[i]->when, s[i]->turns, s[i]->seconds, s[i]->shortest, s[i]->hinted});
    return g;
}

bool PlainCount(std::string_view s) {
    return !s.empty() && s.size() <= 12 && (s.size() == 1 || s.front() != '0') &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string PlayedKey(int rows, std::string_view kind) {
    return "Played/" + std::to_string(rows) + "-" + std::string(kind);
}

long ReadPlayed(const Store& store, int rows, std::string_view kind) {
    const std::optional<std::string> v = store.Value(PlayedKey(rows, kind));
    if (!v || !PlainCount(*v)) return 0;
    return std::stol(*v);
}

void CountPlayed(Store& store, int rows, std::string_view kind) {
    const long n = ReadPlayed(store, rows, kind);
    if (n < LONG_MAX) store.Set(PlayedKey(rows, kind), std::to_string(n + 1));
}

PlayedCounts ReadPlayedCounts(const Store& store, const std::vector<std::string>& kinds) {
    PlayedCounts counts;
    for (int rows = 4; rows <= 7; ++rows)
        for (const std::string& kind : kinds)
            if (const long n = ReadPlayed(store, rows, kind); n > 0) counts[{rows, kind}] = n;
    return counts;
}

Streaks DayStreaks(const std::vector<const HistoryEntry*>& solves, std::string_view now) {
    Streaks s;
    std::optional<Moment> last;  // the last solve on the run's last day
    int run = 0;
    for (const HistoryEntry* e : solves) {
        if (!IsTimestamp(e->when)) continue;
        const Moment m = MomentOf(e->when);
        if (!last) {
            run = 1;
        } else if (m.day <= last->day) {
            // The same day, or an earlier date after flying west: no new day.
            continue;
        } else if (Continues(*last, m)) {
            ++run;
        } else {
            run = 1;
        }
        last = m;
        s.longest = std::max(s.longest, run);
    }
    // Alive while a solve now would still continue it: today or yesterday.
    if (last && IsTimestamp(now) && Continues(*last, MomentOf(now))) s.current = run;
    return s;
}

Statistics ComputeStatistics(const std::vector<HistoryEntry>& solves, const PlayedCounts& played,
                             std::string_view now) {
    std::map<std::pair<int, std::string>, std::vector<const HistoryEntry*>> byGroup;
    std::vector<const HistoryEntry*> all;
    for (const HistoryEntry& e : solves) {
        byGroup[{e.rows, e.kind}].push_back(&e);
        all.push_back(&e);
    }
    for (const auto& [group, count] : played) byGroup[group];
    Statistics st;
    for (const auto& [group, list] : byGroup) {
        const auto p = played.find(group);
        st.groups.push_back(
            Figures(group.first, group.second, list, p == played.end() ? 0 : p->second, now));
    }
    std::sort(st.groups.begin(), st.groups.end(), GroupBefore);
    st.streaks = DayStreaks(all, now);
    return st;
}

}  // namespace vuvoza
