// Renewing a loan without the book coming back, and undoing a lending made by
// mistake at the counter, through the real service.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

// The trailing slash lets loan_path append the id directly; the list queries append their "?" to
// it as well.
const std::string kLoans = "/api/modules/perpustakaan/loans/";

// 08:00 in Jakarta on that day.
std::chrono::sys_seconds morning_of(const std::string& iso_date) {
    // Midnight UTC is 07:00 in Jakarta, so one hour more gives 08:00 with the same calendar day in
    // both zones. The text must be a valid date, since the parsed result is dereferenced
    // unchecked.
    return std::chrono::sys_seconds(*domain::parse_iso_date(iso_date)) + std::chrono::hours(1);
}

std::string loan_path(std::int64_t loan_id, const std::string& action) {
    return kLoans + std::to_string(loan_id) + "/" + action;
}

// Sends no loan_days, so the member's own rule sets the length: in these tests 7 days for a pupil
// and 14 for a teacher. The lending takes the time of whichever clock is in force, so place the
// TestClock first when the date matters.
std::int64_t lend_now(TestService& service, std::int64_t member, std::int64_t book) {
    const HttpResult lent =
        service.post("/api/modules/perpustakaan/loans", json{{"borrower_id", member}, {"book_id", book}});
    // Throws because gtest's fatal assertions only work in functions returning void. The exception
    // still ends and fails the calling test, before a missing id could be used.
    if (lent.status != 201) throw std::runtime_error("lending failed: " + lent.body);
    return lent.json()["data"]["id"].get<std::int64_t>();
}

// One row of the rules table. The last three fields describe the state after the final day in
// renewed_on; answers to earlier renewals are not checked on their own.
struct RenewalCase {
    const char* name;
    std::int64_t max_renewals;            // the pupils' rule
    std::vector<std::string> renewed_on;  // one renewal on each day; lent on 2025-03-03, due 2025-03-10
    int status;                           // of the last renewal
    const char* due_date;                 // after the last renewal
    const char* refusal;                  // part of the last answer's message, when refused
};

// gtest finds this by argument-dependent lookup and shows the name in listings and failures. The
// suite below passes no name generator, so its tests are numbered and this is what tells the cases
// apart.
void PrintTo(const RenewalCase& c, std::ostream* os) {
    *os << c.name;
}

class RenewalTest : public ::testing::TestWithParam<RenewalCase> {};

TEST_P(RenewalTest, MovesTheDueDateFromTodayUpToTheRulesLimit) {
    const RenewalCase& c = GetParam();
    TestService service;
    service.token();  // signed in on the real clock, so the session outlasts the days moved through
    service.set_setting("student_max_renewals", c.max_renewals);
    const auto member = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 1);
    // Held in an optional so that the clock can be replaced during the test: reset ends the old
    // one before emplace sets up the next, and two are never alive together.
    std::optional<TestClock> clock(morning_of("2025-03-03"));
    const std::int64_t loan = lend_now(service, member, book);

    HttpResult answer;
    for (const std::string& day : c.renewed_on) {
        clock.reset();
        clock.emplace(morning_of(day));
        // Overwritten on each pass, so only the last answer survives the loop. In
        // refused_at_the_limit the renewal of 8 March moves the due date to the 15th, and the
        // refusal of 9 March is the answer kept.
        answer = service.post(loan_path(loan, "renew"), json::object());
    }
    EXPECT_EQ(answer.status, c.status) << answer.body;
    // Accepted cases carry an empty refusal, so the message is compared only for refused ones.
    if (c.status != 200) {
        EXPECT_NE(answer.json()["message"].get<std::string>().find(c.refusal), std::string::npos) << answer.body;
    }
    // Read back through the list rather than from the answer, so a refusal is also shown to have
    // left the stored due date alone. The member has a single loan, which makes the first entry
    // the right one.
    const json record = service.get(kLoans + "?member_id=" + std::to_string(member)).json()["data"][0];
    EXPECT_EQ(record["due_date"], c.due_date);
    EXPECT_EQ(record["status"], "borrowed");
}

