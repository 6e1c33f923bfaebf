// Books: the paged list, add, edit, delete, export and the DDC master.
#include <gtest/gtest.h>

#include <ostream>

#include <SQLiteCpp/Transaction.h>

#include "repositories/account_repository.hpp"
#include "repositories/book_repository.hpp"
#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

// Drives the title, copy and DDC endpoints through a TestService, which takes requests and also
// hands out its database through db(). A typical test arranges rows with add_book, lend or direct
// SQL, sends a request, then checks the status, the body and, where a side effect matters, the
// tables themselves. The list tests share one prepared service per suite and so must stay
// read-only, while the remaining tests build their own and may change it freely. Expected barcodes
// and orderings follow from the order of the arranging calls, so reordering those calls changes
// the results.
const std::string kBooks = "/api/modules/perpustakaan/books";

// Keeps one service per suite, which works because the tests on this fixture send nothing but GET
// requests. BookSearchTest inherits the setup yet counts as a suite of its own, so GoogleTest
// builds a service for it and deletes that one before another suite starts. A test added here that
// writes would shift the totals its neighbours expect.
class BookListTest : public ::testing::Test {
protected:
    // Stores 3 named titles and then 20 numbered ones, 23 in total. The insertion order matters:
    // an unfiltered list starts with the title added last, "Dongeng Nusantara 19".
    static void SetUpTestSuite() {
        service_ = new TestService();
        service_->add_book("Laskar Pelangi", 2, "813", "978-979-3062-79-2", "813 HIR l");
        service_->add_book("Aljabar untuk SMP", 1, "512", "978-602-0000-01-0", "512 SAN a");
        service_->add_book("Fisika Dasar", 1, "530", "", "530 WIJ f");
        // The code 398.2 falls under class 300, away from the three titles above, which is what
        // gives the ddc_class=300 case its total of 20.
        for (int i = 0; i < 20; ++i) service_->add_book("Dongeng Nusantara " + std::to_string(i), 1, "398.2");
    }
    static void TearDownTestSuite() { delete service_; }
    static TestService* service_;
};
TestService* BookListTest::service_ = nullptr;

// rows counts the titles on the requested page and total the matches over all pages, so they
// differ once a result is split. first_title pins the sort order and is not looked at when rows is
// 0.
struct SearchCase {
    const char* query;
    std::size_t rows;
    std::int64_t total;
    const char* first_title;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.query;
}

class BookSearchTest : public BookListTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(BookSearchTest, SearchesAndFiltersAndPages) {
    const HttpResult answer = service_->get(kBooks + GetParam().query);
    ASSERT_EQ(answer.status, 200) << answer.body;
    const json body = answer.json();
    ASSERT_TRUE(body["data"].is_array());
    EXPECT_EQ(body["data"].size(), GetParam().rows) << GetParam().query;
    EXPECT_EQ(body["meta"]["total"], GetParam().total) << GetParam().query;
    // An empty page has no element 0, and indexing past the end of a const json array is
    // undefined, so the title is compared only when a row is expected.
    if (GetParam().rows > 0) {
        EXPECT_EQ(body["data"][0]["title"], GetParam().first_title) << GetParam().query;
    }
}

// Page 2 at 15 per page holds 23 - 15 = 8 rows and starts with the 16th newest title, number 4; a
// page past the end is an empty 200 that still reports the total of 23. The searches cover author,
// publisher, call number and ISBN with or without hyphens, ignoring case. "%25" decodes to a
// percent sign, which must match literally: as a LIKE wildcard it would return all 23 titles.
INSTANTIATE_TEST_SUITE_P(
    Queries, BookSearchTest,
    ::testing::Values(SearchCase{"?page=1&per_page=15", 15, 23, "Dongeng Nusantara 19"},
                      SearchCase{"?page=2&per_page=15", 8, 23, "Dongeng Nusantara 4"},
                      SearchCase{"?page=9&per_page=15", 0, 23, ""},
                      SearchCase{"?search=laskar", 1, 1, "Laskar Pelangi"},
                      SearchCase{"?search=Penulis%20Uji&per_page=5", 5, 23, "Dongeng Nusantara 19"},
                      SearchCase{"?search=Penerbit%20Uji&ddc_class=500", 2, 2, "Fisika Dasar"},
                      SearchCase{"?search=813%20HIR", 1, 1, "Laskar Pelangi"},
                      SearchCase{"?search=9789793062792", 1, 1, "Laskar Pelangi"},
                      SearchCase{"?search=978-602", 1, 1, "Aljabar untuk SMP"},
                      SearchCase{"?ddc_class=800", 1, 1, "Laskar Pelangi"},
                      SearchCase{"?ddc_class=300&per_page=5", 5, 20, "Dongeng Nusantara 19"},
                      SearchCase{"?search=%25", 0, 0, ""}, SearchCase{"?search=tidak-ada-judul-ini", 0, 0, ""}));

