/*
 * Turns a sheet holding a school's member list into checked entries, then into a plan of changes
 * against the members already known. read_member_list finds the heading row, ties its columns to
 * fields and passes the rows below it through RowReader, while RepeatCheck looks for numbers used
 * twice. plan_member_import takes that result and sorts the rows into additions, updates and
 * unchanged members, and on request collects the members the list no longer names. Problems in the
 * data do not throw here: they gather as ImportFault records, and the plan carries those of both
 * steps in row order.
 */
#include "model/member_import.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <unordered_map>

#include "text/plain_text.hpp"
#include "text/text.hpp"

namespace kawira::domain {
namespace {

// A heading as compared: lower case, punctuation as spaces, one space
// between words and none around a slash ("NIS / NIPD" is "nis/nipd").
std::string heading_key(std::string_view heading) {
    // A hyphen counts as a break, so "E-Mail" becomes "e mail". Member types and genders are
    // compared through the same key, which is why "Laki-laki" is looked up as "laki laki".
    constexpr std::string_view kBreaks = " \t.-_:*()";
    std::string key;
    bool gap = false;  // a break since the last character kept
    for (const char c : to_lower_ascii(heading)) {
        if (kBreaks.find(c) != std::string_view::npos) {
            gap = true;
            continue;
        }
        // The space is written only once another character follows, so breaks at either end
        // vanish: "(L/P)" gives "l/p".
        if (gap && !key.empty() && c != '/' && key.back() != '/') key += ' ';
        gap = false;
        key += c;
    }
    return key;
}

// `heading` must already be in the form heading_key produces, because it is compared unchanged: "e
// mail" can match, "e-mail" cannot.
struct Alias {
    std::string_view heading;
    MemberField field;
};

// The names the school's lists give their columns: the national student
// list's ("Nama", "NIPD", "JK", "Rombel Saat Ini", "E-Mail"), the staff
// list's ("Jenis PTK") and the usual ones of a school's own sheet.
constexpr std::array kAliases{
    Alias{"nama", MemberField::name},
    Alias{"nama lengkap", MemberField::name},
    Alias{"nama siswa", MemberField::name},
    Alias{"nama peserta didik", MemberField::name},
    Alias{"nama pegawai", MemberField::name},
    Alias{"nama guru", MemberField::name},
    Alias{"nama ptk", MemberField::name},
    Alias{"nama anggota", MemberField::name},
    Alias{"nisn", MemberField::nisn},
    Alias{"nis", MemberField::nis},
    Alias{"nipd", MemberField::nis},
    Alias{"nis/nipd", MemberField::nis},
    Alias{"nis lokal", MemberField::nis},
    Alias{"no induk", MemberField::nis},
    Alias{"nomor induk", MemberField::nis},
    Alias{"nip", MemberField::nip},
    Alias{"nip baru", MemberField::nip},
    Alias{"nik", MemberField::nik},
    Alias{"nomor induk kependudukan", MemberField::nik},
    Alias{"kelas", MemberField::class_name},
    Alias{"rombel", MemberField::class_name},
    Alias{"kelas/rombel", MemberField::class_name},
    Alias{"rombel saat ini", MemberField::class_name},
    Alias{"rombongan belajar", MemberField::class_name},
    Alias{"jk", MemberField::gender},
    Alias{"l/p", MemberField::gender},
    Alias{"jenis kelamin", MemberField::gender},
    Alias{"email", MemberField::email},
    Alias{"e mail", MemberField::email},
    Alias{"surel", MemberField::email},
    Alias{"alamat email", MemberField::email},
    Alias{"alamat e mail", MemberField::email},
    Alias{"jabatan", MemberField::job_title},
    Alias{"jenis ptk", MemberField::job_title},
    Alias{"tugas", MemberField::job_title},
    Alias{"jenis anggota", MemberField::member_type},
    Alias{"tipe anggota", MemberField::member_type},
    Alias{"status anggota", MemberField::member_type},
};

// `key` must be lower case, since field_named lowers what it is given before comparing.
struct FieldName {
    MemberField field;
    std::string_view key;    // as `--map` names it
    std::string_view label;  // as a message names it when the file's heading is unknown
};
// A field left out of this table would have an empty label in messages and could not be the target
// of a heading map.
constexpr std::array kFieldNames{
    FieldName{MemberField::name, "nama", "Nama"},
    FieldName{MemberField::nisn, "nisn", "NISN"},
    FieldName{MemberField::nis, "nis", "NIS"},
    FieldName{MemberField::nip, "nip", "NIP"},
    FieldName{MemberField::nik, "nik", "NIK"},
    FieldName{MemberField::class_name, "kelas", "Kelas"},
    FieldName{MemberField::gender, "jk", "JK"},
    FieldName{MemberField::email, "email", "E-mail"},
    FieldName{MemberField::job_title, "jabatan", "Jabatan"},
    FieldName{MemberField::member_type, "jenis", "Jenis Anggota"},
};

std::string_view label_of(MemberField field) {
    for (const FieldName& name : kFieldNames) {
        if (name.field == field) return name.label;
    }
    return {};
}

// The entry's text for the field (const or not, as the entry is).
template <typename Entry>
auto& field_of(Entry& entry, MemberField field) {
    // Each case returns a reference into the entry, so one switch serves both reading and
    // assigning. A new MemberField needs its own case here, or it would reach the last line and
    // read or overwrite the name.
    switch (field) {
        case MemberField::name:
            return entry.name;
        case MemberField::nisn:
            return entry.nisn;
        case MemberField::nis:
            return entry.nis;
        case MemberField::nip:
            return entry.nip;
        case MemberField::nik:
            return entry.nik;
        case MemberField::class_name:
            return entry.class_name;
        case MemberField::gender:
            return entry.gender;
        case MemberField::email:
            return entry.email;
        case MemberField::job_title:
            return entry.job_title;
        case MemberField::member_type:
            return entry.member_type;
    }
    return entry.name;
}

// These fields lose all their spaces in cell_value; the others keep single spaces between words.
bool is_number_field(MemberField field) {
    return field == MemberField::nisn || field == MemberField::nis || field == MemberField::nip ||
           field == MemberField::nik;
}

std::optional<MemberField> heading_field(std::string_view heading, const HeadingMap& headings) {
    const std::string key = heading_key(heading);
    if (key.empty()) return std::nullopt;
    // The caller's map is searched before the built-in aliases, so it can give a known heading
    // another meaning. Both sides go through heading_key, so case and punctuation need not match
    // the file.
    for (const auto& [mapped, field] : headings) {
        if (heading_key(mapped) == key) return field;
    }
    return field_for_heading(heading);
}

// The columns of a heading row: each field at its first column.
struct Columns {
    // The sheet's own row number, not an index into its rows; rows and marks up to and including
    // it are skipped.
    std::int64_t row = 0;
    // Indexes into a row's cells. Being a map, it is walked in the order of the MemberField
    // values, not in the order of the file's columns.
    std::map<MemberField, std::size_t> at;
    std::map<MemberField, std::string> headings;  // as the file writes them

