#pragma once

#include "api/request_context.hpp"
#include "db/database.hpp"
#include "http/http_message.hpp"

namespace kawira::api {

// The service's one entry point for HTTP: CORS, routing under /api,
// credentials, and the mapping of every failure to a JSON answer.
class LibraryApi {
public:
    LibraryApi(db::ConnectionPool& pool, ApiConfig config);

    http::HttpResponse handle(const http::HttpRequest& request) const;

private:
    http::HttpResponse route(const http::HttpRequest& request) const;

    db::ConnectionPool& pool_;
    ApiConfig config_;
};

}  // namespace kawira::api
