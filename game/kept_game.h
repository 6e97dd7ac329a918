// The game in progress as one line of text, kept in the user's store between
// runs, and read back only if it holds up.
//
// The entry holds the most recent turns and the board they start from, so
// reading it replays them and checks that they lead to the board and counter
// it also states; nothing in it is trusted otherwise.
//
// Its form (version 2), fields split by ':':
//   2:<lastRow>:<cells>:<counter>:<deal turns>:<player turns>:<redo turns>:<hinted>:<from>:<from
//   counter>
// - 2: the version of the form.
// - lastRow: "3".."6", as the board size is stored.
// - cells: the tile numbers of the played rows, row by row, joined by '.'.
// - counter: the move counter in decimal.
// - turns: one letter each, the group's index in the board's dealing order
//   (ShuffleEntry) as 'A'.. for a clockwise turn and 'a'.. for the other way;
//   the redo turns in the order they would be played again.
// - hinted: '1' if a hint turned this board, else '0'.
// - from, from counter: both empty when the turns start at the solved board
//   (the deal's own turns first, the counter at 0). Otherwise the history
//   was cut: the deal turns are empty, `from` is the board (as `cells`) the
//   player turns start from and `from counter` the counter there.
// Only characters the settings store keeps byte for byte. A 4-row board dealt
// by three turns, then turned twice by the player and once back, reads
//   2:3:14.15.21.24.23.8.0.7.22.16:2:AbC:BC:a:0::
//
// Version 1 is version 2 without the last two fields and never cut (at most
// kMaxVersion1Turns turns): it is still read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/played_deal.h"

namespace vuvoza {

// The most player turns an entry holds, and the most redo turns: 2,000 turns
// is more than a player makes on any board without losing the way (a 7-row
// board is solved in a few hundred), and at a letter each it keeps encoding
// a turn to some 4 KiB of work, however long the game, and four kept games
// well within the store's 256 KiB. A longer game keeps its board, its counter
// and its most recent turns; the earlier ones can no longer be undone after a
// restart.
inline constexpr std::size_t kKeptTurns = 2000;

// The most turns a version 1 entry held, the deal's, the player's and the
// redo turns together.
inline constexpr std::size_t kMaxVersion1Turns = 65536;

// The entry for d. d is a scrambled, unsolved deal of a valid size whose
// turns lead to its board (from the solved board, or from a cut entry's
// board). Past kKeptTurns player turns the history is cut; the redo turns
// farthest from the board past kKeptTurns are left out. *cutTurns, if given,
// gets how many of d's turns (the deal's, the player's and the redo turns)
// the entry leaves out. The work is bounded by kKeptTurns and the deal's own
// turns, whatever the length of d's history.
std::string EncodeKeptGame(const PlayedDeal& d, std::size_t* cutTurns = nullptr);

// The deal an entry (version 1 or 2) stands for, or nothing where it does
// not hold up (garbage, truncated, a size out of range, an invalid group, a
// start board that is not one turns lead to, turns that do not lead to the
// stated board, a counter that disagrees, a solved board); then *whyNot, if
// given, says in a few English words what was wrong. From a cut entry the
// deal's turns are only the kept player turns (dealTurns 0), and *wasCut, if
// given, is set. DecodeKeptGame(EncodeKeptGame(d)) == d for every d whose
// entry is not cut.
std::optional<PlayedDeal> DecodeKeptGame(std::string_view entry, std::string* whyNot = nullptr,
                                         bool* wasCut = nullptr);

}  // namespace vuvoza
