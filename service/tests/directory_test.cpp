// Members, borrow requests, the library's figures and its loan rules.
#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "model/calendar.hpp"
#include "repositories/request_repository.hpp"
#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

// Drives the members, requests, dashboard and settings endpoints over HTTP against a TestService
// and checks status codes and JSON answers. Data is mostly put in through the service's helpers or
// straight into its database, then read back through the API. The member tests share one service
// per suite, while the others start with a fresh one. Loan dates are counted from the library's
// own today by days_from_today, so the expected due dates, fines and daily series hold on whatever
// day the tests run.
std::string days_from_today(int days) {
    return domain::format_iso_date(library_today() + std::chrono::days(days));
}

// GoogleTest calls the static set-up once per suite, not per test, so tests built on this fixture
// must only read: a member added by one would change the totals another expects. MemberQueryTest
// inherits the same static pointer, and its own suite's set-up fills it with a new service before
// its tests run.
class MemberListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        service_ = new TestService();
        // The two-digit ending keeps the numbers at ten digits: i = 0 gives Siswa A with
        // 0010000010, i = 16 gives Siswa Q with 0010000026. Seventeen students are two more than a
        // page of 15 holds.
        for (int i = 0; i < 17; ++i)
            service_->add_student("Siswa " + std::string(1, static_cast<char>('A' + i)),
                                  "00100000" + std::to_string(10 + i));
        service_->add_employee("Guru Matematika", "197805122003121003", "3204123456789012");
        service_->add_employee("Kepala Sekolah", "196501011990031001");
    }
    static void TearDownTestSuite() { delete service_; }
    static TestService* service_;
};
TestService* MemberListTest::service_ = nullptr;

// rows is what the asked page holds, total what the filter matches over all pages. first_name is
// compared only when rows is above 0.
struct MemberQuery {
    const char* query;
    std::size_t rows;
    std::int64_t total;
    const char* first_name;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MemberQuery& c, std::ostream* os) {
    *os << c.query;
}

// Takes WithParamInterface rather than TestWithParam because MemberListTest already derives from
// ::testing::Test, and a second Test base would make the fixture ambiguous.
class MemberQueryTest : public MemberListTest, public ::testing::WithParamInterface<MemberQuery> {};

TEST_P(MemberQueryTest, FiltersByTypeSearchesAndPages) {
    const HttpResult answer = service_->get("/api/modules/perpustakaan/members" + std::string(GetParam().query));
    ASSERT_EQ(answer.status, 200) << answer.body;
    const json body = answer.json();
    EXPECT_EQ(body["data"].size(), GetParam().rows) << GetParam().query;
    EXPECT_EQ(body["meta"]["total"], GetParam().total) << GetParam().query;
    // An empty answer has no element 0, and indexing a const JSON array past its end is undefined,
    // so the name is read only when rows are expected.
    if (GetParam().rows > 0) {
        EXPECT_EQ(body["data"][0]["name"], GetParam().first_name) << GetParam().query;
    }
}

// Page 2 skips 15 of the 17 students and starts at the sixteenth, Siswa P. A search may hit the
// name, either of an employee's two numbers, or just a part of one, as 196501 does. Type and
// search apply together: "guru" among students finds nothing although a teacher bears that word.
// Leaving out page and per_page still gives 15 rows.
INSTANTIATE_TEST_SUITE_P(Queries, MemberQueryTest,
                         ::testing::Values(MemberQuery{"?page=1&per_page=15&type=student", 15, 17, "Siswa A"},
                                           MemberQuery{"?page=2&per_page=15&type=student", 2, 17, "Siswa P"},
                                           MemberQuery{"?page=1&per_page=15&type=employee", 2, 2, "Guru Matematika"},
                                           MemberQuery{"?type=employee&search=3204123456789012", 1, 1,
                                                       "Guru Matematika"},
                                           MemberQuery{"?type=employee&search=196501", 1, 1, "Kepala Sekolah"},
                                           MemberQuery{"?type=student&search=0010000012", 1, 1, "Siswa C"},
                                           MemberQuery{"?type=student&search=VIII%20B", 15, 17, "Siswa A"},
                                           MemberQuery{"?type=student&search=guru", 0, 0, ""}));

