// Each school's day: the service dates loans, returns and fines by the
// school's own zone and its own clock, whatever date the counter sends.
#include <gtest/gtest.h>

#include <ostream>

#include "repositories/account_repository.hpp"
#include "support/program_run.hpp"
#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

const std::string kLoans = "/api/modules/perpustakaan/loans";

// The hours and minutes are UTC, not the school's time. The date must be valid, since the parsed
// result is dereferenced unchecked.
std::chrono::sys_seconds instant(const std::string& iso_date, int hours, int minutes) {
    return std::chrono::sys_seconds(*domain::parse_iso_date(iso_date)) + std::chrono::hours(hours) +
           std::chrono::minutes(minutes);
}

// The date that many days from library_today, as ISO text; a negative offset lies in the past.
std::string day(int offset) {
    return domain::format_iso_date(library_today() + std::chrono::days(offset));
}

struct ZoneCase {
    const char* zone;
    std::chrono::sys_seconds now;  // 00:30 on 2 March in the zone, still 1 March in UTC
};

void PrintTo(const ZoneCase& c, std::ostream* os) {
    *os << c.zone;
}

class SchoolZoneTest : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(SchoolZoneTest, ALoanAtHalfPastMidnightLandsOnTheSchoolsOwnDate) {
    TestService service;
    // The zone is set before the loan is made, because the loan takes its date from the school's
    // zone at that moment.
    db::set_school_time_zone(service.db(), service.school_id(), GetParam().zone);
    const auto member = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 1);
    const TestClock clock(GetParam().now);
    // The counter's clock runs in UTC and sends yesterday's date.
    const HttpResult lent =
        service.post(kLoans, json{{"borrower_id", member}, {"book_id", book}, {"loan_date", "2025-03-01"}});
    ASSERT_EQ(lent.status, 201) << lent.body;
    // 2 March is neither the date sent nor the date in UTC at that instant, so only the school's
    // own zone can have given it. Seven days on is 9 March.
    EXPECT_EQ(lent.json()["data"]["loan_date"], "2025-03-02");
    EXPECT_EQ(lent.json()["data"]["due_date"], "2025-03-09");
    EXPECT_EQ(service.get("/api/modules/perpustakaan/settings").json()["data"]["time_zone"], GetParam().zone);
}

// The three zones are 7, 8 and 9 hours ahead of UTC, so 17:30, 16:30 and 15:30 UTC are each half
// past midnight there. One fixed offset for every school would get at least two of them wrong.
INSTANTIATE_TEST_SUITE_P(Indonesia, SchoolZoneTest,
                         ::testing::Values(ZoneCase{"Asia/Jakarta", instant("2025-03-01", 17, 30)},
                                           ZoneCase{"Asia/Makassar", instant("2025-03-01", 16, 30)},
                                           ZoneCase{"Asia/Jayapura", instant("2025-03-01", 15, 30)}));

TEST(SchoolDay, EachSchoolOfOneServiceLendsOnItsOwnDate) {
    TestService service;
    // A second school in the same database with its own zone, so the two days read below differ
    // only by which school is asked.
    const std::int64_t jayapura = db::insert_school(
        service.db(), domain::School{0, "SMPWIT", "SMP Jayapura", "digest-tidak-dipakai", "Asia/Jayapura"});
    // 23:30 on 1 March in Jakarta is already 01:30 on 2 March in Jayapura.
    const TestClock clock(instant("2025-03-01", 16, 30));
    EXPECT_EQ(domain::format_iso_date(domain::school_today(service.db(), service.school_id())), "2025-03-01");
    EXPECT_EQ(domain::format_iso_date(domain::school_today(service.db(), jayapura)), "2025-03-02");
}

// The date is held as JSON rather than text, so a case can send null as well as a date.
struct CounterDateCase {
    const char* name;
    json loan_date;
};

void PrintTo(const CounterDateCase& c, std::ostream* os) {
    *os << c.name;
}

class CounterDateTest : public ::testing::TestWithParam<CounterDateCase> {};

TEST_P(CounterDateTest, IsReadButTheLoanIsDatedTheSchoolsToday) {
    TestService service;
    // The date sent varies from case to case while the length stays at seven days, so each case
    // must get the same two dates back.
    const HttpResult lent = service.post(kLoans, json{{"borrower_id", service.add_student("Ani", "0011111111")},
                                                      {"book_id", service.add_book("Laskar Pelangi", 1)},
                                                      {"loan_date", GetParam().loan_date},
                                                      {"loan_days", 7}});
    ASSERT_EQ(lent.status, 201) << lent.body;
    EXPECT_EQ(lent.json()["data"]["loan_date"], day(0));
    EXPECT_EQ(lent.json()["data"]["due_date"], day(7));
}

// Every case expects the same answer. Were the date used, "long_ago" would give a loan overdue by
// years and "tomorrow" one that had not begun.
INSTANTIATE_TEST_SUITE_P(Dates, CounterDateTest,
                         ::testing::Values(CounterDateCase{"yesterday", day(-1)}, CounterDateCase{"today", day(0)},
                                           CounterDateCase{"tomorrow", day(1)},
                                           CounterDateCase{"long_ago", "2020-01-01"},
                                           CounterDateCase{"absent", nullptr}, CounterDateCase{"empty", ""}));

