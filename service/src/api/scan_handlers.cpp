#include <initializer_list>
#include <string>
#include <vector>

#include "api/api_error.hpp"
#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/scope.hpp"
#include "api/wire_records.hpp"
#include "usecases/circulation.hpp"

namespace kawira::api {
namespace {

constexpr std::int64_t kMaxActiveLoansShown = 100;
constexpr std::int64_t kMaxBookCandidates = 20;

// The codes carried by the named fields, as sent, in the fields' order.
std::vector<std::string> sent_codes(const json& body, std::initializer_list<const char*> keys) {
    std::vector<std::string> codes;
    codes.reserve(keys.size());
    for (const char* key : keys) {
        const auto value = body.find(key);
        if (value == body.end() || value->is_null()) continue;
        std::string code;
        if (value->is_string()) {
            code = value->get<std::string>();
        } else if (value->is_number_integer()) {
            code = value->dump();
        } else {
            throw ApiError(ErrorKind::bad_request, std::string("Kolom ") + key + " harus berupa teks.");
        }
        codes.push_back(std::move(code));
    }
    return codes;
}

}  // namespace

http::HttpResponse scan_member(RequestContext& context) {
    const json body = context.body();
    check_body_school(context, body);
    auto codes = sent_codes(body, {"qr_content", "qr_code", "member_identifier", "identifier", "code", "nisn", "nis",
                                   "nip", "nik", "member_code"});
    const domain::MemberAtDesk desk =
        domain::identify_member(context.db, context.school_id(), std::move(codes), kMaxActiveLoansShown);
    const std::string& type = desk.member.card.member_type;
    const domain::LibrarySettings& settings = desk.settings;
    ObjectText policy;
    policy.add("loan_duration_days", settings.loan_days_for(type));
    policy.add("max_borrow_books", settings.max_books_for(type));
    ObjectText data;
    data.add("active_loans", wire_list(desk.active_loans));
    data.add("lending_blocked_reason", desk.lending_blocked_reason);
    data.add("member", desk_member_record(desk.member));
    data.add("policy", policy);
    return envelope(data, "Anggota ditemukan.");
}

http::HttpResponse scan_book(RequestContext& context) {
    const json body = context.body();
    check_body_school(context, body);
    auto codes = sent_codes(body, {"qr_content", "barcode", "book_identifier", "code", "isbn", "call_number"});
    const domain::BookAtDesk found =
        domain::identify_book(context.db, context.school_id(), std::move(codes), kMaxBookCandidates);
    const domain::BookMatch& match = found.match;
    ObjectText data;
    if (match.title_count > 1) {
        // The desk cannot tell which title was meant: it lets the operator pick.
        data.add("candidates", wire_list(match.books));
        return envelope(data, "Kode \"" + found.code + "\" cocok dengan " + std::to_string(match.title_count) +
                                  " judul buku; pilih salah satu.");
    }
    const std::string copy_barcode = match.copy ? match.copy->barcode : std::string();
    ObjectText book = wire_record(match.books.front());
    book.add("copy_barcode", copy_barcode);
    data.add("book", book);
    data.add("copy_barcode", copy_barcode);
    if (match.copy) data.add("copy", scanned_copy_record(*match.copy));
    return envelope(data, "Buku ditemukan.");
}

}  // namespace kawira::api
