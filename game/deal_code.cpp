/*
 * Ranks a board's arrangement as one large number and writes it as a short base-32 line, and reads
 * such a line back. Encoding counts, cell by cell, the later tiles with smaller homes, folds the
 * counts into the rank, then adds the row count in front and a check value behind. Decoding tests
 * characters, length and check first, unfolds the rank in the opposite order and rebuilds the
 * board. Numbers stay least significant digit first while calculated and are reversed in the text,
 * so both directions must agree on that order.
 */
#include "game/deal_code.h"

#include <array>
#include <vector>

#include "game/deal_kind.h"

namespace vuvoza {

namespace {

constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kBase = 32;
// The extra one is the terminating zero of the string literal.
static_assert(sizeof(kAlphabet) == kBase + 1);

// The value of a character, -1 outside the alphabet.
constexpr int ValueOf(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // These letters are missing from kAlphabet, so they must be mapped before the search; U is not
    // mapped and ends at -1.
    if (c == 'O') return 0;
    if (c == 'I' || c == 'L') return 1;
    for (int v = 0; v < kBase; ++v)
        if (kAlphabet[v] == c) return v;
    return -1;
}

// Base-32 digits, least significant first: n! needs 98 bits on 7 rows.
using Digits = std::vector<int>;

void MultiplyAdd(Digits& x, int factor, int add) {
    int carry = add;
    for (int& d : x) {
        const int v = d * factor + carry;
        d = v % kBase;
        carry = v / kBase;
    }
    // The carry left over becomes new top digits: {24} times 5 is 120, which leaves 24 and appends
    // 3.
    while (carry > 0) {
        x.push_back(carry % kBase);
        carry /= kBase;
    }
}

// Divides x by divisor in place and returns the remainder.
int DivideMod(Digits& x, int divisor) {
    // Long division from the top digit down. The rest stays below divisor, so each quotient digit
    // stays below 32; x keeps its size, with zeros at the top.
    int rest = 0;
    for (auto d = x.rbegin(); d != x.rend(); ++d) {
        const int v = rest * kBase + *d;
        *d = v / divisor;
        rest = v % divisor;
    }
    return rest;
}

// Digits of n!, the number of arrangements of n tiles: the board's width.
std::size_t BoardDigits(int tiles) {
    Digits x{1};
    for (int k = 2; k <= tiles; ++k) MultiplyAdd(x, k, 0);
    // The largest rank is n! - 1: as many digits as n! unless that is a
    // power of 32, which no factorial of more than one tile is.
    return x.size();
}

// Luhn mod 32 over the values: the check value that makes the whole line
// sum to 0, or (withCheck) whether it does.
int LuhnSum(const std::vector<int>& v, bool withCheck) {
    // The weights alternate from the right and the check value itself weighs 1, so without it the
    // last value must start at 2.
    int factor = withCheck ? 1 : 2;
    int sum = 0;
    for (auto d = v.rbegin(); d != v.rend(); ++d) {
        const int addend = factor * *d;
        factor = 3 - factor;
        // Adds the two base-32 digits of the product: 20 doubled is 40, which counts as 1 + 8 = 9.
        sum += addend / kBase + addend % kBase;
    }
    return sum % kBase;
}

std::string_view Trimmed(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

std::optional<CodedDeal> Refuse(DealCodeRefusal* whyNot, DealCodeRefusal r) {
    if (whyNot) *whyNot = r;
    return std::nullopt;
}

}  // namespace

std::size_t DealCodeLength(int lastRow) {
    return 2 + BoardDigits(TriangleCells(lastRow + 1));
}

std::string EncodeDealCode(const BoardCells& cells, int lastRow) {
    const int n = TriangleCells(lastRow + 1);
    std::vector<int> home(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Cell c = CellAtReadingIndex(i);
        const TileNumber t = cells[c.row][c.col];
        home[static_cast<std::size_t>(i)] = ReadingIndex(t / kRows, t % kRows);
    }
    Digits rank{0};
    // Each step multiplies by the number of tiles still unplaced, which is more than smaller can
    // be. Homes 2, 0, 1 count 2, 0, 0 and give (2 * 2 + 0) * 1 + 0 = 4.
    for (int i = 0; i < n; ++i) {
        int smaller = 0;
        for (int j = i + 1; j < n; ++j)
            smaller += home[static_cast<std::size_t>(j)] < home[static_cast<std::size_t>(i)];
        MultiplyAdd(rank, n - i, smaller);
    }
    // Zeros at the back are leading zeros in the text; the fixed width lets the length tell the
    // size.
    rank.resize(BoardDigits(n), 0);
    std::vector<int> values{lastRow + 1};
    values.insert(values.end(), rank.rbegin(), rank.rend());
    // The solved 4-row board sums to 4, so its check value is 28, W. The outer remainder turns 32
    // into 0 when the sum is 0.
    values.push_back((kBase - LuhnSum(values, false)) % kBase);
    std::string code;
    for (int v : values) code += kAlphabet[v];
    return code;
}

std::optional<CodedDeal> DecodeDealCode(std::string_view code, DealCodeRefusal* whyNot) {
    code = Trimmed(code);
    DealCodeRefusal r;
    // The error is still Empty from its default, which the next test relies on; from here on, it
    // is set ahead of each test.
    r.length = code.size();
    if (code.empty()) return Refuse(whyNot, r);
    std::vector<int> values;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const int v = ValueOf(code[i]);
        if (v < 0) {
            r.error = DealCodeError::BadCharacter;
            r.position = i + 1;
            r.character = code[i];
            return Refuse(whyNot, r);
        }
        values.push_back(v);
    }
    int lastRow = -1;
    for (int row = kMinLastRow; row <= kMaxLastRow; ++row)
        if (code.size() == DealCodeLength(row)) lastRow = row;
    r.error = DealCodeError::WrongLength;
    if (lastRow < 0) return Refuse(whyNot, r);
    r.error = DealCodeError::CheckFailed;
    // Tested before the row count is read, so a mistyped first character is normally reported as a
    // failed check, not as another version.
    if (LuhnSum(values, true) != 0) return Refuse(whyNot, r);
    const int rows = values.front();
    r.error = DealCodeError::OtherVersion;
    if (rows < kMinLastRow + 1 || rows > kMaxLastRow + 1) return Refuse(whyNot, r);
    // A first character of another size, with the check to match: the
    // length is what is wrong.
    r.error = DealCodeError::WrongLength;
    if (rows != lastRow + 1) return Refuse(whyNot, r);

