#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "api/json_text.hpp"
#include "api/query_readers.hpp"
#include "http/http_message.hpp"

namespace kawira::api {

using nlohmann::json;

// The body's `meta` of a paged list: total, per_page, current_page, last_page.
json page_meta(const PageRequest& page, std::int64_t total);

// {data, message, meta}
http::HttpResponse envelope(const json& data, const std::string& message = {}, const json& meta = nullptr,
                            int status = 200);
http::HttpResponse envelope(const JsonText& data, const std::string& message = {}, const json& meta = nullptr,
                            int status = 200);
http::HttpResponse envelope(const ObjectText& data, const std::string& message = {}, const json& meta = nullptr,
                            int status = 200);

// {data, message, repeat: true}: the answer to a write sent again under its
// request key, carrying what the first one wrote; nothing was written now.
http::HttpResponse repeat_envelope(const ObjectText& data, const std::string& message, int status);

}  // namespace kawira::api
