#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "api/request_context.hpp"
#include "http/http_message.hpp"

namespace kawira::api {

enum class Access {
    school_credentials,  // the handler checks the school identifier and API token of the body
    operator_session,    // a live operator bearer token; X-School-Id, when sent, must match it
    export_peer,         // no credentials; only peers of the export allow-list
    anyone,              // no credentials; the answer names no school
};

enum class Effect {
    reads,     // answered from one snapshot of the database, credentials check included
    writes,    // the handler's own write transactions, on the pool's writer connection;
               // each of its reads stands alone
    signs_in,  // writes, but only after a password check far too slow to keep the
               // writer connection from the loans queued for it
};

using RouteHandler = http::HttpResponse (*)(RequestContext&);

struct Route {
    std::string_view method;
    std::string_view pattern;  // relative to /api; "{id}" matches one path segment
    Access access;
    Effect effect;
    RouteHandler handler;
};

std::span<const Route> routes();

// True when the path fits the pattern; the `{id}` segments go to params.
bool match_path(std::string_view pattern, std::string_view path, std::vector<std::string>& params);

}  // namespace kawira::api
