// The circulation desk's exchanges: member and book lookup, loans, returns and the loan list.
#include <gtest/gtest.h>

#include <ostream>

#include "model/calendar.hpp"
#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

// Plays the circulation desk against a new TestService in each test: scan a member, scan a book,
// lend, return, list the loans. Arranged loans mostly come from lend, which lets a test date them
// in the past, while the exchange under test goes through the HTTP endpoints and is often
// confirmed by a second scan or a count in the database. Copies are numbered INV-000001 onwards
// across titles in the order of add_book, and lending without a named copy takes the lowest free
// one, so many expectations depend on the order of the arranging calls.
const std::string kScanMember = "/api/modules/perpustakaan/qr/scan-member";
const std::string kScanBook = "/api/modules/perpustakaan/qr/scan-book";
const std::string kLoans = "/api/modules/perpustakaan/loans";

// Dates are taken relative to the library's own day, so lateness comes out the same whenever the
// tests run. A negative count goes back: a loan of 7 days from days_from_today(-9) was due at
// days_from_today(-2).
std::string days_from_today(int days) {
    return domain::format_iso_date(library_today() + std::chrono::days(days));
}

// The body the desk sends: the same code in every identifier field.
json member_scan(const std::string& code) {
    // Starts as null and becomes an object with the first assignment by key.
    json body;
    for (const char* key : {"qr_content", "qr_code", "member_identifier", "identifier", "code", "nis", "nisn", "nip"}) {
        body[key] = code;
    }
    return body;
}

// Counterpart of member_scan for books. One value fills the four fields, so these tests do not
// show which field the service reads first.
json book_scan(const std::string& code) {
    return json{{"qr_content", code}, {"barcode", code}, {"book_identifier", code}, {"code", code}};
}

// The pair holds the scanned code and the name of the member it must find.
class ScanMemberTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

// Both members are stored in each case, so an identifier that resolved to the wrong one would show
// up in the name and the id.
TEST_P(ScanMemberTest, FindsTheMemberByAnyOfItsIdentifiers) {
    TestService service;
    const auto student = service.add_student("Ani Lestari", "0087654321", "2425100", "SIS-0100");
    const auto teacher =
        service.add_employee("Budi Santoso, S.Pd.", "197805122003121003", "3204123456789012", "PEG-0007");
    const std::string expected = GetParam().second;
    const HttpResult answer = service.post(kScanMember, member_scan(GetParam().first));
    ASSERT_EQ(answer.status, 200) << answer.body;
    const json data = answer.json()["data"];
    EXPECT_EQ(data["member"]["name"], expected);
    // The cases carry only a name, so the expected id is picked from it here; a third member would
    // need this line extended.
    EXPECT_EQ(data["member"]["id"], expected == "Ani Lestari" ? student : teacher);
    EXPECT_TRUE(data["active_loans"].is_array());
    EXPECT_TRUE(data["policy"]["max_borrow_books"].is_number());
    EXPECT_TRUE(data["policy"]["loan_duration_days"].is_number());
}

// Three identifiers for the pupil and three for the teacher. The form with asterisks and blanks
// must find the same member as the plain one, since Code 39 barcodes are delimited by asterisks
// that some readers pass on.
INSTANTIATE_TEST_SUITE_P(Identifiers, ScanMemberTest,
                         ::testing::Values(std::pair{"0087654321", "Ani Lestari"}, std::pair{"2425100", "Ani Lestari"},
                                           std::pair{"SIS-0100", "Ani Lestari"},
                                           std::pair{" *SIS-0100* ", "Ani Lestari"},
                                           std::pair{"197805122003121003", "Budi Santoso, S.Pd."},
                                           std::pair{"3204123456789012", "Budi Santoso, S.Pd."},
                                           std::pair{"PEG-0007", "Budi Santoso, S.Pd."}));

// Ties three things together in one scan: the fine left by a returned loan, the loans still open,
// and the limits for the kind of member.
TEST(ScanMember, AnswersTheMembersLoansFinesAndThePolicyOfItsType) {
    TestService service;
    service.set_setting("student_max_books", 4);
    service.set_setting("student_loan_duration", 10);
    service.set_setting("fine_per_day", 500);
    const auto student = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Bumi Manusia", 2);
    // Lent 12 days ago for 7 days, so it was due 5 days ago and is returned 5 days late.
    const auto returned = service.lend(student, book, days_from_today(-12), 7);
    ASSERT_EQ(service.post(kLoans + "/" + std::to_string(returned) + "/return", json::object()).status, 200);
    // The explicit 7 days win over the configured 10: the due date is -1 + 7 = 6 days from today.
    const auto active = service.lend(student, book, days_from_today(-1), 7);

    const json data = service.post(kScanMember, member_scan("0011111111")).json()["data"];
    EXPECT_EQ(data["member"]["member_type"], "student");
    EXPECT_EQ(data["member"]["identifier"], "0011111111");
    EXPECT_EQ(data["member"]["unpaid_fines_total"], 2500);  // 5 days late at 500
    // The returned loan must have left this list although its fine is still owed.
    ASSERT_EQ(data["active_loans"].size(), 1u);
    EXPECT_EQ(data["active_loans"][0]["id"], active);
    EXPECT_EQ(data["active_loans"][0]["book"]["title"], "Bumi Manusia");
    EXPECT_EQ(data["active_loans"][0]["due_date"], days_from_today(6));
    EXPECT_EQ(data["policy"],
              (json{{"max_borrow_books", 4}, {"loan_duration_days", 10}, {"closed_days", json::array()}}));

    service.add_employee("Guru", "196501011990031001");
    const json staff = service.post(kScanMember, member_scan("196501011990031001")).json()["data"];
    // The settings above concern students, so staff keep 5 books and 14 days, values this test did
    // not set.
    EXPECT_EQ(staff["policy"],
              (json{{"max_borrow_books", 5}, {"loan_duration_days", 14}, {"closed_days", json::array()}}));
}

