// The rules the use cases apply before they touch a record, against a fresh
// library database of their own: what they refuse, and with which kind.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/domain_error.hpp"
#include "storage/database.hpp"
#include "support/test_service.hpp"
#include "usecases/catalogue.hpp"
#include "usecases/circulation.hpp"
#include "usecases/requests.hpp"

namespace kawira {
namespace {

using domain::DomainError;
using domain::DomainErrorKind;

// Opens a new database and adds no school, member, book or loan to it. An argument that passes its
// check therefore runs into a missing record, and the kind of refusal tells how far a use case
// got: invalid_input for the argument, not_found for the record.
class UseCaseRules : public ::testing::Test {
protected:
    UseCaseRules() : db_(db::open_database((dir_.path() / "library.db").string())) {}

    // The kind of refusal `action` ends in; none when it is not refused.
    template <typename Action>
    static std::optional<DomainErrorKind> refusal_of(const Action& action) {
        // Only DomainError is turned into a result; another exception leaves the function and
        // fails the test.
        try {
            action();
        } catch (const DomainError& error) {
            return error.kind();
        }
        return std::nullopt;
    }

    // Inside kawira this names kawira::testing, which is why GoogleTest's own names are written
    // with a leading "::". The directory is declared before db_, so it exists when the database is
    // opened and is removed after the connection closes.
    testing::TempDir dir_;
    std::unique_ptr<SQLite::Database> db_;
};

// The raw scans and the codes expected from them, in order.
struct ScanCase {
    std::vector<std::string> scanned;
    std::vector<std::string> codes;
};

// Needs no database, as scanned_codes works on the strings alone.
class ScannedCodeTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScannedCodeTest, TrimsDropsTheCode39StarsAndKeepsEachCodeOnce) {
    EXPECT_EQ(domain::scanned_codes(GetParam().scanned), GetParam().codes);
}

// "* B-7 *" shows that blanks inside the stars go as well. A lone "*" is not a pair and stays,
// while "**" leaves nothing and is dropped like a blank scan. In the last case "*B*" and " A "
// repeat codes already seen, so the result is B, A in order of first appearance.
INSTANTIATE_TEST_SUITE_P(Codes, ScannedCodeTest,
                         ::testing::Values(ScanCase{{"  0012345 "}, {"0012345"}}, ScanCase{{"*B-00042*"}, {"B-00042"}},
                                           ScanCase{{"* B-7 *"}, {"B-7"}}, ScanCase{{"*"}, {"*"}},
                                           ScanCase{{"", "   ", "**"}, {}}, ScanCase{{"A1", "*A1*", " A1"}, {"A1"}},
                                           ScanCase{{"NISN1", "NIS2"}, {"NISN1", "NIS2"}},
                                           ScanCase{{"B", "", "A", "*B*", " A "}, {"B", "A"}}));

TEST(ScannedCode, ACodeWithControlCharactersOrPastTwoHundredCharactersIsRefused) {
    // The literal is split because a hex escape takes every hex digit that follows: written in one
    // piece, the 3 would become part of the escape instead of a character of its own.
    for (const std::string& scanned : {std::string("12\x01"
                                                   "3"),
                                       std::string(201, '7')}) {
        try {
            // The valid "A1" in front shows that one bad code refuses the whole scan rather than
            // being left out.
            domain::scanned_codes({"A1", scanned});
            ADD_FAILURE() << "accepted " << scanned.size() << " characters";
        } catch (const DomainError& error) {
            EXPECT_EQ(error.kind(), DomainErrorKind::invalid_input);
        }
    }
    // The limit itself is allowed: 200 characters pass where 201 were refused above.
    EXPECT_EQ(domain::scanned_codes({std::string(200, '7')}).size(), 1U);
}

// Tells two refusals apart for members and books alike: an empty list of codes is invalid input,
// while a code that matches nothing in the empty library is not found.
TEST_F(UseCaseRules, ADeskScanWithoutACodeIsRefusedAsInvalid) {
    EXPECT_EQ(refusal_of([&] { domain::identify_member(*db_, 1, {}, 10); }), DomainErrorKind::invalid_input);
    EXPECT_EQ(refusal_of([&] { domain::identify_book(*db_, 1, {}, 10); }), DomainErrorKind::invalid_input);
    EXPECT_EQ(refusal_of([&] { domain::identify_member(*db_, 1, {"404"}, 10); }), DomainErrorKind::not_found);
    EXPECT_EQ(refusal_of([&] { domain::identify_book(*db_, 1, {"404"}, 10); }), DomainErrorKind::not_found);
}

// An argument and the refusal it should meet; nullopt means the argument itself is acceptable.
// Tests whose use case then looks for a record turn that nullopt into not_found.
struct ChoiceCase {
    std::string value;
    std::optional<DomainErrorKind> refusal;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from UseCaseRules.
class ReturnConditionTest : public UseCaseRules, public ::testing::WithParamInterface<ChoiceCase> {};

// The condition has to be checked before the loan is looked up. "good" passes and ends in
// not_found for loan 7, while "broken" must end in invalid_input; with the lookup first, both
// would give not_found.
TEST_P(ReturnConditionTest, OnlyTheFourConditionsReachTheLoan) {
    domain::ReturnRequest request;
    request.condition = GetParam().value;
    // A known condition is let through to the loan, which this library lacks.
    EXPECT_EQ(refusal_of([&] { domain::return_book(*db_, 1, 7, request); }),
              GetParam().refusal.value_or(DomainErrorKind::not_found));
}

// "Good" is refused, so the match is case-sensitive.
INSTANTIATE_TEST_SUITE_P(Conditions, ReturnConditionTest,
                         ::testing::Values(ChoiceCase{"good", std::nullopt}, ChoiceCase{"minor_damage", std::nullopt},
                                           ChoiceCase{"major_damage", std::nullopt}, ChoiceCase{"lost", std::nullopt},
                                           ChoiceCase{"broken", DomainErrorKind::invalid_input},
                                           ChoiceCase{"Good", DomainErrorKind::invalid_input}));

class CounterDateRuleTest : public UseCaseRules, public ::testing::WithParamInterface<ChoiceCase> {};

// Sends the same date through lending and returning, as both must apply the same check before
// looking for a record. The return keeps its default condition, so that default has to be valid
// for not_found to appear.
TEST_P(CounterDateRuleTest, TheCountersDateMustBeADateButDatesNothing) {
    domain::LendRequest lend;
    lend.member_id = 1;
    lend.title_id = 1;
    lend.counter_date = GetParam().value;
    EXPECT_EQ(refusal_of([&] { domain::lend_book(*db_, 1, lend); }),
              GetParam().refusal.value_or(DomainErrorKind::not_found));
    domain::ReturnRequest back;
    back.counter_date = GetParam().value;
    EXPECT_EQ(refusal_of([&] { domain::return_book(*db_, 1, 7, back); }),
              GetParam().refusal.value_or(DomainErrorKind::not_found));
}

// An empty date counts as none given. "2025-02-30" has the right shape but is no day of the
// calendar, so checking the pattern alone would not be enough.
INSTANTIATE_TEST_SUITE_P(Dates, CounterDateRuleTest,
                         ::testing::Values(ChoiceCase{"", std::nullopt}, ChoiceCase{"2025-03-05", std::nullopt},
                                           ChoiceCase{"2025-02-30", DomainErrorKind::invalid_input},
                                           ChoiceCase{"05/03/2025", DomainErrorKind::invalid_input},
                                           ChoiceCase{"tomorrow", DomainErrorKind::invalid_input}));

class RequestStatusFilterTest : public UseCaseRules, public ::testing::WithParamInterface<ChoiceCase> {};

// Compares with the expected refusal directly, without the not_found fallback: listing an empty
// library is no error, so a known status ends in no refusal at all.
TEST_P(RequestStatusFilterTest, ListsOnlyByAKnownStatus) {
    EXPECT_EQ(refusal_of([&] { domain::find_requests(*db_, 1, GetParam().value, 0, 15); }), GetParam().refusal);
}

// The empty status passes, and "PENDING" shows that case matters.
INSTANTIATE_TEST_SUITE_P(Statuses, RequestStatusFilterTest,
                         ::testing::Values(ChoiceCase{"", std::nullopt}, ChoiceCase{"pending", std::nullopt},
                                           ChoiceCase{"approved", std::nullopt}, ChoiceCase{"rejected", std::nullopt},
                                           ChoiceCase{"cancelled", std::nullopt},
                                           ChoiceCase{"done", DomainErrorKind::invalid_input},
                                           ChoiceCase{"PENDING", DomainErrorKind::invalid_input}));

class RequestDecisionTest : public UseCaseRules, public ::testing::WithParamInterface<ChoiceCase> {};

// The decision is checked before request 7 is looked up, so a bad value gives invalid_input
// although the request does not exist either.
TEST_P(RequestDecisionTest, DecidesOnlyByApprovingOrRejecting) {
    // A decision is let through to the request, which this library lacks.
    EXPECT_EQ(refusal_of([&] { domain::decide_request(*db_, 1, 7, GetParam().value); }),
              GetParam().refusal.value_or(DomainErrorKind::not_found));
}

// "pending" and "cancelled" are statuses the list filter above accepts, yet neither can be given
// as a decision. The empty string, fine as a filter, is refused here too.
INSTANTIATE_TEST_SUITE_P(Decisions, RequestDecisionTest,
                         ::testing::Values(ChoiceCase{"approved", std::nullopt}, ChoiceCase{"rejected", std::nullopt},
                                           ChoiceCase{"pending", DomainErrorKind::invalid_input},
                                           ChoiceCase{"cancelled", DomainErrorKind::invalid_input},
                                           ChoiceCase{"", DomainErrorKind::invalid_input}));

class DdcClassFilterTest : public UseCaseRules, public ::testing::WithParamInterface<ChoiceCase> {};

// As with the status filter, an accepted class simply finds no books, so the expected refusal is
// compared as it stands.
TEST_P(DdcClassFilterTest, FiltersTheCatalogueByAMainClassOnly) {
    EXPECT_EQ(refusal_of([&] { domain::find_books(*db_, 1, "", GetParam().value, 0, 15); }), GetParam().refusal);
}

// "800" is a main class, while "810" is a division within it and is refused despite its three
// digits. "8" is refused rather than completed to "800", and an empty class passes.
INSTANTIATE_TEST_SUITE_P(Classes, DdcClassFilterTest,
                         ::testing::Values(ChoiceCase{"", std::nullopt}, ChoiceCase{"000", std::nullopt},
                                           ChoiceCase{"800", std::nullopt},
                                           ChoiceCase{"810", DomainErrorKind::invalid_input},
                                           ChoiceCase{"8", DomainErrorKind::invalid_input},
                                           ChoiceCase{"abc", DomainErrorKind::invalid_input}));

}  // namespace
}  // namespace kawira
