// The copies of a title: where each is and what happened to it, marking it
// lost, damaged, withdrawn or back on the shelf, adding copies, and the desk's
// answer for a title with no copy on the shelf.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>

#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

const std::string kBooks = "/api/modules/perpustakaan/books";
const std::string kScanBook = "/api/modules/perpustakaan/qr/scan-book";
const std::string kScanMember = "/api/modules/perpustakaan/qr/scan-member";

// The same path lists the copies on GET and adds new ones on POST; status_path extends it to a
// single copy.
std::string copies_of(std::int64_t book) {
    return kBooks + "/" + std::to_string(book) + "/copies";
}

// The API addresses a copy by its database id, while the tests know it by barcode. The barcode
// must already be stored, as the column is read from the row that executeStep fetches. Parameters
// are numbered from 1 and columns from 0.
std::int64_t copy_id(TestService& service, const std::string& barcode) {
    SQLite::Statement query(service.db(), "SELECT id FROM copies WHERE barcode = ?");
    query.bind(1, barcode);
    query.executeStep();
    return query.getColumn(0).getInt64();
}

// The copy is looked up by barcode alone and not matched against the title, so a test can pair a
// title with a copy that belongs to another.
std::string status_path(TestService& service, std::int64_t book, const std::string& barcode) {
    return copies_of(book) + "/" + std::to_string(copy_id(service, barcode)) + "/status";
}

// Reads the counts as the catalogue shows them, not from the tables. It takes the first row of a
// fixed search, so it works only for a title containing "Laskar"; the id check fails the test if
// another title comes first. Returning just the two counts lets callers compare them in one
// expectation.
json title_counts(TestService& service, std::int64_t book) {
    const json row = service.get(kBooks + "?search=Laskar").json()["data"][0];
    EXPECT_EQ(row["id"], book);
    return json{{"available", row["available_copies"]}, {"total", row["total_copies"]}};
}

struct ShelfCase {
    const char* status;
    int http_status;
    // A refused status must leave both counts at 2.
    std::int64_t available;  // of 2 copies, after the first is marked
    std::int64_t total;
    const char* message;
};

void PrintTo(const ShelfCase& c, std::ostream* os) {
    *os << c.status;
}

class CopyOnTheShelfTest : public ::testing::TestWithParam<ShelfCase> {};

// Each case gets its own service, so the first copy added is INV-000001 every time. The counts are
// checked after refusals too, which shows that a refused request changed nothing in them.
TEST_P(CopyOnTheShelfTest, IsMarkedAndCountedAsItNowStands) {
    TestService service;
    const auto book = service.add_book("Laskar Pelangi", 2);
    const HttpResult answer =
        service.patch(status_path(service, book, "INV-000001"), json{{"status", GetParam().status}});
    ASSERT_EQ(answer.status, GetParam().http_status) << answer.body;
    EXPECT_EQ(answer.json()["message"], GetParam().message);
    // Only an accepted change is expected to carry the copy and a charge. The charge is 0 because
    // nobody has the copy on loan.
    if (GetParam().http_status == 200) {
        EXPECT_EQ(answer.json()["data"]["copy"]["status"], GetParam().status);
        EXPECT_EQ(answer.json()["data"]["charge"], 0);
    }
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(title_counts(service, book), (json{{"available", GetParam().available}, {"total", GetParam().total}}));
}

// A damaged copy leaves the available count but still belongs to the title, so the total stays 2;
// lost and withdrawn copies leave both counts. "borrowed" is refused with its own message because
// a copy gets that status through a loan, while "rusak" is simply not one of the accepted words.
INSTANTIATE_TEST_SUITE_P(
    Statuses, CopyOnTheShelfTest,
    ::testing::Values(ShelfCase{"lost", 200, 1, 1, "Eksemplar INV-000001 dicatat hilang."},
                      ShelfCase{"damaged", 200, 1, 2, "Eksemplar INV-000001 dicatat rusak."},
                      ShelfCase{"withdrawn", 200, 1, 1, "Eksemplar INV-000001 dikeluarkan dari koleksi."},
                      ShelfCase{"borrowed", 422, 2, 2, "Eksemplar hanya dipinjamkan lewat meja sirkulasi."},
                      ShelfCase{"rusak", 422, 2, 2,
                                "Status eksemplar harus available, lost, damaged atau withdrawn."}));

