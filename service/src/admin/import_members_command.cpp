/*
 * Brings a school's member list from a file into the database and reports the result.
 * run_import_members parses the heading maps, reads the file into a member list, opens the
 * database and hands both to domain::import_members, whose outcome carries a plan. Faults in that
 * plan are printed first and end the run; a dry run prints the plan line by line, a real run its
 * summary. The small helpers choose the words and fields for a student or for staff.
 */
#include "admin/import_members_command.hpp"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "admin/member_list_file.hpp"
#include "storage/database.hpp"
#include "usecases/member_import.hpp"

namespace kawira::admin {
namespace {

// Limits the fault lines on the terminal; print_faults still gives the full count.
constexpr std::size_t kFaultsShown = 100;

// Any member type other than "student" is shown as staff, here and in the two functions below.
std::string kind_of(const domain::MemberEntry& entry) {
    return entry.member_type == "student" ? "siswa" : "pegawai";
}

// Gives the number a member is shown by: the NISN for a student, otherwise the NIP, or the NIK
// when the NIP is empty.
std::string number_of(const domain::MemberEntry& entry) {
    if (entry.member_type == "student") return entry.nisn;
    return entry.nip.empty() ? entry.nik : entry.nip;
}

std::string group_of(const domain::MemberEntry& entry) {
    return entry.member_type == "student" ? entry.class_name : entry.job_title;
}

// A bar redrawn in place, only when it moves by a whole percent.
class ProgressBar {
public:
    // Called with the rows written so far and the total. The carriage return puts the cursor back
    // at the start of the line, so each drawing covers the one before.
    void operator()(std::size_t written, std::size_t total) {
        // An empty list counts as finished, which also avoids a division by zero.
        const std::size_t percent = total == 0 ? 100 : written * 100 / total;
        // The last call is drawn even if the percentage has not moved, because it also ends the
        // line.
        if (percent == shown_ && written != total) return;
        shown_ = percent;
        constexpr std::size_t kWidth = 30;
        // At 50 percent, 50 * 30 / 100 gives 15 marks and leaves 15 dots.
        const std::size_t filled = percent * kWidth / 100;
        std::printf("\rMenulis anggota [%s%s] %3zu%% (%zu/%zu)", std::string(filled, '#').c_str(),
                    std::string(kWidth - filled, '.').c_str(), percent, written, total);
        if (written == total) std::printf("\n");
        // Needed because the line has no newline yet, and a buffered stdout could hold it back.
        std::fflush(stdout);
    }

private:
    // No percentage can equal 101, so the first call draws the bar even at 0 percent.
    std::size_t shown_ = 101;
};

void print_faults(const std::string& file, const std::vector<domain::ImportFault>& faults) {
    std::cerr << "Berkas " << file << " tidak diimpor; tidak ada data yang diubah. " << faults.size()
              << " kesalahan:\n";
    for (std::size_t i = 0; i < faults.size() && i < kFaultsShown; ++i) {
        std::cerr << "  " << domain::fault_text(faults[i]) << "\n";
    }
    // With 130 faults, 100 are listed and this line tells of the other 30.
    if (faults.size() > kFaultsShown) std::cerr << "  … dan " << faults.size() - kFaultsShown << " kesalahan lain.\n";
}

// Prints additions, updates and leaving members as tab-separated lines, the first column naming
// the action. Leaving members come from the database and not from the file, so "-" stands in place
// of a row number.
void print_plan(const domain::MemberImportPlan& plan) {
    for (const domain::MemberAddition& member : plan.additions) {
        std::cout << "tambah\tbaris " << member.row << "\t" << kind_of(member.entry) << "\t" << number_of(member.entry)
                  << "\t" << member.entry.name << "\t" << group_of(member.entry) << "\n";
    }
    for (const domain::MemberUpdate& member : plan.updates) {
        std::cout << "ubah\tbaris " << member.row << "\t" << kind_of(member.entry) << "\t" << number_of(member.entry)
                  << "\t" << member.entry.name << "\t";
        for (std::size_t i = 0; i < member.changes.size(); ++i) std::cout << (i ? "; " : "") << member.changes[i];
        std::cout << "\n";
    }
    for (const domain::KnownMember& member : plan.leaving) {
        std::cout << "keluar\t-\t" << kind_of(member.entry) << "\t" << number_of(member.entry) << "\t"
                  << member.entry.name << "\t" << group_of(member.entry) << "\n";
    }
}

std::string summary_of(const domain::MemberImportPlan& plan) {
    return std::to_string(plan.additions.size()) + " ditambahkan, " + std::to_string(plan.updates.size()) +
           " diperbarui, " + std::to_string(plan.unchanged) + " tidak berubah, " + std::to_string(plan.leaving.size()) +
           " keluar";
}

}  // namespace

CLI::App* add_import_members_command(CLI::App& app, ImportMembersOptions& options) {
    CLI::App* command =
        app.add_subcommand("import-members",
                           "Impor daftar siswa atau pegawai sekolah (CSV atau XLSX): tambah yang baru, perbarui yang "
                           "sudah ada (siswa menurut NISN, pegawai menurut NIP atau NIK)");
    // ExistingFile makes a mistyped path a parse error, before anything tries to open a database
    // there.
    command->add_option("--db", options.database, "Berkas basis data SQLite")->required()->check(CLI::ExistingFile);
    command->add_option("--school", options.school, "Kode sekolah")->required();
    command->add_option("file", options.file, "Berkas daftar anggota (.csv atau .xlsx)")
        ->required()
        ->check(CLI::ExistingFile);
    // Values are collected as plain text; run_import_members checks their form.
    command->add_option("--map", options.heading_maps,
                        "Judul kolom lain sebagai bidang, mis. --map \"Nama Murid=nama\"; bidang: nama, nisn, nis, "
                        "nip, nik, kelas, jk, email, jabatan, jenis");
    command->add_flag("--mark-missing-left", options.mark_missing_left,
                      "Anggota sejenis (siswa atau pegawai) yang tidak ada di berkas ditandai keluar (nonaktif; "
                      "pinjaman dan dendanya tetap)");
    command->add_flag("--dry-run", options.dry_run, "Tampilkan apa yang akan berubah tanpa menulis apa pun");
    return command;
}

// The order matters: heading maps and file are read before the database is opened, so an exception
// from either ends the run without touching it.
int run_import_members(const ImportMembersOptions& options) {
    try {
        domain::HeadingMap headings;
        for (const std::string& text : options.heading_maps) {
            auto mapped = domain::parse_heading_map(text);
            if (!mapped) {
                std::cerr << "kawira-service import-members: --map " << text
                          << " harus berbentuk JUDUL=bidang (nama, nisn, nis, nip, nik, kelas, jk, email, jabatan, "
                             "jenis)\n";
                // Status 2 marks a wrong argument, apart from the 1 used for faults and failures.
                return 2;
            }
            headings.push_back(std::move(*mapped));
        }
        const domain::MemberList list = domain::read_member_list(read_member_list_file(options.file), headings);
        auto db = db::open_database(options.database);
        ProgressBar bar;
        // The bar is drawn on a terminal; output sent to a file or pipe gets an empty callback and
        // stays free of carriage returns.
        const bool terminal = isatty(STDOUT_FILENO) == 1;
        // The bar is passed by std::ref so that copies of the callback share one shown_; it must
        // outlive this call.
        const auto outcome = domain::import_members(
            *db, list, domain::MemberImportRequest{options.school, options.mark_missing_left, options.dry_run},
            terminal ? domain::ImportProgress(std::ref(bar)) : domain::ImportProgress());
        // Tested before dry_run, so a list with faults gives status 1 on a dry run too.
        if (!outcome.plan.faults.empty()) {
            print_faults(options.file, outcome.plan.faults);
            return 1;
        }
        if (options.dry_run) {
            print_plan(outcome.plan);
            std::cout << "Uji coba, tidak ada yang ditulis. Akan: " << summary_of(outcome.plan) << ".\n";
            return 0;
        }
        std::cout << "Anggota sekolah " << options.school << ": " << summary_of(outcome.plan) << ".\n";
    } catch (const std::exception& failure) {
        std::cerr << "kawira-service import-members: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace kawira::admin
