/*
 * Reads the first worksheet of an .xlsx held in memory into a domain::Sheet. The package is a ZIP
 * whose XML parts point to one another: the workbook names the first sheet's relation id, the
 * relations part turns that id into a path, and the shared strings hold texts that cells refer to
 * by index. read_xlsx_sheet follows that chain in order, running a small handler over each part
 * through parse_xml. SheetReader comes last, since it looks up shared strings while cells are
 * being read. Broken packages throw, while a bad string index becomes a fault of its row.
 */
#include "admin/xlsx_sheet.hpp"

#include <expat.h>
#include <zip.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kawira::admin {
namespace {

// A sheet's XML unpacked is many times its share of the file; past this a
// workbook is refused rather than unpacked into memory.
constexpr zip_uint64_t kMaxPartBytes = 256ull * 1024 * 1024;
constexpr std::size_t kMaxColumns = 16384;  // Excel's XFD

std::runtime_error not_a_workbook(const std::string& why) {
    return std::runtime_error("berkas bukan buku kerja Excel (.xlsx) yang dapat dibaca: " + why + ".");
}

struct ArchiveClose {
    // zip_discard closes the archive without writing anything back.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveClose>;

struct EntryClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Entry = std::unique_ptr<zip_file_t, EntryClose>;

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using Parser = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserFree>;

// Opens the package straight from the caller's buffer. The 0 passed for freep leaves ownership
// with the caller, so `bytes` must outlive the returned archive.
Archive open_archive(const std::string& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        throw not_a_workbook("tidak dapat dibuka");
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (archive == nullptr) {
        // When opening fails the source still belongs to this function and must be freed; after
        // success the archive owns it.
        zip_source_free(source);
        throw not_a_workbook("paket ZIP-nya rusak");
    }
    return Archive(archive);
}

// The part's bytes; none when the package has no such part.
std::optional<std::string> read_part(zip_t* archive, const std::string& name) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, name.c_str(), 0, &stat) != 0) return std::nullopt;
    // An early refusal by the recorded size, when the package gives one. The loop below counts the
    // unpacked bytes as well, so the limit does not rest on that record.
    if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > kMaxPartBytes) throw not_a_workbook(name + " terlalu besar");
    Entry entry(zip_fopen(archive, name.c_str(), 0));
    if (!entry) throw not_a_workbook(name + " tidak dapat dibuka");
    std::string text;
    char buffer[65536];
    for (;;) {
        const zip_int64_t got = zip_fread(entry.get(), buffer, sizeof buffer);
        if (got < 0) throw not_a_workbook(name + " rusak");
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > kMaxPartBytes) throw not_a_workbook(name + " terlalu besar");
    }
    return text;
}

// Names and attributes arrive as "namespace\x01local"; the parts are told
// apart by their local names alone, whatever prefix a writer chose.
constexpr char kNamespaceSeparator = '\x01';

std::string_view local_name(const XML_Char* name) {
    const std::string_view full(name);
    const auto separator = full.rfind(kNamespaceSeparator);
    return separator == std::string_view::npos ? full : full.substr(separator + 1);
}

// expat passes attributes as a flat list of name, value, name, value, ended by a null pointer,
// hence the step of two. Gives null when the attribute is absent.
const XML_Char* attribute(const XML_Char** attributes, std::string_view local) {
    for (std::size_t i = 0; attributes[i] != nullptr; i += 2) {
        if (local_name(attributes[i]) == local) return attributes[i + 1];
    }
    return nullptr;
}

// Runs expat over the text with `handler`'s start(name, attributes),
// end(name) and text(characters).
template <typename Handler>
void parse_xml(const std::string& text, Handler& handler, const std::string& part) {
    Parser parser(XML_ParserCreateNS(nullptr, kNamespaceSeparator));
    if (!parser) throw std::bad_alloc();
    // expat keeps a bare pointer to the handler, and the lambdas below cast it back to Handler.
    // They capture nothing, so that they convert to the C function pointers expat takes.
    XML_SetUserData(parser.get(), &handler);
    XML_SetElementHandler(
        parser.get(),
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            static_cast<Handler*>(data)->start(local_name(name), attributes);
        },
        [](void* data, const XML_Char* name) { static_cast<Handler*>(data)->end(local_name(name)); });
    XML_SetCharacterDataHandler(parser.get(), [](void* data, const XML_Char* characters, int length) {
        static_cast<Handler*>(data)->text(std::string_view(characters, static_cast<std::size_t>(length)));
    });
    // Feeds the text in pieces of 1 MiB, which keeps each length within the int that XML_Parse
    // takes. The last piece is marked final by rest.empty(). The loop tests at its end, so an
    // empty text still gets one final call and is reported as invalid XML.
    std::string_view rest(text);
    constexpr std::size_t kChunk = 1 << 20;
    do {
        const std::string_view chunk = rest.substr(0, kChunk);
        rest.remove_prefix(chunk.size());
        if (XML_Parse(parser.get(), chunk.data(), static_cast<int>(chunk.size()), rest.empty()) != XML_STATUS_OK) {
            throw not_a_workbook(part + " bukan XML yang sah (" + XML_ErrorString(XML_GetErrorCode(parser.get())) +
                                 ")");
        }
    } while (!rest.empty());
}

