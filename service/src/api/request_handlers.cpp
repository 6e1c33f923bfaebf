/*
 * Lists a school's reservation requests page by page and records the operator's decision on one of
 * them. Both work within the school of the session.
 */
#include "api/api_error.hpp"
#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/json_body.hpp"
#include "api/query_readers.hpp"
#include "api/wire_records.hpp"
#include "usecases/requests.hpp"

namespace kawira::api {

http::HttpResponse list_requests(RequestContext& context) {
    const PageRequest page = page_request(context.request, 15);
    // Passed on unchecked, "" when absent, unlike parameters read through query_choice.
    const std::string* status = context.request.query_value("status");
    const domain::RequestPage requests = domain::find_requests(
        context.db, context.school_id(), status != nullptr ? *status : "", page.offset(), page.per_page);
    return page_envelope(wire_list(requests.rows), page, requests.total);
}

http::HttpResponse update_request_status(RequestContext& context) {
    const std::int64_t id = path_id(context.path_params.at(0));
    const std::string status = required_text(context.body(), "status", "Status reservasi");
    const domain::RequestDecision decision = domain::decide_request(context.db, context.school_id(), id, status);
    // Chosen after decide_request has returned, so a status it throws on never gets this far;
    // whatever is not "approved" is worded as a rejection.
    std::string message = status == "approved" ? "Reservasi disetujui." : "Reservasi ditolak.";
    // A decision may also put the member in the queue for the book; the message then names the
    // place, such as "(ke-3)".
    if (decision.hold) {
        message += " Buku sedang tidak tersedia; " + decision.hold->member_name + " masuk antrean pesanan (ke-" +
                   std::to_string(decision.hold->position) + ").";
    }
    return envelope(decided_request_record(decision.request, decision.hold), message);
}

}  // namespace kawira::api
