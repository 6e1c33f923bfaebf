/*
 * Lists the copies of a title, changes the status of one copy and adds new copies. Both writing
 * handlers get a repeat flag from the domain and answer a repeat with the same wording and status
 * as the first time, so a client may send again after a lost answer.
 */
#include <cstdint>
#include <string>

#include "api/api_error.hpp"
#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/json_body.hpp"
#include "api/wire_records.hpp"
#include "text/text.hpp"
#include "usecases/copies.hpp"

namespace kawira::api {
namespace {

constexpr std::int64_t kMaxCopiesAdded = 1000;

// Words the message from the status the domain returned, not from the one requested. The charge is
// mentioned only for a lost copy and only above 0: a copy lost with no charge is just reported
// lost. A status other than lost, damaged or withdrawn is worded as back on the shelf, so a new
// status needs its own branch here.
std::string status_message(const domain::CopyStatusAnswer& answer) {
    const std::string copy = "Eksemplar " + answer.copy.barcode;
    if (answer.copy.status == "lost") {
        if (answer.charge > 0) {
            return copy + " dicatat hilang; biaya penggantian " + domain::format_rupiah(answer.charge) +
                   " dibebankan kepada peminjamnya.";
        }
        return copy + " dicatat hilang.";
    }
    if (answer.copy.status == "damaged") return copy + " dicatat rusak.";
    if (answer.copy.status == "withdrawn") return copy + " dikeluarkan dari koleksi.";
    return copy + " kembali di rak.";
}

}  // namespace

http::HttpResponse list_book_copies(RequestContext& context) {
    const std::int64_t id = path_id(context.path_params.at(0));
    return envelope(wire_list(domain::title_copies_with_history(context.db, context.school_id(), id)));
}

http::HttpResponse change_book_copy_status(RequestContext& context) {
    // The route must give the title's id first and the copy's second; swapped, they would still
    // parse as ids.
    const std::int64_t title_id = path_id(context.path_params.at(0));
    const std::int64_t copy_id = path_id(context.path_params.at(1));
    domain::CopyStatusChange change;
    // Only its presence is required here; which statuses exist is left to the domain.
    change.status = required_text(context.body(), "status", "Status eksemplar");
    change.operator_id = context.session.operator_id;
    const domain::CopyStatusAnswer answer =
        domain::change_copy_status(context.db, context.school_id(), title_id, copy_id, change);
    // Marking a copy with the status it has is a repeat: the first answer's copy, no second charge.
    if (answer.repeat) return repeat_envelope(wire_record(answer), status_message(answer), 200);
    return envelope(wire_record(answer), status_message(answer));
}

http::HttpResponse add_book_copies(RequestContext& context) {
    const RequestBody body = context.body();
    const std::int64_t title_id = path_id(context.path_params.at(0));
    const auto count = optional_integer(body, "count", "Jumlah eksemplar", 1, kMaxCopiesAdded);
    // There is no default count: a missing one is refused instead of being taken as one copy.
    if (!count) throw ApiError(ErrorKind::unprocessable, "Jumlah eksemplar wajib diisi.");
    // Without a key a repeated add after a lost answer would add the copies twice.
    const auto key = optional_request_key(body);
    if (!key) throw ApiError(ErrorKind::unprocessable, "Kunci permintaan wajib diisi.");
    const domain::AddedCopies added = domain::add_title_copies(context.db, context.school_id(), title_id, *count, *key);
    // Counts the copies the domain returned, so a repeat reports what that answer holds.
    const std::string message = std::to_string(added.copies.size()) + " eksemplar berhasil ditambahkan.";
    if (added.repeat) return repeat_envelope(added_copies_record(added.copies), message, 201);
    return envelope(added_copies_record(added.copies), message, 201);
}

}  // namespace kawira::api