TEST_F(MemberListTest, RecordsCarryLoansFinesAndIdentity) {
    const json member =
        service_->get("/api/modules/perpustakaan/members?type=employee&search=Kepala").json()["data"][0];
    // Only the presence of the keys is checked, and a key holding null counts as present. That
    // matters here because Kepala Sekolah was added without the second number that Guru Matematika
    // has.
    for (const char* key : {"id", "nisn", "nis", "nip", "nik", "member_code", "name", "email", "class_name",
                            "job_title", "position", "active_loans_count", "unpaid_fines_total"}) {
        EXPECT_TRUE(member.contains(key)) << key;
    }
    EXPECT_EQ(service_->get("/api/modules/perpustakaan/members?type=alumni").status, 422);
}

// Builds a new service for each test, so a test may change statuses freely. ids_[i] is the request
// with statuses[i], created on day i + 1 of March 2025; ids_[0] and ids_[4] are the two pending
// ones.
class RequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto member = service_.add_student("Ani Lestari", "0087654321");
        const auto book = service_.add_book("Laskar Pelangi", 1, "813", "", "813 HIR l");
        const char* statuses[] = {"pending", "approved", "rejected", "cancelled", "pending"};
        for (int i = 0; i < 5; ++i) {
            // Inserted straight into the database, which lets the test fix the creation times and
            // start from statuses such as cancelled that the status endpoint refuses to set.
            ids_.push_back(db::insert_request(
                service_.db(), db::NewBorrowRequest{service_.school_id(), member, book, "Untuk tugas", statuses[i],
                                                    "2025-03-0" + std::to_string(i + 1) + "T08:00:00Z"}));
        }
    }
    HttpResult change(std::int64_t id, const json& body) {
        return service_.patch("/api/modules/perpustakaan/requests/" + std::to_string(id) + "/status", body);
    }
    TestService service_;
    std::vector<std::int64_t> ids_;
};

TEST_F(RequestTest, ListsNewestFirstFilteredByStatusWithTheFieldsTheDeskNeeds) {
    const json all = service_.get("/api/modules/perpustakaan/requests?page=1&per_page=15").json();
    ASSERT_EQ(all["data"].size(), 5u);
    EXPECT_EQ(all["meta"]["total"], 5);
    const json newest = all["data"][0];
    // The fifth request has the latest created_at, 2025-03-05, so newest first puts it at the top.
    EXPECT_EQ(newest["id"], ids_[4]);
    EXPECT_EQ(newest["borrower_name"], "Ani Lestari");
    EXPECT_EQ(newest["borrower_type"], "student");
    EXPECT_EQ(newest["book"]["title"], "Laskar Pelangi");
    EXPECT_EQ(newest["book"]["call_number"], "813 HIR l");
    EXPECT_EQ(newest["borrower_identifier"], "0087654321");
    EXPECT_EQ(newest["notes"], "Untuk tugas");
    EXPECT_EQ(newest["created_at"], "2025-03-05T08:00:00Z");

    const json pending = service_.get("/api/modules/perpustakaan/requests?status=pending&per_page=1").json();
    // Two pending requests at one per page make two pages, so total and last_page must count the
    // matches rather than the rows sent.
    EXPECT_EQ(pending["data"].size(), 1u);
    EXPECT_EQ(pending["meta"]["total"], 2);
    EXPECT_EQ(pending["meta"]["last_page"], 2);
    EXPECT_EQ(service_.get("/api/modules/perpustakaan/requests?status=lost").status, 422);
}

TEST_F(RequestTest, OnlyAPendingRequestCanBeApprovedOrRejected) {
    const HttpResult approved = change(ids_[0], json{{"status", "approved"}});
    ASSERT_EQ(approved.status, 200) << approved.body;
    EXPECT_EQ(approved.json()["data"]["status"], "approved");
    EXPECT_EQ(change(ids_[4], json{{"status", "rejected"}}).status, 200);
    // By now none of these four is pending: the first was approved above, the others began as
    // approved, rejected and cancelled. Approving an already approved request is a conflict too,
    // not a silent success.
    for (std::size_t i = 0; i < 4; ++i) {
        const HttpResult again = change(ids_[i], json{{"status", "approved"}});
        EXPECT_EQ(again.status, 409) << i;
        EXPECT_FALSE(again.json().value("message", "").empty());
    }
    // The fixture creates five requests in a new database, so 999 stands for an id that does not
    // exist.
    EXPECT_EQ(change(999, json{{"status", "approved"}}).status, 404);
}

