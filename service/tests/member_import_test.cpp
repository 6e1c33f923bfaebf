// The rules of a school's member list: which column is which, what a row must
// hold, and what the list changes in the members the library has.
#include <gtest/gtest.h>

#include <ostream>

#include "model/member_import.hpp"

namespace kawira {
namespace {

using domain::MemberField;

// Rows are numbered from 1 in the order given, so the first inner list is row 1 and the line under
// a one-line heading is the "Baris 2" of the expected texts. The list is taken by value so that
// its cells can be moved into the sheet. Marks and faults stay as a new Sheet has them; a test
// that needs marks sets them afterwards.
domain::Sheet sheet_of(std::vector<std::vector<std::string>> rows) {
    domain::Sheet sheet;
    std::int64_t number = 0;
    for (auto& cells : rows) sheet.rows.push_back(domain::SheetRow{++number, std::move(cells)});
    return sheet;
}

// Faults are compared as the sentences fault_text makes of them, in the order they were reported.
// A change of wording or of the order of checks therefore shows up in these tests.
std::vector<std::string> texts_of(const std::vector<domain::ImportFault>& faults) {
    std::vector<std::string> texts;
    for (const auto& fault : faults) texts.push_back(domain::fault_text(fault));
    return texts;
}

struct HeadingCase {
    const char* heading;
    // std::nullopt stands for a heading that names no field, which is an expected result and not a
    // failure.
    std::optional<MemberField> field;
};

// GoogleTest finds this overload through the type's own namespace and shows the heading when a
// case fails. Without it the parameter would be printed as raw bytes.
void PrintTo(const HeadingCase& c, std::ostream* os) {
    *os << c.heading;
}

class HeadingTest : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(HeadingTest, NamesTheFieldInAnyCaseAndSpacing) {
    EXPECT_EQ(domain::field_for_heading(GetParam().heading), GetParam().field);
}

// The short names differ by one letter, so a match on a prefix would go wrong: NIPD is the nis
// field while NIP is nip, and NISN is not NIS. Spaces at the ends and around the slash do not
// count, as "NIS/NIPD" and "NIS / NIPD" give the same field. "Tempat Lahir" and the empty heading
// give no field.
INSTANTIATE_TEST_SUITE_P(
    UsualNames, HeadingTest,
    ::testing::Values(HeadingCase{"Nama", MemberField::name}, HeadingCase{"NAMA LENGKAP", MemberField::name},
                      HeadingCase{" Nama Peserta Didik ", MemberField::name}, HeadingCase{"NISN", MemberField::nisn},
                      HeadingCase{"NIS/NIPD", MemberField::nis}, HeadingCase{"NIS / NIPD", MemberField::nis},
                      HeadingCase{"NIPD", MemberField::nis}, HeadingCase{"NIP", MemberField::nip},
                      HeadingCase{"NIK", MemberField::nik}, HeadingCase{"Kelas/Rombel", MemberField::class_name},
                      HeadingCase{"Rombel Saat Ini", MemberField::class_name},
                      HeadingCase{"kelas", MemberField::class_name}, HeadingCase{"JK", MemberField::gender},
                      HeadingCase{"L/P", MemberField::gender}, HeadingCase{"E-Mail", MemberField::email},
                      HeadingCase{"email", MemberField::email}, HeadingCase{"Jabatan", MemberField::job_title},
                      HeadingCase{"Jenis PTK", MemberField::job_title},
                      HeadingCase{"Jenis Anggota", MemberField::member_type}, HeadingCase{"Tempat Lahir", std::nullopt},
                      HeadingCase{"", std::nullopt}));

TEST(MemberList, AMapNamesTheSchoolsOwnHeadings) {
    // The text is split at the equals sign and the spaces around both halves are dropped, while
    // the heading keeps its capitals: "Nama Murid = nama" gives "Nama Murid" and the name field.
    const auto mapped = domain::parse_heading_map("Nama Murid = nama");
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->first, "Nama Murid");
    EXPECT_EQ(mapped->second, MemberField::name);
    // Three ways to be refused: no equals sign, a field that does not exist, and nothing in front
    // of the equals sign. Each gives an empty result and no exception.
    EXPECT_FALSE(domain::parse_heading_map("Nama Murid"));
    EXPECT_FALSE(domain::parse_heading_map("Nama Murid=alamat"));
    EXPECT_FALSE(domain::parse_heading_map("=nama"));