TEST(CopyStatus, AMarkedCopyComesBackToTheShelfAndARepeatWritesNothing) {
    TestService service;
    const auto book = service.add_book("Laskar Pelangi", 1);
    const std::string path = status_path(service, book, "INV-000001");
    ASSERT_EQ(service.patch(path, json{{"status", "damaged"}}).status, 200);
    // Asks for the status the copy already has. That is a success marked as a repeat, not an
    // error.
    const HttpResult again = service.patch(path, json{{"status", "damaged"}});
    ASSERT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.json()["repeat"], true);
    const HttpResult back = service.patch(path, json{{"status", "available"}});
    ASSERT_EQ(back.status, 200) << back.body;
    EXPECT_EQ(back.json()["message"], "Eksemplar INV-000001 kembali di rak.");
    EXPECT_EQ(title_counts(service, book), (json{{"available", 1}, {"total", 1}}));
    // Lending the copy by its barcode shows that it can really go out again, which the counts
    // alone would not prove.
    const HttpResult lent =
        service.post("/api/modules/perpustakaan/loans", json{{"borrower_id", service.add_student("Ani", "0011111111")},
                                                             {"book_id", book},
                                                             {"copy_barcode", "INV-000001"}});
    EXPECT_EQ(lent.status, 201) << lent.body;
}

// Marking a lent copy lost does three things at once: the copy changes status, the loan is closed
// with the condition "lost", and the replacement charge goes on the borrower's fines. The test
// follows the money through the answer, the loan row and the desk's member scan.
TEST(CopyStatus, ALentCopyMarkedLostClosesItsLoanAndChargesItsBorrowerOnce) {
    TestService service;
    service.set_setting("lost_copy_charge", 45000);
    service.set_setting("fine_per_day", 1000);
    const auto ani = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 1);
    // Both dates are reckoned from today so the loan is late whenever the test runs: lent 10 days
    // ago for 7 days, it was due 3 days ago.
    const std::string due = domain::format_iso_date(library_today() - std::chrono::days{3});
    const std::string lent_on = domain::format_iso_date(library_today() - std::chrono::days{10});
    const auto loan = service.lend(ani, book, lent_on, 7);
    // Confirms the setup before going on, because the fine checked below depends on the loan being
    // overdue.
    ASSERT_EQ(service.db().execAndGet("SELECT due_date FROM loans WHERE id = " + std::to_string(loan)).getString(),
              due);
    const std::string path = status_path(service, book, "INV-000001");

    const HttpResult answer = service.patch(path, json{{"status", "lost"}});
    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.json()["data"]["charge"], 45000);
    EXPECT_EQ(answer.json()["data"]["copy"]["status"], "lost");
    EXPECT_EQ(answer.json()["message"],
              "Eksemplar INV-000001 dicatat hilang; biaya penggantian Rp 45.000 dibebankan kepada peminjamnya.");
    // Reads the stored loan directly, to check what was written and not only what was answered.
    SQLite::Statement closed(service.db(),
                             "SELECT status, return_condition, extra_fine, fine_amount FROM loans WHERE id = ?");
    closed.bind(1, loan);
    ASSERT_TRUE(closed.executeStep());
    EXPECT_EQ(closed.getColumn(0).getString(), "returned");
    EXPECT_EQ(closed.getColumn(1).getString(), "lost");
    EXPECT_EQ(closed.getColumn(2).getInt64(), 45000);
    // The whole amount owed, made of the charge and any late fine. Three late days at 1000 would
    // bring it to 48000, but closed days can lower that, so only the lower bound is fixed. The
    // value is kept to compare with the member's total.
    const std::int64_t owed = closed.getColumn(3).getInt64();
    EXPECT_GE(owed, 45000);  // and the late days, counted around the school's closed days
    // Scans the member anew on each call, so it can be compared before and after the repeat. Ani
    // has just this one loan, so her total must equal its fine.
    const auto unpaid = [&] {
        return service.post(kScanMember, json{{"qr_content", "0011111111"}})
            .json()["data"]["member"]["unpaid_fines_total"]
            .get<std::int64_t>();
    };
    EXPECT_EQ(unpaid(), owed);

    // A second request must not charge again: the answer reports 0 and the member's total stays as
    // it was.
    const HttpResult again = service.patch(path, json{{"status", "lost"}});
    ASSERT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.json()["repeat"], true);
    EXPECT_EQ(again.json()["data"]["charge"], 0);
    EXPECT_EQ(unpaid(), owed);
}

