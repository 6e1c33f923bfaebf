#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>
#include <nlohmann/json.hpp>

#include "db/account_repository.hpp"
#include "http/http_message.hpp"
#include "http/peer_allow_list.hpp"

namespace kawira::api {

struct ApiConfig {
    std::int64_t session_ttl_seconds = 12 * 3600;
    http::PeerAllowList export_peers;  // who may fetch the catalogue export without a token
};

// What a handler gets: the request, a database connection, the `{id}`
// segments of its path and, behind an operator route, the operator's session.
struct RequestContext {
    const http::HttpRequest& request;
    SQLite::Database& db;
    const ApiConfig& config;
    std::vector<std::string> path_params;
    db::Session session;

    std::int64_t school_id() const { return session.school_id; }
    nlohmann::json body() const;
};

}  // namespace kawira::api
