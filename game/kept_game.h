// The game in progress as one line of text, kept in the user's store between
// runs, and read back only if it holds up.
//
// The entry holds the turns from the solved board (the deal's, the player's,
// and those undone), so reading it replays them and checks that they lead to
// the board and counter it also states; nothing in it is trusted otherwise.
//
// Its form, fields split by ':':
//   1:<lastRow>:<cells>:<counter>:<deal turns>:<player turns>:<redo turns>:<hinted>
// - 1: the version of the form.
// - lastRow: "3".."6", as the board size is stored.
// - cells: the tile numbers of the played rows, row by row, joined by '.'.
// - counter: the move counter in decimal.
// - turns: one letter each, the group's index in the board's dealing order
//   (ShuffleEntry) as 'A'.. for a clockwise turn and 'a'.. for the other way;
//   the redo turns in the order they would be played again.
// - hinted: '1' if a hint turned this board, else '0'.
// Only characters the settings store keeps byte for byte. A 4-row board dealt
// by three turns, then turned twice by the player and once back, reads
//   1:3:14.15.21.24.23.8.0.7.22.16:2:AbC:BC:a:0
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/played_deal.h"

namespace vuvoza {

// The most turns an entry holds, the deal's, the player's and the redo turns
// together: a letter each, so an entry stays within about 64 KiB, a quarter
// of what the store reads back for the whole file.
inline constexpr std::size_t kMaxKeptTurns = 65536;

// The entry for d. d is a scrambled, unsolved deal of a valid size whose
// turns lead to its board. Past kMaxKeptTurns the redo turns farthest from
// the board are left out; a deal whose own and player's turns alone are more
// than that is not kept at all (nothing). A shorter history in its place
// would need a new way from the solved board to the board, which only a
// solver finds; a game that long is some 45 minutes of a key held down at
// the usual 25 repeats a second.
std::optional<std::string> EncodeKeptGame(const PlayedDeal& d);

// The deal an entry stands for, or nothing where it does not hold up
// (garbage, truncated, a size out of range, an invalid group, turns that do
// not lead to the stated board, a counter that disagrees, a solved board);
// then *whyNot, if given, says in a few English words what was wrong.
// DecodeKeptGame(*EncodeKeptGame(d)) == d for every d EncodeKeptGame accepts
// of at most kMaxKeptTurns turns.
std::optional<PlayedDeal> DecodeKeptGame(std::string_view entry, std::string* whyNot = nullptr);

}  // namespace vuvoza