    const int n = TriangleCells(rows);
    // Reversed, without the check value and the row count, this is least significant digit first,
    // as DivideMod needs.
    Digits rank(values.rbegin() + 1, values.rend() - 1);
    std::vector<int> lehmer(static_cast<std::size_t>(n));
    // Undoes the encoder's last multiplication first: rank 4 of three tiles gives 0, 0, 2 from the
    // last cell to the first.
    for (int i = n - 1; i >= 0; --i) lehmer[static_cast<std::size_t>(i)] = DivideMod(rank, n - i);
    r.error = DealCodeError::NotABoard;
    // Anything left means a rank of n! or more: five digits reach 33554431, but 10! is only
    // 3628800.
    for (int d : rank)
        if (d != 0) return Refuse(whyNot, r);
    CodedDeal deal{lastRow, SolvedBoard()};
    std::vector<int> free;
    for (int h = 0; h < n; ++h) free.push_back(h);
    for (int i = 0; i < n; ++i) {
        // free holds the unused homes in ascending order, n - i of them, and the digit is a
        // remainder below n - i. Digits 2, 0, 0 pick homes 2, 0, 1.
        const auto at = free.begin() + lehmer[static_cast<std::size_t>(i)];
        const Cell home = CellAtReadingIndex(*at);
        free.erase(at);
        const Cell c = CellAtReadingIndex(i);
        deal.cells[c.row][c.col] = HomeNumber(home.row, home.col);
    }
    r.error = DealCodeError::Unreachable;
    if (!IsReachableArrangement(deal.cells, lastRow)) return Refuse(whyNot, r);
    r.error = DealCodeError::Solved;
    if (deal.cells == SolvedBoard()) return Refuse(whyNot, r);
    return deal;
}

const char* DealCodeRefusalSource(DealCodeError e) {
    switch (e) {
        case DealCodeError::Empty: return "There is no deal code to read.";
        case DealCodeError::BadCharacter:
            return "Character %1 (\"%2\") is not used in deal codes: they have only the digits "
                   "and the letters A to Z without U.";
        case DealCodeError::WrongLength:
            return "A deal code has 7, 11, 16 or 22 characters (for 4, 5, 6 or 7 rows); this one "
                   "has %1.";
        case DealCodeError::CheckFailed:
            return "This deal code does not add up: a character is mistyped, or two are swapped.";
        case DealCodeError::OtherVersion:
            return "This deal code was made by another version of Vuvoza.";
        case DealCodeError::NotABoard: return "This deal code does not stand for any board.";
        case DealCodeError::Unreachable:
            return "This deal code stands for a board that no turns can make: its tiles cannot be "
                   "brought home.";
        case DealCodeError::Solved:
            return "This deal code stands for the solved board: there is nothing to play.";
    }
    return "";
}

std::string DescribeRefusal(const DealCodeRefusal& r) {
    // %1 stands for the position in one message and for the length in the others that use it.
    const std::string first =
        std::to_string(r.error == DealCodeError::BadCharacter ? r.position : r.length);
    std::string text;
    for (const char* c = DealCodeRefusalSource(r.error); *c != 0; ++c) {
        if (c[0] == '%' && c[1] == '1') {
            text += first;
            // Steps onto the placeholder's digit; the loop's own step then passes it.
            ++c;
        } else if (c[0] == '%' && c[1] == '2') {
            text += r.character;
            ++c;
        } else {
            text += *c;
        }
    }
    return text;
}

}  // namespace vuvoza
