// Deal codes: every board of every size comes back from its code, every
// code with one character typed wrong is refused, and each way a code can
// be wrong is refused with its own reason.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game/deal_code.h"
#include "game/deal_kind.h"
#include "game/seam.h"

namespace vuvoza {
namespace {

constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

RandomValues Seeded(std::mt19937_64& rng) {
    return [&rng] { return UnitInterval(rng()); };
}

class Codes : public ::testing::TestWithParam<int> {};

TEST_P(Codes, EveryBoardComesBackFromItsCode) {
    const int lastRow = GetParam();
    std::mt19937_64 rng(100 + lastRow);
    const RandomValues random = Seeded(rng);
    for (int i = 0; i < 100000; ++i) {
        // Boards drawn alike, and every tenth a classic deal, some of them
        // near home.
        const Position p = i % 10 == 0 ? ShuffleDeal(lastRow, random) : AnyDeal(lastRow, random);
        const std::string code = EncodeDealCode(p.cells, lastRow);
        ASSERT_EQ(code.size(), DealCodeLength(lastRow));
        ASSERT_EQ(code.find_first_not_of(kAlphabet), std::string::npos) << code;
        ASSERT_EQ(code[0], '0' + lastRow + 1) << code;
        DealCodeRefusal why;
        const std::optional<CodedDeal> d = DecodeDealCode(code, &why);
        ASSERT_TRUE(d) << code << ": " << DescribeRefusal(why);
        ASSERT_EQ(*d, (CodedDeal{lastRow, p.cells})) << code;
    }
}

// Every other value in every place, each character dropped, and every two
// neighbours swapped: all refused, by the check or by the length.
TEST_P(Codes, EveryCodeWithOneCharacterWrongIsRefused) {
    const int lastRow = GetParam();
    std::mt19937_64 rng(200 + lastRow);
    const RandomValues random = Seeded(rng);
    const auto refusedAs = [](const std::string& code) {
        DealCodeRefusal why;
        return DecodeDealCode(code, &why) ? std::optional<DealCodeError>() : why.error;
    };
    for (int i = 0; i < 2500; ++i) {
        const std::string code = EncodeDealCode(AnyDeal(lastRow, random).cells, lastRow);
        for (std::size_t at = 0; at < code.size(); ++at) {
            for (const char* c = kAlphabet; *c != 0; ++c) {
                if (*c == code[at]) continue;
                std::string typo = code;
                typo[at] = *c;
                ASSERT_EQ(refusedAs(typo), DealCodeError::CheckFailed) << code << " as " << typo;
            }
            std::string dropped = code;
            dropped.erase(at, 1);
            ASSERT_EQ(refusedAs(dropped), DealCodeError::WrongLength) << code << " as " << dropped;
            if (at + 1 == code.size() || code[at] == code[at + 1]) continue;
            std::string swapped = code;
            std::swap(swapped[at], swapped[at + 1]);
            const bool blind = (code[at] == '0' && code[at + 1] == 'Z') ||
                               (code[at] == 'Z' && code[at + 1] == '0');
            if (!blind) {
                ASSERT_EQ(refusedAs(swapped), DealCodeError::CheckFailed)
                    << code << " as " << swapped;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EverySize, Codes, ::testing::Range(kMinLastRow, kMaxLastRow + 1));

TEST(DealCodes, BadCodesAreRefusedWithTheirReason) {
    struct Row {
        const char* what;
        const char* code;
        DealCodeError error;
        std::size_t position = 0;  // BadCharacter
    };
    const Row rows[] = {
        {"nothing", "", DealCodeError::Empty},
        {"spaces only", " \t\n", DealCodeError::Empty},
        {"U, left out of the alphabet", "4U00000", DealCodeError::BadCharacter, 2},
        {"a dash", "42JC-K1S", DealCodeError::BadCharacter, 5},
        {"a space inside", "42JC K1S", DealCodeError::BadCharacter, 5},
        {"a letter beyond ASCII", "42JC\xC3\xA9K1S", DealCodeError::BadCharacter, 5},
        {"one short", "42JCK1", DealCodeError::WrongLength},
        {"one long", "42JCK1SS", DealCodeError::WrongLength},
        {"between two sizes", "510T7C3VG7D0", DealCodeError::WrongLength},
        {"the check mistyped", "42JCK1T", DealCodeError::CheckFailed},
        {"a character mistyped", "42KCK1S", DealCodeError::CheckFailed},
        {"two neighbours swapped", "4J2CK1S", DealCodeError::CheckFailed},
        {"another version", "900000Q", DealCodeError::OtherVersion},
        {"5 rows in 7 characters", "500000V", DealCodeError::WrongLength},
        {"4 rows in 11 characters", "4000000000W", DealCodeError::WrongLength},
        {"past the last board", "4ZZZZZ1", DealCodeError::NotABoard},
        {"two tiles swapped", "40B2C01", DealCodeError::Unreachable},
        {"the solved 4-row board", "400000W", DealCodeError::Solved},
        {"the solved 7-row board", "700000000000000000000J", DealCodeError::Solved},
    };
    for (const Row& r : rows) {
        DealCodeRefusal why;
        why.error = DealCodeError::Solved;
        EXPECT_FALSE(DecodeDealCode(r.code, &why)) << r.what;
        EXPECT_EQ(why.error, r.error) << r.what;
        if (r.error == DealCodeError::BadCharacter) {
            EXPECT_EQ(why.position, r.position) << r.what;
        }
        const std::string text = DescribeRefusal(why);
        EXPECT_EQ(text.find('%'), std::string::npos) << r.what << ": " << text;
    }
}

TEST(DealCodes, ReadsCaseSpacesAndLookalikesAsTheSameCode) {
    const std::optional<CodedDeal> four = DecodeDealCode("42JCK1S");
    const std::optional<CodedDeal> five = DecodeDealCode("510T7C3VG7D");
    ASSERT_TRUE(four && five);
    for (const char* same : {"42jck1s", "  42JCK1S\n", "42JCKlS", "42JCKIS", "42jCk1s"})
        EXPECT_EQ(DecodeDealCode(same), four) << same;
    for (const char* same : {"51OT7C3VG7D", "51oT7c3vg7d"})
        EXPECT_EQ(DecodeDealCode(same), five) << same;
}

// The examples the documentation gives: each size's first classic deal
// from a fixed seed.
TEST(DealCodes, DocumentedExamplesAreTheseDeals) {
    const char* examples[] = {"42JCK1S", "510T7C3VG7D", "614D3ND9TYDJACC9",
                              "704SBE7GTFKKP0YH4F2E0D"};
    for (int lastRow = kMinLastRow; lastRow <= kMaxLastRow; ++lastRow) {
        std::mt19937_64 rng(2027 + static_cast<unsigned>(lastRow));
        const Position p = ShuffleDeal(lastRow, Seeded(rng));
        const char* example = examples[lastRow - kMinLastRow];
        EXPECT_EQ(EncodeDealCode(p.cells, lastRow), example);
        EXPECT_EQ(DecodeDealCode(example), (CodedDeal{lastRow, p.cells}));
    }
    EXPECT_EQ(EncodeDealCode(SolvedBoard(), kMinLastRow), "400000W");
}

TEST(DealCodes, ReasonsSayWhereAndWhat) {
    DealCodeRefusal why;
    DecodeDealCode("42JC-K1S", &why);
    EXPECT_EQ(DescribeRefusal(why),
              "Character 5 (\"-\") is not used in deal codes: they have only the digits and the "
              "letters A to Z without U.");
    DecodeDealCode(" 42JCK1 ", &why);
    EXPECT_EQ(
        DescribeRefusal(why),
        "A deal code has 7, 11, 16 or 22 characters (for 4, 5, 6 or 7 rows); this one has 6.");
}

}  // namespace
}  // namespace vuvoza
