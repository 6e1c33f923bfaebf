#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The rules of bringing in the school's own list of pupils and staff: which
// column is which, what a row must hold, and what the list changes in the
// members the library already has.
namespace kawira::domain {

// A spreadsheet's first sheet (or a CSV file) as the readers found it.
struct SheetRow {
    std::int64_t number = 0;  // the row's number in the file, from 1
    std::vector<std::string> cells;
};

// Where a cell's value is not what the sheet shows: a formula (its value is
// whatever the program last computed, if it kept one) or a merged range (its
// value stands in the first cell only).
struct SheetMark {
    enum class Kind { formula, merged };
    Kind kind = Kind::formula;
    std::int64_t row = 0;    // the first row it covers
    std::size_t column = 0;  // the first column it covers, from 0
    std::size_t last_column = 0;
};

// A whole row that could not be read (text that is not UTF-8, say).
struct SheetFault {
    std::int64_t row = 0;
    std::string message;
};

struct Sheet {
    std::vector<SheetRow> rows;  // rows without any value are left out
    std::vector<SheetMark> marks;
    std::vector<SheetFault> faults;
};

enum class MemberField { name, nisn, nis, nip, nik, class_name, gender, email, job_title, member_type };

// The field a column heading names, as the school's lists write it ("Nama",
// "NIS/NIPD", "Rombel Saat Ini", "E-Mail"…), in any case and spacing.
std::optional<MemberField> field_for_heading(std::string_view heading);

// The field a `--map` names: nama, nisn, nis, nip, nik, kelas, jk, email, jabatan, jenis.
std::optional<MemberField> field_named(std::string_view key);

// Headings of the school's own, each read as a field, before the usual names.
using HeadingMap = std::vector<std::pair<std::string, MemberField>>;

// "Nama Siswa=nama" as a heading and its field; none when the text is not of that form.
std::optional<std::pair<std::string, MemberField>> parse_heading_map(std::string_view text);

// What the school's list says of one member.
struct MemberEntry {
    std::string member_type;  // "student" or "employee"
    std::string name;
    std::string nisn;
    std::string nis;
    std::string class_name;
    std::string nip;
    std::string nik;
    std::string gender;  // "L", "P" or ""
    std::string email;
    std::string job_title;
};

// A fault of the file, with the row and the column it is in (0 and "" for the file as a whole).
struct ImportFault {
    std::int64_t row = 0;
    std::string column;
    std::string message;
};

// "Baris 7, kolom NISN: …" as the operator reads it.
std::string fault_text(const ImportFault& fault);

struct ListedMember {
    std::int64_t row = 0;
    MemberEntry entry;
};

// The members a sheet lists, or every fault found in it; `fields` are the
// columns the sheet has (an update touches only those).
struct MemberList {
    std::vector<ListedMember> members;
    std::vector<MemberField> fields;
    std::vector<ImportFault> faults;
};

MemberList read_member_list(const Sheet& sheet, const HeadingMap& headings);

// A member the library already has.
struct KnownMember {
    std::int64_t id = 0;
    MemberEntry entry;
    std::string member_code;
    bool inactive = false;
};

struct MemberUpdate {
    std::int64_t id = 0;
    std::int64_t row = 0;
    MemberEntry entry;                 // as it will be kept
    std::vector<std::string> changes;  // "Kelas: 7A → 8A", "aktif kembali"
};

struct MemberAddition {
    std::int64_t row = 0;
    MemberEntry entry;
    std::string member_code;
};

struct MemberImportPlan {
    std::vector<MemberAddition> additions;
    std::vector<MemberUpdate> updates;
    std::vector<KnownMember> leaving;  // set inactive: absent from a list that holds their kind
    std::size_t unchanged = 0;
    std::vector<ImportFault> faults;  // nothing is written while there is one
};

// What the list changes: pupils are matched on their NISN, staff on their NIP
// (else their NIK). With `mark_missing_left`, the active members of the kinds
// the list holds that it does not name leave.
MemberImportPlan plan_member_import(const MemberList& list, const std::vector<KnownMember>& known,
                                    bool mark_missing_left);

}  // namespace kawira::domain
