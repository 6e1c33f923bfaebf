/*
 * Builds the JSON answers that handlers send back, as text appended straight to the response body.
 * The four public functions differ only in what they pass to envelope_of, which fixes the field
 * order and adds meta or repeat on request. A list page first computes its meta object, then goes
 * through the same path with an empty message and status 200.
 */
#include "api/envelope.hpp"

#include "api/json_writer.hpp"

namespace kawira::api {
namespace {

ObjectText page_meta(const PageRequest& page, std::int64_t total) {
    // Rounds up so a partly filled page counts: 41 rows at 20 per page give (41 + 19) / 20 = 3. An
    // empty list still has page 1. per_page must be positive here, since it is the divisor.
    const std::int64_t last_page = total == 0 ? 1 : (total + page.per_page - 1) / page.per_page;
    ObjectText meta;
    meta.add("current_page", page.page);
    meta.add("last_page", last_page);
    meta.add("per_page", page.per_page);
    meta.add("total", total);
    return meta;
}

template <typename WriteData>
http::HttpResponse envelope_of(WriteData write_data, const std::string& message, int status,
                               const ObjectText* meta = nullptr, bool repeat = false) {
    http::HttpResponse response;
    response.status = status;
    // {"data", "message", "meta", "repeat"}: sorted by key, as every object is.
    response.body = "{\"data\":";
    write_data(response.body);
    response.body += ",\"message\":";
    write_json_string(message, response.body);
    if (meta != nullptr) {
        response.body += ",\"meta\":";
        meta->write(response.body);
    }
    if (repeat) response.body += ",\"repeat\":true";
    response.body += '}';
    return response;
}

}  // namespace

http::HttpResponse envelope(const ObjectText& data, const std::string& message, int status) {
    return envelope_of([&](std::string& out) { data.write(out); }, message, status);
}

http::HttpResponse envelope(const JsonText& data, const std::string& message, int status) {
    return envelope_of([&](std::string& out) { out += data.text; }, message, status);
}

http::HttpResponse page_envelope(const JsonText& rows, const PageRequest& page, std::int64_t total) {
    const ObjectText meta = page_meta(page, total);
    return envelope_of([&](std::string& out) { out += rows.text; }, {}, 200, &meta);
}

http::HttpResponse repeat_envelope(const ObjectText& data, const std::string& message, int status) {
    return envelope_of([&](std::string& out) { data.write(out); }, message, status, nullptr, true);
}

}  // namespace kawira::api