// Three different refusals: an unknown code is 404 and quoted in the message, a code of blanks
// counts as empty and is 422, and an array where text belongs is 400.
TEST(ScanMember, RefusesUnknownAndEmptyCodes) {
    TestService service;
    const HttpResult unknown = service.post(kScanMember, member_scan("9999"));
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.json()["message"], "Anggota dengan kode \"9999\" tidak ditemukan.");
    EXPECT_EQ(service.post(kScanMember, member_scan("   ")).status, 422);
    EXPECT_EQ(service.post(kScanMember, json{{"code", json::array()}}).status, 400);
}

class ScanBookTest : public ::testing::TestWithParam<const char*> {};

// Another title is stored first, so the wanted one has id 2 and does not own INV-000001. A lookup
// that simply returned the first row would fail.
TEST_P(ScanBookTest, ResolvesCopyTitleQrIsbnAndCallNumber) {
    TestService service;
    service.add_book("Buku Lain", 1, "500", "978-602-0000-11-1", "500 LAI b");
    const auto book = service.add_book("Laskar Pelangi", 3, "813", "978-979-3062-79-2", "813 HIR l");
    const std::string code = GetParam();
    const HttpResult answer = service.post(kScanBook, book_scan(code));
    ASSERT_EQ(answer.status, 200) << code << " " << answer.body;
    const json record = answer.json()["data"]["book"];
    // The record carries the title's id under two keys, and both must stay equal.
    EXPECT_EQ(record["book_id"], book);
    EXPECT_EQ(record["id"], book);
    EXPECT_EQ(record["title"], "Laskar Pelangi");
    EXPECT_EQ(record["available_copies"], 3);
    EXPECT_EQ(record["total_copies"], 3);
    EXPECT_EQ(record["ddc_class"], "800");
}

// Copies of the second title are INV-000002..4 (the first title owns INV-000001).
INSTANTIATE_TEST_SUITE_P(Codes, ScanBookTest,
                         ::testing::Values("INV-000003", "BK-00002", "KAWIRA-BK-00002", "978-979-3062-79-2",
                                           "9789793062792", "813 HIR l", "*813 HIR l*"));

// copy_barcode is present in each of these answers but empty when the code named the title and not
// a copy. The returned barcode is the stored one, without the asterisks that were scanned.
TEST(ScanBook, NamesTheCopyWhenTheCodeWasACopyBarcode) {
    TestService service;
    service.add_book("Laskar Pelangi", 3);
    for (const auto& [code, copy] : std::vector<std::pair<std::string, std::string>>{
             {"INV-000002", "INV-000002"}, {"*INV-000003*", "INV-000003"}, {"BK-00001", ""}}) {
        const json data = service.post(kScanBook, book_scan(code)).json()["data"];
        EXPECT_EQ(data["copy_barcode"], copy) << code;
        EXPECT_EQ(data["book"]["copy_barcode"], copy) << code;
        EXPECT_EQ(data["book"]["title"], "Laskar Pelangi") << code;
    }
}

// The data is built to collide. The first title's call number equals the second title's copy
// barcode, and their ISBNs differ only in hyphens. The search goes through the kinds of code in
// turn, copy barcode, exact ISBN, ISBN without hyphens, call number, and stops at the first that
// matches; titles that tie within that kind are all offered.
TEST(ScanBook, ACodeOfSeveralBooksGoesToTheFirstKindThatMatchesAndListsItsTitles) {
    TestService service;
    // Copies: INV-000001 (first title), INV-000002 (second), INV-000003 (third), INV-000004 (fourth).
    service.add_book("Pertama", 1, "500", "9786020000111", "INV-000002");
    service.add_book("Kedua", 1, "500", "978-602-0000-11-1", "500 SAM a");
    service.add_book("Ketiga", 1, "500", "978-979-0000-22-2", "500 SAM a");
    service.add_book("Keempat", 1, "500", "978-979-0000-22-2", "500 SAM a");
    // Expected candidates are listed by title, not in the order they were stored: "Keempat" was
    // added last but sorts before "Ketiga".
    const struct {
        const char* code;
        std::vector<std::string> titles;  // one book, or the candidates by title
        const char* copy;
    } cases[] = {
        {"INV-000002", {"Kedua"}, "INV-000002"},  // a copy's barcode before a call number
        {"978-602-0000-11-1", {"Kedua"}, ""},     // an exact ISBN before one typed without hyphens
        {"9786020000111", {"Pertama"}, ""},
        {"978-979-0000-22-2", {"Keempat", "Ketiga"}, ""},   // the same ISBN twice
        {"500 sam a", {"Kedua", "Keempat", "Ketiga"}, ""},  // the same call number three times
    };
    for (const auto& c : cases) {
        const HttpResult answer = service.post(kScanBook, book_scan(c.code));
        ASSERT_EQ(answer.status, 200) << c.code << " " << answer.body;
        const json data = answer.json()["data"];
        // One match and several matches have different shapes: a single title comes as book with
        // copy_barcode, a tie as candidates without either key. Callers tell them apart by which
        // key is present.
        if (c.titles.size() == 1) {
            EXPECT_EQ(data["book"]["title"], c.titles.front()) << c.code;
            EXPECT_EQ(data["copy_barcode"], c.copy) << c.code;
            EXPECT_FALSE(data.contains("candidates")) << c.code;
            continue;
        }
        EXPECT_FALSE(data.contains("book")) << c.code;
        EXPECT_FALSE(data.contains("copy_barcode")) << c.code;
        std::vector<std::string> titles;
        for (const json& book : data["candidates"]) titles.push_back(book["title"]);
        EXPECT_EQ(titles, c.titles) << c.code;
        EXPECT_EQ(answer.json()["message"], "Kode \"" + std::string(c.code) + "\" cocok dengan " +
                                                std::to_string(c.titles.size()) + " judul buku; pilih salah satu.");
    }
}

