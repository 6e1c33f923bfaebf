/*
 * Checks which of a member's numbers domain::card_number and domain::card_code pick, on hand-built
 * cards with no service or database. Each case takes away one more number, so the next fallback
 * has to step in.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "model/member_card.hpp"

namespace kawira {
namespace {

struct CardCase {
    const char* name;
    domain::MemberCard card;
    const char* number;  // what the desk shows as the pupil's or staff number
    const char* code;    // what loans and requests give as the card's code
};

void PrintTo(const CardCase& c, std::ostream* os) {
    *os << c.name;
}
std::string case_name(const ::testing::TestParamInfo<CardCase>& param) {
    return param.param.name;
}

class MemberCardTest : public ::testing::TestWithParam<CardCase> {};

TEST_P(MemberCardTest, NumberAndCodeFollowTheCardRule) {
    EXPECT_EQ(domain::card_number(GetParam().card), GetParam().number);
    EXPECT_EQ(domain::card_code(GetParam().card), GetParam().code);
}

// Staff codes fall from NIP to NIK to the member code, but a NIK is never shown as the number,
// which stays empty. Numbers of the other kind are passed over: a pupil's NIK in the third case,
// an employee's NISN and NIS in the last.
INSTANTIATE_TEST_SUITE_P(
    EveryFallback, MemberCardTest,
    ::testing::Values(
        CardCase{
            "pupil_with_nisn", {"student", "0011111111", "2425001", "", "", "SIS-0001"}, "0011111111", "0011111111"},
        CardCase{"pupil_with_nis_only", {"student", "", "2425001", "", "", "SIS-0001"}, "2425001", "2425001"},
        CardCase{"pupil_without_numbers", {"student", "", "", "", "3204000000000001", "SIS-0001"}, "", "SIS-0001"},
        CardCase{"staff_with_nip",
                 {"employee", "", "", "198001012005011001", "3204123456789012", "PEG-0001"},
                 "198001012005011001",
                 "198001012005011001"},
        CardCase{
            "staff_with_nik_only", {"employee", "", "", "", "3204123456789012", "PEG-0001"}, "", "3204123456789012"},
        CardCase{"staff_without_numbers", {"employee", "0011111111", "2425001", "", "", "PEG-0001"}, "", "PEG-0001"}),
    case_name);

}  // namespace
}  // namespace kawira