TEST(SchoolDay, AReturnDatedYesterdayIsFinedToTheSchoolsToday) {
    TestService service;
    service.set_setting("fine_per_day", 1000);
    const auto member = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 1);
    // 06:00 on 2 March in Jakarta: the counter's UTC date is still 1 March.
    const TestClock clock(instant("2025-03-01", 23, 0));
    // Lent for 7 days from 20 February under the fixed clock, so the loan is already late when it
    // is returned.
    const auto loan = service.lend(member, book, "2025-02-20", 7);  // due 27 February
    const HttpResult returned = service.post(kLoans + "/" + std::to_string(loan) + "/return",
                                             json{{"return_date", "2025-03-01"}, {"pay_now", false}});
    ASSERT_EQ(returned.status, 200) << returned.body;
    EXPECT_EQ(returned.json()["data"]["return_date"], "2025-03-02");
    // The late days are 28 February, 1 March and 2 March, at 1000 each. Going by the date the
    // counter sent would give 2 days and 2000.
    EXPECT_EQ(returned.json()["data"]["days_late"], 3);
    EXPECT_EQ(returned.json()["data"]["fine_amount"], 3000);
}

struct LoanDaysCase {
    const char* name;
    std::int64_t loan_days;
    int status;
};

void PrintTo(const LoanDaysCase& c, std::ostream* os) {
    *os << c.name;
}

class LoanDaysTest : public ::testing::TestWithParam<LoanDaysCase> {};

// A student's rule is 7 days: a shorter loan is allowed, a longer one refused with nothing written.
TEST_P(LoanDaysTest, AboveTheMembersRuleIsRefused) {
    TestService service;
    const HttpResult answer = service.post(kLoans, json{{"borrower_id", service.add_student("Ani", "0011111111")},
                                                        {"book_id", service.add_book("Laskar Pelangi", 1)},
                                                        {"loan_days", GetParam().loan_days}});
    EXPECT_EQ(answer.status, GetParam().status) << answer.body;
    // Both tables are read directly, because lending writes a loan and marks a copy, and a refusal
    // must leave neither behind.
    const std::int64_t loans = service.db().execAndGet("SELECT COUNT(*) FROM loans").getInt64();
    const std::int64_t lent =
        service.db().execAndGet("SELECT COUNT(*) FROM copies WHERE status = 'borrowed'").getInt64();
    if (GetParam().status == 201) {
        // A shorter loan keeps the length asked for and is not stretched to the rule: 3 days asked
        // gives a due date three days from today.
        EXPECT_EQ(answer.json()["data"]["due_date"], day(static_cast<int>(GetParam().loan_days)));
        EXPECT_EQ(loans, 1);
    } else {
        EXPECT_EQ(answer.json()["message"], "Lama pinjam untuk Ani paling lama 7 hari.");
        EXPECT_EQ(loans, 0);
        EXPECT_EQ(lent, 0);
    }
}

// Seven and eight stand on either side of the limit, so an off-by-one in the comparison fails one
// of them.
INSTANTIATE_TEST_SUITE_P(Rules, LoanDaysTest,
                         ::testing::Values(LoanDaysCase{"a_year", 365, 422}, LoanDaysCase{"one_day_over", 8, 422},
                                           LoanDaysCase{"the_rule", 7, 201}, LoanDaysCase{"shorter", 3, 201}));

struct SetZoneCase {
    const char* zone;
    int exit_code;
};

void PrintTo(const SetZoneCase& c, std::ostream* os) {
    *os << c.zone;
}

class SetSchoolZoneTest : public ::testing::TestWithParam<SetZoneCase> {};

// Each command is a separate run of the program on the same file, so the zone shown at the end
// must have been stored by an earlier run and not merely held in memory.
TEST_P(SetSchoolZoneTest, TakesOnlyAZoneOfTheDatabase) {
    TempDir dir;
    const std::string database = (dir.path() / "library.db").string();
    const std::string program = KAWIRA_SERVICE_PROGRAM;
    // The school is added without a zone, so it starts on the service's default, which is what a
    // refused zone must leave in place.
    ASSERT_EQ(
        run_program(program, {"admin", "--db", database, "add-school", "--code", "SMPWITA", "--name", "SMP"}).exit_code,
        0);
    const ProgramResult set = run_program(
        program, {"admin", "--db", database, "set-school", "--school", "SMPWITA", "--time-zone", GetParam().zone});
    EXPECT_EQ(set.exit_code, GetParam().exit_code) << set.err;
    const ProgramResult listing = run_program(program, {"admin", "--db", database, "list"});
    // After a refusal the listing must still show its words for the default zone, so a bad name
    // that was stored before failing would be caught.
    const std::string shown = GetParam().exit_code == 0 ? GetParam().zone : "zona bawaan layanan";
    // The search takes in the tabs and the line's end, so the zone must match as a whole and not
    // just as the start of a longer one. The listing may hold other lines too.
    EXPECT_NE(listing.out.find("sekolah\tSMPWITA\tSMP\t" + shown + "\n"), std::string::npos) << listing.out;
}

// A zone is taken by its name in the database, not as a path: Asia/Jayapura is accepted while the
// full path of Jakarta's own zone file is refused. Mars/Olympus has the right form but names no
// zone.
INSTANTIATE_TEST_SUITE_P(Zones, SetSchoolZoneTest,
                         ::testing::Values(SetZoneCase{"Asia/Makassar", 0}, SetZoneCase{"Asia/Jayapura", 0},
                                           SetZoneCase{"Mars/Olympus", 1}, SetZoneCase{"../../etc/passwd", 1},
                                           SetZoneCase{"/usr/share/zoneinfo/Asia/Jakarta", 1}, SetZoneCase{"", 1}));

}  // namespace
}  // namespace kawira::testing
