/*
 * Parses the body anew on each call, so handlers reading several fields keep the result.
 */
#include "api/request_context.hpp"

#include "api/json_body.hpp"

namespace kawira::api {

nlohmann::json RequestContext::body() const {
    return parse_object_body(request.body);
}

}  // namespace kawira::api
