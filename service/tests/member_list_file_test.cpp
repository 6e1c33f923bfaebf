// The readers of a school's member list files: CSV as spreadsheet programs
// save it, and the first sheet of an Excel workbook.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>

#include "admin/csv_sheet.hpp"
#include "admin/member_list_file.hpp"
#include "admin/xlsx_sheet.hpp"

namespace kawira {
namespace {

using Rows = std::vector<std::pair<std::int64_t, std::vector<std::string>>>;

// Number and cells are paired so that one comparison covers both and a failure prints them. Marks
// and faults are left out; the tests look at those on their own.
Rows rows_of(const domain::Sheet& sheet) {
    Rows rows;
    for (const auto& row : sheet.rows) rows.emplace_back(row.number, row.cells);
    return rows;
}

struct CsvCase {
    const char* name;
    // The bytes of the file as they are on disk. A std::string made from a plain literal ends at
    // the first zero byte, so text in UTF-16 cannot be a case here and has its own test.
    std::string bytes;
    Rows rows;
    // Only the line numbers of refused rows are compared, not the words of their faults.
    std::vector<std::int64_t> fault_rows;
};

void PrintTo(const CsvCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvSheetTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvSheetTest, ReadsTheRowsWithTheirLines) {
    const domain::Sheet sheet = admin::read_csv_sheet(GetParam().bytes);
    EXPECT_EQ(rows_of(sheet), GetParam().rows);
    std::vector<std::int64_t> fault_rows;
    for (const auto& fault : sheet.faults) fault_rows.push_back(fault.row);
    EXPECT_EQ(fault_rows, GetParam().fault_rows);
}

INSTANTIATE_TEST_SUITE_P(
    AsSpreadsheetsSaveIt, CsvSheetTest,
    ::testing::Values(
        CsvCase{"comma", "Nama,NISN\nAni,0011111111\n", {{1, {"Nama", "NISN"}}, {2, {"Ani", "0011111111"}}}, {}},
        CsvCase{"semicolon_with_bom_and_crlf",
                "\xEF\xBB\xBFNama;NISN\r\nAni;0011111111\r\n",
                {{1, {"Nama", "NISN"}}, {2, {"Ani", "0011111111"}}},
                {}},
        CsvCase{"tab", "Nama\tKelas\nAni\t7A", {{1, {"Nama", "Kelas"}}, {2, {"Ani", "7A"}}}, {}},
        CsvCase{"quoted",
                "Nama,Jabatan\n\"Budi, S.Pd.\",\"Guru \"\"BK\"\"\"\n",
                {{1, {"Nama", "Jabatan"}}, {2, {"Budi, S.Pd.", "Guru \"BK\""}}},
                {}},
        CsvCase{"quoted_line_break_keeps_later_lines",
                "Nama,Alamat\nAni,\"Jl. Melati\nBandung\"\nBudi,Jl. Mawar\n",
                {{1, {"Nama", "Alamat"}}, {2, {"Ani", "Jl. Melati\nBandung"}}, {4, {"Budi", "Jl. Mawar"}}},
                {}},
        CsvCase{"blank_lines_left_out", "Nama,NISN\n\n,\nAni,1\n", {{1, {"Nama", "NISN"}}, {4, {"Ani", "1"}}}, {}},
        CsvCase{"latin1_row", "Nama,NISN\nAndr\xE9,1\nAni,2\n", {{1, {"Nama", "NISN"}}, {3, {"Ani", "2"}}}, {2}},
        CsvCase{"overlong_utf8", "Nama\n\xC0\xAF\n", {{1, {"Nama"}}}, {2}},
        CsvCase{"utf8_names", "Nama\nAndré Ñuñez\n", {{1, {"Nama"}}, {2, {"André Ñuñez"}}}, {}}));

TEST(CsvSheet, AFileInUtf16IsRefusedWithWhatToDo) {
    try {
        // The length is given because the text contains zero bytes: FF FE, then N and a with a
        // zero after each, six in all. Without it the string would end after three.
        admin::read_csv_sheet(std::string("\xFF\xFEN\0a\0", 6));
        // Makes the test fail when nothing is thrown; without it a reader that accepted the file
        // would pass.
        FAIL() << "read";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(),
                     "berkas CSV tersimpan sebagai UTF-16 (\"Unicode Text\"); simpan ulang sebagai \"CSV UTF-8\".");
    }
}

// A workbook written part by part, so each form a writer may choose is there:
// a prefixed namespace, a sheet that is not sheet1.xml, shared strings at an
// absolute path, inline strings, numbers, a formula and merged cells.
std::string workbook(const std::vector<std::pair<std::string, std::string>>& parts) {
    zip_error_t error;
    zip_error_init(&error);
    // An empty buffer in memory that libzip lets grow, so no file on disk is needed.
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(out, ZIP_TRUNCATE, &error);
    // zip_close gives up the archive's hold on the source. This extra reference keeps the buffer
    // alive so that the finished bytes can be read from it below.
    zip_source_keep(out);
    for (const auto& [name, text] : parts) {
        // The last argument 0 means that libzip neither copies nor frees the text. It must stay in
        // place until zip_close, which the caller's list of parts does.
        zip_source_t* part = zip_source_buffer(archive, text.data(), text.size(), 0);
        zip_file_add(archive, name.c_str(), part, ZIP_FL_OVERWRITE);
    }
    // The parts are read and the archive is written into the buffer only here, so the source can
    // be opened for reading afterwards and not before.
    zip_close(archive);
    zip_source_open(out);
    // The size is found by going to the end and asking for the position; the source then returns
    // to the start for the read.
    zip_source_seek(out, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(out);
    zip_source_seek(out, 0, SEEK_SET);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    zip_source_read(out, bytes.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(out);
    // Lets go of the reference taken with zip_source_keep.
    zip_source_free(out);
    zip_error_fini(&error);
    return bytes;
}

// The first sheet is the first in this list, "Siswa". It has the higher sheetId and the higher
// relation number, so a reader that sorted by either would choose "Lain".
const std::string kWorkbookXml =
    R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
    R"(<sheet name="Siswa" sheetId="4" r:id="rId3"/><sheet name="Lain" sheetId="1" r:id="rId1"/></sheets></workbook>)";
// rId3 leads to daftar.xml, with a target relative to xl/, while the shared strings have an
// absolute target that starts at the root of the package. Both forms must be resolved.
const std::string kRelations =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/daftar.xml"/>)"
    R"(<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="/xl/teks.xml"/>)"
    R"(</Relationships>)";
// Cells refer to these by position from 0. Number 2 is rich text in two runs, which join to "Ani
// Lestari"; the phonetic text in rPh is not part of the value. Number 3 is the last one.
const std::string kSharedStrings =
    R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<si><t>Nama</t></si><si><t>NISN</t></si><si><r><t>Ani </t></r><r><rPr><b/></rPr><t>Lestari</t></r>)"
    R"(<rPh sb="0" eb="1"><t>ANI</t></rPh></si><si><t xml:space="preserve">0011111111</t></si></sst>)";
// Row 3 is absent, so the numbers must come from the r attribute and not from counting. The cells
// of row 4 have no reference and take the next column in turn, A and then B. Row 5 asks for shared
// string 9 of a table that ends at 3. Row 6 holds one empty text.
const std::string kSheet =
    R"(<?xml version="1.0" encoding="UTF-8"?><x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>)"
    R"(<x:row r="1"><x:c r="A1" t="s"><x:v>0</x:v></x:c><x:c r="B1" t="s"><x:v>1</x:v></x:c><x:c r="C1" t="inlineStr"><x:is><x:t>NIPD</x:t></x:is></x:c></x:row>)"
    R"(<x:row r="2"><x:c r="A2" t="s"><x:v>2</x:v></x:c><x:c r="B2" t="s"><x:v>3</x:v></x:c><x:c r="C2"><x:v>2425001</x:v></x:c></x:row>)"
    R"(<x:row r="4"><x:c t="inlineStr"><x:is><x:t>Budi &amp; Co</x:t></x:is></x:c><x:c t="str"><x:f>A4&amp;"1"</x:f><x:v>0011111112</x:v></x:c></x:row>)"
    R"(<x:row r="5"><x:c r="A5" t="s"><x:v>9</x:v></x:c></x:row>)"
    R"(<x:row r="6"><x:c r="D6" t="inlineStr"><x:is><x:t></x:t></x:is></x:c></x:row>)"
    R"(</x:sheetData><x:mergeCells count="1"><x:mergeCell ref="A7:C8"/></x:mergeCells></x:worksheet>)";

TEST(XlsxSheet, ReadsTheFirstSheetsValuesAndMarksFormulasAndMergedCells) {
    // The text given for sheet1.xml is not well-formed XML, so choosing the wrong sheet would not
    // pass unnoticed.
    const domain::Sheet sheet = admin::read_xlsx_sheet(workbook({{"xl/workbook.xml", kWorkbookXml},
                                                                 {"xl/_rels/workbook.xml.rels", kRelations},
                                                                 {"xl/teks.xml", kSharedStrings},
                                                                 {"xl/worksheets/sheet1.xml", "<not the first/>"},
                                                                 {"xl/worksheets/daftar.xml", kSheet}}));
    // Row 5 is missing because it became a fault, row 6 because it has no text. The formula cell
    // in row 4 still gives its stored value.
    EXPECT_EQ(rows_of(sheet), (Rows{{1, {"Nama", "NISN", "NIPD"}},
                                    {2, {"Ani Lestari", "0011111111", "2425001"}},
                                    {4, {"Budi & Co", "0011111112"}}}));
    ASSERT_EQ(sheet.marks.size(), 2U);
    EXPECT_EQ(sheet.marks[0].kind, domain::SheetMark::Kind::formula);
    EXPECT_EQ(sheet.marks[0].row, 4);
    // Columns count from 0 while rows count from 1: cell B4 is row 4, column 1, and A7:C8 runs
    // from column 0 to 2 with its first row as the row.
    EXPECT_EQ(sheet.marks[0].column, 1U);
    EXPECT_EQ(sheet.marks[1].kind, domain::SheetMark::Kind::merged);
    EXPECT_EQ(sheet.marks[1].row, 7);
    EXPECT_EQ(sheet.marks[1].column, 0U);
    EXPECT_EQ(sheet.marks[1].last_column, 2U);
    ASSERT_EQ(sheet.faults.size(), 1U);  // row 5 names a shared string the file lacks
    EXPECT_EQ(sheet.faults[0].row, 5);
}

struct BrokenWorkbook {
    const char* name;
    std::string bytes;
    const char* message;
};

void PrintTo(const BrokenWorkbook& c, std::ostream* os) {
    *os << c.name;
}

class BrokenWorkbookTest : public ::testing::TestWithParam<BrokenWorkbook> {};

TEST_P(BrokenWorkbookTest, IsRefusedInWords) {
    try {
        admin::read_xlsx_sheet(GetParam().bytes);
        FAIL() << "read";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), GetParam().message);
    }
}

