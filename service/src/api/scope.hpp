#pragma once

#include "api/request_context.hpp"

namespace kawira::api {

// A `school_id` in a body, when sent, must be the session's school.
void check_body_school(const RequestContext& context, const RequestBody& body);

}  // namespace kawira::api
