/*
 * Serves the book catalogue: listing, adding, changing and removing titles, a CSV export, a batch
 * import and the filling of the DDC master list. Most handlers read the request into a domain
 * value, call one domain function with the session's school and wrap its result in an envelope.
 * Bodies are read in two ways: book_entry refuses bad values at once, while import_row lets them
 * through for the domain to judge row by row. The export stands apart, taking its school from the
 * query and answering with a file instead of an envelope.
 */
#include "api/api_error.hpp"
#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/json_body.hpp"
#include "api/query_readers.hpp"
#include "api/wire_records.hpp"
#include "model/catalogue_csv.hpp"
#include "text/text.hpp"
#include "usecases/book_import.hpp"
#include "usecases/catalogue.hpp"

namespace kawira::api {
namespace {

// Limits only the single-book form; import rows are read with a far wider range.
constexpr std::int64_t kMaxCopies = 1000;
// Rows of one import request: a batch stays well inside the request's time and size.
constexpr std::size_t kMaxImportRows = 200;
// The last row a spreadsheet program can hold.
constexpr std::int64_t kMaxRowNumber = 1048576;

// The year may arrive as a JSON number or as text, and both end as text: 1998 and "1998" give the
// same entry. A number must lie in 0 to 9999, whereas text is handed on for the domain to judge.
// The dereference relies on the field being present, which the null check has just settled.
std::optional<std::string> year_field(const RequestBody& body) {
    const rapidjson::Value* value = body.find("year_published");
    if (value == nullptr) return std::nullopt;
    if (value->IsNumber()) return std::to_string(*optional_integer(body, "year_published", "Tahun terbit", 0, 9999));
    return optional_text(body, "year_published", "Tahun terbit");
}

// Shared by create and update, so both accept the same fields under the same limits. Only the
// title is required; an optional field that was not sent stays unset in the entry, so the domain
// can tell it from a value.
domain::BookEntry book_entry(const RequestBody& body) {
    domain::BookEntry entry;
    entry.title = required_text(body, "title", "Judul buku");
    entry.author = optional_text(body, "author", "Pengarang");
    entry.publisher = optional_text(body, "publisher", "Penerbit");
    entry.isbn = optional_text(body, "isbn", "ISBN");
    entry.call_number = optional_text(body, "call_number", "Nomor panggil");
    entry.ddc_code = optional_text(body, "ddc_code", "Kode DDC");
    entry.category = optional_text(body, "category", "Kategori");
    entry.shelf_location = optional_text(body, "shelf_location", "Lokasi rak");
    entry.year_published = year_field(body);
    entry.total_copies = optional_integer(body, "total_copies", "Total eksemplar", 1, kMaxCopies);
    return entry;
}

// The domain judges the row's values (an empty title, an ISBN with a wrong check digit, too many
// copies) and refuses that row alone; only a field of the wrong type refuses the request.
domain::BookImportRow import_row(const RequestBody& row) {
    domain::BookImportRow entry;
    const auto row_number = optional_integer(row, "row", "Nomor baris", 1, kMaxRowNumber);
    // The number is read as optional and then demanded, so a missing one gets its own message as a
    // 422. Unlike a bad title, this refuses the whole request.
    if (!row_number) throw ApiError(ErrorKind::unprocessable, "Nomor baris wajib diisi.");
    entry.row_number = *row_number;
    entry.title = optional_text(row, "title", "Judul buku").value_or("");
    entry.author = optional_text(row, "author", "Pengarang").value_or("");
    entry.publisher = optional_text(row, "publisher", "Penerbit").value_or("");
    entry.year_published = year_field(row).value_or("");
    entry.isbn = optional_text(row, "isbn", "ISBN").value_or("");
    entry.call_number = optional_text(row, "call_number", "Nomor panggil").value_or("");
    entry.ddc_code = optional_text(row, "ddc_code", "Kode DDC").value_or("");
    entry.shelf_location = optional_text(row, "shelf_location", "Lokasi rak").value_or("");
    // The range is the full 32-bit one on purpose: 5000 copies would be refused by book_entry, but
    // here it passes so that the domain can refuse that row and keep the others. A row without a
    // count means one copy.
    entry.total_copies = optional_integer(row, "total_copies", "Total eksemplar", INT32_MIN, INT32_MAX).value_or(1);
    return entry;
}

// Keeps ASCII letters, digits, hyphen and underscore and turns each other byte into an underscore,
// so no quote or line break can reach the quoted file name in the header. "SD 01/A" becomes
// "SD_01_A"; a letter of two UTF-8 bytes becomes two underscores.
std::string file_name_part(const std::string& text) {
    std::string safe;
    for (char c : text) {
        const bool plain =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        safe += plain ? c : '_';
    }
    return safe;
}

}  // namespace

http::HttpResponse list_books(RequestContext& context) {
    const PageRequest page = page_request(context.request, 15);
    const std::string search_text = query_text(context.request, "search", "Teks pencarian", 200);
    const std::string main_class = query_text(context.request, "ddc_class", "Kelas DDC", 200);
    const domain::BookPage books =
        domain::find_books(context.db, context.school_id(), search_text, main_class, page.offset(), page.per_page);
    // The rows are one page, while the total comes separately from the domain for the envelope to
    // report beside it.
    return page_envelope(wire_list(books.rows), page, books.total);
}

http::HttpResponse create_book(RequestContext& context) {
    const domain::BookEntry entry = book_entry(context.body());
    return envelope(wire_record(domain::add_book(context.db, context.school_id(), entry)), "Buku berhasil ditambahkan.",
                    201);
}

http::HttpResponse update_book(RequestContext& context) {
    // Throws std::out_of_range if the route supplies no path parameter, so the route must carry
    // the book's id first.
    const std::int64_t id = path_id(context.path_params.at(0));
    const domain::BookEntry entry = book_entry(context.body());
    return envelope(wire_record(domain::change_book(context.db, context.school_id(), id, entry)),
                    "Data buku berhasil diperbarui.");
}

http::HttpResponse delete_book(RequestContext& context) {
    const std::int64_t id = path_id(context.path_params.at(0));
    domain::remove_book(context.db, context.school_id(), id);
    return envelope(deleted_record(id), "Buku berhasil dihapus.");
}

http::HttpResponse export_books(RequestContext& context) {
    const std::string* code = context.request.query_value("school");
    // A missing parameter is passed on as an empty code, leaving the answer to the domain.
    const domain::CatalogueExport catalogue = domain::export_catalogue(context.db, code != nullptr ? *code : "");
    http::HttpResponse response;
    response.content_type = "text/csv; charset=utf-8";
    response.body = domain::catalogue_csv(catalogue.books);
    // The code comes from the school the domain found, not from the query text. For the code "SD
    // 01" the name starts with katalog-buku-SD_01- and ends with the domain's ISO day and .csv.
    response.headers.emplace_back("Content-Disposition", "attachment; filename=\"katalog-buku-" +
                                                             file_name_part(catalogue.school.code) + "-" +
                                                             domain::format_iso_date(catalogue.today) + ".csv\"");
    // Keeps caches from storing the file, so a later download shows the catalogue as it then
    // stands.
    response.headers.emplace_back("Cache-Control", "no-store");
    return response;
}

http::HttpResponse import_books(RequestContext& context) {
    const RequestBody body = context.body();
    domain::BookImportBatch batch;
    batch.file_key = required_text(body, "file_key", "Kunci berkas impor");
    // Both switches are off unless sent, so a plain request really imports; a dry run has to be
    // asked for.
    batch.import_again = optional_bool(body, "import_again", "Impor ulang").value_or(false);
    batch.check_only = optional_bool(body, "check_only", "Periksa saja").value_or(false);
    // All rows are read before the domain is called, so a field of the wrong type in the last row
    // refuses the request before any earlier row is imported.
    for (const RequestBody& row : body.objects("rows", "Baris impor", kMaxImportRows)) {
        batch.rows.push_back(import_row(row));
    }
    const domain::BookImportResult result = domain::import_books(context.db, context.school_id(), batch);
    // A check has stored nothing, so its message gives no counts; the result itself is still
    // returned in the record.
    const std::string message = batch.check_only ? "Pemeriksaan impor selesai; belum ada yang disimpan."
                                                 : std::to_string(result.titles_added) + " judul dan " +
                                                       std::to_string(result.copies_added) + " eksemplar ditambahkan.";
    return envelope(wire_record(result), message);
}

http::HttpResponse generate_ddc_defaults(RequestContext& context) {
    context.body();  // a body, when sent, must still be well-formed
    const domain::DdcCompletion master = domain::complete_ddc_master(context.db, context.school_id());
    // Finding nothing to add is a success with its own wording, so the call can be repeated. With
    // 3 added and a total of 100, the message names both numbers.
    const std::string message =
        master.added == 0 ? "Master klasifikasi DDC sudah lengkap; tidak ada kelas baru yang ditambahkan."
                          : std::to_string(master.added) + " klasifikasi DDC standar berhasil ditambahkan (total " +
                                std::to_string(master.total) + " klasifikasi).";
    return envelope(wire_record(master), message);
}

}  // namespace kawira::api
