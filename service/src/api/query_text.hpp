#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "http/http_message.hpp"

namespace kawira::api {

// A text parameter of the query, trimmed; empty when absent. Refused (422)
// when it holds a control character (a NUL would otherwise end it early and
// widen a search to everything) or is longer than `max_characters`.
std::string query_text(const http::HttpRequest& request, const char* name, std::string_view label,
                       std::size_t max_characters);

}  // namespace kawira::api