    bool has(MemberField field) const { return at.contains(field); }
    // Prefers the file's own heading so that the operator can find the column; a field without a
    // column falls back to its standard label.
    std::string label(MemberField field) const {
        const auto heading = headings.find(field);
        return heading == headings.end() ? std::string(label_of(field)) : heading->second;
    }
};

Columns columns_of(const SheetRow& row, const HeadingMap& headings) {
    Columns columns;
    columns.row = row.number;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
        const auto field = heading_field(row.cells[i], headings);
        // The leftmost column wins when two headings name the same field: with "NIS" in cell 1 and
        // "NIPD" in cell 4, only cell 1 is read.
        if (field && !columns.has(*field)) {
            columns.at[*field] = i;
            columns.headings[*field] = trim(row.cells[i]);
        }
    }
    return columns;
}

bool has_number_column(const Columns& columns) {
    return columns.has(MemberField::nisn) || columns.has(MemberField::nis) || columns.has(MemberField::nip) ||
           columns.has(MemberField::nik);
}

// The heading row is the first that names two fields (a sheet may open with
// its title, the school's name and the date it was taken from the system).
std::optional<Columns> find_heading_row(const Sheet& sheet, const HeadingMap& headings) {
    // Counts stored rows, whatever their row numbers are, and keeps a long sheet without headings
    // from being searched to its end.
    constexpr std::size_t kRowsLooked = 30;
    for (std::size_t i = 0; i < sheet.rows.size() && i < kRowsLooked; ++i) {
        Columns columns = columns_of(sheet.rows[i], headings);
        // The size counts distinct fields, so "NIS" beside "NIPD" is one and does not qualify,
        // while "Nama" beside "NISN" does. Whether the needed columns are there is checked later
        // by read_member_list.
        if (columns.at.size() >= 2) return columns;
    }
    return std::nullopt;
}

std::string collapsed_spaces(std::string_view text) {
    std::string collapsed;
    // Remembers a run of spaces or tabs until the next character, so the whole run becomes one
    // space.
    bool space = false;
    for (const char c : trim(text)) {
        if (c == ' ' || c == '\t') {
            space = true;
            continue;
        }
        if (space) collapsed += ' ';
        space = false;
        collapsed += c;
    }
    return collapsed;
}

// Numbers are often written in groups ("19800101 200501 1 001") or marked as
// text with a leading apostrophe.
std::string number_text(std::string_view text) {
    std::string number;
    for (const char c : trim(text)) {
        if (c != ' ' && c != '\t') number += c;
    }
    // Runs after the spaces are gone, so "' 1980 01" also ends as "198001". Only one apostrophe is
    // dropped.
    if (!number.empty() && number.front() == '\'') number.erase(0, 1);
    return number;
}

std::string cell_value(const SheetRow& row, std::size_t column, MemberField field) {
    // A row may hold fewer cells than the heading row; the cells it lacks read as empty.
    if (column >= row.cells.size()) return {};
    const std::string& cell = row.cells[column];
    return is_number_field(field) ? number_text(cell) : collapsed_spaces(cell);
}

// Turns the words a list may use into the two stored types. The text is compared as a heading key,
// so "Peserta-Didik" is found as "peserta didik".
std::optional<std::string> member_type_named(std::string_view text) {
    static const std::set<std::string, std::less<>> students{"siswa", "peserta didik", "murid", "pelajar", "student"};
    static const std::set<std::string, std::less<>> staff{
        "pegawai", "guru", "staf", "staff", "karyawan", "ptk", "tendik", "tenaga kependidikan", "employee"};
    const std::string key = heading_key(text);
    if (students.contains(key)) return "student";
    if (staff.contains(key)) return "employee";
    return std::nullopt;
}

std::optional<std::string> gender_named(std::string_view text) {
    const std::string key = heading_key(text);
    if (key == "l" || key == "laki laki" || key == "pria") return "L";
    if (key == "p" || key == "perempuan" || key == "wanita") return "P";
    return std::nullopt;
}

bool looks_like_email(std::string_view text) {
    const auto at = text.find('@');
    return at != std::string_view::npos && at > 0 && at + 1 < text.size() &&
           text.find('@', at + 1) == std::string_view::npos && text.find(' ') == std::string_view::npos &&
           text.find('.', at) != std::string_view::npos;
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Reads one row into an entry, adding each fault of it.
class RowReader {
public:
    // Keeps references only, so the columns, the row and the fault list must outlive the reader;
    // read_member_list uses it as a temporary for one row.
    RowReader(const Columns& columns, const SheetRow& row, std::vector<ImportFault>& faults)
        : columns_(columns), row_(row), faults_(faults) {}

    // None when the row holds nothing in the columns read (a blank or a second heading row).
    std::optional<MemberEntry> read() {
        MemberEntry entry;
        bool any = false;
        for (const auto& [field, column] : columns_.at) {
            std::string value = cell_value(row_, column, field);
            if (value.empty()) continue;
            any = true;
            // No length means the text has characters that are not allowed. The value is stored
            // all the same, and the fault keeps its row from being planned.
            if (!plain_text_length(value)) {
                fault(field, "berisi karakter yang tidak diizinkan (karakter kendali atau teks bukan UTF-8).");
            }
            field_of(entry, field) = std::move(value);
        }
        if (!any) return std::nullopt;
        // The type has to be settled before check, which decides by it which numbers the row must
        // have.
        decide_type(entry);
        check(entry);
        return entry;
    }

private:
    void fault(MemberField field, const std::string& message) {
        faults_.push_back(ImportFault{row_.number, columns_.label(field), message});
    }

    void decide_type(MemberEntry& entry) {
        if (!entry.member_type.empty()) {
            const auto type = member_type_named(entry.member_type);
            if (!type) {
                fault(MemberField::member_type,
                      "jenis anggota " + quoted(entry.member_type) + " tidak dikenal; tulis siswa atau pegawai.");
            }
            // A type that is written down wins over what the numbers suggest. An unknown word
            // leaves the type empty, so check does not also complain about a number required for
            // one type.
            entry.member_type = type.value_or("");
            return;
        }
        // A pupil has a NISN and a class, a member of staff a NIP or a position.
        if (!entry.nip.empty()) {
            entry.member_type = "employee";
        } else if (!entry.nisn.empty()) {
            entry.member_type = "student";
        } else if (!entry.job_title.empty()) {
            entry.member_type = "employee";
        } else if (!entry.class_name.empty() || !entry.nis.empty()) {
            entry.member_type = "student";
        } else if (!entry.nik.empty()) {
            entry.member_type = "employee";
        } else {
            // The column is left empty because no single cell is to blame.
            faults_.push_back(ImportFault{row_.number, "",
                                          "tidak jelas siswa atau pegawai: isi NISN, NIP, atau kolom Jenis Anggota."});
        }
    }

    void check_length(const MemberEntry& entry, MemberField field, std::size_t max_characters) {
        const std::string& value = field_of(entry, field);
        const auto length = plain_text_length(value);
        // Text without a length was already reported in read, so it gets no second fault here. A
        // value of exactly the maximum length passes.
        if (length && *length > max_characters) {
            fault(field,
                  std::string(label_of(field)) + " paling panjang " + std::to_string(max_characters) + " karakter.");
        }
    }

    void check_digits(const std::string& value, MemberField field, std::size_t digits) {
        // An empty number is no fault here; check decides afterwards whether the member's type
        // needs it.
        if (value.empty()) return;
        if (value.size() == digits && is_digits(value)) return;
        // A spreadsheet that took the number for a quantity drops its leading
        // zeros (many a NISN starts with 00), or writes a long one in exponent form.
        std::string hint;
        // With 10 digits expected, "12345678" gets the hint about lost zeros. For a NIP,
        // "1.98001E+17" gets the one about numbers stored in exponent form.
        if (field == MemberField::nisn && is_digits(value) && value.size() < digits) {
            hint = " (angka 0 di depannya mungkin hilang: jadikan kolomnya Teks)";
        } else if (value.find("E+") != std::string::npos) {
            hint = " (tersimpan sebagai bilangan: jadikan kolomnya Teks lalu ketik ulang nomornya)";
        }
        fault(field, std::string(label_of(field)) + " harus " + std::to_string(digits) + " angka; tertulis " +
                         quoted(value) + hint + ".");
    }

    // Goes through all the checks without stopping at the first fault, so the operator sees
    // everything to mend in the row at once. It also rewrites the gender to its short form.
    void check(MemberEntry& entry) {
        if (entry.name.empty()) fault(MemberField::name, "nama wajib diisi.");
        check_length(entry, MemberField::name, 200);
        check_length(entry, MemberField::nis, 30);
        check_length(entry, MemberField::class_name, 50);
        check_length(entry, MemberField::job_title, 100);
        check_length(entry, MemberField::email, 200);
        check_digits(entry.nisn, MemberField::nisn, 10);
        check_digits(entry.nip, MemberField::nip, 18);
        check_digits(entry.nik, MemberField::nik, 16);
        if (entry.member_type == "student" && entry.nisn.empty()) {
            fault(MemberField::nisn, "NISN wajib diisi untuk siswa (10 angka).");
        }
        if (entry.member_type == "employee" && entry.nip.empty() && entry.nik.empty()) {
            // Points at the NIP column when the file has one, otherwise at NIK, so the message
            // names a column that exists where possible.
            fault(columns_.has(MemberField::nip) ? MemberField::nip : MemberField::nik,
                  "pegawai perlu NIP (18 angka) atau NIK (16 angka).");
        }
        if (!entry.gender.empty()) {
            const auto gender = gender_named(entry.gender);
            if (!gender) fault(MemberField::gender, "JK harus L atau P; tertulis " + quoted(entry.gender) + ".");
            // From here on the gender is "L", "P" or empty, whatever spelling the cell used.
            entry.gender = gender.value_or("");
        }
        if (!entry.email.empty() && !looks_like_email(entry.email)) {
            fault(MemberField::email, quoted(entry.email) + " bukan alamat e-mail.");
        }
    }

    const Columns& columns_;
    const SheetRow& row_;
    std::vector<ImportFault>& faults_;
};

// A number may name one member of the list only.
class RepeatCheck {
public:
    RepeatCheck(const Columns& columns, std::vector<ImportFault>& faults) : columns_(columns), faults_(faults) {}

    // NIS is not compared, so two rows may share one. Call this once per row, in sheet order,
    // because the first row added is the one later faults refer to.
    void add(const ListedMember& member) {
        check(member, MemberField::nisn, member.entry.nisn);
        check(member, MemberField::nip, member.entry.nip);
        check(member, MemberField::nik, member.entry.nik);
    }

private:
    void check(const ListedMember& member, MemberField field, const std::string& number) {
        if (number.empty()) return;
        // emplace leaves an existing number alone, so `first` stays at the row that had it first:
        // the same NISN in rows 5, 9 and 12 gives faults on 9 and 12, both naming row 5.
        const auto [first, added] = rows_[field].emplace(number, member.row);
        if (!added) {
            faults_.push_back(ImportFault{member.row, columns_.label(field),
                                          std::string(label_of(field)) + " " + number + " sudah tertulis di baris " +
                                              std::to_string(first->second) + "."});
        }
    }

    const Columns& columns_;
    std::vector<ImportFault>& faults_;
    // Kept apart by field, so the same digits as one member's NIP and another's NIK do not clash.
    std::map<MemberField, std::unordered_map<std::string, std::int64_t>> rows_;
};

// The rows whose values are not what the sheet shows, each with its fault;
// the rest of such a row is not read, as its values cannot be trusted.
std::set<std::int64_t> add_mark_faults(const Sheet& sheet, const Columns& columns, std::vector<ImportFault>& faults) {
    std::set<std::int64_t> marked;
    for (const SheetMark& mark : sheet.marks) {
        if (mark.row <= columns.row) continue;  // the title and heading rows are not read
        for (const auto& [field, column] : columns.at) {
            // The mark covers both its end columns. Marks over columns that are not read are
            // ignored: with fields in columns 0 and 3, a mark over 2 to 4 counts, one over 1 to 2
            // does not.
            if (column < mark.column || column > mark.last_column) continue;
            faults.push_back(
                ImportFault{mark.row, columns.label(field),
                            mark.kind == SheetMark::Kind::formula
                                ? "sel berisi rumus; salin lalu tempel sebagai nilai sebelum mengimpor."
                                : "sel digabung (merge); pisahkan gabungan sel dan isi setiap baris sendiri."});
            marked.insert(mark.row);
            // One fault per mark is enough, even when a merged cell spans several fields.
            break;
        }
    }
    return marked;
}

// Two names count as the same person's when they differ only in ASCII letter case or spacing:
// "BUDI  Santoso" equals "Budi Santoso".
std::string name_key(std::string_view name) {
    return to_lower_ascii(collapsed_spaces(name));
}

// Expects an entry without faults, which guarantees a pupil's NISN or a staff member's NIP or NIK.
// Without one, members would share a bare prefix as their code.
std::string member_code_for(const MemberEntry& entry) {
    if (entry.member_type == "student") return "SIS-" + entry.nisn;
    return "PEG-" + (entry.nip.empty() ? entry.nik : entry.nip);
}

}  // namespace

std::optional<MemberField> field_for_heading(std::string_view heading) {
    const std::string key = heading_key(heading);
    for (const Alias& alias : kAliases) {
        if (alias.heading == key) return alias.field;
    }
    return std::nullopt;
}

std::optional<MemberField> field_named(std::string_view key) {
    const std::string lower = to_lower_ascii(trim(key));
    for (const FieldName& name : kFieldNames) {
        if (name.key == lower) return name.field;
    }
    return std::nullopt;
}

std::optional<std::pair<std::string, MemberField>> parse_heading_map(std::string_view text) {
    // The last "=" separates the parts, because a heading may contain one while a field name does
    // not: "A=B=nis" maps the heading "A=B" to NIS.
    const auto equals = text.rfind('=');
    if (equals == std::string_view::npos) return std::nullopt;
    std::string heading = trim(text.substr(0, equals));
    const auto field = field_named(text.substr(equals + 1));
    if (heading.empty() || !field) return std::nullopt;
    return std::pair{std::move(heading), *field};
}

std::string fault_text(const ImportFault& fault) {
    std::string where;
    // Row 0 means the fault belongs to the file as a whole. Row 7 with column "NISN" gives "Baris
    // 7, kolom NISN: …", row 7 alone gives "Baris 7: …".
    if (fault.row > 0) where = "Baris " + std::to_string(fault.row);
    if (!fault.column.empty()) where += (where.empty() ? "Kolom " : ", kolom ") + fault.column;
    if (where.empty()) return fault.message;
    return where + ": " + fault.message;
}

MemberList read_member_list(const Sheet& sheet, const HeadingMap& headings) {
    MemberList list;
    // Faults found while the sheet itself was read are carried over first, so they are reported
    // even when no heading row is found.
    for (const SheetFault& fault : sheet.faults) list.faults.push_back(ImportFault{fault.row, "", fault.message});
    const auto columns = find_heading_row(sheet, headings);
    if (!columns) {
        list.faults.push_back(ImportFault{
            0, "",
            sheet.rows.empty() ? "berkas tidak berisi data."
                               : "baris judul kolom tidak ditemukan: perlu kolom Nama dan salah satu dari NISN, "
                                 "NIS/NIPD, NIP atau NIK (judul lain dapat dipetakan dengan --map JUDUL=bidang)."});
        return list;
    }
    // Without these columns every row would be refused for the same reason.
    const bool named = columns->has(MemberField::name);
    const bool numbered = has_number_column(*columns);
    // Both missing columns are reported before returning, so the operator can mend the heading row
    // in one go.
    if (!named) list.faults.push_back(ImportFault{columns->row, "", "kolom Nama tidak ada di baris judul."});
    if (!numbered) {
        list.faults.push_back(
            ImportFault{columns->row, "", "tidak ada kolom NISN, NIS/NIPD, NIP atau NIK di baris judul."});
    }
    if (!named || !numbered) return list;
    // Tells plan_member_import which columns the file really has, so that it compares only those.
    for (const auto& [field, column] : columns->at) list.fields.push_back(field);

    // Has to run before the rows are read, because the loop below skips the rows it returns.
    const std::set<std::int64_t> marked = add_mark_faults(sheet, *columns, list.faults);
    RepeatCheck repeats(*columns, list.faults);
    for (const SheetRow& row : sheet.rows) {
        if (row.number <= columns->row || marked.contains(row.number)) continue;
        auto entry = RowReader(*columns, row, list.faults).read();
        if (!entry) continue;
        // A row with faults is still listed, so repeated numbers are found against it too;
        // plan_member_import leaves it out by its row number.
        list.members.push_back(ListedMember{row.number, std::move(*entry)});
        repeats.add(list.members.back());
    }
    // Only when nothing else explains the empty result; marked or unreadable rows have already
    // left their own faults.
    if (list.members.empty() && list.faults.empty()) {
        list.faults.push_back(ImportFault{0, "", "berkas tidak berisi baris anggota di bawah baris judul."});
    }
    // Faults were added step by step, not by row. A stable sort keeps those of one row in the
    // order they were found, and puts faults of the whole file, at row 0, first.
    std::stable_sort(list.faults.begin(), list.faults.end(),
                     [](const ImportFault& a, const ImportFault& b) { return a.row < b.row; });
    return list;
}

// Compares the list with the known members and only describes the changes; neither argument is
// altered. Listed rows with faults are passed over, while faults found here are added to the ones
// from reading.
MemberImportPlan plan_member_import(const MemberList& list, const std::vector<KnownMember>& known,
                                    bool mark_missing_left) {
    MemberImportPlan plan;
    plan.faults = list.faults;
    std::unordered_map<std::string, std::size_t> by_nisn;
    std::unordered_map<std::string, std::size_t> by_nip;
    std::unordered_map<std::string, std::size_t> by_nik;
    std::set<std::string, std::less<>> codes;
    // Inactive members are indexed as well, so someone who returns is matched and made active
    // again, not added twice. Pupils are found by NISN alone, staff by NIP or NIK; should two
    // known members share a number, the first stays in the index.
    for (std::size_t i = 0; i < known.size(); ++i) {
        const MemberEntry& entry = known[i].entry;
        codes.insert(known[i].member_code);
        if (entry.member_type == "student") {
            if (!entry.nisn.empty()) by_nisn.emplace(entry.nisn, i);
        } else {
            if (!entry.nip.empty()) by_nip.emplace(entry.nip, i);
            if (!entry.nik.empty()) by_nik.emplace(entry.nik, i);
        }
    }
    const auto find = [](const auto& index, const std::string& number) -> std::optional<std::size_t> {
        if (number.empty()) return std::nullopt;
        const auto found = index.find(number);
        if (found == index.end()) return std::nullopt;
        return found->second;
    };

    // A row with a fault of its own is not compared: its fault says what to mend first.
    std::set<std::int64_t> faulty_rows;
    for (const ImportFault& fault : list.faults) faulty_rows.insert(fault.row);
    std::unordered_map<std::size_t, std::int64_t> matched_rows;
    std::set<std::string> kinds;
    for (const ListedMember& listed : list.members) {
        const MemberEntry& entry = listed.entry;
        kinds.insert(entry.member_type);
        if (faulty_rows.contains(listed.row)) continue;
        std::optional<std::size_t> match;
        std::string number_label;
        std::string number;
        if (entry.member_type == "student") {
            match = find(by_nisn, entry.nisn);
            number_label = "NISN";
            number = entry.nisn;
        } else {
            match = find(by_nip, entry.nip);
            number_label = "NIP";
            number = entry.nip;
            // The NIK is tried only when the NIP finds nobody, which covers staff stored before
            // they had a NIP. The label and number follow the one that matched, as the faults
            // below quote them.
            if (!match) {
                match = find(by_nik, entry.nik);
                if (match || entry.nip.empty()) {
                    number_label = "NIK";
                    number = entry.nik;
                }
            }
        }
        if (!match) {
            std::string code = member_code_for(entry);
            // Codes of known members and of earlier additions are both taken. If "SIS-0012345678"
            // is in use, "SIS-0012345678-2" is tried next, then "-3", until one is free.
            for (int n = 2; codes.contains(code); ++n) code = member_code_for(entry) + "-" + std::to_string(n);
            codes.insert(code);
            plan.additions.push_back(MemberAddition{listed.row, entry, std::move(code)});
            continue;
        }
        const KnownMember& member = known[*match];
        // Two rows can reach one member by different numbers, one by NIP and one by NIK, which
        // RepeatCheck cannot see. The match is recorded before the name check, so a member whose
        // row is refused for its name does not count as missing.
        if (const auto [first, added] = matched_rows.emplace(*match, listed.row); !added) {
            plan.faults.push_back(ImportFault{
                listed.row, number_label,
                "anggota yang sama dengan baris " + std::to_string(first->second) + " (" + member.entry.name + ")."});
            continue;
        }
        // Guards against a mistyped number that belongs to someone else: without this stop, the
        // row would overwrite that member's record.
        if (name_key(member.entry.name) != name_key(entry.name)) {
            plan.faults.push_back(ImportFault{listed.row, "Nama",
                                              number_label + " " + number + " milik anggota " +
                                                  quoted(member.entry.name) + ", bukan " + quoted(entry.name) +
                                                  "; periksa nomornya."});
            continue;
        }
        // A column the list lacks, or a cell it leaves empty, keeps what the library knows.
        MemberUpdate update{member.id, listed.row, member.entry, {}};
        for (const MemberField field : list.fields) {
            // Pupils and staff are indexed apart, so a match already agrees on the type.
            if (field == MemberField::member_type) continue;
            const std::string& value = field_of(entry, field);
            std::string& kept = field_of(update.entry, field);
            if (value.empty() || value == kept) continue;
            // Must be written before `kept` is overwritten, as it shows the old value: "Kelas: VII
            // A → VIII A", or "(kosong)" when there was none.
            update.changes.push_back(std::string(label_of(field)) + ": " + (kept.empty() ? "(kosong)" : kept) + " → " +
                                     value);
            kept = value;
        }
        // Being listed again is a change in itself, so an inactive member gets an update even when
        // no field differs.
        if (member.inactive) update.changes.emplace_back("aktif kembali");
        if (update.changes.empty()) {
            ++plan.unchanged;
        } else {
            plan.updates.push_back(std::move(update));
        }
    }
    if (mark_missing_left) {
        for (std::size_t i = 0; i < known.size(); ++i) {
            // Only types that occur in the list are considered, so a list of pupils alone never
            // marks staff as leaving. Members already inactive are not reported again.
            if (!known[i].inactive && kinds.contains(known[i].entry.member_type) && !matched_rows.contains(i)) {
                plan.leaving.push_back(known[i]);
            }
        }
    }
    // The faults found here were appended after the list's sorted ones, so the order by row has to
    // be restored.
    std::stable_sort(plan.faults.begin(), plan.faults.end(),
                     [](const ImportFault& a, const ImportFault& b) { return a.row < b.row; });
    return plan;
}

}  // namespace kawira::domain
