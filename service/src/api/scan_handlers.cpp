/*
 * Answers the two scans at the desk, a member's card and a book's label. Both parse the body,
 * check its school against the session, gather the codes sent under several field names and let
 * the domain layer find the record. A member comes back with loans, limits and holds; a book
 * either as one match or as a list of candidates to choose from.
 */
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
#include "usecases/circulation.hpp"

namespace kawira::api {
namespace {

// Limits handed to the domain lookups, which keep an answer to a scan short.
constexpr std::int64_t kMaxActiveLoansShown = 100;
constexpr std::int64_t kMaxBookCandidates = 20;

// The codes carried by the named fields, as sent, in the fields' order.
std::vector<std::string> sent_codes(const RequestBody& body, std::initializer_list<const char*> keys) {
    std::vector<std::string> codes;
    codes.reserve(keys.size());
    for (const char* key : keys) {
        const rapidjson::Value* value = body.find(key);
        // An absent field is skipped, so the result may be shorter than `keys`, or empty. A field
        // that is present but cannot be read as a code refuses the whole request, even if another
        // field holds a good one.
        if (value == nullptr) continue;
        std::optional<std::string> code = text_or_digits(*value);
        if (!code) throw ApiError(ErrorKind::bad_request, std::string("Kolom ") + key + " harus berupa teks.");
        codes.push_back(std::move(*code));
    }
    return codes;
}

}  // namespace

http::HttpResponse scan_member(RequestContext& context) {
    const RequestBody body = context.body();
    // Comes before the lookup, so a body meant for another school is turned away before any member
    // is searched.
    check_body_school(context, body);
    auto codes = sent_codes(body, {"qr_content", "qr_code", "member_identifier", "identifier", "code", "nisn", "nis",
                                   "nip", "nik", "member_code"});
    const domain::MemberAtDesk desk =
        domain::identify_member(context.db, context.school_id(), std::move(codes), kMaxActiveLoansShown);
    const std::string& type = desk.member.card.member_type;
    // Loan days and the limit on books depend on the member's type, so they are taken from the
    // settings for that type.
    return envelope(scanned_member_record(desk.member, desk.active_loans, desk.lending_blocked_reason,
                                          desk.settings.loan_days_for(type), desk.settings.max_books_for(type),
                                          desk.closures_ahead, desk.ready_holds),
                    "Anggota ditemukan.");
}

http::HttpResponse scan_book(RequestContext& context) {
    const RequestBody body = context.body();
    check_body_school(context, body);
    auto codes = sent_codes(body, {"qr_content", "barcode", "book_identifier", "code", "isbn", "call_number"});
    const domain::BookAtDesk found =
        domain::identify_book(context.db, context.school_id(), std::move(codes), kMaxBookCandidates);
    const domain::BookMatch& match = found.match;
    // More than one title is still a successful answer, not an error; the message gives the full
    // count of titles.
    if (match.title_count > 1) {
        // The desk cannot tell which title was meant: it lets the operator pick.
        return envelope(book_candidates_record(match.books), "Kode \"" + found.code + "\" cocok dengan " +
                                                                 std::to_string(match.title_count) +
                                                                 " judul buku; pilih salah satu.");
    }
    // front() needs at least one book in the match, so this line relies on identify_book not
    // returning an empty one.
    return envelope(scanned_book_record(match.books.front(), match.copy, found.holders, found.holds_waiting),
                    "Buku ditemukan.");
}

}  // namespace kawira::api