// The new due date is the renewal day plus 7, not the old due date plus 7: renewed on 8 and 9
// March, the loan ends on the 16th, not the 24th. Renewed on the lending day it would land on 10
// March again, so that is refused although a renewal is left. Being late does not prevent a
// renewal: 11 March gives the 18th. A limit of 0 has a message of its own, apart from that of a
// limit already used up.
INSTANTIATE_TEST_SUITE_P(
    Rules, RenewalTest,
    ::testing::Values(RenewalCase{"once_by_default", 1, {"2025-03-08"}, 200, "2025-03-15", ""},
                      RenewalCase{"refused_at_the_limit",
                                  1,
                                  {"2025-03-08", "2025-03-09"},
                                  409,
                                  "2025-03-15",
                                  "sudah diperpanjang 1 kali; batas perpanjangan untuk siswa 1 kali"},
                      RenewalCase{
                          "twice_when_the_rule_says_so", 2, {"2025-03-08", "2025-03-09"}, 200, "2025-03-16", ""},
                      RenewalCase{"not_at_all_when_the_rule_is_nought",
                                  0,
                                  {"2025-03-08"},
                                  409,
                                  "2025-03-10",
                                  "tidak mengizinkan perpanjangan untuk siswa"},
                      RenewalCase{"on_the_due_date_itself", 1, {"2025-03-10"}, 200, "2025-03-17", ""},
                      RenewalCase{"a_day_late", 1, {"2025-03-11"}, 200, "2025-03-18", ""},
                      RenewalCase{"refused_when_it_would_not_move_the_due_date",
                                  1,
                                  {"2025-03-03"},
                                  409,
                                  "2025-03-10",
                                  "tidak memundurkan tanggal kembali"}));

TEST(Renewals, ATeachersLoanGetsTheTeachersLoanDaysAndClosedDaysAreSkipped) {
    TestService service;
    service.token();  // signed in on the real clock, so the session outlasts the days moved through
    // Closed days are entered as the administrator. This token too is fetched before the clock
    // moves.
    const std::string& admin = service.admin_token();
    const auto teacher = service.add_employee("Bu Sari", "198001012005012001");
    const auto book = service.add_book("Laskar Pelangi", 1);
    std::optional<TestClock> clock(morning_of("2025-03-03"));
    const std::int64_t loan = lend_now(service, teacher, book);  // due 2025-03-17
    // Entered after the lending and lying beyond the first due date, so the closure can only
    // affect the renewal.
    const HttpResult closed =
        service.request_as(admin, "POST", "/api/modules/perpustakaan/settings/closed-days",
                           json{{"name", "Libur Nyepi"}, {"start_date", "2025-03-29"}, {"end_date", "2025-03-31"}});
    ASSERT_EQ(closed.status, 201) << closed.body;
    clock.reset();
    clock.emplace(morning_of("2025-03-15"));
    const HttpResult renewed = service.post(loan_path(loan, "renew"), json::object());
    ASSERT_EQ(renewed.status, 200) << renewed.body;
    // 14 days from 15 March is the 29th, closed; the first open day after it.
    EXPECT_EQ(renewed.json()["data"]["due_date"], "2025-04-01");
    EXPECT_EQ(renewed.json()["data"]["renewals"], 1);
    EXPECT_EQ(renewed.json()["message"], "Peminjaman diperpanjang sampai 2025-04-01.");
}

TEST(Renewals, ALateLoanKeepsTheFineItRanUpForItsReturn) {
    TestService service;
    service.token();  // signed in on the real clock, so the session outlasts the days moved through
    service.set_setting("fine_per_day", 1000);
    const auto member = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 1);
    std::optional<TestClock> clock(morning_of("2025-03-03"));
    // Lent on 3 March for 7 days. The renewal on the 12th therefore comes two days late.
    const std::int64_t loan = lend_now(service, member, book);  // due 2025-03-10
    clock.reset();
    clock.emplace(morning_of("2025-03-12"));
    const HttpResult renewed = service.post(loan_path(loan, "renew"), json::object());
    ASSERT_EQ(renewed.status, 200) << renewed.body;
    // Counted from the day of renewal: 12 March plus 7 days.
    EXPECT_EQ(renewed.json()["data"]["due_date"], "2025-03-19");
    EXPECT_EQ(renewed.json()["data"]["is_overdue"], false);
    // Two days at 1000 each. The amount must be stored with the loan at renewal, because the new
    // due date no longer shows any lateness to work it out from.
    EXPECT_EQ(renewed.json()["data"]["fine_accrued"], 2000);
    clock.reset();
    clock.emplace(morning_of("2025-03-14"));
    const HttpResult returned = service.post(loan_path(loan, "return"), json::object());
    ASSERT_EQ(returned.status, 200) << returned.body;
    // Returned on 14 March, before the new due date of the 19th, so nothing is added and the
    // earlier 2000 is what remains to be charged.
    EXPECT_EQ(returned.json()["data"]["fine_amount"], 2000);
}