// Keeps the relation id of the first <sheet> that has one; the later ones are passed over.
struct FirstSheet {
    std::string relation;
    void start(std::string_view name, const XML_Char** attributes) {
        if (name != "sheet" || !relation.empty()) return;
        if (const XML_Char* id = attribute(attributes, "id")) relation = id;
    }
    void end(std::string_view) {}
    void text(std::string_view) {}
};

// Collects two targets in one pass: that of the relation whose id is wanted_id, and that of the
// shared strings, known by the end of its type.
struct Relations {
    std::string wanted_id;
    std::string target;          // of the wanted relation
    std::string shared_strings;  // of the shared strings relation
    void start(std::string_view name, const XML_Char** attributes) {
        if (name != "Relationship") return;
        const XML_Char* id = attribute(attributes, "Id");
        const XML_Char* target_attribute = attribute(attributes, "Target");
        const XML_Char* type = attribute(attributes, "Type");
        // The type may be missing, but a relation without an id or a target is of no use here.
        if (id == nullptr || target_attribute == nullptr) return;
        if (wanted_id == id) target = target_attribute;
        if (type != nullptr && std::string_view(type).ends_with("/sharedStrings")) shared_strings = target_attribute;
    }
    void end(std::string_view) {}
    void text(std::string_view) {}
};

// A workbook relation's target is relative to the xl folder, or absolute in the package.
std::string part_path(const std::string& target) {
    // ZIP entry names have no leading slash: "/xl/worksheets/sheet1.xml" loses its first
    // character, and "worksheets/sheet1.xml" gets "xl/" in front.
    if (target.starts_with('/')) return target.substr(1);
    return "xl/" + target;
}

// Each <si> is one string: the text of its runs, without the phonetic guides (<rPh>).
struct SharedStrings {
    // Positions matter: a cell refers to its text by index, so an empty <si> must still add an
    // entry.
    std::vector<std::string> strings;
    std::string current;
    bool in_text = false;
    // The depth of open <rPh> elements; a <t> counts as text while it is 0.
    int phonetic = 0;
    void start(std::string_view name, const XML_Char**) {
        if (name == "si") current.clear();
        if (name == "rPh") ++phonetic;
        if (name == "t") in_text = phonetic == 0;
    }
    void end(std::string_view name) {
        if (name == "t") in_text = false;
        if (name == "rPh") --phonetic;
        if (name == "si") strings.push_back(std::move(current));
    }
    void text(std::string_view characters) {
        // Appended, not assigned, because expat may deliver one text in several calls and a string
        // may have several runs.
        if (in_text) current += characters;
    }
};

// "B12" as its column (from 0) and row; none for another form.
struct CellReference {
    std::size_t column = 0;
    std::int64_t row = 0;
};

// Reads the letters as a number in base 26 with A as 1 and Z as 26. "AB7" gives 1 * 26 + 2 = 28,
// stored as column 27, and row 7. "XFD" gives 16384, the last column allowed.
std::optional<CellReference> cell_reference(std::string_view text) {
    CellReference reference;
    std::size_t i = 0;
    std::size_t column = 0;
    while (i < text.size() && text[i] >= 'A' && text[i] <= 'Z') {
        column = column * 26 + static_cast<std::size_t>(text[i] - 'A' + 1);
        if (column > kMaxColumns) return std::nullopt;
        ++i;
    }
    // Refuses a reference without letters, such as "12", and one without digits, such as "B".
    if (column == 0 || i == text.size()) return std::nullopt;
    for (; i < text.size(); ++i) {
        // The row is tested before it is multiplied, which keeps a long run of digits from
        // overflowing.
        if (text[i] < '0' || text[i] > '9' || reference.row > 10'000'000) return std::nullopt;
        reference.row = reference.row * 10 + (text[i] - '0');
    }
    reference.column = column - 1;
    return reference;
}

// Builds the sheet from the worksheet's XML events. A <row> start resets the cells, a <c> start
// fixes the column and type, text gathers in value_, and the end of </c> stores the cell through
// put_cell. Formulas and merged ranges are kept as marks beside the rows.
class SheetReader {
public:
    explicit SheetReader(const std::vector<std::string>& shared) : shared_(shared) {}

