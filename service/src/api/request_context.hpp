#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "api/json_body.hpp"
#include "http/host_policy.hpp"
#include "http/http_message.hpp"
#include "http/peer_allow_list.hpp"
#include "model/accounts.hpp"
#include "usecases/sign_in_throttle.hpp"

namespace kawira::api {

struct ApiConfig {
    std::int64_t session_ttl_seconds = 12 * 3600;
    http::PeerAllowList export_peers;  // who may fetch the catalogue export without a token
    http::HostPolicy hosts{};          // the names a request may be addressed to
    domain::SignInThrottle sign_in_throttle{};
};

// What a handler gets: the request, a database connection, the `{id}`
// segments of its path and, behind an operator route, the operator's session.
struct RequestContext {
    const http::HttpRequest& request;
    SQLite::Database& db;
    const ApiConfig& config;
    std::vector<std::string> path_params;
    domain::Session session;

    std::int64_t school_id() const { return session.school_id; }
    RequestBody body() const;
};

}  // namespace kawira::api
