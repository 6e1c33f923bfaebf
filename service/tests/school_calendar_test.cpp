// The school's closed days through the service: kept per school by its
// administrator, and applied to the loans lent and returned at the desk.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/calendar.hpp"
#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

// The collection's path. A single closure is reached by adding a slash and its id, as the PUT and
// DELETE requests below do.
const std::string kClosedDays = "/api/modules/perpustakaan/settings/closed-days";
const std::string kLoans = "/api/modules/perpustakaan/loans";

// 08:00 in Jakarta on that day.
std::chrono::sys_seconds morning_of(const std::string& iso_date) {
    // Midnight UTC is 07:00 in Jakarta, so one hour more gives 08:00, when the UTC date and the
    // school's date are the same. The text must be a real date, because the parsed result is
    // dereferenced unchecked.
    return std::chrono::sys_seconds(*domain::parse_iso_date(iso_date)) + std::chrono::hours(1);
}

// Builds the request body with the dates as plain text, unparsed, so the entry cases can also send
// dates the service has to refuse.
json closed(const std::string& name, const std::string& start, const std::string& end) {
    return json{{"name", name}, {"start_date", start}, {"end_date", end}};
}

// Adds a closure as the school's administrator and gives its id. It throws on failure because
// GoogleTest's ASSERT macros work only in functions returning void; the exception ends the test
// before it goes on with a calendar it does not have.
std::int64_t close_days(TestService& service, const json& body) {
    const HttpResult answer = service.request_as(service.admin_token(), "POST", kClosedDays, body);
    if (answer.status != 201) throw std::runtime_error("closing failed: " + answer.body);
    return answer.json()["data"]["id"].get<std::int64_t>();
}

// What happens to the calendar between the loan and the return.
enum class Edit { none, added_over_the_due_date, removed, moved_over_the_due_date };

// One story of a loan: the closures known when it is lent, what changes while it is out, and what
// the desk must answer when it comes back.
struct LoanCase {
    const char* name;
    std::vector<json> closed_at_lending;
    Edit edit;
    // Expected both at lending and again at the return, since no later change to the calendar may
    // move it.
    const char* due_date;
    const char* returned;
    std::int64_t days_late;
    std::int64_t fine;  // at Rp 1.000 a day
};

// GoogleTest calls this to show a case by its name instead of its raw contents. It finds the
// function through the parameter's type, so it must stay in the same namespace as LoanCase.
void PrintTo(const LoanCase& c, std::ostream* os) {
    *os << c.name;
}

class ClosedDaysLoanTest : public ::testing::TestWithParam<LoanCase> {};

// Lent on Monday 24 March 2025 for a student's 7 days; the school may close
// for Idul Fitri from 29 March to 11 April.
TEST_P(ClosedDaysLoanTest, TheDueDateIsKeptAndTheFineCountsOpenDaysAtTheReturn) {
    const LoanCase& c = GetParam();
    // Each case starts with its own service, so one case's closures never reach the next.
    TestService service;
    service.token();  // signed in on the real clock, so the session outlasts the days moved through
    service.set_setting("fine_per_day", 1000);
    // Keeps the ids in the order of closed_at_lending. The edits that change a closure take the
    // first one, and at(0) throws if a case asks for such an edit without having closed anything.
    std::vector<std::int64_t> closures;
    for (const json& body : c.closed_at_lending) closures.push_back(close_days(service, body));
    const auto member = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 1);

    std::int64_t loan = 0;
    {
        // This clock covers the lending alone. It ends with the block, before the edit is made and
        // before a second clock is set for the return, which is why the loan's id is kept outside.
        const TestClock clock(morning_of("2025-03-24"));
        // No loan date is sent, so the service takes it from the clock. Seven days from 24 March
        // is 31 March, and a due date on a closed day moves on to the next open one.
        const HttpResult lent = service.post(kLoans, json{{"borrower_id", member}, {"book_id", book}});
        ASSERT_EQ(lent.status, 201) << lent.body;
        EXPECT_EQ(lent.json()["data"]["due_date"], c.due_date);
        loan = lent.json()["data"]["id"].get<std::int64_t>();
    }
    const std::string& admin = service.admin_token();
    switch (c.edit) {
        case Edit::none:
            break;
        case Edit::added_over_the_due_date:
            // Covers 31 March, the due date already given to a loan made while nothing was closed.
            close_days(service, closed("Libur Idul Fitri", "2025-03-29", "2025-04-11"));
            break;
        case Edit::removed:
            ASSERT_EQ(service.request_as(admin, "DELETE", kClosedDays + "/" + std::to_string(closures.at(0))).status,
                      200);
            break;
        case Edit::moved_over_the_due_date:
            // Edits the same closure instead of adding another. Its new days, 5 to 20 April, take
            // in the loan's due date of 12 April, which was itself the first open day after the
            // old ones.
            ASSERT_EQ(service
                          .request_as(admin, "PUT", kClosedDays + "/" + std::to_string(closures.at(0)),
                                      closed("Libur Idul Fitri", "2025-04-05", "2025-04-20"))
                          .status,
                      200);
            break;
    }

    const TestClock clock(morning_of(c.returned));
    // The body carries no return date, so the date checked below comes from the clock set just
    // above.
    const HttpResult returned =
        service.post(kLoans + "/" + std::to_string(loan) + "/return", json{{"condition", "good"}, {"pay_now", false}});
    ASSERT_EQ(returned.status, 200) << returned.body;
    const json data = returned.json()["data"];
    EXPECT_EQ(data["due_date"], c.due_date);
    EXPECT_EQ(data["return_date"], c.returned);
    // Late days are counted from the first open day on or after the due date, leaving out closed
    // days. Due 31 March with 29 March to 11 April closed, counting starts at 12 April: back that
    // day is 0 late, back on 16 April is 4. Subtracting the closed days from the plain difference
    // would give 1 and 5.
    EXPECT_EQ(data["days_late"], c.days_late);
    EXPECT_EQ(data["fine_amount"], c.fine);
}

