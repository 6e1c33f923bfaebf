// `kawira-service import-members` run as the school's IT person runs it, on
// the database of a service that is serving: the national student list and a
// staff list in, next year's list over them, and broken files refused whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "support/program_run.hpp"
#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

// This path and the next come in as compile definitions, so the tests run the programs the build
// points them to.
const std::string kProgram = KAWIRA_SERVICE_PROGRAM;
const std::string kMemberList = KAWIRA_MEMBER_LIST_SCRIPT;
const std::string kScanMember = "/api/modules/perpustakaan/qr/scan-member";
const std::string kLoans = "/api/modules/perpustakaan/loans";

// The list writer's pupil i: its NISN and class, as tests/support/member_list.py writes them.
std::string pupil_nisn(int i) {
    // Adding 100000000 keeps the number at nine digits for the small i used here, and the zero in
    // front makes ten: pupil 500 is 0100000500.
    const std::string digits = std::to_string(100000000 + i);
    return "0" + digits;
}

// `arguments` start with the kind of list: pupils or staff.
std::string write_list(const std::filesystem::path& path, std::vector<std::string> arguments) {
    // Puts the path straight after the kind, so {"pupils", "--count", "20"} runs as pupils, path,
    // --count, 20. The vector must hold at least the kind, or begin() + 1 points past its end.
    arguments.insert(arguments.begin() + 1, path.string());
    const ProgramResult written = run_program(kMemberList, arguments);
    EXPECT_EQ(written.exit_code, 0) << written.err;
    return path.string();
}

