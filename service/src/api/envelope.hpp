#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "http/http_message.hpp"

namespace kawira::api {

using nlohmann::json;

struct PageRequest {
    std::int64_t page = 1;
    std::int64_t per_page = 15;
    std::int64_t offset() const { return (page - 1) * per_page; }
};

// `page` and `per_page` of the query; per_page between 1 and 100.
PageRequest page_request(const http::HttpRequest& request, std::int64_t default_per_page);

// The body's `meta` of a paged list: total, per_page, current_page, last_page.
json page_meta(const PageRequest& page, std::int64_t total);

// {data, message, meta}
http::HttpResponse envelope(json data, const std::string& message = {}, json meta = nullptr, int status = 200);

}  // namespace kawira::api
