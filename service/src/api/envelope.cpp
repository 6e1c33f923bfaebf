#include "api/envelope.hpp"

namespace kawira::api {

json page_meta(const PageRequest& page, std::int64_t total) {
    const std::int64_t last_page = total == 0 ? 1 : (total + page.per_page - 1) / page.per_page;
    return json{{"total", total}, {"per_page", page.per_page}, {"current_page", page.page}, {"last_page", last_page}};
}

http::HttpResponse envelope(json data, const std::string& message, json meta, int status) {
    http::HttpResponse response;
    response.status = status;
    json body{{"data", std::move(data)}, {"message", message}};
    if (!meta.is_null()) body["meta"] = std::move(meta);
    response.body = body.dump(-1, ' ', false, json::error_handler_t::replace);
    return response;
}

}  // namespace kawira::api