TEST_F(RequestTest, RefusesStatusesOtherThanApproveAndReject) {
    // A missing status or a word the endpoint does not take is answered with 422, a status of the
    // wrong JSON type with 400.
    for (const auto& [body, status] : std::vector<std::pair<json, int>>{{json{{"status", "cancelled"}}, 422},
                                                                        {json{{"status", "pending"}}, 422},
                                                                        {json::object(), 422},
                                                                        {json{{"status", 1}}, 400}}) {
        EXPECT_EQ(change(ids_[0], body).status, status) << body.dump();
    }
    // The refused calls were aimed at ids_[0], which started out pending, so a count still at 2
    // shows that none of them changed it.
    EXPECT_EQ(service_.get("/api/modules/perpustakaan/requests?status=pending").json()["meta"]["total"], 2);
}

TEST(Dashboard, FiguresComeFromTheData) {
    TestService service;
    service.set_setting("fine_per_day", 1000);
    const auto ani = service.add_student("Ani", "0011111111");
    const auto budi = service.add_student("Budi", "0022222222");
    const auto book = service.add_book("Laskar Pelangi", 3);
    service.add_book("Bumi Manusia", 2);
    // Due 3 days ago and still out. It counts as overdue, but adds nothing to the fines collected.
    service.lend(ani, book, days_from_today(-10), 7);  // overdue
    service.lend(budi, book, days_from_today(-1), 7);
    // Lent 9 days ago for 7 days, so it was due 2 days ago. Returning it today costs 2 x 1000 =
    // 2000, and pay_now moves that into the collected total.
    const auto paid = service.lend(budi, book, days_from_today(-9), 7);
    ASSERT_EQ(
        service.post("/api/modules/perpustakaan/loans/" + std::to_string(paid) + "/return", json{{"pay_now", true}})
            .status,
        200);  // 2 days late, paid

    const json figures = service.get("/api/modules/perpustakaan/dashboard").json()["data"];
    // Books are counted by title and copies by piece: two titles with 3 + 2 copies.
    EXPECT_EQ(figures["total_books"], 2);
    EXPECT_EQ(figures["total_copies"], 5);
    // An overdue loan is still an active one, so Ani's counts in both figures; the returned loan
    // counts in neither.
    EXPECT_EQ(figures["active_loans"], 2);
    EXPECT_EQ(figures["overdue_loans"], 1);
    EXPECT_EQ(figures["total_fines_collected"], 2000);
}

