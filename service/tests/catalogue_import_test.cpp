// Titles brought in from a catalogue spreadsheet, batch by batch, over HTTP.
#include <gtest/gtest.h>

#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

const std::string kImport = "/api/modules/perpustakaan/books/import";
// The default key of a batch, 32 characters and so within the 16 to 64 allowed. Two batches under
// the same key count as the same file.
const std::string kFileKey = "f1a2b3c4d5e6f7a8b9c0d1e2f3a4b5c6";

// Builds a row that passes the rules as long as its title, ISBN and copies do. The year is sent as
// a number on purpose; the catalogue gives it back as text.
json row(int number, const std::string& title, const std::string& isbn, int copies) {
    return {{"row", number},          {"title", title}, {"author", "Penulis Impor"}, {"publisher", "Penerbit Impor"},
            {"year_published", 2020}, {"isbn", isbn},   {"call_number", "813 IMP"},  {"ddc_code", "813"},
            {"total_copies", copies}};
}

json batch(const json& rows, const std::string& file_key = kFileKey) {
    return {{"file_key", file_key}, {"rows", rows}};
}

// Reads the database directly, so the tests check what was stored and not only what the answer
// claims.
int count(TestService& service, const std::string& sql) {
    return service.db().execAndGet(sql).getInt();
}

// Rows 2 and 5 become new titles, row 3 adds copies to the title already there, and rows 4 and 6
// are refused. The refusals do not stop the others: the request is still answered with 200.
TEST(CatalogueImportTest, AddsTitlesAndCopiesAndCopiesToATitleWithTheSameIsbn) {
    TestService service;
    // Stored with hyphens while row 3 gives the same ISBN without them, so the match has to be
    // made on the digits.
    const std::int64_t laskar = service.add_book("Laskar Pelangi", 2, "813", "978-979-3062-79-2");
    const HttpResult answer = service.post(
        kImport,
        batch({row(2, "Bumi Manusia", "9786020332956", 3), row(3, "Laskar Pelangi (cetak ulang)", "9789793062792", 4),
               row(4, "", "", 1), row(5, "Tanpa ISBN", "", 1), row(6, "Cek Salah", "978-979-3062-79-3", 1)}));
    ASSERT_EQ(answer.status, 200) << answer.body;
    const json data = answer.json()["data"];
    EXPECT_EQ(data["titles_added"], 2);
    EXPECT_EQ(data["titles_with_new_copies"], 1);
    // 3 from row 2, 4 from row 3 and 1 from row 5.
    EXPECT_EQ(data["copies_added"], 8);
    EXPECT_EQ(data["refused"], 2);
    EXPECT_EQ(data["already_imported"], 0);
    ASSERT_EQ(data["rows"].size(), 5u);
    EXPECT_EQ(data["rows"][1]["outcome"], "copies_added");
    EXPECT_EQ(data["rows"][1]["book_id"], laskar);
    // The title as catalogued, not the spelling in the spreadsheet.
    EXPECT_EQ(data["rows"][1]["title"], "Laskar Pelangi");
    EXPECT_EQ(data["rows"][2]["outcome"], "refused");
    // Results keep the order of the rows sent, and "row" repeats the spreadsheet's own number: the
    // third result is row 4.
    EXPECT_EQ(data["rows"][2]["row"], 4);
    EXPECT_EQ(data["rows"][2]["reason"], "Judul buku kosong.");
    EXPECT_EQ(data["rows"][4]["reason"],
              "ISBN \"978-979-3062-79-3\" tidak valid (jumlah angka atau angka pemeriksanya salah).");

    EXPECT_EQ(count(service, "SELECT COUNT(*) FROM titles"), 3);
    // The 2 copies it had and the 4 from row 3.
    EXPECT_EQ(count(service, "SELECT COUNT(*) FROM copies WHERE title_id = " + std::to_string(laskar)), 6);
    const json found = service.get("/api/modules/perpustakaan/books?search=Bumi%20Manusia").json();
    ASSERT_EQ(found["data"].size(), 1u);
    EXPECT_EQ(found["data"][0]["total_copies"], 3);
    EXPECT_EQ(found["data"][0]["year_published"], "2020");
    // Derived from the DDC code 813 of the row, which names no class itself.
    EXPECT_EQ(found["data"][0]["ddc_class"], "800");
}

TEST(CatalogueImportTest, TheSameFileAgainAddsNothingUnlessAskedTo) {
    TestService service;
    const json rows = {row(2, "Bumi Manusia", "9786020332956", 2), row(3, "Tanpa ISBN", "", 1)};
    // Leaves 2 titles and 3 copies, the base for the counts below.
    ASSERT_EQ(service.post(kImport, batch(rows)).status, 200);

    const json again = service.post(kImport, batch(rows)).json()["data"];
    EXPECT_EQ(again["titles_added"], 0);
    EXPECT_EQ(again["copies_added"], 0);
    EXPECT_EQ(again["already_imported"], 2);
    EXPECT_EQ(again["rows"][0]["outcome"], "already_imported");
    EXPECT_EQ(count(service, "SELECT COUNT(*) FROM titles"), 2);
    EXPECT_EQ(count(service, "SELECT COUNT(*) FROM copies"), 3);

    // Another file with the same rows is another import: the ISBN's title gets more copies.
    const json other = service.post(kImport, batch(rows, "0000111122223333")).json()["data"];
    // The row without an ISBN has nothing to be matched by, so it becomes a new title although one
    // of the same name exists. That makes 3 titles and 6 copies.
    EXPECT_EQ(other["titles_added"], 1);
    EXPECT_EQ(other["titles_with_new_copies"], 1);

    json asked = batch(rows);
    // Lifts the check for rows already imported, under the first key again. The ISBN's title gets
    // 2 more copies and the other row becomes a title once more, hence 4 titles and 9 copies at
    // the end.
    asked["import_again"] = true;
    const json repeated = service.post(kImport, asked).json()["data"];
    EXPECT_EQ(repeated["already_imported"], 0);
    EXPECT_EQ(repeated["copies_added"], 3);
    EXPECT_EQ(count(service, "SELECT COUNT(*) FROM titles"), 4);
    EXPECT_EQ(count(service, "SELECT COUNT(*) FROM copies"), 9);
}