    void start(std::string_view name, const XML_Char** attributes) {
        if (name == "row") {
            const XML_Char* number = attribute(attributes, "r");
            // A row without a number follows the one before it; row_.number starts from the
            // previous row for this reason and is not reset.
            row_.number = number != nullptr ? std::atoll(number) : row_.number + 1;
            row_.cells.clear();
            next_column_ = 0;
        } else if (name == "c") {
            const XML_Char* reference = attribute(attributes, "r");
            const auto at = reference != nullptr ? cell_reference(reference) : std::nullopt;
            // A cell without a usable reference takes the column after the previous cell.
            column_ = at ? at->column : next_column_;
            const XML_Char* type = attribute(attributes, "t");
            // "n", a number, is the default type in the format when the attribute is missing.
            type_ = type != nullptr ? type : "n";
            value_.clear();
            in_cell_ = true;
        } else if (name == "f" && in_cell_) {
            // Marks the cell as computed; the formula's own text is not collected, as in_value_
            // stays false.
            sheet.marks.push_back(domain::SheetMark{domain::SheetMark::Kind::formula, row_.number, column_, column_});
        } else if ((name == "v" || name == "t") && in_cell_) {
            in_value_ = true;
        } else if (name == "mergeCell") {
            const XML_Char* reference = attribute(attributes, "ref");
            if (reference != nullptr) add_merge(reference);
        }
    }

    void end(std::string_view name) {
        if (name == "v" || name == "t") {
            in_value_ = false;
        } else if (name == "c" && in_cell_) {
            in_cell_ = false;
            put_cell();
        } else if (name == "row") {
            // A row in which no cell had a value is left out, so row numbers in the sheet can have
            // gaps.
            if (!row_.cells.empty()) sheet.rows.push_back(row_);
        }
    }

    void text(std::string_view characters) {
        if (in_value_) value_ += characters;
    }

    domain::Sheet sheet;

private:
    void put_cell() {
        // Set before the early returns below, so that an empty or faulty cell still takes up its
        // column.
        next_column_ = column_ + 1;
        std::string value;
        if (type_ == "s") {
            const auto index = std::strtoull(value_.c_str(), nullptr, 10);
            // The index counts from 0: with 3 shared strings, 2 is the last valid one and 3 is a
            // fault. An empty value is tested apart, because strtoull would turn it into 0.
            if (value_.empty() || index >= shared_.size()) {
                sheet.faults.push_back(
                    domain::SheetFault{row_.number, "sel menunjuk teks bersama yang tidak ada di berkas."});
                return;
            }
            value = shared_[index];
        } else {
            value = value_;
        }
        if (value.empty()) return;
        // Widens the row to reach this column and fills skipped ones with empty cells. A value in
        // D after one in A takes the size from 1 to 4.
        if (row_.cells.size() <= column_) row_.cells.resize(column_ + 1);
        row_.cells[column_] = std::move(value);
    }

    // Records the range's first row with its first and last column: "A1:C1" becomes row 1, columns
    // 0 to 2. A reference without a colon is a range of one cell.
    void add_merge(std::string_view reference) {
        const auto colon = reference.find(':');
        const auto first = cell_reference(reference.substr(0, colon));
        const auto last = colon == std::string_view::npos ? first : cell_reference(reference.substr(colon + 1));
        if (!first || !last) return;
        sheet.marks.push_back(
            domain::SheetMark{domain::SheetMark::Kind::merged, first->row, first->column, last->column});
    }

    // A reference, so the strings given to the constructor must outlive the reader.
    const std::vector<std::string>& shared_;
    domain::SheetRow row_;
    std::size_t column_ = 0;
    std::size_t next_column_ = 0;
    std::string type_;
    std::string value_;
    bool in_cell_ = false;
    bool in_value_ = false;
};

}  // namespace

domain::Sheet read_xlsx_sheet(const std::string& bytes) {
    const Archive archive = open_archive(bytes);
    const auto workbook = read_part(archive.get(), "xl/workbook.xml");
    if (!workbook) throw not_a_workbook("xl/workbook.xml tidak ada");
    FirstSheet first;
    parse_xml(*workbook, first, "xl/workbook.xml");

    // The order of these values follows the members of Relations: the id to look for first, then
    // the two targets to be filled.
    Relations relations{first.relation, {}, {}};
    if (const auto rels = read_part(archive.get(), "xl/_rels/workbook.xml.rels")) {
        parse_xml(*rels, relations, "xl/_rels/workbook.xml.rels");
    }
    // Falls back to the customary part names when the relations are absent or give no target.
    const std::string sheet_path = relations.target.empty() ? "xl/worksheets/sheet1.xml" : part_path(relations.target);
    const std::string strings_path =
        relations.shared_strings.empty() ? "xl/sharedStrings.xml" : part_path(relations.shared_strings);

    SharedStrings shared;
    // A missing part is no error here, since a workbook without shared strings may lack it; a cell
    // that refers to one then becomes a fault.
    if (const auto strings = read_part(archive.get(), strings_path)) parse_xml(*strings, shared, strings_path);
    const auto sheet_xml = read_part(archive.get(), sheet_path);
    if (!sheet_xml) throw not_a_workbook("lembar kerja pertamanya (" + sheet_path + ") tidak ada");
    SheetReader reader(shared.strings);
    parse_xml(*sheet_xml, reader, sheet_path);
    // The move is written out because a member of a local object is not moved from on its own in a
    // return.
    return std::move(reader.sheet);
}

}  // namespace kawira::admin
