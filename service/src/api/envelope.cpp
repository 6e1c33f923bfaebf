#include "api/envelope.hpp"

#include "api/api_error.hpp"
#include "domain/text.hpp"

namespace kawira::api {
namespace {

std::int64_t query_number(const http::HttpRequest& request, const char* name, std::int64_t fallback,
                          std::int64_t max) {
    const std::string* raw = request.query_value(name);
    if (raw == nullptr || raw->empty()) return fallback;
    if (!domain::is_digits(*raw) || raw->size() > 9 || std::stoll(*raw) < 1 || std::stoll(*raw) > max) {
        throw ApiError(ErrorKind::unprocessable,
                       std::string("Parameter ") + name + " harus bilangan bulat antara 1 dan " + std::to_string(max) +
                           ".");
    }
    return std::stoll(*raw);
}

}  // namespace

PageRequest page_request(const http::HttpRequest& request, std::int64_t default_per_page) {
    PageRequest page;
    page.page = query_number(request, "page", 1, 100000000);
    page.per_page = query_number(request, "per_page", default_per_page, 100);
    return page;
}

json page_meta(const PageRequest& page, std::int64_t total) {
    const std::int64_t last_page = total == 0 ? 1 : (total + page.per_page - 1) / page.per_page;
    return json{{"total", total},
                {"per_page", page.per_page},
                {"current_page", page.page},
                {"last_page", last_page}};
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
