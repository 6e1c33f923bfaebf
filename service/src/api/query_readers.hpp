#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "http/http_message.hpp"

// Reading the query of a list request. A value the list cannot use is
// refused (422) with a message naming the parameter.
namespace kawira::api {

struct PageRequest {
    std::int64_t page = 1;
    std::int64_t per_page = 15;
    std::int64_t offset() const { return (page - 1) * per_page; }
};

// `page` and `per_page` of the query; per_page between 1 and 100.
PageRequest page_request(const http::HttpRequest& request, std::int64_t default_per_page);

// A whole-number parameter such as a record id; 0 when absent.
std::int64_t query_id(const http::HttpRequest& request, const char* name, std::string_view label);

// A parameter that must be one of `choices`; "" when absent or empty.
std::string query_choice(const http::HttpRequest& request, const char* name,
                         std::initializer_list<std::string_view> choices, std::string_view refusal);

// A text parameter, trimmed; empty when absent. Refused when it holds a
// control character (a NUL would otherwise end it early and widen a search to
// everything) or is longer than `max_characters`.
std::string query_text(const http::HttpRequest& request, const char* name, std::string_view label,
                       std::size_t max_characters);

// A date parameter (YYYY-MM-DD) as sent; "" when absent or empty. Refused when it is no date.
std::string query_date(const http::HttpRequest& request, const char* name, std::string_view label);

}  // namespace kawira::api
