#pragma once

#include <cstdint>
#include <string>

#include "api/json_text.hpp"
#include "api/query_readers.hpp"
#include "http/http_message.hpp"

namespace kawira::api {

// {data, message}
http::HttpResponse envelope(const ObjectText& data, const std::string& message = {}, int status = 200);
http::HttpResponse envelope(const JsonText& data, const std::string& message = {}, int status = 200);

// {data, message, meta}: one page of a list, with the body's `meta`
// (total, per_page, current_page, last_page).
http::HttpResponse page_envelope(const JsonText& rows, const PageRequest& page, std::int64_t total);

// {data, message, repeat: true}: the answer to a write sent again under its
// request key, carrying what the first one wrote; nothing was written now.
http::HttpResponse repeat_envelope(const ObjectText& data, const std::string& message, int status);

}  // namespace kawira::api
