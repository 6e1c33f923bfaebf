#include "api/api_error.hpp"
#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/json_body.hpp"
#include "api/query_readers.hpp"
#include "api/wire_records.hpp"
#include "db/request_repository.hpp"
#include "domain/requests.hpp"

namespace kawira::api {

http::HttpResponse list_requests(RequestContext& context) {
    const PageRequest page = page_request(context.request, 15);
    const std::string status = query_choice(context.request, "status", {"pending", "approved", "rejected", "cancelled"},
                                            "Status reservasi harus pending, approved, rejected atau cancelled.");
    const db::RequestPage requests =
        db::list_requests(context.db, context.school_id(), status, page.offset(), page.per_page);
    return page_envelope(wire_list(requests.rows), page, requests.total);
}

http::HttpResponse update_request_status(RequestContext& context) {
    const std::int64_t id = path_id(context.path_params.at(0));
    const std::string status = required_text(context.body(), "status", "Status reservasi");
    if (status != "approved" && status != "rejected") {
        throw ApiError(ErrorKind::unprocessable, "Status reservasi hanya dapat diubah menjadi approved atau rejected.");
    }
    return envelope(wire_record(domain::decide_request(context.db, context.school_id(), id, status)),
                    status == "approved" ? "Reservasi disetujui." : "Reservasi ditolak.");
}

}  // namespace kawira::api
