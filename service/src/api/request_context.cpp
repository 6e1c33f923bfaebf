/*
 * Parses the request body anew on each call; nothing is cached.
 */
#include "api/request_context.hpp"

namespace kawira::api {

RequestBody RequestContext::body() const {
    return RequestBody::parse(request.body);
}

}  // namespace kawira::api