// Z down to F gives 21 titles, and the two named "Judul A" make 23. The message reports the full
// 23 while the list stops at 20. Storing them in reverse keeps the order of ids from passing for
// the order of titles.
TEST(ScanBook, CandidatesAreFullBookRecordsAtMostTwentyByTitleThenId) {
    TestService service;
    // Written from "Judul Z" down to "Judul F", then "Judul A" twice.
    for (char letter = 'Z'; letter >= 'F'; --letter)
        service.add_book(std::string("Judul ") + letter, 1, "500", "", "500 BER a");
    const auto first_a = service.add_book("Judul A", 2, "500", "", "500 BER a");
    const auto second_a = service.add_book("Judul A", 1, "500", "", "500 BER a");
    const json answer = service.post(kScanBook, book_scan("500 BER a")).json();
    EXPECT_EQ(answer["message"], "Kode \"500 BER a\" cocok dengan 23 judul buku; pilih salah satu.");
    const json candidates = answer["data"]["candidates"];
    ASSERT_EQ(candidates.size(), 20u);
    // Equal titles fall back to the lower id, so the copy stored first comes first.
    EXPECT_EQ(candidates[0]["id"], first_a);
    EXPECT_EQ(candidates[1]["id"], second_a);
    EXPECT_EQ(candidates[2]["title"], "Judul F");
    // Positions 0 and 1 are the two A titles and position 2 is F, so position 19 is 17 letters
    // after F, which is W.
    EXPECT_EQ(candidates[19]["title"], "Judul W");
    const json& first = candidates[0];
    EXPECT_EQ(first["book_id"], first_a);
    EXPECT_EQ(first["title"], "Judul A");
    EXPECT_EQ(first["author"], "Penulis Uji");
    EXPECT_EQ(first["call_number"], "500 BER a");
    EXPECT_EQ(first["available_copies"], 2);
    EXPECT_EQ(first["total_copies"], 2);
    // The number is the id padded to five digits. This title is stored after 21 others, so id 22
    // gives BK-00022; the expression covers ids up to 99.
    EXPECT_EQ(first["barcode"], "BK-" + std::string(first_a < 10 ? "0000" : "000") + std::to_string(first_a));
    EXPECT_TRUE(first.contains("shelf_location"));
}

// copy is the complete object expected under that key. The barcodes match the arrangement in the
// test body, so a change to the order of loans there must be carried over to the cases.
struct ScannedCopyCase {
    const char* name;
    const char* code;  // INV-000001 lent to a pupil, INV-000002 to a teacher, INV-000003 lost,
                       // INV-000004 returned, INV-000005 never lent
    json copy;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ScannedCopyCase& c, std::ostream* os) {
    *os << c.name;
}

class ScannedCopyTest : public ::testing::TestWithParam<ScannedCopyCase> {};

// Arranges five copies in five situations before each scan. The two lend calls take INV-000001 and
// INV-000002 as the lowest free copies, so they have to come before the update and the named loan.
TEST_P(ScannedCopyTest, ACopyBarcodeSaysWhereTheCopyIs) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto guru = service.add_employee("Pak Guru", "196501011990031001");
    const auto book = service.add_book("Laskar Pelangi", 5);
    service.lend(ani, book, days_from_today(-3), 7);
    service.lend(guru, book, days_from_today(-20), 14);
    service.db().exec("UPDATE copies SET status = 'lost' WHERE barcode = 'INV-000003'");
    // This loan names its copy, because the next free one by number would be INV-000004 only as
    // long as INV-000003 is marked lost. It goes through the endpoint to get the id needed for the
    // return.
    const auto returned =
        service.post(kLoans, json{{"borrower_id", ani}, {"book_id", book}, {"copy_barcode", "INV-000004"}})
            .json()["data"]["id"]
            .get<std::int64_t>();
    ASSERT_EQ(service.post(kLoans + "/" + std::to_string(returned) + "/return", json::object()).status, 200);

    const HttpResult answer = service.post(kScanBook, book_scan(GetParam().code));
    ASSERT_EQ(answer.status, 200) << answer.body;
    const json data = answer.json()["data"];
    // An exact comparison: the borrower's fields must be present as null, not left out, when
    // nobody has the copy.
    EXPECT_EQ(data["copy"], GetParam().copy);
    EXPECT_EQ(data["copy_barcode"], GetParam().code);
    EXPECT_EQ(data["book"]["id"], book);
}

