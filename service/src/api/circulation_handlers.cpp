/*
 * Handles the loan desk: lending, listing, returning, renewing and cancelling. Each action reads
 * its request, makes one domain call and gets back the loan with a repeat flag; a repeat is
 * answered through repeat_envelope with the status of the first answer, so a client that sends
 * again sees the same success. Lending, returning and renewing pass on the client's optional
 * request key, while cancelling takes only the loan id.
 */
#include "api/api_error.hpp"
#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/json_body.hpp"
#include "api/query_readers.hpp"
#include "api/wire_records.hpp"
#include "model/request_key.hpp"
#include "text/text.hpp"
#include "usecases/circulation.hpp"

namespace kawira::api {
namespace {

// The counter's own date, as sent; the school's day dates the loan or the return.
std::string counter_date(const RequestBody& body, const char* key, std::string_view label) {
    // A date that was not sent becomes empty text, and the text is not parsed here.
    return optional_text(body, key, label).value_or("");
}

}  // namespace

http::HttpResponse create_loan(RequestContext& context) {
    const RequestBody body = context.body();
    domain::LendRequest request;
    request.member_id = required_id(body, "borrower_id", "ID anggota peminjam");
    request.title_id = required_id(body, "book_id", "ID buku");
    request.member_type = optional_text(body, "borrower_type", "Jenis anggota");
    // A form may send the type as an empty string; clearing it makes that the same as not sending
    // it.
    if (request.member_type && request.member_type->empty()) request.member_type.reset();
    request.counter_date = counter_date(body, "loan_date", "Tanggal pinjam");
    // Between 1 and 365 when sent; otherwise it stays unset and the domain settles the loan's
    // length.
    request.loan_days = optional_integer(body, "loan_days", "Lama pinjam (hari)", 1, 365);
    request.copy_barcode = optional_text(body, "copy_barcode", "Kode eksemplar").value_or("");
    request.request_key = optional_request_key(body);
    const domain::LoanAnswer answer = domain::lend_book(context.db, context.school_id(), request);
    // The repeat answers 201 too, although nothing new was lent, so the client can treat both
    // answers alike.
    if (answer.repeat)
        return repeat_envelope(wire_record(answer.loan), "Peminjaman ini sudah tercatat sebelumnya.", 201);
    return envelope(wire_record(answer.loan), "Buku berhasil dipinjamkan.", 201);
}

// Collects the filters from the query and refuses a malformed one before the loans are searched,
// so a mistyped filter is not mistaken for an empty result.
http::HttpResponse list_loans(RequestContext& context) {
    domain::LoanFilter filter;
    filter.book_id = query_id(context.request, "book_id", "Parameter book_id");
    filter.member_id = query_id(context.request, "member_id", "Parameter member_id");
    filter.status = query_choice(context.request, "status", {"borrowed", "returned", "overdue"},
                                 "Status peminjaman harus borrowed, returned atau overdue.");
    if (const std::string* copy = context.request.query_value("copy_barcode"); copy != nullptr) {
        filter.copy_barcode = domain::trim(*copy);
        // Measured in bytes after trimming, so blanks around a scanned code do not count: 200
        // bytes pass, 201 are refused.
        if (filter.copy_barcode.size() > 200)
            throw ApiError(ErrorKind::unprocessable, "Kode eksemplar terlalu panjang.");
    }
    // An empty key means no filter, but a malformed one is refused, since an empty list would read
    // as proof that no such loan was recorded.
    if (const std::string* key = context.request.query_value("request_key"); key != nullptr && !key->empty()) {
        if (!domain::is_request_key(*key)) throw ApiError(ErrorKind::unprocessable, domain::kMalformedRequestKey);
        filter.request_key = *key;
    }
    filter.lent_from = query_date(context.request, "lent_from", "Tanggal awal");
    filter.lent_to = query_date(context.request, "lent_to", "Tanggal akhir");
    filter.class_name = query_text(context.request, "class_name", "Kelas", 100);
    const PageRequest page = page_request(context.request, 15);
    const domain::LoanPage loans =
        domain::find_loans(context.db, context.school_id(), filter, page.offset(), page.per_page);
    return page_envelope(wire_list(loans.rows), page, loans.total);
}

http::HttpResponse return_loan(RequestContext& context) {
    const std::int64_t loan_id = path_id(context.path_params.at(0));
    const RequestBody body = context.body();
    domain::ReturnRequest request;
    // A missing or empty condition leaves the request's own default in place instead of
    // overwriting it with empty text.
    if (auto condition = optional_text(body, "condition", "Kondisi buku"); condition && !condition->empty()) {
        request.condition = *condition;
    }
    // An amount the desk adds, from 0 to 100000000; without it nothing is added.
    request.extra_fine = optional_integer(body, "fine_amount", "Denda tambahan", 0, 100000000).value_or(0);
    request.counter_date = counter_date(body, "return_date", "Tanggal kembali");
    request.pay_now = optional_bool(body, "pay_now", "Bayar sekarang").value_or(false);
    // Taken from the session, not from the body, so the client cannot name another operator for
    // the return.
    request.operator_id = context.session.operator_id;
    request.request_key = optional_request_key(body);
    const domain::ReturnAnswer answer = domain::return_book(context.db, context.school_id(), loan_id, request);
    const ObjectText record = returned_loan_record(answer.loan, answer.held_for);
    // The counter is told whom the copy now waits for, so it goes behind the desk and not onto the shelf.
    const std::string kept =
        answer.held_for ? " Simpan untuk: " + domain::hold_owner_label(*answer.held_for) + "." : std::string();
    // The hold notice is built before this branch because a repeated return must give it as well:
    // the first answer may have been lost, and the desk would not know to keep the copy. The
    // sentence about the fine belongs to the first answer only.
    if (answer.repeat) return repeat_envelope(record, "Pengembalian ini sudah tercatat sebelumnya." + kept, 200);
    const domain::Loan& loan = answer.loan;
    std::string message = "Buku berhasil dikembalikan.";
    // Reads the fine from the returned loan and not from the request, so the text can report an
    // amount even when extra_fine was 0. With a fine of 5000, pay_now decides only whether it is
    // called paid or unpaid.
    if (loan.fine_amount > 0) {
        message += " Denda " + domain::format_rupiah(loan.fine_amount) +
                   (request.pay_now ? " telah dibayar." : " belum dibayar.");
    }
    return envelope(record, message + kept);
}

http::HttpResponse renew_loan(RequestContext& context) {
    const std::int64_t loan_id = path_id(context.path_params.at(0));
    const RequestBody body = context.body();
    // The key is the one field read from the body; the new due date is not the client's to choose
    // and comes back in the answer.
    const domain::LoanAnswer answer =
        domain::renew_loan(context.db, context.school_id(), loan_id, optional_request_key(body));
    if (answer.repeat)
        return repeat_envelope(wire_record(answer.loan), "Perpanjangan ini sudah tercatat sebelumnya.", 200);
    return envelope(wire_record(answer.loan), "Peminjaman diperpanjang sampai " + answer.loan.due_date + ".");
}

http::HttpResponse cancel_loan(RequestContext& context) {
    const std::int64_t loan_id = path_id(context.path_params.at(0));
    // No key is needed to spot a repeat here: the domain flags a loan that was already cancelled,
    // and the second request still succeeds.
    const domain::LoanAnswer answer = domain::cancel_loan(context.db, context.school_id(), loan_id);
    if (answer.repeat)
        return repeat_envelope(wire_record(answer.loan), "Peminjaman ini sudah dibatalkan sebelumnya.", 200);
    return envelope(wire_record(answer.loan), "Peminjaman dibatalkan; buku kembali di rak.");
}

}  // namespace kawira::api
