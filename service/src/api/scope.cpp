#include "api/scope.hpp"

#include <algorithm>

#include "api/api_error.hpp"
#include "domain/plain_text.hpp"
#include "domain/text.hpp"

namespace kawira::api {

void check_body_school(const RequestContext& context, const nlohmann::json& body) {
    const auto school = body.find("school_id");
    if (school == body.end() || school->is_null()) return;
    const std::string sent = school->is_string() ? school->get<std::string>() : school->dump();
    if (!sent.empty() && sent != std::to_string(context.school_id())) {
        throw ApiError(ErrorKind::forbidden, "Sekolah yang diminta tidak sesuai dengan sesi petugas.");
    }
}

std::vector<std::string> scanned_codes(const nlohmann::json& body, const std::vector<const char*>& keys) {
    std::vector<std::string> codes;
    for (const char* key : keys) {
        const auto value = body.find(key);
        if (value == body.end() || value->is_null()) continue;
        std::string code;
        if (value->is_string()) {
            code = value->get<std::string>();
        } else if (value->is_number_integer()) {
            code = value->dump();
        } else {
            throw ApiError(ErrorKind::bad_request, std::string("Kolom ") + key + " harus berupa teks.");
        }
        code = domain::trim(code);
        if (code.size() >= 2 && code.front() == '*' && code.back() == '*') code = domain::trim(code.substr(1, code.size() - 2));
        const auto length = domain::plain_text_length(code);
        if (!length) throw ApiError(ErrorKind::unprocessable, "Kode yang dipindai berisi karakter yang tidak diizinkan.");
        if (*length > 200) throw ApiError(ErrorKind::unprocessable, "Kode yang dipindai terlalu panjang.");
        if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    }
    return codes;
}

std::int64_t query_id(const http::HttpRequest& request, const char* name, std::string_view label) {
    const std::string* raw = request.query_value(name);
    if (raw == nullptr || raw->empty()) return 0;
    if (!domain::is_digits(*raw) || raw->size() > 18) {
        throw ApiError(ErrorKind::unprocessable, std::string(label) + " harus berupa angka.");
    }
    return std::stoll(*raw);
}

}  // namespace kawira::api
