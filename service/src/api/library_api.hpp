#pragma once

#include "api/request_context.hpp"
#include "http/http_message.hpp"
#include "usecases/database_access.hpp"

namespace kawira::api {

// The service's one entry point for HTTP: CORS, routing under /api,
// credentials, and the mapping of every failure to a JSON answer.
class LibraryApi {
public:
    LibraryApi(db::ConnectionPool& pool, ApiConfig config);

    http::HttpResponse handle(const http::HttpRequest& request) const;

private:
    http::HttpResponse route(const http::HttpRequest& request) const;

    domain::DatabaseAccess database_;
    ApiConfig config_;
};

}  // namespace kawira::api