// Fourteen closed days, both ends included, so the school opens again on 12 April. Several tests
// below share it.
const json kLebaran = closed("Libur Idul Fitri", "2025-03-29", "2025-04-11");
// Closes 31 March alone, the very day a seven-day loan from 24 March falls due.
const json kEid = closed("Hari Raya Idul Fitri", "2025-03-31", "");

// Without closures the loan is due on 31 March, and 14 April is 14 days late. With the two weeks
// closed it is due on 12 April, and the 15th is 3 late. With only 31 March closed it is due on 1
// April, and the 3rd is 2 late. Each fine is the days times 1000.
INSTANTIATE_TEST_SUITE_P(
    Calendars, ClosedDaysLoanTest,
    ::testing::Values(
        LoanCase{"no_closures", {}, Edit::none, "2025-03-31", "2025-04-14", 14, 14000},
        LoanCase{"due_inside_two_closed_weeks", {kLebaran}, Edit::none, "2025-04-12", "2025-04-12", 0, 0},
        LoanCase{"back_late_after_two_closed_weeks", {kLebaran}, Edit::none, "2025-04-12", "2025-04-15", 3, 3000},
        LoanCase{"a_closed_day_at_the_due_date", {kEid}, Edit::none, "2025-04-01", "2025-04-03", 2, 2000},
        // Closed after the loan was made: the due date given stays, the first
        // open day after the closure is still on time.
        LoanCase{"closure_added_after_lending", {}, Edit::added_over_the_due_date, "2025-03-31", "2025-04-12", 0, 0},
        LoanCase{"closure_added_after_lending_back_late",
                 {},
                 Edit::added_over_the_due_date,
                 "2025-03-31",
                 "2025-04-16",
                 4,
                 4000},
        // Opened again after the loan was made: the later due date given stays.
        LoanCase{"closure_removed_after_lending", {kLebaran}, Edit::removed, "2025-04-12", "2025-04-14", 2, 2000},
        // Moved over the due date given: the school opens again on 21 April.
        LoanCase{"closure_moved_over_the_due_date",
                 {kLebaran},
                 Edit::moved_over_the_due_date,
                 "2025-04-12",
                 "2025-04-22",
                 1,
                 1000}));

TEST(ClosedDaysLoans, AnOpenLoansDaysLateAndFineSoFarLeaveOutTheClosedDays) {
    TestService service;
    service.set_setting("fine_per_day", 500);
    // Closed before the loan is made, yet the due date of 27 March stays where it is, because the
    // closure starts two days after it.
    close_days(service, kLebaran);
    const auto member = service.add_student("Ani", "0011111111");
    service.lend(member, service.add_book("Laskar Pelangi", 1), "2025-03-20");  // due 27 March
    const TestClock clock(morning_of("2025-04-14"));
    const json loans = service.get(kLoans + "?status=borrowed").json()["data"];
    ASSERT_EQ(loans.size(), 1U);
    // From 28 March to 14 April is 18 days, and 14 of them are closed. The loan is still out, so
    // the figure is worked out for the clock's day, and 4 days at 500 make the 2000 accrued.
    EXPECT_EQ(loans[0]["days_late"], 4);  // 28 March, then 12 to 14 April
    EXPECT_EQ(loans[0]["fine_accrued"], 2000);
}

