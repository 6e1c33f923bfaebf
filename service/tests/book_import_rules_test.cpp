// The rules a catalogue spreadsheet row must keep, and the ISBN form titles are matched by.
#include <gtest/gtest.h>

#include <ostream>

#include "model/book_import.hpp"

namespace kawira {
namespace {

// One spreadsheet row and the fault expected for it. The name becomes part of the test's name,
// where GoogleTest takes only letters, digits and underscores.
struct RowCase {
    const char* name;
    domain::BookImportRow row;
    const char* fault;  // "" when the row is fine
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RowCase.
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

// A row that keeps all the rules, so a case that changes one field can only fail because of that
// field. Its parts agree: the call number starts with the DDC code 813, and the ISBN's first
// twelve digits, weighted 1 and 3 in turn, sum to 148, which the check digit 2 brings to 150, a
// multiple of ten.
domain::BookImportRow sound_row() {
    domain::BookImportRow row;
    row.row_number = 2;
    row.title = "Laskar Pelangi";
    row.author = "Andrea Hirata";
    row.publisher = "Bentang Pustaka";
    row.year_published = "2005";
    row.isbn = "978-979-3062-79-2";
    row.call_number = "813 HIR l";
    row.ddc_code = "813";
    row.total_copies = 3;
    return row;
}

// Gives the sound row with one change applied, as a value that fits straight into the case table.
template <typename Change>
domain::BookImportRow changed(Change change) {
    domain::BookImportRow row = sound_row();
    change(row);
    return row;
}

class BookImportFaultTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(BookImportFaultTest, SaysWhatIsWrongWithTheRow) {
    const auto fault = domain::book_import_fault(GetParam().row);
    // No fault becomes "", which is how the table writes a row that is fine.
    EXPECT_EQ(fault.value_or(""), GetParam().fault);
}

// Copies are tried on both sides of the upper limit, 50 and 51, and at 0. The number 1234567890128
// has a correct check digit (the weighted sum is 92, and 8 makes 100), so it is refused for its
// prefix alone. "R HIR l" passes without starting with 813 while "920 HIR l" does not: a call
// number that opens with letters is not held to the DDC class.
INSTANTIATE_TEST_SUITE_P(
    Rows, BookImportFaultTest,
    ::testing::Values(RowCase{"sound", sound_row(), ""},
                      RowCase{"only_a_title", changed([](auto& r) {
                                  // Drops the sound values, so the defaults of a new row must pass
                                  // too, its number of copies among them.
                                  r = domain::BookImportRow{};
                                  r.title = "Judul Saja";
                              }),
                              ""},
                      RowCase{"isbn10", changed([](auto& r) { r.isbn = "0-306-40615-2"; }), ""},
                      RowCase{"isbn10_with_x", changed([](auto& r) { r.isbn = "0-8044-2957-X"; }), ""},
                      RowCase{"ddc_with_decimals", changed([](auto& r) { r.ddc_code = "813.54"; }), ""},
                      RowCase{"call_number_of_letters", changed([](auto& r) { r.call_number = "R HIR l"; }), ""},
                      RowCase{"fifty_copies", changed([](auto& r) { r.total_copies = 50; }), ""},
                      RowCase{"no_title", changed([](auto& r) { r.title = ""; }), "Judul buku kosong."},
                      RowCase{"year_of_two_digits", changed([](auto& r) { r.year_published = "05"; }),
                              "Tahun terbit harus empat angka."},
                      RowCase{"isbn_check_digit", changed([](auto& r) { r.isbn = "978-979-3062-79-3"; }),
                              "ISBN \"978-979-3062-79-3\" tidak valid (jumlah angka atau angka pemeriksanya salah)."},
                      RowCase{"isbn_too_short", changed([](auto& r) { r.isbn = "97897930627"; }),
                              "ISBN \"97897930627\" tidak valid (jumlah angka atau angka pemeriksanya salah)."},
                      RowCase{"isbn13_without_prefix", changed([](auto& r) { r.isbn = "1234567890128"; }),
                              "ISBN \"1234567890128\" tidak valid (jumlah angka atau angka pemeriksanya salah)."},
                      RowCase{"ddc_of_letters", changed([](auto& r) { r.ddc_code = "8a3"; }),
                              "Klasifikasi DDC \"8a3\" harus tiga angka, boleh diikuti titik dan angka (813.5)."},
                      RowCase{"ddc_with_a_bare_point", changed([](auto& r) { r.ddc_code = "813."; }),
                              "Klasifikasi DDC \"813.\" harus tiga angka, boleh diikuti titik dan angka (813.5)."},
                      RowCase{"call_number_of_another_class", changed([](auto& r) { r.call_number = "920 HIR l"; }),
                              "Nomor panggil \"920 HIR l\" tidak diawali klasifikasi DDC 813."},
                      RowCase{"no_copies", changed([](auto& r) { r.total_copies = 0; }),
                              "Jumlah eksemplar harus 1 sampai 50."},
                      RowCase{"fifty_one_copies", changed([](auto& r) { r.total_copies = 51; }),
                              "Jumlah eksemplar harus 1 sampai 50."}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// An ISBN as typed and the form titles are matched by, "" when it is not valid.
struct IsbnCase {
    const char* text;
    const char* digits;
};

class IsbnDigitsTest : public ::testing::TestWithParam<IsbnCase> {};

TEST_P(IsbnDigitsTest, KeepsOnlyTheDigitsOfAValidIsbn) {
    EXPECT_EQ(domain::isbn_digits(GetParam().text), GetParam().digits);
}

// Hyphens and spaces give the same digits, and a small x becomes a capital. An X counts only as
// the last character of a ten-digit ISBN, so a leading one gives "", as does the check digit 0
// where 2 is due.
INSTANTIATE_TEST_SUITE_P(Isbns, IsbnDigitsTest,
                         ::testing::Values(IsbnCase{"978-979-3062-79-2", "9789793062792"},
                                           IsbnCase{"978 979 3062 79 2", "9789793062792"},
                                           IsbnCase{"0-8044-2957-x", "080442957X"}, IsbnCase{"X-8044-2957-0", ""},
                                           IsbnCase{"978-979-3062-79-0", ""}, IsbnCase{"", ""}));

}  // namespace
}  // namespace kawira
