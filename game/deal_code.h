// Deal codes: a board written as a short line a player can read out, type,
// paste and share, derived from the board alone.
//
// Form (version 1): <rows><board><check>, 7, 11, 16 or 22 characters for
// 4, 5, 6 and 7 rows, in Crockford's base 32 (0-9 and A-Z without I, L, O
// and U), read without regard to case.
// - rows: "4".."7". Every other first character is left to later versions.
// - board: the arrangement's rank among all arrangements of the size's
//   tiles, in base 32, most significant digit first, padded with zeros to
//   5, 9, 14 or 20 digits. Cells are read in reading order; each cell's
//   digit of the rank (its Lehmer digit) counts the later cells whose tiles
//   have a smaller home. The solved board is rank 0.
// - check: the Luhn mod 32 check character of all the characters before it,
//   so that any one character typed wrong is refused, and so are any two
//   neighbours swapped but for 0 and Z.
// Reading also takes O for 0 and I or L for 1, as Crockford's alphabet does,
// and ignores spaces around the code.
// Examples: 42JCK1S (4 rows), 510T7C3VG7D (5), 614D3ND9TYDJACC9 (6),
// 704SBE7GTFKKP0YH4F2E0D (7); the solved 4-row board would be 400000W.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/board.h"

namespace vuvoza {

// Code length per board size, lastRow 3..6.
std::size_t DealCodeLength(int lastRow);

// The code of the board of lastRow + 1 rows: any arrangement of its tiles
// with the rows below at home, though only reachable ones decode.
std::string EncodeDealCode(const BoardCells& cells, int lastRow);

struct CodedDeal {
    int lastRow = kMaxLastRow;
    BoardCells cells = SolvedBoard();
    friend bool operator==(const CodedDeal&, const CodedDeal&) = default;
};

// Why a code was refused, in the order they are looked for.
enum class DealCodeError : std::uint8_t {
    Empty,         // nothing but spaces
    BadCharacter,  // a character outside the alphabet, at `position`
    WrongLength,   // not as long as the code of any size, or of its own
    CheckFailed,   // a character is typed wrong, or two are swapped
    OtherVersion,  // written by another version of the game
    NotABoard,     // a rank past the last arrangement
    Unreachable,   // an arrangement that no turns lead to
    Solved,        // the solved board: nothing to play
};

struct DealCodeRefusal {
    DealCodeError error = DealCodeError::Empty;
    std::size_t position = 0;  // BadCharacter: 1 for the first character
    char character = 0;        // BadCharacter: the character itself
    std::size_t length = 0;    // the length read, spaces around it left out
};

// The deal a code stands for, at its own size; nothing where it is refused,
// and then *whyNot, if given, says why.
std::optional<CodedDeal> DecodeDealCode(std::string_view code, DealCodeRefusal* whyNot = nullptr);

// The reason for a player, in English. The source texts, placeholders %1
// (the position or the length) and %2 (the character) included, are
// DealCodeRefusalSource's, so a window can translate them and fill them in.
std::string DescribeRefusal(const DealCodeRefusal& r);
const char* DealCodeRefusalSource(DealCodeError e);

}  // namespace vuvoza