// 23 titles at 15 per page make two pages. The refusals show that ddc_class takes a main class
// such as 800 and not a code within it such as 850, and that a negative page is an error rather
// than being clamped to the first.
TEST_F(BookListTest, PagesCarryTheTotalsInMeta) {
    const json meta = service_->get(kBooks + "?page=2&per_page=15").json()["meta"];
    EXPECT_EQ(meta["last_page"], 2);
    EXPECT_EQ(meta["current_page"], 2);
    EXPECT_EQ(meta["per_page"], 15);
    EXPECT_EQ(service_->get(kBooks + "?ddc_class=850").status, 422);
    EXPECT_EQ(service_->get(kBooks + "?page=-1").status, 422);
}

// Follows one title through its life, each step relying on the state left by the one before: 3
// copies are created, raised to 5, cut to 2 and finally deleted with the title.
TEST(Books, AddEditAndDeleteATitleWithItsCopies) {
    TestService service;
    // The blanks around the title are deliberate; the answer must carry it trimmed.
    const HttpResult added = service.post(kBooks, json{{"title", "  Bumi Manusia "},
                                                       {"author", "Pramoedya Ananta Toer"},
                                                       {"publisher", "Lentera Dipantara"},
                                                       {"call_number", "813 TOE b"},
                                                       {"ddc_code", "813"},
                                                       {"total_copies", 3},
                                                       {"isbn", "978-979-97312-3-4"},
                                                       {"shelf_location", "Rak A-01"}});
    ASSERT_EQ(added.status, 201) << added.body;
    const json book = added.json()["data"];
    EXPECT_EQ(book["title"], "Bumi Manusia");
    EXPECT_EQ(book["total_copies"], 3);
    EXPECT_EQ(book["available_copies"], 3);
    // Derived from the ddc_code sent, 813, by rounding down to its hundred; the request names no
    // class.
    EXPECT_EQ(book["ddc_class"], "800");
    EXPECT_EQ(book["ddc_class_name"], "Fiksi Indonesia");
    const std::string path = kBooks + "/" + std::to_string(book["id"].get<std::int64_t>());

    const HttpResult edited = service.put(path, json{{"title", "Bumi Manusia (Cetak Ulang)"},
                                                     {"author", "Pramoedya Ananta Toer"},
                                                     {"publisher", "Hasta Mitra"},
                                                     {"call_number", "813 TOE b"},
                                                     {"ddc_code", "813"},
                                                     {"total_copies", 5}});
    ASSERT_EQ(edited.status, 200) << edited.body;
    EXPECT_EQ(edited.json()["data"]["publisher"], "Hasta Mitra");
    EXPECT_EQ(edited.json()["data"]["total_copies"], 5);
    EXPECT_EQ(edited.json()["data"]["isbn"], "978-979-97312-3-4");  // an edit does not send it again
    EXPECT_EQ(edited.json()["data"]["shelf_location"], "Rak A-01");

    // A body with just the title and a copy count is enough for an edit. None of the 5 copies is
    // lent, so after the cut to 2 both remaining ones are available.
    const HttpResult fewer = service.put(path, json{{"title", "Bumi Manusia"}, {"total_copies", 2}});
    ASSERT_EQ(fewer.status, 200) << fewer.body;
    EXPECT_EQ(fewer.json()["data"]["available_copies"], 2);

    EXPECT_EQ(service.del(path).status, 200);
    // Deleting the title must take its copies along, otherwise their rows would stay behind
    // without a title.
    EXPECT_EQ(service.db().execAndGet("SELECT COUNT(*) FROM copies").getInt(), 0);
    // Deleting is not idempotent in its status: the second attempt finds no title and answers 404,
    // as does an edit of it.
    EXPECT_EQ(service.del(path).status, 404);
    EXPECT_EQ(service.put(path, json{{"title", "X"}}).status, 404);
}

// An empty message means the case checks the status alone. The name doubles as the GoogleTest case
// name, so it may hold only letters, digits and underscores and must be unique in the list.
struct BookRefusal {
    const char* name;
    json body;
    int status;
    const char* message;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BookRefusal& c, std::ostream* os) {
    *os << c.name;
}

class BookRefusalTest : public ::testing::TestWithParam<BookRefusal> {};

TEST_P(BookRefusalTest, RefusesInvalidTitles) {
    TestService service;
    const HttpResult answer = service.post(kBooks, GetParam().body);
    EXPECT_EQ(answer.status, GetParam().status) << answer.body;
    if (*GetParam().message != '\0') {
        EXPECT_EQ(answer.json()["message"], GetParam().message);
    }
    // The service is new for each case, so a count of 0 proves that the refused request stored
    // nothing.
    EXPECT_EQ(service.db().execAndGet("SELECT COUNT(*) FROM titles").getInt(), 0);
}

