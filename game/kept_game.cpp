#include "game/kept_game.h"

#include "game/decimal.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace vuvoza {

namespace {

constexpr std::size_t kVersion1Fields = 8;
constexpr std::size_t kVersion2Fields = 10;
// The longest entry either form allows: every turn a letter, two boards of
// 28 tiles of up to two digits with their dots, the counters and the
// separators, with room to spare. A longer one is refused before anything in
// it is read.
constexpr std::size_t kMaxEntryLength = kMaxVersion1Turns + 512;
// A deal's own turns are a few dozen; a version 2 entry's turns together are
// within this.
constexpr std::size_t kMaxVersion2Turns = 2 * kKeptTurns + 256;

// Each group's index in the dealing order, by row and slot: a letter per turn
// is looked up, not searched for.
constexpr auto kGroupIndex = [] {
    std::array<std::array<std::int8_t, 2 * kRows>, kRows> index{};
    for (auto& row : index) row.fill(-1);
    for (int k = 1; k <= kGroups; ++k)
        index[static_cast<std::size_t>(ShuffleEntry(k).row)]
             [static_cast<std::size_t>(ShuffleEntry(k).slot)] = static_cast<std::int8_t>(k - 1);
    return index;
}();

char TurnLetter(GroupTurn t) {
    const int k =
        kGroupIndex[static_cast<std::size_t>(t.group.row)][static_cast<std::size_t>(t.group.slot)];
    return static_cast<char>((t.clockwise ? 'A' : 'a') + k);
}

void AppendTurns(std::string& out, auto first, auto last) {
    for (auto it = first; it != last; ++it) out += TurnLetter(*it);
}

void AppendCells(std::string& out, const BoardCells& cells, int lastRow) {
    for (int r = 0; r <= lastRow; ++r)
        for (int c = 0; c <= r; ++c) {
            if (r > 0 || c > 0) out += '.';
            out += std::to_string(cells[r][c]);
        }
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

// The board a field spells (rows below lastRow at home), or nothing with
// `why` set.
std::optional<BoardCells> ParseCells(std::string_view field, int lastRow, std::string& why) {
    std::vector<std::string_view> tiles;
    for (std::string_view s = field;;) {
        const std::size_t at = s.find('.');
        tiles.push_back(s.substr(0, at));
        if (at == std::string_view::npos) break;
        s.remove_prefix(at + 1);
    }
    const std::size_t cells = static_cast<std::size_t>((lastRow + 1) * (lastRow + 2) / 2);
    if (tiles.size() != cells) {
        why = "a board of the wrong number of cells";
        return std::nullopt;
    }
    BoardCells b = SolvedBoard();
    std::size_t next = 0;
    for (int r = 0; r <= lastRow; ++r)
        for (int c = 0; c <= r; ++c) {
            const std::optional<int> tile = ParseDecimal(tiles[next++], 2);
            if (!tile) {
                why = "a board cell that is not a tile number";
                return std::nullopt;
            }
            b[r][c] = static_cast<TileNumber>(*tile);
        }
    return b;
}

// Whether turns from the solved board can lead to b: it holds exactly the
// board's own tiles, in an even permutation of their homes (a turn moves two
// rings of three, which is even). Necessary, not sufficient; a start board
// of a cut entry cannot be checked further without a solver.
bool TurnsCanReach(const BoardCells& b, int lastRow) {
    std::vector<int> homeIndex(128, -1);
    int index = 0;
    for (int r = 0; r <= lastRow; ++r)
        for (int c = 0; c <= r; ++c)
            homeIndex[static_cast<std::size_t>(HomeNumber(r, c))] = index++;
    std::vector<std::size_t> at;
    std::vector<bool> hit(static_cast<std::size_t>(index), false);
    for (int r = 0; r <= lastRow; ++r)
        for (int c = 0; c <= r; ++c) {
            const int tile = b[r][c];
            const int home =
                tile >= 0 && tile < 128 ? homeIndex[static_cast<std::size_t>(tile)] : -1;
            if (home < 0 || hit[static_cast<std::size_t>(home)]) return false;
            hit[static_cast<std::size_t>(home)] = true;
            at.push_back(static_cast<std::size_t>(home));
        }
    std::vector<bool> seen(at.size(), false);
    std::size_t transpositions = 0;
    for (std::size_t i = 0; i < at.size(); ++i) {
        std::size_t length = 0;
        for (std::size_t j = i; !seen[j]; j = at[j]) {
            seen[j] = true;
            ++length;
        }
        if (length > 0) transpositions += length - 1;
    }
    return transpositions % 2 == 0;
}

// Each group's ring of cells, by its index in the dealing order.
constexpr auto kRings = [] {
    std::array<std::array<Cell, 6>, kGroups> rings{};
    for (int k = 1; k <= kGroups; ++k)
        for (int i = 0; i < 6; ++i)
            rings[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(i)] =
                RingCell(ShuffleEntry(k).slot, ShuffleEntry(k).row, i);
    return rings;
}();

// Turn without keeping count of the tiles at home, from the table: all that
// taking back a history needs, at a fraction of the work.
void TurnTiles(BoardCells& b, GroupAddress g, bool clockwise) {
    const auto k = kGroupIndex[static_cast<std::size_t>(g.row)][static_cast<std::size_t>(g.slot)];
    const std::array<Cell, 6>& ring = kRings[static_cast<std::size_t>(k)];
    TileNumber before[6]{};
    for (std::size_t i = 0; i < 6; ++i) before[i] = b[ring[i].row][ring[i].col];
    for (std::size_t i = 0; i < 6; ++i)
        b[ring[i].row][ring[i].col] = before[TurnSource(static_cast<int>(i), clockwise)];
}

std::int16_t InPlace(const BoardCells& b) {
    int n = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c <= r; ++c) n += b[r][c] == HomeNumber(r, c);
    return static_cast<std::int16_t>(n);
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

std::string EncodeKeptGame(const PlayedDeal& d, std::size_t* cutTurns) {
    const Position& p = d.position;
    const std::size_t played = d.playerTurns();
    const std::size_t kept = std::min(played, kKeptTurns);
    const auto keptBegin = p.turns.end() - static_cast<std::ptrdiff_t>(kept);
    // Nothing is cut when every player turn fits and the deal's own turns
    // lead from the solved board, as they do in every deal but one read back
    // cut (which has none).
    const bool whole = kept == played && d.dealTurns > 0 &&
                       p.moveCount == static_cast<std::int16_t>(std::min<std::size_t>(
                                          kept, static_cast<std::size_t>(kMaxMoveCount)));
    // Otherwise the board the kept turns start from: the board as it stands
    // with them taken back, which costs kKeptTurns turns at most.
    BoardCells from = p.cells;
    if (!whole)
        for (auto it = p.turns.end(); it != keptBegin;) {
            --it;
            TurnTiles(from, it->group, !it->clockwise);
        }
    // The redo turns farthest from the board are front().
    const std::size_t redo = std::min(d.redo.size(), kKeptTurns);
    if (cutTurns) *cutTurns = (whole ? 0 : d.dealTurns) + (played - kept) + (d.redo.size() - redo);

    std::string out;
    out.reserve(kept + redo + (whole ? d.dealTurns : 0) + 256);
    out += "2:";
    out += std::to_string(p.lastRow);
    out += ':';
    AppendCells(out, p.cells, p.lastRow);
    out += ':';
    out += std::to_string(p.moveCount);
    out += ':';
    if (whole) AppendTurns(out, p.turns.begin(), keptBegin);
    out += ':';
    AppendTurns(out, keptBegin, p.turns.end());
    out += ':';
    AppendTurns(out, d.redo.rbegin(), d.redo.rbegin() + static_cast<std::ptrdiff_t>(redo));
    out += ':';
    out += d.hinted ? '1' : '0';
    out += ':';
    if (!whole) {
        AppendCells(out, from, p.lastRow);
        out += ':';
        out += std::to_string(std::max(0, p.moveCount - static_cast<int>(kept)));
    } else {
        out += ':';
    }
    return out;
}

std::optional<PlayedDeal> DecodeKeptGame(std::string_view entry, std::string* whyNot,
                                         bool* wasCut) {
    if (wasCut) *wasCut = false;
    if (entry.size() > kMaxEntryLength) return Refuse(whyNot, "too long");
    const std::vector<std::string_view> fields = Split(entry, ':');
    const bool one = fields.size() >= 2 && fields[0] == "1";
    const bool two = fields.size() >= 2 && fields[0] == "2";
    if (!one && !two) {
        // A later form would start with its own number; anything else is
        // not an entry at all.
        const bool numbered = fields.size() >= 2 && ParseDecimal(fields[0], 4);
        return Refuse(whyNot, numbered ? "an unknown version" : "not a kept game");
    }
    if (fields.size() != (one ? kVersion1Fields : kVersion2Fields))
        return Refuse(whyNot, "truncated or not a kept game");

    const std::optional<int> lastRow = ParseDecimal(fields[1], 1);
    if (!lastRow || *lastRow < kMinLastRow || *lastRow > kMaxLastRow)
        return Refuse(whyNot, "a board size out of range");

    std::string why;
    const std::optional<BoardCells> stated = ParseCells(fields[2], *lastRow, why);
    if (!stated) return Refuse(whyNot, why);

    const std::optional<int> counter = ParseDecimal(fields[3], 4);
    if (!counter) return Refuse(whyNot, "a counter that is not a number up to 9999");

    const std::size_t turnCount = fields[4].size() + fields[5].size() + fields[6].size();
    if (one ? turnCount > kMaxVersion1Turns
            : turnCount > kMaxVersion2Turns || fields[5].size() > kKeptTurns ||
                  fields[6].size() > kKeptTurns)
        return Refuse(whyNot, "too many turns");
    const auto dealt = ParseTurns(fields[4], *lastRow, why);
    if (!dealt) return Refuse(whyNot, why);
    const auto played = ParseTurns(fields[5], *lastRow, why);
    if (!played) return Refuse(whyNot, why);
    const auto redo = ParseTurns(fields[6], *lastRow, why);
    if (!redo) return Refuse(whyNot, why);
    if (fields[7] != "0" && fields[7] != "1") return Refuse(whyNot, "a hinted flag not 0 or 1");

    PlayedDeal d;
    d.position = SolvedPosition(*lastRow);
    const bool cut = two && !(fields[8].empty() && fields[9].empty());
    if (cut) {
        if (!dealt->empty()) return Refuse(whyNot, "deal turns in a cut history");
        const std::optional<BoardCells> from = ParseCells(fields[8], *lastRow, why);
        if (!from) return Refuse(whyNot, why);
        if (!TurnsCanReach(*from, *lastRow))
            return Refuse(whyNot, "a start board that no turns lead to");
        const std::optional<int> fromCounter = ParseDecimal(fields[9], 4);
        if (!fromCounter) return Refuse(whyNot, "a start counter that is not a number up to 9999");
        d.position.cells = *from;
        d.position.inPlace = InPlace(*from);
        d.position.moveCount = static_cast<std::int16_t>(*fromCounter);
    } else {
        for (const GroupTurn t : *dealt) ApplyDealTurn(d.position, t);
        if (d.position.solved()) return Refuse(whyNot, "a deal that leaves the board solved");
    }
    for (const GroupTurn t : *played) ApplyPlayerTurn(d.position, t);
    if (d.position.cells != *stated) return Refuse(whyNot, "turns that do not lead to the board");
    if (d.position.moveCount != *counter) return Refuse(whyNot, "a counter that disagrees");
    if (d.position.solved()) return Refuse(whyNot, "a solved board");
    d.dealTurns = dealt->size();
    d.redo.assign(redo->rbegin(), redo->rend());
    d.shuffled = true;
    d.hinted = fields[7] == "1";
    if (wasCut) *wasCut = cut;
    return d;
}

}  // namespace vuvoza