TEST(CatalogueImportTest, ACheckSaysWhatAnImportWouldDoAndWritesNothing) {
    TestService service;
    service.add_book("Laskar Pelangi", 1, "813", "978-979-3062-79-2");
    json check = batch({row(2, "Laskar Pelangi", "978 979 3062 79 2", 2), row(3, "Bumi Manusia", "", 1)});
    // The later import takes only the rows from this object and wraps them in a new batch with the
    // same file key but without this flag. It then adds 2 and 1 copies, the 3 expected there.
    check["check_only"] = true;
    const HttpResult answer = service.post(kImport, check);
    ASSERT_EQ(answer.status, 200) << answer.body;
    const json data = answer.json()["data"];
    EXPECT_EQ(data["rows"][0]["outcome"], "copies_added");
    EXPECT_EQ(data["rows"][0]["title"], "Laskar Pelangi");
    EXPECT_EQ(data["rows"][1]["outcome"], "title_added");
    EXPECT_EQ(count(service, "SELECT COUNT(*) FROM titles"), 1);
    EXPECT_EQ(count(service, "SELECT COUNT(*) FROM copies"), 1);
    // A row marked here would make the real import of the same file skip it as already imported.
    EXPECT_EQ(count(service, "SELECT COUNT(*) FROM imported_book_rows"), 0);
    // The check left no row marked, so the import itself still adds them.
    EXPECT_EQ(service.post(kImport, batch(check["rows"])).json()["data"]["copies_added"], 3);
}

TEST(CatalogueImportTest, TheFilesAreEachSchoolsOwn) {
    TestService service;
    const json rows = {row(2, "Bumi Manusia", "", 1)};
    ASSERT_EQ(service.post(kImport, batch(rows)).status, 200);
    service.db().exec("INSERT INTO schools (code, name, api_token_digest) VALUES ('LAIN01', 'Sekolah Lain', '')");
    // Read straight after the insert, since a later insert on this connection would replace it.
    const std::int64_t other = service.db().getLastInsertRowid();
    // The mark of an imported row carries its school: the one row sent is marked for the importing
    // school and not for the other.
    EXPECT_EQ(count(service, "SELECT COUNT(*) FROM imported_book_rows WHERE school_id = " + std::to_string(other)), 0);
    EXPECT_EQ(count(service,
                    "SELECT COUNT(*) FROM imported_book_rows WHERE school_id = " + std::to_string(service.school_id())),
              1);
}

// A request body that is refused as a whole, with the status and the exact message expected.
struct RefusedBatch {
    const char* name;
    json body;
    int status;
    const char* message;
};

void PrintTo(const RefusedBatch& c, std::ostream* os) {
    *os << c.name;
}

class RefusedBatchTest : public ::testing::TestWithParam<RefusedBatch> {};

// Unlike a faulty title or ISBN, which costs only its own row, these faults refuse the whole
// batch.
TEST_P(RefusedBatchTest, RefusesTheWholeRequestAndWritesNothing) {
    // A new service for each case, so the count of 0 titles below cannot be upset by another case.
    TestService service;
    const HttpResult answer = service.post(kImport, GetParam().body);
    EXPECT_EQ(answer.status, GetParam().status) << answer.body;
    EXPECT_EQ(answer.json()["message"], GetParam().message);
    EXPECT_EQ(count(service, "SELECT COUNT(*) FROM titles"), 0);
}

// Rows numbered from 2 with different titles and no ISBN, so nothing but their number can be at
// fault.
json many_rows(int n) {
    json rows = json::array();
    for (int i = 0; i < n; ++i) rows.push_back(row(i + 2, "Judul " + std::to_string(i), "", 1));
    return rows;
}

// A value of the wrong JSON type gives 400; one that is missing, too short or too many gives 422.
// The 201 rows are one over the limit.
INSTANTIATE_TEST_SUITE_P(
    Bodies, RefusedBatchTest,
    ::testing::Values(
        RefusedBatch{"no_file_key", {{"rows", many_rows(1)}}, 422, "Kunci berkas impor wajib diisi."},
        RefusedBatch{"short_file_key", batch(many_rows(1), "abc"), 422,
                     "Kunci berkas impor harus 16-64 karakter berupa huruf, angka, tanda - atau _."},
        RefusedBatch{
            "rows_not_a_list", {{"file_key", kFileKey}, {"rows", "baris"}}, 400, "Baris impor harus berupa daftar."},
        RefusedBatch{"row_not_an_object",
                     {{"file_key", kFileKey}, {"rows", {1}}},
                     400,
                     "Baris impor harus berupa daftar objek."},
        RefusedBatch{"too_many_rows", batch(many_rows(201)), 422,
                     "Baris impor paling banyak 200 baris per permintaan."},
        RefusedBatch{"row_without_number", batch({{{"title", "Judul"}}}), 422, "Nomor baris wajib diisi."},
        RefusedBatch{"copies_as_text", batch({{{"row", 2}, {"title", "Judul"}, {"total_copies", "dua"}}}), 400,
                     "Total eksemplar harus berupa angka."}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace kawira::testing