// The due dates follow from the arrangement: -3 + 7 = 4 days ahead for the pupil and -20 + 14 = 6
// days ago for the teacher. An overdue copy still has the status "borrowed", and a returned one
// looks just like one that was never lent.
INSTANTIATE_TEST_SUITE_P(Copies, ScannedCopyTest,
                         ::testing::Values(ScannedCopyCase{"lent_to_a_pupil", "INV-000001",
                                                           json{{"barcode", "INV-000001"},
                                                                {"status", "borrowed"},
                                                                {"borrower_name", "Ani"},
                                                                {"borrower_class", "VIII B"},
                                                                {"due_date", days_from_today(4)}}},
                                           ScannedCopyCase{"lent_to_a_teacher", "INV-000002",
                                                           json{{"barcode", "INV-000002"},
                                                                {"status", "borrowed"},
                                                                {"borrower_name", "Pak Guru"},
                                                                {"borrower_class", "Guru IPA"},
                                                                {"due_date", days_from_today(-6)}}},
                                           ScannedCopyCase{"lost", "INV-000003",
                                                           json{{"barcode", "INV-000003"},
                                                                {"status", "lost"},
                                                                {"borrower_name", nullptr},
                                                                {"borrower_class", nullptr},
                                                                {"due_date", nullptr}}},
                                           ScannedCopyCase{"returned", "INV-000004",
                                                           json{{"barcode", "INV-000004"},
                                                                {"status", "available"},
                                                                {"borrower_name", nullptr},
                                                                {"borrower_class", nullptr},
                                                                {"due_date", nullptr}}},
                                           ScannedCopyCase{"never_lent", "INV-000005",
                                                           json{{"barcode", "INV-000005"},
                                                                {"status", "available"},
                                                                {"borrower_name", nullptr},
                                                                {"borrower_class", nullptr},
                                                                {"due_date", nullptr}}}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// Even a title with a single copy gets no copy object when scanned by title code, ISBN or call
// number, since such a code does not say which copy is in hand.
TEST(ScanBook, OnlyACopyBarcodeCarriesACopy) {
    TestService service;
    service.add_book("Laskar Pelangi", 1, "813", "978-979-3062-79-2", "813 HIR l");
    for (const char* code : {"BK-00001", "KAWIRA-BK-00001", "978-979-3062-79-2", "813 HIR l"}) {
        const json data = service.post(kScanBook, book_scan(code)).json()["data"];
        EXPECT_FALSE(data.contains("copy")) << code;
        EXPECT_EQ(data["book"]["title"], "Laskar Pelangi") << code;
    }
}

// The quick return sends two of the four fields that book_scan fills, and that must be enough. A
// code that matches nothing is repeated in the message so the desk can see what was read.
TEST(ScanBook, QuickReturnsShorterBodyAndUnknownCodes) {
    TestService service;
    const auto book = service.add_book("Negeri 5 Menara", 1);
    const HttpResult quick = service.post(kScanBook, json{{"qr_content", "BK-00001"}, {"book_identifier", "BK-00001"}});
    ASSERT_EQ(quick.status, 200);
    EXPECT_EQ(quick.json()["data"]["book"]["book_id"], book);
    const HttpResult unknown = service.post(kScanBook, book_scan("TIDAK-ADA"));
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.json()["message"], "Buku dengan kode \"TIDAK-ADA\" tidak ditemukan.");
}

// The borrower id is sent as text and the book id as a number on purpose; both must be accepted.
TEST(Loans, LendingTakesACopyAndDatesTheDueDayFromLoanDays) {
    TestService service;
    const auto student = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 2);
    const HttpResult answer = service.post(kLoans, json{{"borrower_type", "student"},
                                                        {"borrower_id", std::to_string(student)},
                                                        {"book_id", book},
                                                        {"loan_date", days_from_today(0)},
                                                        {"loan_days", 5}});
    ASSERT_EQ(answer.status, 201) << answer.body;
    const json loan = answer.json()["data"];
    EXPECT_EQ(loan["loan_date"], days_from_today(0));
    // The due date is the loan date plus loan_days, here 5 days on.
    EXPECT_EQ(loan["due_date"], days_from_today(5));
    EXPECT_EQ(loan["status"], "borrowed");
    EXPECT_EQ(loan["return_date"], nullptr);
    EXPECT_EQ(loan["member"]["name"], "Ani");
    EXPECT_EQ(loan["member_type"], "student");
    EXPECT_EQ(loan["book"]["title"], "Laskar Pelangi");
    EXPECT_EQ(loan["copy_barcode"], "INV-000001");
    // Scans the title afresh, so the count shows the stored state after the loan: one of two
    // copies left.
    const json book_after = service.post(kScanBook, book_scan("BK-00001")).json()["data"]["book"];
    EXPECT_EQ(book_after["available_copies"], 1);
}