// "lost" is missing from the list because it is the one change a lent copy accepts, as the test
// above shows. Each refusal leaves the copy on loan, so the same copy serves all three rounds and
// must give the same message each time.
TEST(CopyStatus, ALentCopyIsNotDamagedOrWithdrawnBeforeItIsBack) {
    TestService service;
    const auto book = service.add_book("Laskar Pelangi", 1);
    service.lend(service.add_student("Ani", "0011111111"), book, domain::format_iso_date(library_today()));
    for (const char* status : {"damaged", "withdrawn", "available"}) {
        const HttpResult answer = service.patch(status_path(service, book, "INV-000001"), json{{"status", status}});
        EXPECT_EQ(answer.status, 409) << status;
        EXPECT_EQ(answer.json()["message"],
                  "Eksemplar INV-000001 sedang dipinjam; kembalikan dahulu di meja sirkulasi sebelum mengubah "
                  "statusnya.");
    }
}

// Barcodes are numbered across titles, so INV-000002 is the copy of the second book. The path
// joins its id to the first book, and the answer must be 404 even though both exist.
TEST(CopyStatus, ACopyOfAnotherTitleIsNotFound) {
    TestService service;
    const auto book = service.add_book("Laskar Pelangi", 1);
    service.add_book("Buku Lain", 1);
    const HttpResult answer = service.patch(status_path(service, book, "INV-000002"), json{{"status", "lost"}});
    EXPECT_EQ(answer.status, 404) << answer.body;
}

TEST(CopiesView, EachCopyCarriesItsLoansNewestFirst) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 2);
    const auto first = service.lend(ani, book, "2025-01-06", 7);
    // The first loan has to be closed so that the copy can go out again; the second loan then
    // lands on the same copy, giving it a history of two.
    ASSERT_EQ(
        service
            .post("/api/modules/perpustakaan/loans/" + std::to_string(first) + "/return", json{{"condition", "good"}})
            .status,
        200);
    service.lend(ani, book, "2025-02-03", 7);

    const json copies = service.get(copies_of(book)).json()["data"];
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]["status"], "borrowed");
    EXPECT_EQ(copies[0]["borrower_name"], "Ani");
    // The open loan comes first and the returned one after it, with the condition recorded at its
    // return.
    ASSERT_EQ(copies[0]["loans"].size(), 2u);
    EXPECT_EQ(copies[0]["loans"][0]["loan_date"], "2025-02-03");
    EXPECT_EQ(copies[0]["loans"][0]["status"], "borrowed");
    EXPECT_EQ(copies[0]["loans"][0]["member_name"], "Ani");
    EXPECT_EQ(copies[0]["loans"][1]["loan_date"], "2025-01-06");
    EXPECT_EQ(copies[0]["loans"][1]["condition"], "good");
    // A copy that was never lent carries an empty array, not null or a missing field.
    EXPECT_EQ(copies[1]["loans"], json::array());
}

// The request key makes adding repeatable: the same body sent twice answers 201 both times with
// the same copies, and the title ends with 1 + 2 = 3 copies, not 5.
TEST(AddCopies, AddsNumberedCopiesOnceUnderTheirKey) {
    TestService service;
    const auto book = service.add_book("Laskar Pelangi", 1);
    // Takes INV-000002, so the new copies start at INV-000003 and show that numbering runs on
    // across titles.
    service.add_book("Buku Lain", 1);
    const json body{{"count", 2}, {"request_key", "copies-0123456789abcdef"}};
    const HttpResult added = service.post(copies_of(book), body);
    ASSERT_EQ(added.status, 201) << added.body;
    EXPECT_EQ(added.json()["message"], "2 eksemplar berhasil ditambahkan.");
    const json copies = added.json()["data"]["copies"];
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]["barcode"], "INV-000003");
    EXPECT_EQ(copies[1]["barcode"], "INV-000004");
    EXPECT_EQ(copies[1]["status"], "available");

    const HttpResult again = service.post(copies_of(book), body);
    ASSERT_EQ(again.status, 201) << again.body;
    EXPECT_EQ(again.json()["repeat"], true);
    EXPECT_EQ(again.json()["data"]["copies"], copies);
    EXPECT_EQ(title_counts(service, book), (json{{"available", 3}, {"total", 3}}));
}

