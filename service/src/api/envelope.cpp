#include "api/envelope.hpp"

#include "api/json_writer.hpp"

namespace kawira::api {

json page_meta(const PageRequest& page, std::int64_t total) {
    const std::int64_t last_page = total == 0 ? 1 : (total + page.per_page - 1) / page.per_page;
    return json{{"total", total}, {"per_page", page.per_page}, {"current_page", page.page}, {"last_page", last_page}};
}

namespace {

template <typename WriteData>
http::HttpResponse envelope_of(WriteData write_data, const std::string& message, const json& meta, int status,
                               bool repeat = false) {
    http::HttpResponse response;
    response.status = status;
    // {"data", "message", "meta", "repeat"} in the order nlohmann keeps an object's keys.
    response.body = "{\"data\":";
    write_data(response.body);
    response.body += ",\"message\":";
    write_json_string(message, response.body);
    if (!meta.is_null()) {
        response.body += ",\"meta\":";
        write_json(meta, response.body);
    }
    if (repeat) response.body += ",\"repeat\":true";
    response.body += '}';
    return response;
}

}  // namespace

http::HttpResponse envelope(const json& data, const std::string& message, const json& meta, int status) {
    return envelope_of([&](std::string& out) { write_json(data, out); }, message, meta, status);
}

http::HttpResponse envelope(const JsonText& data, const std::string& message, const json& meta, int status) {
    return envelope_of([&](std::string& out) { out += data.text; }, message, meta, status);
}

http::HttpResponse envelope(const ObjectText& data, const std::string& message, const json& meta, int status) {
    return envelope_of([&](std::string& out) { data.write(out); }, message, meta, status);
}

http::HttpResponse repeat_envelope(const ObjectText& data, const std::string& message, int status) {
    return envelope_of([&](std::string& out) { data.write(out); }, message, nullptr, status, true);
}

}  // namespace kawira::api
