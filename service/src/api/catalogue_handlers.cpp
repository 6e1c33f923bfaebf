#include "db/write_transaction.hpp"

#include "api/api_error.hpp"
#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/json_body.hpp"
#include "api/query_text.hpp"
#include "db/account_repository.hpp"
#include "db/book_repository.hpp"
#include "db/ddc_repository.hpp"
#include "domain/calendar.hpp"
#include "domain/catalogue_csv.hpp"
#include "domain/ddc_standard.hpp"
#include "domain/text.hpp"

namespace kawira::api {
namespace {

constexpr std::int64_t kMaxCopies = 1000;

std::string year_field(const json& body, const std::string& current) {
    const auto value = body.find("year_published");
    if (value == body.end() || value->is_null()) return current;
    if (value->is_number()) return std::to_string(*optional_integer(body, "year_published", "Tahun terbit", 0, 9999));
    return *optional_text(body, "year_published", "Tahun terbit");
}

// Fields present in the body replace those of `current`; the rest stay.
db::BookFields book_fields(const json& body, db::BookFields current) {
    current.title = required_text(body, "title", "Judul buku");
    const auto text = [&body](const char* key, std::string_view label, std::string& target) {
        if (auto value = optional_text(body, key, label)) target = *value;
    };
    text("author", "Pengarang", current.author);
    text("publisher", "Penerbit", current.publisher);
    text("isbn", "ISBN", current.isbn);
    text("call_number", "Nomor panggil", current.call_number);
    text("ddc_code", "Kode DDC", current.ddc_code);
    text("category", "Kategori", current.category);
    text("shelf_location", "Lokasi rak", current.shelf_location);
    current.year_published = year_field(body, current.year_published);
    if (auto copies = optional_integer(body, "total_copies", "Total eksemplar", 1, kMaxCopies)) {
        current.total_copies = *copies;
    }
    return current;
}

db::BookFields fields_of(const json& book) {
    db::BookFields fields;
    fields.title = book["title"];
    fields.author = book["author"];
    fields.publisher = book["publisher"];
    fields.year_published = book["year_published"];
    fields.isbn = book["isbn"];
    fields.call_number = book["call_number"];
    fields.ddc_code = book["ddc_code"];
    fields.category = book["category"];
    fields.shelf_location = book["shelf_location"];
    fields.total_copies = book["total_copies"];
    return fields;
}

std::string file_name_part(const std::string& text) {
    std::string safe;
    for (char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        safe += plain ? c : '_';
    }
    return safe;
}

}  // namespace

http::HttpResponse list_books(RequestContext& context) {
    const PageRequest page = page_request(context.request, 15);
    const std::string search_text = query_text(context.request, "search", "Teks pencarian", 200);
    const std::string main_class = query_text(context.request, "ddc_class", "Kelas DDC", 200);
    if (!main_class.empty() && domain::ddc_main_class(main_class) != main_class) {
        throw ApiError(ErrorKind::unprocessable, "Kelas DDC harus salah satu kelas utama 000 sampai 900.");
    }
    const db::BookPage books =
        db::list_books(context.db, context.school_id(), search_text, main_class, page.offset(), page.per_page);
    return envelope(books.rows, {}, page_meta(page, books.total));
}

http::HttpResponse create_book(RequestContext& context) {
    const db::BookFields fields = book_fields(context.body(), db::BookFields{});
    db::WriteTransaction transaction(context.db);
    const std::int64_t id = db::insert_book(context.db, context.school_id(), fields);
    // Read inside the transaction: after it a concurrent delete could already have removed the title.
    json book = *db::find_book(context.db, context.school_id(), id);
    transaction.commit();
    return envelope(std::move(book), "Buku berhasil ditambahkan.", nullptr, 201);
}

http::HttpResponse update_book(RequestContext& context) {
    const std::int64_t id = path_id(context.path_params.at(0));
    const json body = context.body();
    db::WriteTransaction transaction(context.db);
    const auto current = db::find_book(context.db, context.school_id(), id);
    if (!current) throw ApiError(ErrorKind::not_found, "Buku tidak ditemukan.");
    const db::BookFields fields = book_fields(body, fields_of(*current));
    db::update_book_fields(context.db, context.school_id(), id, fields);

    const db::CopyCounts counts = db::copy_counts(context.db, id);
    if (fields.total_copies > counts.total) {
        db::add_copies(context.db, context.school_id(), id, fields.total_copies - counts.total);
    } else if (fields.total_copies < counts.total) {
        const std::int64_t surplus = counts.total - fields.total_copies;
        if (surplus > counts.available) {
            throw ApiError(ErrorKind::conflict, "Total eksemplar tidak dapat dikurangi menjadi " +
                                                    std::to_string(fields.total_copies) + " karena " +
                                                    std::to_string(counts.borrowed) + " eksemplar sedang dipinjam.");
        }
        db::remove_available_copies(context.db, id, surplus);
    }
    json book = *db::find_book(context.db, context.school_id(), id);  // found above, same transaction
    transaction.commit();
    return envelope(std::move(book), "Data buku berhasil diperbarui.");
}

http::HttpResponse delete_book(RequestContext& context) {
    const std::int64_t id = path_id(context.path_params.at(0));
    db::WriteTransaction transaction(context.db);
    const auto book = db::find_book(context.db, context.school_id(), id);
    if (!book) throw ApiError(ErrorKind::not_found, "Buku tidak ditemukan.");
    const db::CopyCounts counts = db::copy_counts(context.db, id);
    if (counts.borrowed > 0) {
        throw ApiError(ErrorKind::conflict, "Buku \"" + (*book)["title"].get<std::string>() +
                                                "\" tidak dapat dihapus karena " + std::to_string(counts.borrowed) +
                                                " eksemplar masih dipinjam.");
    }
    db::delete_book(context.db, context.school_id(), id);
    transaction.commit();
    return envelope(json{{"id", id}}, "Buku berhasil dihapus.");
}

http::HttpResponse export_books(RequestContext& context) {
    std::optional<db::School> school;
    if (const std::string* code = context.request.query_value("school"); code != nullptr && !code->empty()) {
        school = db::find_school_by_code(context.db, *code);
        if (!school) throw ApiError(ErrorKind::not_found, "Sekolah dengan kode tersebut tidak terdaftar.");
    } else {
        school = db::sole_school(context.db);
        if (!school) {
            throw ApiError(ErrorKind::unprocessable,
                           "Sebutkan kode sekolah pada parameter school untuk mengekspor katalog.");
        }
    }
    http::HttpResponse response;
    response.content_type = "text/csv; charset=utf-8";
    response.body = domain::catalogue_csv(db::all_books(context.db, school->id));
    response.headers.emplace_back("Content-Disposition", "attachment; filename=\"katalog-buku-" +
                                                             file_name_part(school->code) + "-" +
                                                             domain::format_iso_date(domain::today_utc()) + ".csv\"");
    response.headers.emplace_back("Cache-Control", "no-store");
    return response;
}

http::HttpResponse generate_ddc_defaults(RequestContext& context) {
    context.body();  // a body, when sent, must still be well-formed
    db::WriteTransaction transaction(context.db);
    const std::int64_t added =
        db::insert_missing_ddc_classes(context.db, context.school_id(), domain::standard_ddc_classes());
    const std::int64_t total = db::count_ddc_classes(context.db, context.school_id());
    transaction.commit();
    const std::string message =
        added == 0 ? "Master klasifikasi DDC sudah lengkap; tidak ada kelas baru yang ditambahkan."
                   : std::to_string(added) + " klasifikasi DDC standar berhasil ditambahkan (total " +
                         std::to_string(total) + " klasifikasi).";
    return envelope(json{{"added", added}, {"total", total}}, message);
}

}  // namespace kawira::api
