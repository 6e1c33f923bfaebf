/*
 * Turns raw query parameters into checked values for the list and report handlers. The readers
 * share one pattern: look the parameter up, give a neutral value when it is absent or empty, and
 * throw an unprocessable ApiError when it does not fit. query_date builds on query_text, and
 * page_request on query_number.
 */
#include "api/query_readers.hpp"

#include <algorithm>

#include "api/api_error.hpp"
#include "model/calendar.hpp"
#include "text/plain_text.hpp"
#include "text/text.hpp"

namespace kawira::api {
namespace {

std::int64_t query_number(const http::HttpRequest& request, const char* name, std::int64_t fallback, std::int64_t max) {
    const std::string* raw = request.query_value(name);
    if (raw == nullptr || raw->empty()) return fallback;
    // The order matters: digits and length are tested before stoll, so nine digits at most are
    // converted and cannot overflow. With a max of 100, "007" gives 7, while "0" and "101" are
    // refused.
    if (!domain::is_digits(*raw) || raw->size() > 9 || std::stoll(*raw) < 1 || std::stoll(*raw) > max) {
        throw ApiError(ErrorKind::unprocessable, std::string("Parameter ") + name +
                                                     " harus bilangan bulat antara 1 dan " + std::to_string(max) + ".");
    }
    return std::stoll(*raw);
}

}  // namespace

PageRequest page_request(const http::HttpRequest& request, std::int64_t default_per_page) {
    PageRequest page;
    page.page = query_number(request, "page", 1, 100000000);
    // With both limits reached the offset is (100000000 - 1) * 100 = 9999999900, well within 64
    // bits.
    page.per_page = query_number(request, "per_page", default_per_page, 100);
    return page;
}

std::int64_t query_id(const http::HttpRequest& request, const char* name, std::string_view label) {
    const std::string* raw = request.query_value(name);
    if (raw == nullptr || raw->empty()) return 0;
    // Eighteen digits still fit a signed 64-bit integer; nineteen might not. A sent "0" reads the
    // same as a missing parameter.
    if (!domain::is_digits(*raw) || raw->size() > 18) {
        throw ApiError(ErrorKind::unprocessable, std::string(label) + " harus berupa angka.");
    }
    return std::stoll(*raw);
}

std::string query_choice(const http::HttpRequest& request, const char* name,
                         std::initializer_list<std::string_view> choices, std::string_view refusal) {
    const std::string* raw = request.query_value(name);
    if (raw == nullptr || raw->empty()) return {};
    // Compared exactly and without trimming, so "Student" is refused where "student" is a choice.
    if (std::find(choices.begin(), choices.end(), *raw) == choices.end()) {
        throw ApiError(ErrorKind::unprocessable, std::string(refusal));
    }
    return *raw;
}

std::string query_text(const http::HttpRequest& request, const char* name, std::string_view label,
                       std::size_t max_characters) {
    const std::string* raw = request.query_value(name);
    if (raw == nullptr) return {};
    // Trimmed before measuring, so blanks around the text do not count towards the limit.
    std::string text = domain::trim(*raw);
    const auto length = domain::plain_text_length(text);
    if (!length)
        throw ApiError(ErrorKind::unprocessable, std::string(label) + " berisi karakter yang tidak diizinkan.");
    if (*length > max_characters) throw ApiError(ErrorKind::unprocessable, std::string(label) + " terlalu panjang.");
    return text;
}

std::string query_date(const http::HttpRequest& request, const char* name, std::string_view label) {
    // Ten is the length of YYYY-MM-DD; anything longer is refused as too long before it is parsed.
    const std::string text = query_text(request, name, label, 10);
    if (text.empty()) return {};
    const auto date = domain::parse_iso_date(text);
    if (!date) throw ApiError(ErrorKind::unprocessable, std::string(label) + " harus berupa tanggal YYYY-MM-DD.");
    return domain::format_iso_date(*date);
}

}  // namespace kawira::api
