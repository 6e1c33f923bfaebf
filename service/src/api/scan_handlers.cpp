#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "api/api_error.hpp"
#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/json_body.hpp"
#include "api/scope.hpp"
#include "api/wire_records.hpp"
#include "db/book_repository.hpp"
#include "db/loan_repository.hpp"
#include "db/member_repository.hpp"
#include "domain/circulation.hpp"
#include "domain/plain_text.hpp"
#include "domain/text.hpp"

namespace kawira::api {
namespace {

constexpr std::int64_t kMaxActiveLoansShown = 100;
constexpr std::int64_t kMaxBookCandidates = 20;

// The scanned codes carried by the named fields, trimmed, without the
// asterisks a Code 39 label prints around its text, duplicates dropped.
std::vector<std::string> scanned_codes(const RequestBody& body, std::initializer_list<const char*> keys) {
    std::vector<std::string> codes;
    for (const char* key : keys) {
        const rapidjson::Value* value = body.find(key);
        if (value == nullptr) continue;
        const std::optional<std::string> sent = text_or_digits(*value);
        if (!sent) throw ApiError(ErrorKind::bad_request, std::string("Kolom ") + key + " harus berupa teks.");
        std::string code = domain::trim(*sent);
        if (code.size() >= 2 && code.front() == '*' && code.back() == '*')
            code = domain::trim(code.substr(1, code.size() - 2));
        const auto length = domain::plain_text_length(code);
        if (!length)
            throw ApiError(ErrorKind::unprocessable, "Kode yang dipindai berisi karakter yang tidak diizinkan.");
        if (*length > 200) throw ApiError(ErrorKind::unprocessable, "Kode yang dipindai terlalu panjang.");
        if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    }
    return codes;
}

}  // namespace

http::HttpResponse scan_member(RequestContext& context) {
    const RequestBody body = context.body();
    check_body_school(context, body);
    const auto codes = scanned_codes(body, {"qr_content", "qr_code", "member_identifier", "identifier", "code", "nisn",
                                            "nis", "nip", "nik", "member_code"});
    if (codes.empty()) throw ApiError(ErrorKind::unprocessable, "Kode kartu anggota wajib diisi.");
    auto member = db::find_member_by_codes(context.db, context.school_id(), codes);
    if (!member) {
        throw ApiError(ErrorKind::not_found, "Anggota dengan kode \"" + codes.front() + "\" tidak ditemukan.");
    }
    const std::string& type = member->card.member_type;
    const db::LoanClock clock = db::LoanClock::now(context.db, context.school_id());
    const auto loans = db::active_loans(context.db, context.school_id(), member->id, clock, kMaxActiveLoansShown);
    const domain::LibrarySettings& settings = clock.settings;
    return envelope(
        scanned_member_record(*member, loans,
                              domain::lending_blocked_reason(context.db, context.school_id(), *member, settings),
                              settings.loan_days_for(type), settings.max_books_for(type)),
        "Anggota ditemukan.");
}

http::HttpResponse scan_book(RequestContext& context) {
    const RequestBody body = context.body();
    check_body_school(context, body);
    const auto codes = scanned_codes(body, {"qr_content", "barcode", "book_identifier", "code", "isbn", "call_number"});
    if (codes.empty()) throw ApiError(ErrorKind::unprocessable, "Kode buku wajib diisi.");
    for (const std::string& code : codes) {
        const auto match = db::find_book_by_code(context.db, context.school_id(), code, kMaxBookCandidates);
        if (!match) continue;
        if (match->title_count > 1) {
            // The desk cannot tell which title was meant: it lets the operator pick.
            return envelope(book_candidates_record(match->books), "Kode \"" + code + "\" cocok dengan " +
                                                                      std::to_string(match->title_count) +
                                                                      " judul buku; pilih salah satu.");
        }
        return envelope(scanned_book_record(match->books.front(), match->copy), "Buku ditemukan.");
    }
    throw ApiError(ErrorKind::not_found, "Buku dengan kode \"" + codes.front() + "\" tidak ditemukan.");
}

}  // namespace kawira::api
