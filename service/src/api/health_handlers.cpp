/*
 * Answers a health check: the database check runs first, so the success envelope is built only
 * once that call returns.
 */
#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/wire_records.hpp"
#include "model/calendar.hpp"
#include "usecases/health.hpp"

namespace kawira::api {

http::HttpResponse health(RequestContext& context) {
    domain::check_database(context.db);
    return envelope(health_record(domain::now_iso_timestamp()), "Layanan perpustakaan dan basis datanya aktif.");
}

}  // namespace kawira::api