    // The map says "nomor nasional" and the sheet "Nomor Nasional", so mapped headings are matched
    // without regard to case too. "Kelas" is not in the map and is still known by its usual name,
    // so a map adds to the built-in headings and does not replace them.
    const auto list = domain::read_member_list(
        sheet_of({{"Nama Murid", "Nomor Nasional", "Kelas"}, {"Ani Lestari", "0011111111", "7A"}}),
        {{"Nama Murid", MemberField::name}, {"nomor nasional", MemberField::nisn}});
    EXPECT_TRUE(list.faults.empty()) << testing::PrintToString(texts_of(list.faults));
    // ASSERT and not EXPECT, because the lines below index the first member and must not run on an
    // empty list.
    ASSERT_EQ(list.members.size(), 1U);
    EXPECT_EQ(list.members[0].entry.name, "Ani Lestari");
    EXPECT_EQ(list.members[0].entry.nisn, "0011111111");
}

TEST(MemberList, TheHeadingRowFollowsTheTitleRows) {
    // Rows 1 and 2 hold a title and the school's name, so the heading is found in row 3 by its
    // contents and not by its place. The "No" column names no field and is passed over.
    const auto list = domain::read_member_list(sheet_of({{"Daftar Peserta Didik"},
                                                         {"SMP Negeri 9 Baru"},
                                                         {"No", "Nama", "NIPD", "JK", "NISN", "Rombel Saat Ini"},
                                                         {"1", "Ani  Lestari", "2425001", "P", "0011111111", "7A"}}),
                                               {});
    EXPECT_TRUE(list.faults.empty());
    ASSERT_EQ(list.members.size(), 1U);
    const domain::ListedMember& ani = list.members[0];
    // The row is the one in the sheet, counted with the title rows, so that a message points to
    // the line the school sees: the first member here is on row 4.
    EXPECT_EQ(ani.row, 4);
    // There is no Jenis Anggota column in this sheet; the kind is told from what the row itself
    // holds.
    EXPECT_EQ(ani.entry.member_type, "student");
    // The cell has two spaces between the names, and a run of spaces is read as one.
    EXPECT_EQ(ani.entry.name, "Ani Lestari");
    EXPECT_EQ(ani.entry.nis, "2425001");
    EXPECT_EQ(ani.entry.gender, "P");
    EXPECT_EQ(ani.entry.class_name, "7A");
}

struct SheetCase {
    const char* name;
    // The whole sheet with its heading row, unlike RowCase, which holds a single row under a fixed
    // heading.
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> faults;
};

void PrintTo(const SheetCase& c, std::ostream* os) {
    *os << c.name;
}

class HeadingFaultTest : public ::testing::TestWithParam<SheetCase> {};

// A fault in the columns must stand alone. If the rows were still checked without a usable
// heading, each of them would add faults that only repeat the first.
TEST_P(HeadingFaultTest, IsTheOnlyFaultSaid) {
    const auto list = domain::read_member_list(sheet_of(GetParam().rows), {});
    EXPECT_EQ(texts_of(list.faults), GetParam().faults);
    EXPECT_TRUE(list.members.empty());
}

// A row with some known headings is taken as the heading row, so the fault can name row 1 and the
// column it lacks: "NISN, Kelas" lacks Nama, "Nama, Kelas" lacks a number. When no row looks like
// a heading, the message has no row to name and offers --map instead. A sheet without rows and a
// sheet with only a heading are told apart by different sentences.
INSTANTIATE_TEST_SUITE_P(
    Columns, HeadingFaultTest,
    ::testing::Values(
        SheetCase{"no_name_column",
                  {{"NISN", "Kelas"}, {"0011111111", "7A"}},
                  {"Baris 1: kolom Nama tidak ada di baris judul."}},
        SheetCase{"no_number_column",
                  {{"Nama", "Kelas"}, {"Ani", "7A"}},
                  {"Baris 1: tidak ada kolom NISN, NIS/NIPD, NIP atau NIK di baris judul."}},
        SheetCase{"no_heading",
                  {{"Ani", "0011111111"}},
                  {"baris judul kolom tidak ditemukan: perlu kolom Nama dan salah satu dari NISN, NIS/NIPD, NIP atau "
                   "NIK (judul lain dapat dipetakan dengan --map JUDUL=bidang)."}},
        SheetCase{"empty", {}, {"berkas tidak berisi data."}},
        SheetCase{"heading_only", {{"Nama", "NISN"}}, {"berkas tidak berisi baris anggota di bawah baris judul."}}));

// Every row below has the heading Nama, NISN, NIS, NIP, NIK, Kelas, JK, E-mail, Jabatan, Jenis Anggota.
struct RowCase {
    const char* name;
    // Cells are placed by position under kFullHeading. A case may stop early: valid_pupil gives
    // eight cells of ten, and the columns it leaves out read as empty.
    std::vector<std::string> cells;
    // Empty for a row that must be accepted.
    std::vector<std::string> faults;
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

// The cases of RowFaultTest and KindTest rely on this order: NISN is the second cell, NIP the
// fourth, Jenis Anggota the tenth. A column put in the middle shifts the cells of both, so a new
// one belongs at the end.
const std::vector<std::string> kFullHeading{"Nama",  "NISN", "NIS",    "NIP",     "NIK",
                                            "Kelas", "JK",   "E-mail", "Jabatan", "Jenis Anggota"};

class RowFaultTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowFaultTest, SaysTheRowAndTheColumn) {
    // The heading is row 1 and the case is row 2, which is why the messages below begin with
    // "Baris 2".
    const auto list = domain::read_member_list(sheet_of({kFullHeading, GetParam().cells}), {});
    EXPECT_EQ(texts_of(list.faults), GetParam().faults);
}

// A number of the wrong length gets a hint only where the cause can be guessed. The nine digits of
// "011111111" suggest a lost leading zero. "1.98001012005011E+17" keeps 15 of the 18 digits, so
// the NIP must be typed again. Nineteen digits, or a NIK of 15, get the plain sentence.
// "00111111O1" has ten characters but a letter O, so length alone is not enough. The class of 51
// letters is one over the limit. Name, gender and e-mail do not tell a pupil from staff, so that
// fault names no column.
INSTANTIATE_TEST_SUITE_P(
    EachCheck, RowFaultTest,
    ::testing::Values(
        RowCase{"valid_pupil", {"Ani", "0011111111", "2425001", "", "", "7A", "P", "ani@contoh.sch.id"}, {}},
        RowCase{"valid_staff", {"Budi", "", "", "198001012005011001", "", "", "L", "", "Guru"}, {}},
        RowCase{"staff_with_nik_only", {"Budi", "", "", "", "3204123456789012", "", "", "", "Guru"}, {}},
        RowCase{"missing_name", {"", "0011111111", "", "", "", "7A"}, {"Baris 2, kolom Nama: nama wajib diisi."}},
        RowCase{
            "short_nisn",
            {"Ani", "011111111", "", "", "", "7A"},
            {"Baris 2, kolom NISN: NISN harus 10 angka; tertulis \"011111111\" (angka 0 di depannya mungkin hilang: "
             "jadikan kolomnya Teks)."}},
        RowCase{"nip_in_exponent_form",
                {"Budi", "", "", "1.98001012005011E+17", "", "", "", "", "Guru"},
                {"Baris 2, kolom NIP: NIP harus 18 angka; tertulis \"1.98001012005011E+17\" (tersimpan sebagai "
                 "bilangan: jadikan kolomnya Teks lalu ketik ulang nomornya)."}},
        RowCase{"nisn_with_letters",
                {"Ani", "00111111O1", "", "", "", "7A"},
                {"Baris 2, kolom NISN: NISN harus 10 angka; tertulis \"00111111O1\"."}},
        RowCase{"nineteen_digit_nip",
                {"Budi", "", "", "1980010120050110011", "", "", "", "", "Guru"},
                {"Baris 2, kolom NIP: NIP harus 18 angka; tertulis \"1980010120050110011\"."}},
        RowCase{"short_nik",
                {"Budi", "", "", "", "320412345678901", "", "", "", "Guru"},
                {"Baris 2, kolom NIK: NIK harus 16 angka; tertulis \"320412345678901\"."}},
        RowCase{"pupil_without_nisn",
                {"Ani", "", "2425001", "", "", "7A"},
                {"Baris 2, kolom NISN: NISN wajib diisi untuk siswa (10 angka)."}},
        RowCase{"staff_without_numbers",
                {"Budi", "", "", "", "", "", "", "", "", "guru"},
                {"Baris 2, kolom NIP: pegawai perlu NIP (18 angka) atau NIK (16 angka)."}},
        RowCase{"unknown_kind",
                {"Ani", "0011111111", "", "", "", "7A", "", "", "", "alumni"},
                {"Baris 2, kolom Jenis Anggota: jenis anggota \"alumni\" tidak dikenal; tulis siswa atau pegawai."}},
        RowCase{"no_kind_to_tell",
                {"Ani", "", "", "", "", "", "P", "ani@contoh.sch.id"},
                {"Baris 2: tidak jelas siswa atau pegawai: isi NISN, NIP, atau kolom Jenis Anggota."}},
        RowCase{"gender",
                {"Ani", "0011111111", "", "", "", "7A", "X"},
                {"Baris 2, kolom JK: JK harus L atau P; tertulis \"X\"."}},
        RowCase{"email",
                {"Ani", "0011111111", "", "", "", "7A", "", "ani@"},
                {"Baris 2, kolom E-mail: \"ani@\" bukan alamat e-mail."}},
        RowCase{"control_character",
                {"Ani\x07", "0011111111", "", "", "", "7A"},
                {"Baris 2, kolom Nama: berisi karakter yang tidak diizinkan (karakter kendali atau teks bukan "
                 "UTF-8)."}},
        RowCase{"long_class",
                {"Ani", "0011111111", "", "", "", std::string(51, 'K')},
                {"Baris 2, kolom Kelas: Kelas paling panjang 50 karakter."}}));

// What is read of a row: its kind and its numbers.
struct KindCase {
    const char* name;
    std::vector<std::string> cells;
    // The expected values in this struct are compared with the strings of the entry; an empty text
    // means that the field must come out empty.
    const char* member_type;
    const char* nisn;
    const char* nip;
    const char* nik;
    const char* gender;
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class KindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(KindTest, TellsPupilsAndStaffApartAndReadsTheirNumbers) {
    const auto list = domain::read_member_list(sheet_of({kFullHeading, GetParam().cells}), {});
    // A row with a fault may give no member, so the test stops here and prints the faults instead
    // of failing on the index below.
    ASSERT_TRUE(list.faults.empty()) << testing::PrintToString(texts_of(list.faults));
    ASSERT_EQ(list.members.size(), 1U);
    const domain::MemberEntry& read = list.members[0].entry;
    EXPECT_EQ(read.member_type, GetParam().member_type);
    EXPECT_EQ(read.nisn, GetParam().nisn);
    EXPECT_EQ(read.nip, GetParam().nip);
    EXPECT_EQ(read.nik, GetParam().nik);
    EXPECT_EQ(read.gender, GetParam().gender);
}

// Numbers are cleaned before they are checked: the apostrophe that marks text in a spreadsheet is
// dropped, and "19800101 200501 1 001" becomes the 18 digits 198001012005011001. Words for the
// gender become L or P. A position makes the holder of a NIK an employee, and so does "Tendik" in
// the kind column. A NIK does not make staff of a pupil who has a NISN.
INSTANTIATE_TEST_SUITE_P(
    ByNumberOrColumn, KindTest,
    ::testing::Values(
        KindCase{"nisn", {"Ani", "0011111111"}, "student", "0011111111", "", "", ""},
        KindCase{"nisn_marked_as_text", {"Ani", "'0011111111"}, "student", "0011111111", "", "", ""},
        KindCase{
            "nip_in_groups", {"Budi", "", "", "19800101 200501 1 001"}, "employee", "", "198001012005011001", "", ""},
        KindCase{"position_and_nik",
                 {"Budi", "", "", "", "3204123456789012", "", "laki-laki", "", "Pustakawan"},
                 "employee",
                 "",
                 "",
                 "3204123456789012",
                 "L"},
        KindCase{"kind_column",
                 {"Sri", "", "", "", "3204123456789012", "", "Perempuan", "", "", "Tendik"},
                 "employee",
                 "",
                 "",
                 "3204123456789012",
                 "P"},
        KindCase{"pupil_with_nik",
                 {"Ani", "0011111111", "", "", "3204123456789012", "7A", "", "", "", "Peserta Didik"},
                 "student",
                 "0011111111",
                 "",
                 "3204123456789012",
                 ""}));

// The names differ on purpose: two rows clash through their number alone. The fault is put on the
// later row and names the earlier one, so row 4 points to row 2 and row 5 to row 3. NISN and NIP
// are both covered.
TEST(MemberList, ANumberNamesOneRowOnly) {
    const auto list = domain::read_member_list(sheet_of({{"Nama", "NISN", "NIP"},
                                                         {"Ani", "0011111111", ""},
                                                         {"Budi", "", "198001012005011001"},
                                                         {"Ana", "0011111111", ""},
                                                         {"Bud", "", "198001012005011001"}}),
                                               {});
    EXPECT_EQ(texts_of(list.faults),
              (std::vector<std::string>{"Baris 4, kolom NISN: NISN 0011111111 sudah tertulis di baris 2.",
                                        "Baris 5, kolom NIP: NIP 198001012005011001 sudah tertulis di baris 3."}));
}

TEST(MemberList, FormulasAndMergedCellsInTheRowsReadAreFaults) {
    domain::Sheet sheet = sheet_of({{"Daftar Peserta Didik"},
                                    {"Nama", "NISN", "Tempat Lahir"},
                                    {"Ani", "0011111111", "Bandung"},
                                    {"Budi", "0011111112", "Bandung"},
                                    {"Cici", "0011111113", "Bandung"}});
    using Kind = domain::SheetMark::Kind;
    // Each mark holds its kind, its row counted from 1, and its first and last column counted from
    // 0, with the last one included. {merged, 5, 0, 1} therefore covers Nama and NISN of row 5,
    // yet gives one fault, named after the first column. Marks on or above the heading row, and
    // marks in a column that is not read, give none.
    sheet.marks = {
        {Kind::merged, 1, 0, 2},   // the title over three columns
        {Kind::merged, 2, 0, 0},   // a heading over two rows
        {Kind::formula, 3, 2, 2},  // a column that is not read
        {Kind::formula, 4, 1, 1}, {Kind::merged, 5, 0, 1},
    };
    const auto list = domain::read_member_list(sheet, {});
    EXPECT_EQ(texts_of(list.faults),
              (std::vector<std::string>{
                  "Baris 4, kolom NISN: sel berisi rumus; salin lalu tempel sebagai nilai sebelum mengimpor.",
                  "Baris 5, kolom Nama: sel digabung (merge); pisahkan gabungan sel dan isi setiap baris sendiri."}));
    // Only the rows with a fault are left out. Ani's row also has a formula, but in Tempat Lahir,
    // so it is still read.
    ASSERT_EQ(list.members.size(), 1U);
    EXPECT_EQ(list.members[0].entry.name, "Ani");
}

// The plan of a list against the members the library already has.
domain::KnownMember known(std::int64_t id, domain::MemberEntry entry, bool inactive = false) {
    // The code is "KODE-" and the id, a form unlike the "SIS-" codes given to new members. A clash
    // of codes thus happens only in a test that sets one by hand.
    return domain::KnownMember{id, std::move(entry), "KODE-" + std::to_string(id), inactive};
}

// The other fields stay empty, as for a member of whom the library knows no more. Tests add what
// they need, such as an e-mail address.
domain::MemberEntry pupil(const char* name, const char* nisn, const char* class_name) {
    domain::MemberEntry entry;
    entry.member_type = "student";
    entry.name = name;
    entry.nisn = nisn;
    entry.class_name = class_name;
    return entry;
}

// An empty text for nip or nik means that the library does not have that number.
domain::MemberEntry staff(const char* name, const char* nip, const char* nik, const char* job_title) {
    domain::MemberEntry entry;
    entry.member_type = "employee";
    entry.name = name;
    entry.nip = nip;
    entry.nik = nik;
    entry.job_title = job_title;
    return entry;
}

domain::MemberImportPlan plan_of(std::vector<std::vector<std::string>> rows,
                                 const std::vector<domain::KnownMember>& library, bool mark_missing_left = false) {
    // Rows pass through the real reader first, without a heading map, so these tests cover reading
    // and planning together. Rows must carry a valid heading and valid numbers to reach the plan.
    return domain::plan_member_import(domain::read_member_list(sheet_of(std::move(rows)), {}), library,
                                      mark_missing_left);
}

TEST(MemberImportPlan, AddsNewcomersUpdatesClassesAndKeepsTheRest) {
    const std::vector<domain::KnownMember> library{known(1, pupil("Ani Lestari", "0011111111", "7A")),
                                                   known(2, pupil("Budi Santoso", "0011111112", "7B"))};
    // The NISN finds the member. "ANI  LESTARI" is the same name as "Ani Lestari" but for capitals
    // and spaces, so it is an update and not a conflict.
    const auto plan = plan_of({{"Nama", "NISN", "Kelas"},
                               {"ANI  LESTARI", "0011111111", "8A"},
                               {"Budi Santoso", "0011111112", "7B"},
                               {"Cici Permata", "0011111113", "7C"}},
                              library);
    EXPECT_TRUE(plan.faults.empty());
    ASSERT_EQ(plan.updates.size(), 1U);
    EXPECT_EQ(plan.updates[0].id, 1);
    EXPECT_EQ(plan.updates[0].entry.class_name, "8A");
    EXPECT_EQ(plan.updates[0].entry.name, "ANI LESTARI");
    // The changes follow the order of the fields, name before class, each with the old and the new
    // value. They are compared as text, arrow included.
    EXPECT_EQ(plan.updates[0].changes, (std::vector<std::string>{"Nama: Ani Lestari → ANI LESTARI", "Kelas: 7A → 8A"}));
    EXPECT_EQ(plan.unchanged, 1U);
    ASSERT_EQ(plan.additions.size(), 1U);
    // The row of the sheet, kept so that an addition can be traced back to the school's file.
    EXPECT_EQ(plan.additions[0].row, 4);
    // The code of a new pupil is "SIS-" followed by the NISN.
    EXPECT_EQ(plan.additions[0].member_code, "SIS-0011111113");
    EXPECT_TRUE(plan.leaving.empty());
}

TEST(MemberImportPlan, AnExistingNumberOnAnotherNameIsAFault) {
    // A known number beside a quite different name is more likely a mistyped number than a new
    // name. Taking it as an update would rename Ani to Budi and give him her record.
    const auto plan = plan_of({{"Nama", "NISN"}, {"Budi Hartono", "0011111111"}},
                              {known(1, pupil("Ani Lestari", "0011111111", "7A"))});
    EXPECT_EQ(texts_of(plan.faults),
              (std::vector<std::string>{"Baris 2, kolom Nama: NISN 0011111111 milik anggota \"Ani Lestari\", bukan "
                                        "\"Budi Hartono\"; periksa nomornya."}));
    // The row with the fault must not slip through as a new member or as a change.
    EXPECT_TRUE(plan.additions.empty());
    EXPECT_TRUE(plan.updates.empty());
}

TEST(MemberImportPlan, AnEmptyCellOrAMissingColumnKeepsWhatTheLibraryKnows) {
    domain::MemberEntry ani = pupil("Ani", "0011111111", "7A");
    ani.email = "ani@contoh.sch.id";
    // Two ways of saying nothing are tried at once: the Kelas cell is empty, and there is no
    // e-mail column. Neither may wipe out "7A" or the address, so the member counts as unchanged.
    const auto plan = plan_of({{"Nama", "NISN", "Kelas"}, {"Ani", "0011111111", ""}}, {known(1, ani)});
    EXPECT_TRUE(plan.updates.empty());
    EXPECT_EQ(plan.unchanged, 1U);
}

TEST(MemberImportPlan, StaffAreMatchedOnTheirNipElseTheirNik) {
    const std::vector<domain::KnownMember> library{
        known(1, staff("Budi", "198001012005011001", "", "Guru")),
        known(2, staff("Sri", "", "3204123456789012", "Tata Usaha")),
    };
    // Budi is found by his NIP. Sri's NIP is not in the library, so the search goes on to her NIK,
    // finds member 2, and the NIP becomes a change. Without that second step she would be added
    // twice.
    const auto plan = plan_of({{"Nama", "NIP", "NIK", "Jabatan"},
                               {"Budi", "198001012005011001", "", "Kepala Perpustakaan"},
                               {"Sri", "199001012015012001", "3204123456789012", "Tata Usaha"}},
                              library);
    EXPECT_TRUE(plan.faults.empty());
    ASSERT_EQ(plan.updates.size(), 2U);
    EXPECT_EQ(plan.updates[0].changes, (std::vector<std::string>{"Jabatan: Guru → Kepala Perpustakaan"}));
    EXPECT_EQ(plan.updates[1].id, 2);
    // A field that was empty is shown as "(kosong)", so the change still reads as old value and
    // new value.
    EXPECT_EQ(plan.updates[1].changes, (std::vector<std::string>{"NIP: (kosong) → 199001012015012001"}));
    EXPECT_TRUE(plan.additions.empty());
}

TEST(MemberImportPlan, MembersMissingFromTheListLeaveOnlyWhenAskedAndOnlyOfTheListsKind) {
    // One member for each reason to stay or go: Ani is listed, Budi is an active pupil who is not,
    // Cici is already inactive, and Dedi is staff, of whom a list of pupils says nothing.
    const std::vector<domain::KnownMember> library{
        known(1, pupil("Ani", "0011111111", "7A")),
        known(2, pupil("Budi", "0011111112", "7A")),
        known(3, pupil("Cici", "0011111113", "7A"), true),
        known(4, staff("Dedi", "198001012005011001", "", "Guru")),
    };
    const std::vector<std::vector<std::string>> rows{{"Nama", "NISN"}, {"Ani", "0011111111"}};
    // The same rows are planned twice. Without the flag nobody leaves, so a partial list, such as
    // one class, does no harm.
    EXPECT_TRUE(plan_of(rows, library).leaving.empty());
    const auto plan = plan_of(rows, library, true);
    ASSERT_EQ(plan.leaving.size(), 1U);
    EXPECT_EQ(plan.leaving[0].id, 2);
}

TEST(MemberImportPlan, AMemberWhoLeftAndIsListedAgainIsActiveAgain) {
    // Name, number and class agree with the library, so being inactive is the only difference. It
    // must be enough for an update; otherwise the member would be counted as unchanged and stay
    // inactive.
    const auto plan = plan_of({{"Nama", "NISN", "Kelas"}, {"Ani", "0011111111", "7A"}},
                              {known(1, pupil("Ani", "0011111111", "7A"), true)});
    ASSERT_EQ(plan.updates.size(), 1U);
    EXPECT_EQ(plan.updates[0].changes, (std::vector<std::string>{"aktif kembali"}));
}

TEST(MemberImportPlan, ANewMembersCodeIsNeverAnothersCode) {
    domain::KnownMember other = known(1, pupil("Ani", "0011111111", "7A"));
    // Member 1 is given the very code that the NISN 0011111112 would lead to, though the member's
    // own NISN is another.
    other.member_code = "SIS-0011111112";
    const auto plan = plan_of({{"Nama", "NISN"}, {"Budi", "0011111112"}}, {other});
    ASSERT_EQ(plan.additions.size(), 1U);
    // The code is taken, so "-2" is added to it. The newcomer is still an addition: a clash of
    // codes does not make two people one.
    EXPECT_EQ(plan.additions[0].member_code, "SIS-0011111112-2");
}

}  // namespace
}  // namespace kawira