// The status separates two kinds of mistake: a value of the wrong JSON type, such as a number for
// the title, gives 400, while a value of a usable type that breaks a rule gives 422. 1.5 copies
// belongs to the second kind because it is a number, though not a whole one.
INSTANTIATE_TEST_SUITE_P(
    Refusals, BookRefusalTest,
    ::testing::Values(BookRefusal{"no_title", json{{"author", "Anonim"}}, 422, "Judul buku wajib diisi."},
                      BookRefusal{"blank_title", json{{"title", "   "}}, 422, "Judul buku wajib diisi."},
                      BookRefusal{"title_not_text", json{{"title", 42}}, 400, ""},
                      BookRefusal{"zero_copies", json{{"title", "A"}, {"total_copies", 0}}, 422, ""},
                      BookRefusal{"too_many_copies", json{{"title", "A"}, {"total_copies", 5000}}, 422, ""},
                      BookRefusal{"fractional_copies", json{{"title", "A"}, {"total_copies", 1.5}}, 422, ""},
                      BookRefusal{"long_title", json{{"title", std::string(600, 'x')}}, 422, ""}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// One of two copies is lent, so the title cannot go, and the message counts the copies still out.
// Shrinking to 1 is allowed because a free copy can be dropped.
TEST(Books, BorrowedCopiesCanNeitherBeDeletedNorRemoved) {
    TestService service;
    const auto member = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 2);
    service.lend(member, book, "2025-03-01");
    const std::string path = kBooks + "/" + std::to_string(book);
    const HttpResult removed = service.del(path);
    EXPECT_EQ(removed.status, 409);
    EXPECT_EQ(removed.json()["message"],
              "Buku \"Laskar Pelangi\" tidak dapat dihapus karena 1 eksemplar masih dipinjam.");
    EXPECT_EQ(service.put(path, json{{"title", "Laskar Pelangi"}, {"total_copies", 0}}).status, 422);
    const HttpResult shrink = service.put(path, json{{"title", "Laskar Pelangi"}, {"total_copies", 1}});
    EXPECT_EQ(shrink.status, 200) << shrink.body;
    // The one copy left is the lent one, hence none available. Had the edit removed the lent copy
    // instead, this would be 1.
    EXPECT_EQ(shrink.json()["data"]["available_copies"], 0);
}

TEST(Books, ExportListsEveryTitleOnceAsCsv) {
    TestService service;
    service.add_book("Laskar Pelangi", 2, "813");
    // The comma and the quotes in this title force the export to quote the field.
    service.add_book("Fisika, \"Dasar\"", 1, "530");
    const HttpResult answer = service.anonymous("GET", kBooks + "/export");
    ASSERT_EQ(answer.status, 200);
    std::size_t lines = 0;
    // Counts line ends, stepping 2 characters on from each match to get past the CRLF just found.
    // The last row must end in CRLF too, or the count would be 2.
    for (std::size_t at = answer.body.find("\r\n"); at != std::string::npos; at = answer.body.find("\r\n", at + 2))
        ++lines;
    // The first title has two copies but takes a single line, so the export goes by title and not
    // by copy.
    EXPECT_EQ(lines, 3u);  // heading and two titles
    // CSV escaping wraps the field in quotes and doubles each quote inside it.
    EXPECT_NE(answer.body.find("\"Fisika, \"\"Dasar\"\"\""), std::string::npos);
}

// Two classes exist beforehand, so the total in the message is 2 + 49 = 51. Running it again must
// add nothing and say so, which makes the call repeatable.
TEST(DdcDefaults, AddsTheMissingStandardClassesOnce) {
    TestService service;
    service.db().exec(
        "INSERT INTO ddc_classes (school_id, code, name) VALUES (1, '000', 'Karya Umum'), (1, '813', 'Fiksi')");
    const HttpResult first = service.post("/api/modules/perpustakaan/ddc/generate-defaults", json::object());
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.json()["data"]["added"], 49);
    EXPECT_EQ(first.json()["message"], "49 klasifikasi DDC standar berhasil ditambahkan (total 51 klasifikasi).");
    // Sent with an empty body instead of the empty object above; both forms must be accepted.
    const HttpResult second = service.raw("POST", "/api/modules/perpustakaan/ddc/generate-defaults", "");
    ASSERT_EQ(second.status, 200);
    EXPECT_EQ(second.json()["data"]["added"], 0);
    EXPECT_EQ(second.json()["message"], "Master klasifikasi DDC sudah lengkap; tidak ada kelas baru yang ditambahkan.");
}

