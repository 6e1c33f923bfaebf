/*
 * Reads one free-text query parameter, trimming it before it is measured so that surrounding
 * blanks do not count towards the limit.
 */
#include "api/query_text.hpp"

#include "api/api_error.hpp"
#include "domain/plain_text.hpp"
#include "domain/text.hpp"

namespace kawira::api {

std::string query_text(const http::HttpRequest& request, const char* name, std::string_view label,
                       std::size_t max_characters) {
    const std::string* raw = request.query_value(name);
    if (raw == nullptr) return {};
    std::string text = domain::trim(*raw);
    const auto length = domain::plain_text_length(text);
    // An empty optional means refused text. A length of 0 is still a value, so a blank parameter
    // passes as "".
    if (!length) throw ApiError(ErrorKind::unprocessable, std::string(label) + " berisi karakter yang tidak diizinkan.");
    if (*length > max_characters) throw ApiError(ErrorKind::unprocessable, std::string(label) + " terlalu panjang.");
    return text;
}

}  // namespace kawira::api