TEST(ClosedDaysLoans, TheCardScanCarriesTheClosuresADueDateCanStillFallOn) {
    TestService service;
    service.token();
    // Over before the clock's day of 24 March, so no new due date can reach it and the scan must
    // leave it out.
    close_days(service, closed("Libur Semester", "2025-01-01", "2025-01-10"));
    close_days(service, kLebaran);
    service.add_student("Ani", "0011111111");
    const TestClock clock(morning_of("2025-03-24"));
    const HttpResult scanned = service.post("/api/modules/perpustakaan/qr/scan-member", json{{"code", "0011111111"}});
    ASSERT_EQ(scanned.status, 200) << scanned.body;
    const json ahead = scanned.json()["data"]["policy"]["closed_days"];
    // Two closures are kept but only the one ahead is sent. The dates below show which one it is.
    ASSERT_EQ(ahead.size(), 1U);
    EXPECT_EQ(ahead[0]["start_date"], "2025-03-29");
    EXPECT_EQ(ahead[0]["end_date"], "2025-04-11");
}

struct EntryCase {
    const char* name;
    json body;
    int status;
    // When this is empty only the status is checked, not the wording of the answer.
    const char* message;
};

void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

class ClosedDaysEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ClosedDaysEntryTest, IsCheckedBeforeAnythingIsKept) {
    TestService service;
    // One closure is already kept, both to give the overlapping case something to run into and to
    // make the count below start from one.
    close_days(service, kLebaran);
    const HttpResult answer = service.request_as(service.admin_token(), "POST", kClosedDays, GetParam().body);
    EXPECT_EQ(answer.status, GetParam().status) << answer.body;
    if (*GetParam().message != '\0') {
        EXPECT_EQ(answer.json()["message"], GetParam().message);
    }
    // Counted in the table itself, so a refusal that had still written a row would show: two rows
    // after an accepted entry, one after any refusal.
    const std::int64_t kept = service.db().execAndGet("SELECT COUNT(*) FROM closed_days").getInt64();
    EXPECT_EQ(kept, GetParam().status == 201 ? 2 : 1);
}

// The edges lie around 11 April, the last closed day. A range from the 12th only touches the
// closure and is accepted; one from the 10th shares two days with it and gets 409. A name of
// blanks counts as no name, and a date followed by a time is refused although it begins with a
// real date.
INSTANTIATE_TEST_SUITE_P(
    Entries, ClosedDaysEntryTest,
    ::testing::Values(EntryCase{"a_single_day", json{{"name", "Hari Buruh"}, {"start_date", "2025-05-01"}}, 201,
                                "Hari libur berhasil ditambahkan."},
                      EntryCase{"a_range_right_after", closed("Cuti Bersama", "2025-04-12", "2025-04-14"), 201, ""},
                      EntryCase{"no_name", closed(" ", "2025-05-01", "2025-05-01"), 422,
                                "Nama hari libur wajib diisi."},
                      EntryCase{"end_before_start", closed("Libur", "2025-05-02", "2025-05-01"), 422,
                                "Tanggal selesai (2025-05-01) tidak boleh sebelum tanggal mulai (2025-05-02)."},
                      EntryCase{"overlapping", closed("Cuti Bersama", "2025-04-10", "2025-04-14"), 409,
                                "Tanggal 2025-04-10 s.d. 2025-04-14 bertumpang tindih dengan \"Libur Idul Fitri\" "
                                "(2025-03-29 s.d. 2025-04-11)."},
                      EntryCase{"not_a_date", closed("Libur", "1 Mei 2025", ""), 422,
                                "Tanggal mulai harus tanggal yang benar berformat YYYY-MM-DD (tahun 1900-2100)."},
                      EntryCase{"no_start", json{{"name", "Libur"}}, 422, ""},
                      EntryCase{"a_date_and_time", closed("Libur", "2025-05-01", "2025-05-01T00:00:00Z"), 422, ""}));

