#include "game/kept_game.h"

#include "game/decimal.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vuvoza {

namespace {

constexpr std::string_view kVersion = "1";
constexpr std::size_t kFields = 8;
// The longest entry the form allows: every turn a letter, 28 tiles of up to
// two digits with their dots, the counter and the separators, with room to
// spare. A longer one is refused before anything in it is read.
constexpr std::size_t kMaxEntryLength = kMaxKeptTurns + 256;

char TurnLetter(GroupTurn t) {
    for (int k = 1; k <= kGroups; ++k)
        if (ShuffleEntry(k) == t.group)
            return static_cast<char>((t.clockwise ? 'A' : 'a') + (k - 1));
    return '?';  // never: every turn of a valid deal is of a listed group
}

void AppendTurns(std::string& out, auto first, auto last) {
    for (auto it = first; it != last; ++it) out += TurnLetter(*it);
}

// The turns a field spells on a board whose last row is lastRow, or nothing
// with `why` set.
std::optional<std::vector<GroupTurn>> ParseTurns(std::string_view field, int lastRow,
                                                 std::string& why) {
    std::vector<GroupTurn> turns;
    turns.reserve(field.size());
    for (const char c : field) {
        int index = -1;
        bool clockwise = false;
        if (c >= 'A' && c < 'A' + kGroups) {
            index = c - 'A';
            clockwise = true;
        } else if (c >= 'a' && c < 'a' + kGroups) {
            index = c - 'a';
        } else {
            why = "a turn that is not a letter of a group";
            return std::nullopt;
        }
        if (index >= GroupCount(lastRow)) {
            why = "a turn of a group not on the board";
            return std::nullopt;
        }
        turns.push_back({ShuffleEntry(index + 1), clockwise});
    }
    return turns;
}

std::vector<std::string_view> Split(std::string_view s, char by) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = s.find(by);
        parts.push_back(s.substr(0, at));
        if (at == std::string_view::npos) return parts;
        s.remove_prefix(at + 1);
    }
}

std::optional<PlayedDeal> Refuse(std::string* whyNot, std::string why) {
    if (whyNot) *whyNot = std::move(why);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> EncodeKeptGame(const PlayedDeal& d) {
    const Position& p = d.position;
    if (p.turns.size() > kMaxKeptTurns) return std::nullopt;
    // The redo turns farthest from the board are front().
    const std::size_t redo = std::min(d.redo.size(), kMaxKeptTurns - p.turns.size());
    std::string out;
    out.reserve(p.turns.size() + redo + 128);
    out += kVersion;
    out += ':';
    out += std::to_string(p.lastRow);
    out += ':';
    for (int r = 0; r <= p.lastRow; ++r)
        for (int c = 0; c <= r; ++c) {
            if (r > 0 || c > 0) out += '.';
            out += std::to_string(p.cells[r][c]);
        }
    out += ':';
    out += std::to_string(p.moveCount);
    out += ':';
    const auto dealEnd = p.turns.begin() + static_cast<std::ptrdiff_t>(d.dealTurns);
    AppendTurns(out, p.turns.begin(), dealEnd);
    out += ':';
    AppendTurns(out, dealEnd, p.turns.end());
    out += ':';
    AppendTurns(out, d.redo.rbegin(), d.redo.rbegin() + static_cast<std::ptrdiff_t>(redo));
    out += ':';
    out += d.hinted ? '1' : '0';
    return out;
}

std::optional<PlayedDeal> DecodeKeptGame(std::string_view entry, std::string* whyNot) {
    if (entry.size() > kMaxEntryLength) return Refuse(whyNot, "too long");
    const std::vector<std::string_view> fields = Split(entry, ':');
    if (fields.size() < 2 || fields[0] != kVersion) {
        // A later form would start with its own number; anything else is
        // not an entry at all.
        const bool numbered = fields.size() >= 2 && ParseDecimal(fields[0], 4);
        return Refuse(whyNot, numbered ? "an unknown version" : "not a kept game");
    }
    if (fields.size() != kFields) return Refuse(whyNot, "truncated or not a kept game");

    const std::optional<int> lastRow = ParseDecimal(fields[1], 1);
    if (!lastRow || *lastRow < kMinLastRow || *lastRow > kMaxLastRow)
        return Refuse(whyNot, "a board size out of range");

    const std::vector<std::string_view> tiles = Split(fields[2], '.');
    const std::size_t cells = static_cast<std::size_t>((*lastRow + 1) * (*lastRow + 2) / 2);
    if (tiles.size() != cells) return Refuse(whyNot, "a board of the wrong number of cells");
    BoardCells stated = SolvedBoard();
    std::size_t next = 0;
    for (int r = 0; r <= *lastRow; ++r)
        for (int c = 0; c <= r; ++c) {
            const std::optional<int> tile = ParseDecimal(tiles[next++], 2);
            if (!tile) return Refuse(whyNot, "a board cell that is not a tile number");
            stated[r][c] = static_cast<TileNumber>(*tile);
        }

    const std::optional<int> counter = ParseDecimal(fields[3], 4);
    if (!counter) return Refuse(whyNot, "a counter that is not a number up to 9999");

    if (fields[4].size() + fields[5].size() + fields[6].size() > kMaxKeptTurns)
        return Refuse(whyNot, "too many turns");
    std::string why;
    const auto dealt = ParseTurns(fields[4], *lastRow, why);
    if (!dealt) return Refuse(whyNot, why);
    const auto played = ParseTurns(fields[5], *lastRow, why);
    if (!played) return Refuse(whyNot, why);
    const auto redo = ParseTurns(fields[6], *lastRow, why);
    if (!redo) return Refuse(whyNot, why);
    if (fields[7] != "0" && fields[7] != "1") return Refuse(whyNot, "a hinted flag not 0 or 1");

    PlayedDeal d;
    d.position = SolvedPosition(*lastRow);
    for (const GroupTurn t : *dealt) ApplyDealTurn(d.position, t);
    if (d.position.solved()) return Refuse(whyNot, "a deal that leaves the board solved");
    for (const GroupTurn t : *played) ApplyPlayerTurn(d.position, t);
    if (d.position.cells != stated) return Refuse(whyNot, "turns that do not lead to the board");
    if (d.position.moveCount != *counter) return Refuse(whyNot, "a counter that disagrees");
    if (d.position.solved()) return Refuse(whyNot, "a solved board");
    d.dealTurns = dealt->size();
    d.redo.assign(redo->rbegin(), redo->rend());
    d.shuffled = true;
    d.hinted = fields[7] == "1";
    return d;
}

}  // namespace vuvoza