// Barcodes are numbered across titles: the first title takes INV-000001, so this one owns
// INV-000002 to INV-000004. Lending picks the lowest free copy, and the SQL update then marks the
// next one lost, leaving one copy in each state.
TEST(BookCopies, ListsEveryCopyInBarcodeOrderWithWhoHasIt) {
    TestService service;
    const auto ani = service.add_student("Ani", "0011111111");
    service.add_book("Buku Lain", 1);  // INV-000001
    const auto book = service.add_book("Laskar Pelangi", 3);
    service.lend(ani, book, "2025-03-01", 7);  // INV-000002
    service.db().exec("UPDATE copies SET status = 'lost' WHERE barcode = 'INV-000003'");

    const HttpResult answer = service.get(kBooks + "/" + std::to_string(book) + "/copies");
    ASSERT_EQ(answer.status, 200) << answer.body;
    const json copies = answer.json()["data"];
    ASSERT_EQ(copies.size(), 3u);
    const auto id_of = [&](const char* barcode) {
        return service.db()
            .execAndGet("SELECT id FROM copies WHERE barcode = '" + std::string(barcode) + "'")
            .getInt64();
    };
    const json lent_copy = copies[0];
    // at() throws when the array is empty, so a missing loan fails the test here instead of
    // reading out of bounds.
    const json loan = lent_copy["loans"].at(0);
    // Whole objects are compared, so an added, missing or renamed field fails as well. The loan is
    // put back into its own expectation to show that the list holds exactly one; its contents are
    // checked next. The extra parentheses keep the macro from splitting at the commas inside the
    // braces.
    EXPECT_EQ(lent_copy, (json{{"id", id_of("INV-000002")},
                               {"barcode", "INV-000002"},
                               {"status", "borrowed"},
                               {"borrower_name", "Ani"},
                               {"borrower_class", "VIII B"},
                               {"due_date", "2025-03-08"},
                               {"kept_for", nullptr},
                               {"loans", json::array({loan})}}));
    // The loan id is taken from the answer itself, so it is not verified here. The return date and
    // condition stay null while the loan is open.
    EXPECT_EQ(loan, (json{{"id", loan["id"]},
                          {"member_name", "Ani"},
                          {"member_class", "VIII B"},
                          {"loan_date", "2025-03-01"},
                          {"due_date", "2025-03-08"},
                          {"return_date", nullptr},
                          {"status", "borrowed"},
                          {"condition", nullptr}}));
    EXPECT_EQ(copies[1], (json{{"id", id_of("INV-000003")},
                               {"barcode", "INV-000003"},
                               {"status", "lost"},
                               {"borrower_name", nullptr},
                               {"borrower_class", nullptr},
                               {"due_date", nullptr},
                               {"kept_for", nullptr},
                               {"loans", json::array()}}));
    EXPECT_EQ(copies[2], (json{{"id", id_of("INV-000004")},
                               {"barcode", "INV-000004"},
                               {"status", "available"},
                               {"borrower_name", nullptr},
                               {"borrower_class", nullptr},
                               {"due_date", nullptr},
                               {"kept_for", nullptr},
                               {"loans", json::array()}}));
}

// The title row survives the deletion, so the answer is 200 with an empty array and not the 404 of
// an unknown title.
TEST(BookCopies, ATitleWithoutCopiesHasAnEmptyList) {
    TestService service;
    const auto book = service.add_book("Laskar Pelangi", 1);
    service.db().exec("DELETE FROM copies");
    const HttpResult answer = service.get(kBooks + "/" + std::to_string(book) + "/copies");
    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.json()["data"], json::array());
}

// The three ids are a title that exists but belongs to another school, a number with no title and
// a word. They must be answered alike, so a caller cannot tell another school's title from a
// missing one by the status.
TEST(BookCopies, AnUnknownTitleOrAnotherSchoolsIsNotFound) {
    TestService service;
    service.add_book("Laskar Pelangi", 1);
    std::int64_t other_title = 0;
    {
        // SQLiteCpp rolls back in the destructor unless commit() ran. The inner block closes the
        // transaction before the requests start.
        SQLite::Transaction transaction(service.db());
        const auto other_school =
            db::insert_school(service.db(), domain::School{0, "SMPLAIN", "SMP Lain", "digest", {}});
        domain::BookFields fields;
        fields.title = "Buku Sekolah Lain";
        other_title = db::insert_book(service.db(), other_school, fields);
        transaction.commit();
    }
    for (const std::string& id : {std::to_string(other_title), std::string("999"), std::string("abc")}) {
        const HttpResult answer = service.get(kBooks + "/" + id + "/copies");
        EXPECT_EQ(answer.status, 404) << id;
        // value() supplies the empty default when the key is absent, so a missing message fails
        // just like a blank one.
        EXPECT_FALSE(answer.json().value("message", "").empty()) << id;
    }
}

}  // namespace
}  // namespace kawira::testing