// The first case begins with the signature of a ZIP file, so it is the opening of the archive that
// fails. The second is a sound archive of another kind. The last two have no relations part, and
// the reader then falls back on xl/worksheets/sheet1.xml, which is why the messages name that part
// and not daftar.xml.
INSTANTIATE_TEST_SUITE_P(
    Package, BrokenWorkbookTest,
    ::testing::Values(
        BrokenWorkbook{"not_a_zip", "PK\x03\x04 rusak",
                       "berkas bukan buku kerja Excel (.xlsx) yang dapat dibaca: paket ZIP-nya rusak."},
        BrokenWorkbook{"no_workbook", workbook({{"word/document.xml", "<w/>"}}),
                       "berkas bukan buku kerja Excel (.xlsx) yang dapat dibaca: xl/workbook.xml tidak ada."},
        BrokenWorkbook{"no_sheet", workbook({{"xl/workbook.xml", kWorkbookXml}}),
                       "berkas bukan buku kerja Excel (.xlsx) yang dapat dibaca: lembar kerja pertamanya "
                       "(xl/worksheets/sheet1.xml) tidak ada."},
        BrokenWorkbook{"bad_xml",
                       workbook({{"xl/workbook.xml", kWorkbookXml}, {"xl/worksheets/sheet1.xml", "<worksheet><row>"}}),
                       "berkas bukan buku kerja Excel (.xlsx) yang dapat dibaca: xl/worksheets/sheet1.xml bukan XML "
                       "yang sah (no element found)."}));

class MemberListFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name of the running test is part of the path, so tests run side by side do not write
        // into each other's directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("kawira-member-list-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string file(const std::string& name, const std::string& bytes) {
        const auto path = dir_ / name;
        // Binary mode keeps line ends and workbook bytes as given on every platform. The stream is
        // a temporary that closes at the end of this statement, so the file is complete before its
        // path is used.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // Gives the message of the exception, or "read" when the file was accepted, so that a missing
    // refusal shows up in the comparison as a plain difference.
    static std::string refusal(const std::string& path) {
        try {
            admin::read_member_list_file(path);
        } catch (const std::runtime_error& failure) {
            return failure.what();
        }
        return "read";
    }

    std::filesystem::path dir_;
};

TEST_F(MemberListFileTest, TheContentNotTheNameSaysTheFormat) {
    // Each file has the other format's extension. A choice by name would send the CSV to the ZIP
    // reader and the workbook to the CSV reader.
    const auto csv = admin::read_member_list_file(file("daftar.xlsx", "Nama,NISN\nAni,0011111111\n"));
    EXPECT_EQ(rows_of(csv).size(), 2U);
    const auto xlsx =
        admin::read_member_list_file(file("daftar.csv", workbook({{"xl/workbook.xml", kWorkbookXml},
                                                                  {"xl/_rels/workbook.xml.rels", kRelations},
                                                                  {"xl/teks.xml", kSharedStrings},
                                                                  {"xl/worksheets/daftar.xml", kSheet}})));
    // Rows 1, 2 and 4 of kSheet; the part of the second sheet is not in this package and is not
    // needed.
    EXPECT_EQ(rows_of(xlsx).size(), 3U);
}