TEST(Renewals, ARenewalSentAgainUnderItsKeyIsCountedOnce) {
    TestService service;
    service.token();  // signed in on the real clock, so the session outlasts the days moved through
    const auto member = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 1);
    std::optional<TestClock> clock(morning_of("2025-03-03"));
    const std::int64_t loan = lend_now(service, member, book);
    clock.reset();
    clock.emplace(morning_of("2025-03-08"));
    const json keyed{{"request_key", "0f1e2d3c4b5a69788796a5b4c3d2e1f0"}};
    const HttpResult first = service.post(loan_path(loan, "renew"), keyed);
    // Without the key this second post would be refused twice over: the one renewal is used up,
    // and 8 March plus 7 days is the 15th again, which moves nothing. A 200 thus shows that the
    // key is matched before those rules are applied.
    const HttpResult again = service.post(loan_path(loan, "renew"), keyed);
    ASSERT_EQ(first.status, 200) << first.body;
    ASSERT_EQ(again.status, 200) << again.body;
    EXPECT_FALSE(first.json().contains("repeat"));
    EXPECT_EQ(again.json()["repeat"], true);
    // Still one renewal and the same due date, so the repeat reports the stored result and does
    // not count again.
    EXPECT_EQ(again.json()["data"]["renewals"], 1);
    EXPECT_EQ(again.json()["data"]["due_date"], "2025-03-15");
    // A new key is a new renewal, and the rule allows one.
    EXPECT_EQ(service.post(loan_path(loan, "renew"), json{{"request_key", "1f1e2d3c4b5a69788796a5b4c3d2e1f0"}}).status,
              409);
}

TEST(Renewals, RefusedForAMemberTheLendingRulesRefuseAndForLoansNotOut) {
    TestService service;
    service.token();  // signed in on the real clock, so the session outlasts the days moved through
    service.set_setting("block_lending_when_overdue", 1);
    const auto member = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 3);
    // The recent loan first: the late one would have refused it.
    const std::int64_t recent =
        service.lend(member, book, domain::format_iso_date(library_today() - std::chrono::days(3)));
    const std::int64_t late =
        service.lend(member, book, domain::format_iso_date(library_today() - std::chrono::days(9)));
    // The loan being renewed is in time; it is the member's other, late loan that blocks it.
    const HttpResult blocked = service.post(loan_path(recent, "renew"), json::object());
    EXPECT_EQ(blocked.status, 409);
    EXPECT_EQ(blocked.json()["message"],
              "Tidak dapat diperpanjang: Ani masih memiliki pinjaman yang terlambat dikembalikan.");

    // Its fine paid at the return, nothing refuses Ani any more.
    ASSERT_EQ(service.post(loan_path(late, "return"), json{{"pay_now", true}}).status, 200);
    const HttpResult returned = service.post(loan_path(late, "renew"), json::object());
    EXPECT_EQ(returned.status, 409);
    EXPECT_EQ(returned.json()["message"], "Buku pada peminjaman ini sudah dikembalikan.");
    // The same request that was refused above now passes, so the refusal used up none of the
    // loan's renewals.
    EXPECT_EQ(service.post(loan_path(recent, "renew"), json::object()).status, 200);
    EXPECT_EQ(service.post(loan_path(987654, "renew"), json::object()).status, 404);
}

// One moment of cancelling and the status expected for it. The test derives everything else it
// checks from whether that status is 200.
struct UndoCase {
    const char* name;
    int seconds_after;  // on the service's clock, from the lending
    int status;
};

void PrintTo(const UndoCase& c, std::ostream* os) {
    *os << c.name;
}

class UndoTest : public ::testing::TestWithParam<UndoCase> {};