TEST(Dashboard, SeriesOfTheLastThirtyDaysAndOfTheMainClasses) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto budi = service.add_student("Budi", "0022222222");
    const auto novel = service.add_book("Laskar Pelangi", 3, "813");
    const auto science = service.add_book("Fisika Dasar", 2, "530.1");
    const auto unclassed = service.add_book("Tanpa Kelas", 1, "");
    const auto returns_today = service.lend(ani, novel, days_from_today(-3), 7);
    service.lend(budi, novel, days_from_today(-3), 7);
    service.lend(budi, science, days_from_today(0), 7);
    // Falls outside both series: its day lies before the first one shown, and an empty class
    // belongs to no main class. It is long overdue but not returned, and the unpaid total below
    // holds nothing for it.
    service.lend(ani, unclassed, days_from_today(-40), 7);  // before the 30 days; no class
    const auto returned_late = service.lend(budi, science, days_from_today(-9), 7);
    const std::string returns = "/api/modules/perpustakaan/loans/";
    ASSERT_EQ(service.post(returns + std::to_string(returns_today) + "/return", json::object()).status, 200);
    ASSERT_EQ(service.post(returns + std::to_string(returned_late) + "/return", json::object()).status, 200);

    const json figures = service.get("/api/modules/perpustakaan/dashboard").json()["data"];
    // No fine is set in this test, so the default of 1000 a day applies: 2 x 1000, left unpaid
    // because the return did not ask for pay_now.
    EXPECT_EQ(figures["unpaid_fines_total"], 2000);  // the loan returned 2 days late
    const json days = figures["daily_circulation"];
    ASSERT_EQ(days.size(), 30u);
    // The window includes today, so 30 entries run from 29 days ago to now and entry i is the day
    // i - 29. Loans made 9, 3 and 0 days ago therefore land on entries 20, 26 and 29.
    EXPECT_EQ(days[0]["date"], days_from_today(-29));
    EXPECT_EQ(days[29]["date"], days_from_today(0));
    // Returns are taken only on the service's own day, so both fall on today.
    const std::map<int, std::pair<int, int>> active{{20, {1, 0}}, {26, {2, 0}}, {29, {1, 2}}};
    for (int i = 0; i < 30; ++i) {
        // Days without any movement must still be listed with zeros, which holds for 27 of the 30
        // entries here.
        const auto expected = active.contains(i) ? active.at(i) : std::pair{0, 0};
        EXPECT_EQ(days[i],
                  (json{{"date", days_from_today(i - 29)}, {"loans", expected.first}, {"returns", expected.second}}))
            << i;
    }
    const json classes = figures["loans_by_ddc"];
    ASSERT_EQ(classes.size(), 10u);
    // Builds "000", "100" and so on up to "900", in the order the answer must keep; classes
    // without loans are listed as well.
    for (int i = 0; i < 10; ++i) {
        const std::string main_class = std::string(1, static_cast<char>('0' + i)) + "00";
        EXPECT_EQ(classes[i]["class"], main_class);
        EXPECT_FALSE(classes[i]["label"].get<std::string>().empty());
        // Class 813 counts under 800 and 530.1 under 500. Each of those books was lent twice, and
        // returned loans still count.
        EXPECT_EQ(classes[i]["loans"], main_class == "800" || main_class == "500" ? 2 : 0) << main_class;
    }
    EXPECT_EQ(classes[8]["label"], "Kesusastraan & Puisi");
}

TEST(Settings, AnswersTheRulesWithTheirDefaultsAtTheFirstVersion) {
    TestService service;
    const HttpResult answer = service.get("/api/modules/perpustakaan/settings");
    ASSERT_EQ(answer.status, 200);
    // Compares the whole object, so a setting added to the answer fails here until it is listed. A
    // new service has no rows in its settings table, as the refusal test below relies on, so these
    // values are defaults rather than stored ones.
    EXPECT_EQ(answer.json()["data"], (json{{"student_loan_duration", 7},
                                           {"student_max_books", 3},
                                           {"student_max_renewals", 1},
                                           {"employee_loan_duration", 14},
                                           {"employee_max_books", 5},
                                           {"employee_max_renewals", 1},
                                           {"fine_per_day", 1000},
                                           {"grace_period_days", 0},
                                           {"block_lending_when_overdue", 0},
                                           {"block_lending_fine_above", 0},
                                           {"lost_copy_charge", 50000},
                                           {"hold_ready_days", 3},
                                           {"version", 1},
                                           {"time_zone", "Asia/Jakarta"}}));
}

TEST(Settings, StoresKnownKeysOnlyAndAppliesThemToLoans) {
    TestService service;
    // The last three keys are not settings a client may store. They are passed over without
    // failing the request, so the save still answers 200.
    const HttpResult saved = service.request_as(service.admin_token(), "PUT", "/api/modules/perpustakaan/settings",
                                                json{{"student_loan_duration", 10},
                                                     {"student_max_books", 1},
                                                     {"employee_loan_duration", 21},
                                                     {"employee_max_books", 6},
                                                     {"fine_per_day", 500},
                                                     {"grace_period_days", 2},
                                                     {"id", 9},
                                                     {"school_name", "abaikan"},
                                                     {"time_zone", "Asia/Jayapura"}});
    ASSERT_EQ(saved.status, 200) << saved.body;
    // Counts rows under any other key, which would show that id, school_name or time_zone had been
    // written. The version may be stored beside the saved rules.
    EXPECT_EQ(service.db()
                  .execAndGet("SELECT COUNT(*) FROM settings WHERE key NOT IN ('student_loan_duration', "
                              "'student_max_books', 'employee_loan_duration', 'employee_max_books', "
                              "'fine_per_day', 'grace_period_days', 'version')")
                  .getInt(),
              0);
    EXPECT_EQ(service.get("/api/modules/perpustakaan/settings").json()["data"]["fine_per_day"], 500);
    // The zone is the serving PC's to set; a save does not move it.
    EXPECT_EQ(service.get("/api/modules/perpustakaan/settings").json()["data"]["time_zone"], "Asia/Jakarta");

    const auto ani = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 3);
    const json loan = service
                          .post("/api/modules/perpustakaan/loans",
                                json{{"borrower_id", ani}, {"book_id", book}, {"loan_date", days_from_today(0)}})
                          .json()["data"];
    // Ten days come from the saved duration; the default of 7 would give an earlier date.
    EXPECT_EQ(loan["due_date"], days_from_today(10));
    // The saved limit is one book and Ani already has it. Two of the three copies are still in, so
    // a shortage is not what refuses the second loan.
    EXPECT_EQ(service.post("/api/modules/perpustakaan/loans", json{{"borrower_id", ani}, {"book_id", book}}).status,
              409);
}