std::string write_file(const std::filesystem::path& path, const std::string& bytes) {
    // Binary mode keeps line ends and bytes such as \xE9 as given. The temporary stream closes at
    // the end of this statement, so the file is complete before its path is handed on.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// Starts the real program as a separate process on the database file the service has open, so each
// import here also tests the two side by side. The options go after the file name.
ProgramResult import_members(const TestService& service, const std::string& file,
                             const std::vector<std::string>& options = {}) {
    std::vector<std::string> arguments{"import-members", "--db",      service.database_path().string(),
                                       "--school",       kSchoolCode, file};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return run_program(kProgram, arguments);
}

json scan(TestService& service, const std::string& code) {
    // The code goes out under both keys, qr_content and code. A status other than 200 is recorded
    // with the code, and the test carries on.
    const HttpResult answer = service.post(kScanMember, json{{"qr_content", code}, {"code", code}});
    EXPECT_EQ(answer.status, 200) << code << ": " << answer.body;
    return answer.json()["data"];
}

std::int64_t member_id(TestService& service, const std::string& nisn) {
    SQLite::Statement query(service.db(), "SELECT id FROM members WHERE nisn = ?");
    query.bind(1, nisn);
    // 0 stands for a NISN that no member has.
    return query.executeStep() ? query.getColumn(0).getInt64() : 0;
}

std::int64_t count(TestService& service, const std::string& where) {
    // The condition is pasted into the SQL as it stands, so pass only text written in the test.
    // "1" holds for each row and counts the whole table.
    return service.db().execAndGet("SELECT COUNT(*) FROM members WHERE " + where).getInt64();
}

// Takes one database through two school years: both lists in, a loan to a pupil about to leave, a
// trial run, the real run, then the same file once more. The steps build on each other, so the
// counts further down depend on those above.
TEST(ImportMembers, TheSchoolsListsComeInAndNextYearsListChangesExactlyWhatChanged) {
    TestService service;
    TempDir dir;
    // The pupils come as a workbook and the staff as CSV, so both formats pass through the same
    // import.
    const std::string pupils = write_list(dir.path() / "peserta-didik.xlsx", {"pupils", "--count", "1000"});
    const std::string staff = write_list(dir.path() / "pegawai.csv", {"staff", "--count", "30"});

    const ProgramResult first = import_members(service, pupils);
    ASSERT_EQ(first.exit_code, 0) << first.err;
    EXPECT_EQ(first.out, "Anggota sekolah SMPUJI01: 1000 ditambahkan, 0 diperbarui, 0 tidak berubah, 0 keluar.\n");
    const ProgramResult staffed = import_members(service, staff);
    ASSERT_EQ(staffed.exit_code, 0) << staffed.err;
    EXPECT_EQ(staffed.out, "Anggota sekolah SMPUJI01: 30 ditambahkan, 0 diperbarui, 0 tidak berubah, 0 keluar.\n");

    // The desk finds them by the numbers on their cards.
    const json pupil = scan(service, pupil_nisn(500));
    EXPECT_EQ(pupil["member"]["name"], "Sari Hidayat 501");
    EXPECT_EQ(pupil["member"]["class_name"], "9E");
    EXPECT_EQ(scan(service, "197101012006012001")["member"]["name"], "Bunga Saputra, S.Pd.");
    EXPECT_EQ(scan(service, "3273700000000004")["member"]["name"], "Eko Hidayat, S.Pd.");  // no NIP: by NIK

    // A pupil who leaves with a book out keeps the loan and can still bring it back.
    const auto book = service.add_book("Laskar Pelangi", 3);
    // Pupil 0 is chosen because the next list drops the first ten, pupils 0 to 9.
    const auto leaver = member_id(service, pupil_nisn(0));
    const HttpResult lent = service.post(kLoans, json{{"borrower_id", leaver}, {"book_id", book}});
    ASSERT_EQ(lent.status, 201) << lent.body;

    // Of 1000 pupils, 0 to 9 are gone, 10 to 59 change and 1000 to 1019 are new. That leaves 1000
    // - 10 - 50 = 940 unchanged and 1010 pupils in the file.
    const std::string next_year =
        write_list(dir.path() / "peserta-didik-2028.xlsx",
                   {"pupils", "--count", "1000", "--gone", "10", "--changed", "50", "--new", "20"});
    const ProgramResult planned = import_members(service, next_year, {"--mark-missing-left", "--dry-run"});
    ASSERT_EQ(planned.exit_code, 0) << planned.err;
    // Pupil 10 is the first one left in the new file, and its row is 7, so the list writer starts
    // its pupils there. The line names the old and the new class, which lets the operator check a
    // change before it is made.
    EXPECT_NE(planned.out.find("ubah\tbaris 7\tsiswa\t" + pupil_nisn(10) + "\tKartika Pratama 11\tKelas: 8D → 9D\n"),
              std::string::npos)
        << planned.out;
    // Someone who left has no row in the file, hence the dash in the place of the row number.
    EXPECT_NE(planned.out.find("keluar\t-\tsiswa\t" + pupil_nisn(0) + "\tAdi Pratama 1\t7A\n"), std::string::npos);
    EXPECT_NE(planned.out.find("Uji coba, tidak ada yang ditulis. Akan: 20 ditambahkan, 50 diperbarui, 940 tidak "
                               "berubah, 10 keluar.\n"),
              std::string::npos);
    // The trial run announced 20 additions and 10 departures, yet the table still holds 1000
    // pupils and 30 staff, none of them marked as left.
    EXPECT_EQ(count(service, "inactive = 1"), 0);
    EXPECT_EQ(count(service, "1"), 1030);

    const ProgramResult second = import_members(service, next_year, {"--mark-missing-left"});
    ASSERT_EQ(second.exit_code, 0) << second.err;
    EXPECT_EQ(second.out, "Anggota sekolah SMPUJI01: 20 ditambahkan, 50 diperbarui, 940 tidak berubah, 10 keluar.\n");
    // 1030 + 20: the ten who left are marked and not deleted, so they still count.
    EXPECT_EQ(count(service, "1"), 1050);
    EXPECT_EQ(count(service, "inactive = 1"), 10);
    // BETWEEN compares text here, which matches the order of the numbers because each NISN has ten
    // digits. It shows that precisely pupils 0 to 9 were marked.
    EXPECT_EQ(count(service, "inactive = 1 AND nisn BETWEEN '" + pupil_nisn(0) + "' AND '" + pupil_nisn(9) + "'"), 10);
    EXPECT_EQ(count(service, "member_type = 'employee' AND inactive = 0"), 30);  // the pupils' list leaves staff be
    EXPECT_EQ(scan(service, pupil_nisn(10))["member"]["class_name"], "9D");
    EXPECT_EQ(scan(service, pupil_nisn(60))["member"]["class_name"], "7C");  // the 51st after the gone: unchanged
    // The last of the 20 new pupils. The names count from 1 and the index from 0, so pupil 1019 is
    // called 1020.
    EXPECT_EQ(scan(service, pupil_nisn(1019))["member"]["name"], "Hana Harahap 1020");

    // A card still scans after its owner has left; the desk sees the reason for the block and the
    // book that has to come back.
    const json left = scan(service, pupil_nisn(0));
    EXPECT_EQ(left["lending_blocked_reason"],
              "Adi Pratama 1 sudah tidak aktif sebagai anggota (keluar dari sekolah) dan tidak dapat meminjam.");
    EXPECT_EQ(left["active_loans"].size(), 1U);
    // Two of the three copies are free, so the 409 is about the pupil having left, as the matching
    // message confirms.
    const HttpResult refused = service.post(kLoans, json{{"borrower_id", leaver}, {"book_id", book}});
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.json()["message"], left["lending_blocked_reason"]);
    const auto loan = lent.json()["data"]["id"].get<std::int64_t>();
    // Being inactive stops new loans but not the return of an old one.
    EXPECT_EQ(service.post(kLoans + "/" + std::to_string(loan) + "/return", json::object()).status, 200);

    // The same list again changes nothing.
    const ProgramResult again = import_members(service, next_year, {"--mark-missing-left"});
    // The 940 unchanged, 50 updated and 20 new pupils now all match, which makes 1010. Those
    // already marked as left are not reported as leaving again.
    EXPECT_EQ(again.out, "Anggota sekolah SMPUJI01: 0 ditambahkan, 0 diperbarui, 1010 tidak berubah, 0 keluar.\n");
}