TEST_P(UndoTest, CancelsALendingOnlyWithinTwoMinutes) {
    const UndoCase& c = GetParam();
    TestService service;
    service.token();  // signed in on the real clock, so the session outlasts the days moved through
    const auto member = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 1);
    const auto lent_at = morning_of("2025-03-03");
    // The start is kept in lent_at so that the second clock can be set an exact number of seconds
    // later. Time is moved by replacing the clock, never by waiting.
    std::optional<TestClock> clock(lent_at);
    const std::int64_t loan = lend_now(service, member, book);
    clock.reset();
    clock.emplace(lent_at + std::chrono::seconds(c.seconds_after));

    const HttpResult answer = service.post(loan_path(loan, "cancel"), json::object());
    EXPECT_EQ(answer.status, c.status) << answer.body;
    // The list still returns a cancelled loan when asked for the member's loans, which is why the
    // first entry exists in both branches.
    const json record = service.get(kLoans + "?member_id=" + std::to_string(member)).json()["data"][0];
    const json figures = service.get("/api/modules/perpustakaan/dashboard").json()["data"];
    if (c.status == 200) {
        EXPECT_EQ(answer.json()["data"]["status"], "cancelled");
        EXPECT_EQ(record["status"], "cancelled");  // kept in the log
        EXPECT_EQ(record["return_date"], nullptr);
        EXPECT_EQ(figures["active_loans"], 0);
        // The last entry is the day the clock stands on. Both counts are 0, so a cancelled loan
        // counts neither as a lending nor as a return. The expected value needs its own
        // parentheses, because the preprocessor would split the macro's arguments at the commas
        // inside the braces.
        EXPECT_EQ(figures["daily_circulation"].back(), (json{{"date", "2025-03-03"}, {"loans", 0}, {"returns", 0}}));
        // The copy is on the shelf again.
        lend_now(service, service.add_student("Budi", "0022222222"), book);
    } else {
        EXPECT_EQ(answer.json()["message"],
                  "Peminjaman hanya dapat dibatalkan dalam 2 menit setelah dicatat; kembalikan bukunya melalui "
                  "pengembalian.");
        // A refused cancellation changes nothing: the loan stays out and is still counted as
        // active.
        EXPECT_EQ(record["status"], "borrowed");
        EXPECT_EQ(figures["active_loans"], 1);
    }
}

// The limit is inclusive: 120 seconds after the lending is accepted and 121 is refused.
INSTANTIATE_TEST_SUITE_P(Window, UndoTest,
                         ::testing::Values(UndoCase{"at_once", 0, 200}, UndoCase{"at_two_minutes", 120, 200},
                                           UndoCase{"a_second_late", 121, 409}, UndoCase{"an_hour_late", 3600, 409}));

TEST(Undo, ACancelledLoanIsLeftOutOfTheMembersLoansAndFiguresAndCancellingAgainIsARepeat) {
    TestService service;
    service.token();  // signed in on the real clock, so the session outlasts the days moved through
    const auto member = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 2, "813");
    // Both loans are for the same member, book and day, so any figure below that still counted the
    // cancelled one would read 2 instead of 1.
    const std::int64_t kept = lend_now(service, member, book);
    const std::int64_t mistaken = lend_now(service, member, book);
    ASSERT_EQ(service.post(loan_path(mistaken, "cancel"), json::object()).status, 200);
    // Sent without a request key: the loan's cancelled state alone makes the second attempt a
    // repeat with status 200 rather than a refusal.
    const HttpResult again = service.post(loan_path(mistaken, "cancel"), json::object());
    EXPECT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.json()["repeat"], true);

    const json figures = service.get("/api/modules/perpustakaan/dashboard").json()["data"];
    EXPECT_EQ(figures["active_loans"], 1);
    EXPECT_EQ(figures["daily_circulation"].back()["loans"], 1);
    // The entries are indexed by the hundreds of the class number, so a book under 813 is counted
    // at index 8.
    EXPECT_EQ(figures["loans_by_ddc"][8]["loans"], 1);
    const json report = service.get("/api/modules/perpustakaan/reports?period=this_month").json()["data"];
    EXPECT_EQ(report["loans"], 1);
    EXPECT_EQ(report["still_out"], 1);
    EXPECT_EQ(report["loans_by_ddc"][8]["loans"], 1);
    // Cancelled is a state of its own: the loan appears neither among the returned ones here nor
    // among the borrowed ones in the next check.
    EXPECT_EQ(service.get(kLoans + "?status=returned").json()["data"].size(), 0u);
    EXPECT_EQ(service.get(kLoans + "?status=borrowed").json()["data"][0]["id"], kept);
    EXPECT_EQ(service.post(loan_path(mistaken, "renew"), json::object()).json()["message"],
              "Peminjaman ini sudah dibatalkan.");
    EXPECT_EQ(service.post(loan_path(mistaken, "return"), json::object()).status, 409);

    ASSERT_EQ(service.post(loan_path(kept, "return"), json::object()).status, 200);
    // Lent only moments ago, so the two-minute window is still open; it is the return that rules
    // out cancelling.
    const HttpResult returned = service.post(loan_path(kept, "cancel"), json::object());
    EXPECT_EQ(returned.status, 409);
    EXPECT_EQ(service.post(loan_path(987654, "cancel"), json::object()).status, 404);
}

}  // namespace
}  // namespace kawira::testing