TEST_F(MemberListFileTest, AnEmptyALargeOrAnOldExcelFileIsRefused) {
    const std::string empty = file("kosong.csv", "");
    EXPECT_EQ(refusal(empty), "berkas " + empty + " kosong.");
    // The eight bytes with which an old Excel file starts are enough for it to be recognised, with
    // no workbook behind them.
    const std::string old = file("lama.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    EXPECT_EQ(refusal(old), "berkas " + old + " berformat Excel lama (.xls); simpan sebagai .xlsx atau CSV UTF-8.");
    const std::string large = file("besar.csv", "Nama,NISN\n");
    // The file is stretched to one byte over the limit without writing that much from here. The
    // message then says 21 MB, so the size is rounded up; rounded down it would read "20 MB; at
    // most 20 MB".
    std::filesystem::resize_file(large, admin::kMaxMemberListBytes + 1);
    EXPECT_EQ(refusal(large), "berkas " + large +
                                  " berukuran 21 MB; paling besar 20 MB. Simpan hanya lembar dan kolom daftar anggota, "
                                  "atau pisahkan per kelas.");
    // Only the start is compared, since the reason after the colon comes from the system and may
    // differ. rfind with position 0 looks at the beginning alone and gives 0 on a match.
    EXPECT_EQ(refusal((dir_ / "tidak-ada.csv").string())
                  .rfind("berkas " + (dir_ / "tidak-ada.csv").string() + " tidak dapat dibaca: ", 0),
              0U);
}

}  // namespace
}  // namespace kawira
