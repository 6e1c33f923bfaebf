/*
 * Decides which browser origins may read the service's answers and writes the matching CORS
 * headers. Preflights and ordinary answers rest on the same origin test, so the two cannot
 * disagree. The comparison is exact and case-sensitive; only the port of a loopback origin may
 * vary.
 */
#include "http/cors_policy.hpp"

#include <algorithm>
#include <string_view>

namespace kawira::http {
namespace {

bool is_port(std::string_view text) {
    return !text.empty() && text.size() <= 5 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_loopback_http(std::string_view origin, std::string_view host_prefix) {
    if (!origin.starts_with(host_prefix)) return false;
    // After the prefix nothing may follow but a colon and a port: ":5173" passes, while ".example"
    // left over from a longer host name fails.
    std::string_view rest = origin.substr(host_prefix.size());
    return rest.empty() || (rest.front() == ':' && is_port(rest.substr(1)));
}

}  // namespace

bool is_allowed_origin(const std::string& origin) {
    return origin == "kawira://localhost" || is_loopback_http(origin, "http://127.0.0.1") ||
           is_loopback_http(origin, "http://localhost");
}

void add_cors_headers(const HttpRequest& request, HttpResponse& response) {
    const std::string* origin = request.header("Origin");
    // Vary goes out for a refused or absent origin too, since a cache must not reuse the answer
    // made for one origin for another.
    response.headers.emplace_back("Vary", "Origin");
    if (origin == nullptr || !is_allowed_origin(*origin)) return;
    response.headers.emplace_back("Access-Control-Allow-Origin", *origin);
    // A cross-origin script cannot read Content-Disposition unless it is exposed.
    response.headers.emplace_back("Access-Control-Expose-Headers", "Content-Disposition");
}

HttpResponse preflight_response(const HttpRequest& request) {
    HttpResponse response;
    const std::string* origin = request.header("Origin");
    if (origin == nullptr || !is_allowed_origin(*origin)) {
        response.status = 403;
        response.body = R"({"message":"Asal permintaan (origin) tidak diizinkan oleh layanan perpustakaan."})";
        response.headers.emplace_back("Vary", "Origin");
        return response;
    }
    response.status = 204;
    response.content_type = "text/plain";
    add_cors_headers(request, response);
    response.headers.emplace_back("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE, OPTIONS");
    response.headers.emplace_back("Access-Control-Allow-Headers", "Authorization, X-School-Id, Content-Type, Accept");
    response.headers.emplace_back("Access-Control-Max-Age", "600");
    return response;
}

}  // namespace kawira::http