// name also becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores. An empty message means that only the status is checked.
struct SettingRefusal {
    const char* name;
    json body;
    int status;
    const char* message;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SettingRefusal& c, std::ostream* os) {
    *os << c.name;
}

class SettingRefusalTest : public ::testing::TestWithParam<SettingRefusal> {};

TEST_P(SettingRefusalTest, RefusesAndStoresNothing) {
    TestService service;
    // Starts with a valid field so that a save which stored fields one by one before finding the
    // bad one would leave a row behind. update() overwrites equal keys: in the "boolean" case true
    // replaces the 4, and the bad value is sent alone.
    json body{{"student_max_books", 4}};
    body.update(GetParam().body);
    const HttpResult answer =
        service.request_as(service.admin_token(), "PUT", "/api/modules/perpustakaan/settings", body);
    EXPECT_EQ(answer.status, GetParam().status) << answer.body;
    if (*GetParam().message != '\0') {
        EXPECT_EQ(answer.json()["message"], GetParam().message);
    }
    // Holds only because a new service starts without stored settings; a single row means that
    // part of a refused save got through.
    EXPECT_EQ(service.db().execAndGet("SELECT COUNT(*) FROM settings").getInt(), 0);
}

// A value of the wrong JSON type gets 400, a number that is out of range or not whole gets 422.
// The emptied field is the exception: "" is text, yet it is answered with 422 as a required field
// left blank, while "seribu" gets 400. Bounds are tried just outside, such as 0 where 1 to 100 is
// allowed and 2 for a rule that takes 0 or 1.
INSTANTIATE_TEST_SUITE_P(
    Refusals, SettingRefusalTest,
    ::testing::Values(SettingRefusal{"emptied_field", json{{"student_loan_duration", ""}}, 422,
                                     "Durasi Peminjaman Siswa (Hari) wajib diisi."},
                      SettingRefusal{"below_bound", json{{"employee_max_books", 0}}, 422,
                                     "Batas Maksimal Buku Guru / Pegawai harus bilangan bulat antara 1 dan 100."},
                      SettingRefusal{"negative_fine", json{{"fine_per_day", -500}}, 422, ""},
                      SettingRefusal{"fraction", json{{"grace_period_days", 1.5}}, 422, ""},
                      SettingRefusal{"huge", json{{"fine_per_day", 1e18}}, 422, ""},
                      SettingRefusal{"text", json{{"fine_per_day", "seribu"}}, 400, ""},
                      SettingRefusal{"boolean", json{{"student_max_books", true}}, 400, ""},
                      SettingRefusal{"blocking_rule_not_a_switch", json{{"block_lending_when_overdue", 2}}, 422,
                                     "Tolak peminjaman bila ada keterlambatan harus bilangan bulat antara 0 dan 1."},
                      SettingRefusal{"fine_limit_negative", json{{"block_lending_fine_above", -1}}, 422, ""},
                      SettingRefusal{"fine_limit_huge", json{{"block_lending_fine_above", 100000001}}, 422, ""},
                      SettingRefusal{"version_as_text", json{{"version", "1"}}, 400, ""}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace
}  // namespace kawira::testing