// A null copy_barcode leaves the field out of the request, while an empty string sends it blank;
// both mean that the service chooses. lent_copy is null for the refused cases and must not be read
// there.
struct CopyLoanCase {
    const char* name;
    const char*
        copy_barcode;  // INV-000001 lent, INV-000002 free, INV-000003 lost, INV-000004 free; INV-000005 another title's
    int status;
    const char* lent_copy;  // on success
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CopyLoanCase& c, std::ostream* os) {
    *os << c.name;
}

class CopyLoanTest : public ::testing::TestWithParam<CopyLoanCase> {};

// Adding the four-copy title before the other one is what gives it INV-000001 to INV-000004 and
// the other title INV-000005.
TEST_P(CopyLoanTest, LendsExactlyTheNamedCopyOrRefuses) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto budi = service.add_student("Budi", "0022222222");
    const auto book = service.add_book("Laskar Pelangi", 4);
    service.add_book("Bumi Manusia", 1);
    service.lend(budi, book, days_from_today(0));  // takes INV-000001
    service.db().exec("UPDATE copies SET status = 'lost' WHERE barcode = 'INV-000003'");

    json body{{"borrower_id", ani}, {"book_id", book}, {"loan_days", 7}};
    if (GetParam().copy_barcode != nullptr) body["copy_barcode"] = GetParam().copy_barcode;
    const HttpResult answer = service.post(kLoans, body);
    ASSERT_EQ(answer.status, GetParam().status) << answer.body;
    // The database lookup sits inside this branch because building a std::string from the null
    // lent_copy of a refused case would be undefined.
    if (GetParam().status == 201) {
        EXPECT_EQ(answer.json()["data"]["copy_barcode"], GetParam().lent_copy);
        EXPECT_EQ(
            service.db()
                .execAndGet("SELECT status FROM copies WHERE barcode = '" + std::string(GetParam().lent_copy) + "'")
                .getString(),
            "borrowed");
    } else {
        EXPECT_FALSE(answer.json().value("message", "").empty());
        // The one loan is the arranged one to the other pupil, so the refused request added none.
        EXPECT_EQ(service.db().execAndGet("SELECT COUNT(*) FROM loans").getInt(), 1);
    }
}

// INV-000001 is lent, so the lowest free copy is INV-000002. A named copy that cannot be lent must
// be refused and not replaced by a free one, although two are on the shelf.
INSTANTIATE_TEST_SUITE_P(Copies, CopyLoanTest,
                         ::testing::Values(CopyLoanCase{"no_copy_named_takes_the_lowest_free", nullptr, 201,
                                                        "INV-000002"},
                                           CopyLoanCase{"empty_copy_takes_the_lowest_free", "", 201, "INV-000002"},
                                           CopyLoanCase{"copy_on_the_shelf", "INV-000004", 201, "INV-000004"},
                                           CopyLoanCase{"copy_already_lent", "INV-000001", 422, nullptr},
                                           CopyLoanCase{"copy_lost", "INV-000003", 422, nullptr},
                                           CopyLoanCase{"copy_of_another_title", "INV-000005", 422, nullptr},
                                           CopyLoanCase{"unknown_copy", "INV-999999", 422, nullptr}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// The first request fails because its copy belongs to the other title, so it leaves INV-000001
// free for the loan that follows. The second names that copy and gets a message about the copy,
// not the general one for a title with no copies left.
TEST(Loans, RefusingACopyNamesItInIndonesian) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 1);
    service.add_book("Bumi Manusia", 1);
    const HttpResult other =
        service.post(kLoans, json{{"borrower_id", ani}, {"book_id", book}, {"copy_barcode", "INV-000002"}});
    EXPECT_EQ(other.json()["message"], "Eksemplar \"INV-000002\" bukan eksemplar buku \"Laskar Pelangi\".");
    service.lend(ani, book, days_from_today(0));
    const HttpResult lent =
        service.post(kLoans, json{{"borrower_id", ani}, {"book_id", book}, {"copy_barcode", "INV-000001"}});
    EXPECT_EQ(lent.json()["message"], "Eksemplar \"INV-000001\" tidak ada di rak (sedang dipinjam).");
}

// The ids are known only once the test has stored the rows, so the cases use the two markers and
// the test fills them in.
struct LoanRefusal {
    const char* name;
    json body;  // "<member>" and "<book>" stand for the arranged ids
    int status;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LoanRefusal& c, std::ostream* os) {
    *os << c.name;
}

class LoanRefusalTest : public ::testing::TestWithParam<LoanRefusal> {};

TEST_P(LoanRefusalTest, RefusesWithAMessage) {
    TestService service;
    const auto member = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 1);
    json body = GetParam().body;
    // value refers to the element inside body, so assigning to it edits the request in place. A
    // replaced value is a number and no longer equals either marker.
    for (auto& [key, value] : body.items()) {
        if (value == "<member>") value = member;
        if (value == "<book>") value = book;
    }
    const HttpResult answer = service.post(kLoans, body);
    EXPECT_EQ(answer.status, GetParam().status) << answer.body;
    EXPECT_FALSE(answer.json().value("message", "").empty());
    // No loan was arranged, so 0 shows that the refusal left nothing behind.
    EXPECT_EQ(service.db().execAndGet("SELECT COUNT(*) FROM loans").getInt(), 0);
}

