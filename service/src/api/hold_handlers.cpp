/*
 * Turns requests about book holds into use case calls and their results into envelopes. The
 * writing handlers read ids from the body or the path, call the domain, then choose between a
 * plain envelope and one marked as a repeat. The two list handlers take an id from the path and
 * return the records as data, without page meta.
 */
#include <cstdint>
#include <string>

#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/json_body.hpp"
#include "api/wire_records.hpp"
#include "usecases/holds.hpp"

namespace kawira::api {

http::HttpResponse place_hold(RequestContext& context) {
    const RequestBody body = context.body();
    domain::HoldRequest request;
    request.member_id = required_id(body, "member_id", "ID anggota pemesan");
    request.title_id = required_id(body, "book_id", "ID buku");
    // Optional here, unlike for a fine payment: without a key the request still goes to the
    // domain, with request_key left empty.
    request.request_key = optional_request_key(body);
    const domain::HoldAnswer answer = domain::place_hold(context.db, context.school_id(), request);
    const std::string message = answer.hold.member_name + " masuk antrean pesanan buku \"" + answer.hold.book_title +
                                "\" (ke-" + std::to_string(answer.hold.position) + ").";
    // A repeat answers 201 like the first write, so a client that resends sees the same status;
    // the message and the repeat flag tell them apart.
    if (answer.repeat) return repeat_envelope(wire_record(answer.hold), "Pesanan ini sudah tercatat sebelumnya.", 201);
    return envelope(wire_record(answer.hold), message, 201);
}

http::HttpResponse cancel_hold(RequestContext& context) {
    const std::int64_t hold_id = path_id(context.path_params.at(0));
    const domain::HoldAnswer answer = domain::cancel_hold(context.db, context.school_id(), hold_id);
    if (answer.repeat)
        return repeat_envelope(wire_record(answer.hold), "Pesanan ini sudah dibatalkan sebelumnya.", 200);
    return envelope(wire_record(answer.hold), "Pesanan buku dibatalkan.");
}

http::HttpResponse list_book_holds(RequestContext& context) {
    const std::int64_t title_id = path_id(context.path_params.at(0));
    return envelope(wire_list(domain::title_queue(context.db, context.school_id(), title_id)));
}

http::HttpResponse list_member_holds(RequestContext& context) {
    const std::int64_t member_id = path_id(context.path_params.at(0));
    return envelope(wire_list(domain::holds_of_member(context.db, context.school_id(), member_id)));
}

}  // namespace kawira::api
