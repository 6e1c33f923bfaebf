#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/request_context.hpp"

namespace kawira::api {

// A `school_id` in a body, when sent, must be the session's school.
void check_body_school(const RequestContext& context, const nlohmann::json& body);

// The scanned codes carried by the named fields, trimmed, without the
// asterisks a Code 39 label prints around its text, duplicates dropped.
std::vector<std::string> scanned_codes(const nlohmann::json& body, const std::vector<const char*>& keys);

// A whole-number query parameter; 0 when absent.
std::int64_t query_id(const http::HttpRequest& request, const char* name, std::string_view label);

}  // namespace kawira::api