// An id that is well formed but unknown gives 404, a wrong JSON type 400 and an unusable value
// 422. The fields differ in what they take: a borrower id may be text, so "abc" is an unusable
// value, while loan_days must be a number, so "7" is already a wrong type. 30 February has the
// right form but is no real day, and 1e12 must be refused rather than overflow.
INSTANTIATE_TEST_SUITE_P(
    Refusals, LoanRefusalTest,
    ::testing::Values(
        LoanRefusal{"unknown_member", json{{"borrower_id", 999}, {"book_id", "<book>"}}, 404},
        LoanRefusal{"unknown_book", json{{"borrower_id", "<member>"}, {"book_id", 999}}, 404},
        LoanRefusal{"missing_member", json{{"book_id", "<book>"}}, 422},
        LoanRefusal{"member_as_object", json{{"borrower_id", json::object()}, {"book_id", "<book>"}}, 400},
        LoanRefusal{"member_as_word", json{{"borrower_id", "abc"}, {"book_id", "<book>"}}, 422},
        LoanRefusal{"bad_date", json{{"borrower_id", "<member>"}, {"book_id", "<book>"}, {"loan_date", "2025-02-30"}},
                    422},
        LoanRefusal{"zero_days", json{{"borrower_id", "<member>"}, {"book_id", "<book>"}, {"loan_days", 0}}, 422},
        LoanRefusal{"huge_days", json{{"borrower_id", "<member>"}, {"book_id", "<book>"}, {"loan_days", 1e12}}, 422},
        LoanRefusal{"days_as_text", json{{"borrower_id", "<member>"}, {"book_id", "<book>"}, {"loan_days", "7"}}, 400},
        LoanRefusal{"wrong_type",
                    json{{"borrower_id", "<member>"}, {"book_id", "<book>"}, {"borrower_type", "employee"}}, 422}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// Isolates the two reasons for 409. The second pupil has no loans, so the refusal can only concern
// the copy; later four copies of the other title are still free, so that refusal can only come
// from the limit of 2.
TEST(Loans, RefusesWhenNoCopyIsLeftOrTheQuotaIsReached) {
    TestService service;
    service.set_setting("student_max_books", 2);
    const auto ani = service.add_student("Ani", "0011111111");
    const auto budi = service.add_student("Budi", "0022222222");
    const auto single = service.add_book("Satu Eksemplar", 1);
    const auto plenty = service.add_book("Banyak Eksemplar", 5);
    service.lend(ani, single, days_from_today(0));

    const HttpResult no_copy = service.post(kLoans, json{{"borrower_id", budi}, {"book_id", single}});
    EXPECT_EQ(no_copy.status, 409);
    EXPECT_EQ(no_copy.json()["message"],
              "Seluruh eksemplar buku \"Satu Eksemplar\" sedang dipinjam atau tidak tersedia.");

    // This is the second open loan and reaches the limit; the request after it would be the third.
    service.lend(ani, plenty, days_from_today(0));
    const HttpResult quota = service.post(kLoans, json{{"borrower_id", ani}, {"book_id", plenty}});
    EXPECT_EQ(quota.status, 409);
    EXPECT_EQ(quota.json()["message"], "Ani sudah mencapai batas maksimal 2 buku yang dipinjam.");
}

// The loan began loan_days_ago days back and ran for loan_days, so it is late by the difference
// when that is positive. fine is the expected total, lateness and damage together.
struct ReturnCase {
    const char* name;
    int loan_days_ago;
    int loan_days;
    json body;
    std::int64_t fine;
    bool paid;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ReturnCase& c, std::ostream* os) {
    *os << c.name;
}

class ReturnTest : public ::testing::TestWithParam<ReturnCase> {};

// The grace period of 1 day is taken off before the daily 1000 is charged, and an amount sent in
// the body is added on top. The loan is then checked from three sides: the answer, the member and
// the book.
TEST_P(ReturnTest, ClosesTheLoanFreesTheCopyAndChargesTheFine) {
    TestService service;
    service.set_setting("fine_per_day", 1000);
    service.set_setting("grace_period_days", 1);
    const auto member = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 1);
    const auto loan = service.lend(member, book, days_from_today(-GetParam().loan_days_ago), GetParam().loan_days);

    const HttpResult answer = service.post(kLoans + "/" + std::to_string(loan) + "/return", GetParam().body);
    ASSERT_EQ(answer.status, 200) << answer.body;
    const json closed = answer.json()["data"];
    EXPECT_EQ(closed["status"], "returned");
    EXPECT_EQ(closed["return_date"], days_from_today(0));
    EXPECT_EQ(closed["fine_amount"], GetParam().fine);
    EXPECT_EQ(closed["fine_paid"], GetParam().paid);

    const json member_after = service.post(kScanMember, member_scan("0011111111")).json()["data"]["member"];
    // A fine paid on the spot must not be left in the member's debt, although the loan still
    // records its amount.
    EXPECT_EQ(member_after["unpaid_fines_total"], GetParam().paid ? 0 : GetParam().fine);
    EXPECT_EQ(member_after["active_loans_count"], 0);
    // The quick return sends no condition, so value() falls back to an empty string, which counts
    // as not lost.
    const bool lost = GetParam().body.value("condition", "") == "lost";
    // The title has one copy. It is available again after a return, even a damaged one, but not
    // when it was reported lost.
    EXPECT_EQ(service.post(kScanBook, book_scan("BK-00001")).json()["data"]["book"]["available_copies"], lost ? 0 : 1);
}

// 12 days ago for 7 days is 5 days late, 4 beyond the grace day, so 4000; with 5000 for damage it
// is 9000. 8 days ago is 1 day late and falls within the grace. A fine_amount of 0 does not cancel
// the fine for lateness, and a lost book returned before its due date costs just the 75000 sent.
INSTANTIATE_TEST_SUITE_P(
    Returns, ReturnTest,
    ::testing::Values(ReturnCase{"on_time", 3, 7, json{{"condition", "good"}, {"fine_amount", 0}}, 0, false},
                      ReturnCase{"within_grace", 8, 7, json{{"condition", "good"}, {"fine_amount", 0}}, 0, false},
                      ReturnCase{"late", 12, 7, json{{"condition", "good"}, {"fine_amount", 0}}, 4000, false},
                      ReturnCase{"late_and_damaged", 12, 7, json{{"condition", "minor_damage"}, {"fine_amount", 5000}},
                                 9000, false},
                      ReturnCase{"quick_return_paid", 12, 7,
                                 json{{"return_date", days_from_today(0)}, {"pay_now", true}}, 4000, true},
                      ReturnCase{"lost", 2, 7, json{{"condition", "lost"}, {"fine_amount", 75000}}, 75000, false}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// The order matters: the bad bodies come first, while the loan is open, since a closed loan would
// answer 409.
TEST(Returns, ASecondReturnAndBadValuesAreRefused) {
    TestService service;
    const auto member = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 1);
    const auto loan = service.lend(member, book, "2025-03-01");
    const std::string path = kLoans + "/" + std::to_string(loan) + "/return";

    // Wrong JSON types give 400 and unusable values 422. An amount must be a whole, non-negative
    // number; digits sent as text are not converted.
    for (const auto& [body, status] : std::vector<std::pair<json, int>>{{json{{"condition", "burned"}}, 422},
                                                                        {json{{"fine_amount", -500}}, 422},
                                                                        {json{{"fine_amount", 2.5}}, 422},
                                                                        {json{{"fine_amount", "1000"}}, 400},
                                                                        {json{{"pay_now", "ya"}}, 400},
                                                                        {json{{"return_date", "kemarin"}}, 422}}) {
        EXPECT_EQ(service.post(path, body).status, status) << body.dump();
    }
    // Success here also proves that none of the refused attempts closed the loan.
    EXPECT_EQ(service.post(path, json{{"condition", "good"}, {"fine_amount", 0}}).status, 200);
    const HttpResult again = service.post(path, json{{"condition", "good"}, {"fine_amount", 0}});
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(again.json()["message"], "Buku pada peminjaman ini sudah dikembalikan sebelumnya.");
    // An unknown number and a word in the path both read as a loan that does not exist.
    EXPECT_EQ(service.post(kLoans + "/999/return", json::object()).status, 404);
    EXPECT_EQ(service.post(kLoans + "/abc/return", json::object()).status, 404);
}

// Three loans on three dates, the oldest of them returned, so the book filter, the status filter
// and the order can be told apart.
TEST(LoanList, FiltersByBookAndStatusNewestFirstAtMostPerPage) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto budi = service.add_student("Budi", "0022222222");
    const auto book = service.add_book("Laskar Pelangi", 3);
    const auto other = service.add_book("Bumi Manusia", 1);
    const auto oldest = service.lend(ani, book, "2025-01-05");
    const auto newest = service.lend(budi, book, "2025-02-10");
    service.lend(ani, other, "2025-03-01");
    ASSERT_EQ(service.post(kLoans + "/" + std::to_string(oldest) + "/return", json::object()).status, 200);

    // The book has two loans, but one is returned, so the total is 1 because of the filters and
    // not because of per_page.
    const json quick = service.get(kLoans + "?book_id=" + std::to_string(book) + "&status=borrowed&per_page=1").json();
    ASSERT_EQ(quick["data"].size(), 1u);
    EXPECT_EQ(quick["data"][0]["id"], newest);
    EXPECT_EQ(quick["meta"]["total"], 1);

    const json all = service.get(kLoans + "?per_page=50").json();
    ASSERT_EQ(all["data"].size(), 3u);
    // The latest loan, of 1 March, leads the unfiltered list and the January loan closes it;
    // returned loans are included.
    EXPECT_EQ(all["data"][0]["book_title"], "Bumi Manusia");
    EXPECT_EQ(all["data"][2]["id"], oldest);
    EXPECT_EQ(all["data"][2]["status"], "returned");
    EXPECT_EQ(all["meta"]["last_page"], 1);

    const json returned = service.get(kLoans + "?status=returned").json();
    ASSERT_EQ(returned["data"].size(), 1u);
    // "lost" is a state of a copy, not a filter for loans. Unknown values and page sizes out of
    // range are refused instead of being ignored or clamped.
    EXPECT_EQ(service.get(kLoans + "?status=lost").status, 422);
    EXPECT_EQ(service.get(kLoans + "?per_page=0").status, 422);
    EXPECT_EQ(service.get(kLoans + "?per_page=100000").status, 422);
    EXPECT_EQ(service.get(kLoans + "?book_id=abc").status, 422);
}

// Of five loans two are overdue. The others are near misses: one not due yet, one due today, and
// one returned late, which no longer counts as overdue.
TEST(LoanList, OverdueLoansLongestOverdueFirstWithTheirLatenessAndFine) {
    TestService service;
    service.set_setting("fine_per_day", 500);
    service.set_setting("grace_period_days", 1);
    const auto ani = service.add_student("Ani", "0011111111", "2425001", "SIS-0001");
    // The empty second argument leaves the teacher without the first identifier, which makes the
    // list fall back to the next one.
    const auto guru = service.add_employee("Pak Guru", "", "3204123456789012", "PEG-0001");
    const auto book = service.add_book("Laskar Pelangi", 5, "813", "", "813 HIR l");
    const auto a_bit_late = service.lend(ani, book, days_from_today(-9), 7);    // 2 days late
    const auto very_late = service.lend(guru, book, days_from_today(-30), 14);  // 16 days late
    service.lend(ani, book, days_from_today(-3), 7);                            // not due yet
    const auto due_today = service.lend(guru, book, days_from_today(-7), 7);    // due today: not late
    const auto returned = service.lend(ani, book, days_from_today(-10), 7);
    ASSERT_EQ(service.post(kLoans + "/" + std::to_string(returned) + "/return", json::object()).status,
              200);  // returned today, 3 days late

    const json overdue = service.get(kLoans + "?status=overdue").json();
    ASSERT_EQ(overdue["data"].size(), 2u);
    EXPECT_EQ(overdue["meta"]["total"], 2);
    // The teacher's loan leads because it is 16 days late against 2, not because of when it was
    // stored.
    const json first = overdue["data"][0];
    EXPECT_EQ(first["id"], very_late);
    EXPECT_EQ(first["member_name"], "Pak Guru");
    EXPECT_EQ(first["member"]["name"], "Pak Guru");
    EXPECT_EQ(first["borrower_identifier"], "3204123456789012");  // no NIP: the NIK is on the card
    EXPECT_EQ(first["member"]["identifier"], "3204123456789012");
    EXPECT_EQ(first["member_code"], "PEG-0001");
    EXPECT_EQ(first["book_title"], "Laskar Pelangi");
    EXPECT_EQ(first["call_number"], "813 HIR l");
    EXPECT_EQ(first["due_date"], days_from_today(-16));
    EXPECT_EQ(first["days_late"], 16);
    EXPECT_EQ(first["fine_accrued"], 7500);  // 15 days beyond the grace day at 500
    EXPECT_EQ(first["is_overdue"], true);
    EXPECT_EQ(overdue["data"][1]["id"], a_bit_late);
    EXPECT_EQ(overdue["data"][1]["borrower_identifier"], "0011111111");
    EXPECT_EQ(overdue["data"][1]["days_late"], 2);
    // 2 days late less the grace day leaves 1 day at 500.
    EXPECT_EQ(overdue["data"][1]["fine_accrued"], 500);

    // With one loan per page, the second page must continue the same order and hold the less
    // overdue loan.
    const json second_page = service.get(kLoans + "?status=overdue&per_page=1&page=2").json();
    ASSERT_EQ(second_page["data"].size(), 1u);
    EXPECT_EQ(second_page["data"][0]["id"], a_bit_late);
    EXPECT_EQ(second_page["meta"]["last_page"], 2);

    const json all_loans = service.get(kLoans + "?per_page=50").json();
    // The full list holds five loans; the two that owe nothing more are picked out by id. The
    // returned one was due at -10 + 7 = -3, so it keeps its 3 days of lateness, but its
    // fine_accrued is 0 because nothing accrues after the return.
    for (const json& loan : all_loans["data"]) {
        const auto id = loan["id"].get<std::int64_t>();
        if (id == due_today || id == returned) {
            EXPECT_EQ(loan["fine_accrued"], 0) << id;
            EXPECT_EQ(loan["days_late"], id == returned ? 3 : 0) << id;  // a returned loan: late at its return
        }
        EXPECT_TRUE(loan.contains("copy_barcode"));
    }
}

// Returning the first loan frees INV-000001, which the second loan takes again as the lowest free
// copy. That copy then has two loans in its history, one closed and one open.
TEST(LoanList, FiltersByCopyBarcode) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 2);
    const auto first = service.lend(ani, book, days_from_today(-5));
    ASSERT_EQ(service.post(kLoans + "/" + std::to_string(first) + "/return", json::object()).status, 200);
    const auto again = service.lend(ani, book, days_from_today(-1));
    service.lend(ani, book, days_from_today(0));  // INV-000002

    // Ids are expected newest first. A barcode with no match, INV-000009, gives an empty list and
    // not an error.
    for (const auto& [query, ids] : std::vector<std::pair<std::string, std::vector<std::int64_t>>>{
             {"?copy_barcode=INV-000001", {again, first}},
             {"?copy_barcode=INV-000001&status=borrowed", {again}},
             {"?copy_barcode=INV-000009", {}}}) {
        const json list = service.get(kLoans + query).json();
        // Stops the test on a wrong size, so the loop below cannot index past the end of the
        // answer.
        ASSERT_EQ(list["data"].size(), ids.size()) << query;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            EXPECT_EQ(list["data"][i]["id"], ids[i]) << query;
            EXPECT_EQ(list["data"][i]["copy_barcode"], "INV-000001") << query;
        }
    }
}

}  // namespace
}  // namespace kawira::testing