TEST(ClosedDaysEntry, AnAddSentAgainIsAnsweredWithTheFirstAndKeptOnce) {
    TestService service;
    const std::string& admin = service.admin_token();
    const HttpResult first = service.request_as(admin, "POST", kClosedDays, kLebaran);
    // These dates overlap the closure just kept, and a different entry over them would get 409. An
    // identical one is taken as the same request sent again, so it gets 201, the first id and the
    // repeat mark.
    const HttpResult again = service.request_as(admin, "POST", kClosedDays, kLebaran);
    ASSERT_EQ(first.status, 201) << first.body;
    ASSERT_EQ(again.status, 201) << again.body;
    EXPECT_EQ(again.json()["repeat"], true);
    EXPECT_EQ(again.json()["data"]["id"], first.json()["data"]["id"]);
    EXPECT_EQ(service.get(kClosedDays).json()["data"].size(), 1U);
}

TEST(ClosedDaysEntry, IsListedEarliestFirstEditedInPlaceAndRemovedOnceForAll) {
    TestService service;
    const std::string& admin = service.admin_token();
    // May is added before the earlier closure, so the order of the list below cannot come from the
    // order of adding.
    const std::int64_t may = close_days(service, closed("Hari Buruh", "2025-05-01", "2025-05-01"));
    const std::int64_t lebaran = close_days(service, kLebaran);
    const json listed = service.get(kClosedDays).json()["data"];
    ASSERT_EQ(listed.size(), 2U);
    EXPECT_EQ(listed[0]["name"], "Libur Idul Fitri");
    // Compares the whole object, so an added, missing or renamed field fails as well as a wrong
    // value.
    EXPECT_EQ(listed[1],
              (json{{"id", may}, {"name", "Hari Buruh"}, {"start_date", "2025-05-01"}, {"end_date", "2025-05-01"}}));

    // Moved within its own days, the closure is no overlap with itself; over another's it is.
    const std::string lebaran_path = kClosedDays + "/" + std::to_string(lebaran);
    const HttpResult shortened =
        service.request_as(admin, "PUT", lebaran_path, closed("Libur Lebaran", "2025-03-31", "2025-04-08"));
    ASSERT_EQ(shortened.status, 200) << shortened.body;
    EXPECT_EQ(shortened.json()["data"]["name"], "Libur Lebaran");
    // Stretched to 1 May, the closure reaches Hari Buruh. The check has to leave out only the
    // closure being edited and still see the others.
    EXPECT_EQ(
        service.request_as(admin, "PUT", lebaran_path, closed("Libur Lebaran", "2025-03-31", "2025-05-01")).status,
        409);
    // The body's days overlap the closure as shortened above, yet the answer is 404 and not 409:
    // an id that does not exist is settled before the dates are.
    EXPECT_EQ(service.request_as(admin, "PUT", kClosedDays + "/999", kLebaran).status, 404);

    // Removing the closure a second time also answers 200, so a request sent again after a lost
    // reply is not an error. Editing an unknown id, by contrast, gives 404.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const HttpResult removed = service.request_as(admin, "DELETE", lebaran_path);
        EXPECT_EQ(removed.status, 200) << removed.body;
    }
    const json left = service.get(kClosedDays).json()["data"];
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(left[0]["id"], may);
}

TEST(ClosedDaysEntry, OnlyTheSchoolsAdministratorChangesThemAndEachSchoolKeepsItsOwn) {
    TestService service;
    const HttpResult refused = service.post(kClosedDays, kLebaran);  // the desk's librarian
    EXPECT_EQ(refused.status, 403) << refused.body;
    EXPECT_EQ(refused.json()["message"], "Hanya administrator sekolah yang dapat mengubah hari libur.");
    const std::int64_t lebaran = close_days(service, kLebaran);
    // The closure exists and belongs to this school, so the refusal can only be about the role. It
    // must also still be there for the count below.
    EXPECT_EQ(service.del(kClosedDays + "/" + std::to_string(lebaran)).status, 403);

    // Another school's closure is not this school's to see, edit or count.
    service.db().exec(
        "INSERT INTO schools (id, code, name, api_token_digest) VALUES (77, 'SMPLAIN', 'SMP Lain', 'digest');"
        "INSERT INTO closed_days (school_id, name, first_day, last_day) "
        "VALUES (77, 'Libur Lain', '2025-05-01', '2025-05-31')");
    // One, not two: the librarian's refused entry was not kept, and the other school's row is not
    // listed.
    EXPECT_EQ(service.get(kClosedDays).json()["data"].size(), 1U);
    const std::int64_t other = service.db().execAndGet("SELECT id FROM closed_days WHERE school_id = 77").getInt64();
    // Another school's closure is answered just like an id that does not exist, even to an
    // administrator, who has no say beyond their own school.
    EXPECT_EQ(
        service.request_as(service.admin_token(), "PUT", kClosedDays + "/" + std::to_string(other), kLebaran).status,
        404);
}

}  // namespace
}  // namespace kawira::testing