struct AddCase {
    const char* name;
    // Sent exactly as written, so a case can leave a field out altogether.
    json body;
    int status;
};

void PrintTo(const AddCase& c, std::ostream* os) {
    *os << c.name;
}

class AddCopiesRefusalTest : public ::testing::TestWithParam<AddCase> {};

// Beyond the status, a refusal must explain itself and leave the table with the one copy the setup
// added. The default for "message" makes a missing text fail the expectation instead of throwing.
TEST_P(AddCopiesRefusalTest, RefusesWhatCannotBeAdded) {
    TestService service;
    const auto book = service.add_book("Laskar Pelangi", 1);
    const HttpResult answer = service.post(copies_of(book), GetParam().body);
    EXPECT_EQ(answer.status, GetParam().status) << answer.body;
    EXPECT_FALSE(answer.json().value("message", "").empty());
    EXPECT_EQ(service.db().execAndGet("SELECT COUNT(*) FROM copies").getInt(), 1);
}

// Each body breaks one rule and keeps the other field valid, so a refusal can be put down to the
// count or to the key.
INSTANTIATE_TEST_SUITE_P(
    Bodies, AddCopiesRefusalTest,
    ::testing::Values(AddCase{"no_count", json{{"request_key", "copies-0123456789abcdef"}}, 422},
                      AddCase{"zero", json{{"count", 0}, {"request_key", "copies-0123456789abcdef"}}, 422},
                      AddCase{"too_many", json{{"count", 1001}, {"request_key", "copies-0123456789abcdef"}}, 422},
                      AddCase{"no_key", json{{"count", 1}}, 422},
                      AddCase{"short_key", json{{"count", 1}, {"request_key", "short"}}, 422}));

// The key is bound to the title it was first used for. The same body under another title is a
// conflict, not a repeat that would hand back the first title's copies.
TEST(AddCopies, AKeyUsedForAnotherTitleIsRefused) {
    TestService service;
    const auto book = service.add_book("Laskar Pelangi", 1);
    const auto other = service.add_book("Buku Lain", 1);
    const json body{{"count", 1}, {"request_key", "copies-0123456789abcdef"}};
    ASSERT_EQ(service.post(copies_of(book), body).status, 201);
    EXPECT_EQ(service.post(copies_of(other), body).status, 409);
}

// All three copies must be off the shelf before the scan lists holders: two are lent and the third
// is marked damaged. The damaged one has no borrower, so only two holders are expected.
TEST(DeskScan, ATitleWithNoCopyOnTheShelfNamesWhoHasEachNearestDueFirst) {
    TestService service;
    const auto book = service.add_book("Laskar Pelangi", 3, "813", "", "813 HIR l");
    // Ani's loan is made first but falls due later, on 12 March against 8 March for Pak Budi, so
    // the expected order can only come from the due dates and not from the order of lending.
    service.lend(service.add_student("Ani", "0011111111"), book, "2025-03-05", 7);
    service.lend(service.add_employee("Pak Budi", "198001012005011001"), book, "2025-03-01", 7);
    ASSERT_EQ(service.patch(status_path(service, book, "INV-000003"), json{{"status", "damaged"}}).status, 200);

    // Scans the call number given to add_book, which stands for the title and not for one copy.
    const HttpResult answer = service.post(kScanBook, json{{"barcode", "813 HIR l"}});
    ASSERT_EQ(answer.status, 200) << answer.body;
    const json holders = answer.json()["data"]["holders"];
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(holders[0]["borrower_name"], "Pak Budi");
    EXPECT_EQ(holders[0]["due_date"], "2025-03-08");
    EXPECT_EQ(holders[1]["borrower_name"], "Ani");
    EXPECT_EQ(holders[1]["due_date"], "2025-03-12");
    EXPECT_EQ(holders[1]["status"], "borrowed");

    // With one copy back on the shelf the same scan must leave the holders field out entirely,
    // though two copies are still lent.
    ASSERT_EQ(service.patch(status_path(service, book, "INV-000003"), json{{"status", "available"}}).status, 200);
    EXPECT_FALSE(service.post(kScanBook, json{{"barcode", "813 HIR l"}}).json()["data"].contains("holders"));
}

}  // namespace
}  // namespace kawira::testing