// A broken file: what it is, how the test writes it, and what the operator reads.
struct BrokenFile {
    const char* name;
    // Runs inside the test and gets the test's own temporary directory. It returns the path of the
    // file it wrote there.
    std::function<std::string(const std::filesystem::path&)> write;
    // Searched for within the error output, so a fragment such as " kosong." is enough and the
    // file's path need not be known.
    const char* message;
};

void PrintTo(const BrokenFile& c, std::ostream* os) {
    *os << c.name;
}

class BrokenFileTest : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenFileTest, IsRefusedWithItsRowAndNothingIsWritten) {
    TestService service;
    // Gives the import something to damage. With --mark-missing-left, a file that was applied in
    // spite of its fault could mark her as left, since most of these files do not list her NISN.
    service.add_student("Ani Lestari", "0011111111");
    // Joins id, name, NISN, class and the inactive flag into one text, which is built again after
    // the run and compared.
    const std::string before =
        service.db()
            .execAndGet("SELECT group_concat(id || name || nisn || class_name || inactive) FROM members")
            .getString();
    TempDir dir;
    const std::string file = GetParam().write(dir.path());

    const ProgramResult refused = import_members(service, file, {"--mark-missing-left"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.err.find(GetParam().message), std::string::npos) << refused.err;
    // A refusal goes to the error output alone; a summary on standard output would suggest that
    // something had been imported.
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(service.db()
                  .execAndGet("SELECT group_concat(id || name || nisn || class_name || inactive) FROM members")
                  .getString(),
              before);
}

INSTANTIATE_TEST_SUITE_P(
    EachFault, BrokenFileTest,
    ::testing::Values(
        BrokenFile{"wrong_encoding",
                   [](const auto& dir) {
                       // \xE9 followed by a space is not valid UTF-8. The heading counts as row 1,
                       // so the fault is in row 3, and the good row before it must not be kept
                       // either.
                       return write_file(dir / "ansi.csv",
                                         "Nama;NISN;Kelas\nBudi;0022222222;7A\nAndr\xE9 Susanto;0033333333;7B\n");
                   },
                   "Baris 3: teks bukan UTF-8 (berkas mungkin disimpan sebagai ANSI atau Windows-1252); simpan ulang "
                   "sebagai \"CSV UTF-8\"."},
        BrokenFile{"missing_column",
                   [](const auto& dir) { return write_file(dir / "tanpa-nama.csv", "NISN,Kelas\n0022222222,7A\n"); },
                   "Baris 1: kolom Nama tidak ada di baris judul."},
        BrokenFile{"duplicate_nisn",
                   [](const auto& dir) {
                       // The writer's first pupil stands in row 7, so pupil n is in row n + 6: the
                       // ninth is in row 15 and repeats the number of the first, 0100000000. The
                       // fifth and seventh pupils in the cases below give rows 11 and 13 in the
                       // same way.
                       return write_list(dir / "ganda.xlsx", {"pupils", "--count", "20", "--repeat-nisn-at", "9"});
                   },
                   "Baris 15, kolom NISN: NISN 0100000000 sudah tertulis di baris 7."},
        BrokenFile{"nineteen_digit_nip",
                   [](const auto& dir) {
                       // Row 2 holds a proper NIP of 18 digits, so the message has to single out
                       // row 3, where the number is one digit too long.
                       return write_file(dir / "pegawai.csv",
                                         "Nama,NIP,Jabatan\nBudi Santoso,198001012005011001,Guru\n"
                                         "Sri Wahyuni,1980010120050120011,Guru\n");
                   },
                   "Baris 3, kolom NIP: NIP harus 18 angka; tertulis \"1980010120050120011\"."},
        BrokenFile{"empty_file", [](const auto& dir) { return write_file(dir / "kosong.xlsx", ""); }, " kosong."},
        BrokenFile{"fifty_megabytes",
                   [](const auto& dir) {
                       const std::string path = write_file(dir / "besar.csv", "Nama,NISN\nBudi,0022222222\n");
                       // Stretches a small, well-formed list to 50 MB without writing that much
                       // through the stream. Its first rows are in order, so the size alone has to
                       // be the ground for refusal.
                       std::filesystem::resize_file(path, 50ull * 1024 * 1024);
                       return path;
                   },
                   " berukuran 50 MB; paling besar 20 MB."},
        BrokenFile{"formula_cell",
                   [](const auto& dir) {
                       return write_list(dir / "rumus.xlsx", {"pupils", "--count", "20", "--formula-at", "5"});
                   },
                   "Baris 11, kolom Nama: sel berisi rumus; salin lalu tempel sebagai nilai sebelum mengimpor."},
        BrokenFile{"merged_cell",
                   [](const auto& dir) {
                       return write_list(dir / "gabung.xlsx", {"pupils", "--count", "20", "--merge-at", "7"});
                   },
                   "Baris 13, kolom Nama: sel digabung (merge); pisahkan gabungan sel dan isi setiap baris sendiri."},
        BrokenFile{"existing_number_on_another_name",
                   [](const auto& dir) {
                       // Row 3 gives the number of the member added at the start under another
                       // name. The import takes this for a wrong number and refuses, where
                       // renaming her would hand her record to somebody else. Budi in row 2 would
                       // be a valid addition and must stay out too.
                       return write_file(dir / "salah.csv",
                                         "Nama,NISN,Kelas\nBudi,0022222222,7A\nAni Wulandari,0011111111,8A\n");
                   },
                   "Baris 3, kolom Nama: NISN 0011111111 milik anggota \"Ani Lestari\", bukan \"Ani Wulandari\"; "
                   "periksa nomornya."}));

// The same file is refused with its own headings and accepted once two of them are mapped. Kelas
// is a heading the import already knows, so it needs no mapping.
TEST(ImportMembers, HeadingsOfTheSchoolsOwnAreMapped) {
    TestService service;
    TempDir dir;
    const std::string file =
        write_file(dir.path() / "murid.csv", "Nama Murid;Nomor Nasional;Kelas\nBudi Santoso;0022222222;7A\n");
    const ProgramResult unmapped = import_members(service, file);
    EXPECT_EQ(unmapped.exit_code, 1);
    // Each --map pairs one heading of the file with one field, heading first, and the option may
    // be repeated.
    const ProgramResult mapped =
        import_members(service, file, {"--map", "Nama Murid=nama", "--map", "Nomor Nasional=nisn"});
    ASSERT_EQ(mapped.exit_code, 0) << mapped.err;
    EXPECT_EQ(scan(service, "0022222222")["member"]["name"], "Budi Santoso");
    // A mapping without "=" is a mistake in the command line and ends with 2, while a file that is
    // refused ends with 1. Scripts can tell the two apart.
    EXPECT_EQ(import_members(service, file, {"--map", "Nama Murid"}).exit_code, 2);
}

}  // namespace
}  // namespace kawira::testing
