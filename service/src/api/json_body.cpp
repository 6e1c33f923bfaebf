#include "api/json_body.hpp"

#include <cmath>

#include "api/api_error.hpp"
#include "api/flat_json_object.hpp"
#include "model/request_key.hpp"
#include "text/plain_text.hpp"
#include "text/text.hpp"

namespace kawira::api {
namespace {

constexpr std::size_t kMaxTextLength = 500;

const json* member(const json& body, const char* key) {
    auto it = body.find(key);
    if (it == body.end() || it->is_null()) return nullptr;
    return &*it;
}

std::string label_text(std::string_view label) {
    return std::string(label);
}

}  // namespace

json parse_object_body(const std::string& body) {
    if (domain::trim(body).empty()) return json::object();
    if (auto flat = parse_flat_object(body)) return std::move(*flat);
    json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded()) {
        throw ApiError(ErrorKind::bad_request, "Format data tidak valid: isi permintaan bukan JSON yang benar.");
    }
    if (!parsed.is_object()) {
        throw ApiError(ErrorKind::bad_request, "Format data tidak valid: isi permintaan harus berupa objek JSON.");
    }
    return parsed;
}

std::optional<std::string> optional_text(const json& body, const char* key, std::string_view label) {
    const json* value = member(body, key);
    if (value == nullptr) return std::nullopt;
    if (!value->is_string()) {
        throw ApiError(ErrorKind::bad_request, label_text(label) + " harus berupa teks.");
    }
    std::string text = domain::trim(value->get_ref<const std::string&>());
    const auto length = domain::plain_text_length(text);
    if (!length) {
        throw ApiError(ErrorKind::unprocessable, label_text(label) + " berisi karakter kendali yang tidak diizinkan.");
    }
    if (*length > kMaxTextLength) {
        throw ApiError(ErrorKind::unprocessable, label_text(label) + " terlalu panjang (maksimal " +
                                                     std::to_string(kMaxTextLength) + " karakter).");
    }
    return text;
}

std::string required_text(const json& body, const char* key, std::string_view label) {
    std::optional<std::string> text = optional_text(body, key, label);
    if (!text || text->empty()) throw ApiError(ErrorKind::unprocessable, label_text(label) + " wajib diisi.");
    return *text;
}

std::optional<std::int64_t> optional_integer(const json& body, const char* key, std::string_view label,
                                             std::int64_t min, std::int64_t max) {
    const json* value = member(body, key);
    if (value == nullptr) return std::nullopt;
    if (value->is_string() && domain::trim(value->get_ref<const std::string&>()).empty()) {
        throw ApiError(ErrorKind::unprocessable, label_text(label) + " wajib diisi.");
    }
    if (!value->is_number()) {
        throw ApiError(ErrorKind::bad_request, label_text(label) + " harus berupa angka.");
    }
    const std::string range =
        label_text(label) + " harus bilangan bulat antara " + std::to_string(min) + " dan " + std::to_string(max) + ".";
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(max) || static_cast<std::int64_t>(number) < min) {
            throw ApiError(ErrorKind::unprocessable, range);
        }
        return static_cast<std::int64_t>(number);
    }
    if (value->is_number_integer()) {
        const auto number = value->get<std::int64_t>();
        if (number < min || number > max) throw ApiError(ErrorKind::unprocessable, range);
        return number;
    }
    // A fraction such as 5.0 counts when it is a whole number that fits; the
    // bounds are the exact powers of two, so the conversion below is defined.
    const double number = value->get<double>();
    constexpr double kLowest = -9223372036854775808.0;  // -2^63
    constexpr double kBeyond = 9223372036854775808.0;   // 2^63
    if (!std::isfinite(number) || std::floor(number) != number || number < kLowest || number >= kBeyond) {
        throw ApiError(ErrorKind::unprocessable, range);
    }
    const auto whole = static_cast<std::int64_t>(number);
    if (whole < min || whole > max) throw ApiError(ErrorKind::unprocessable, range);
    return whole;
}

std::optional<bool> optional_bool(const json& body, const char* key, std::string_view label) {
    const json* value = member(body, key);
    if (value == nullptr) return std::nullopt;
    if (!value->is_boolean())
        throw ApiError(ErrorKind::bad_request, label_text(label) + " harus bernilai true atau false.");
    return value->get<bool>();
}

std::optional<std::string> optional_request_key(const json& body) {
    std::optional<std::string> key = optional_text(body, "request_key", "Kunci permintaan");
    if (!key || key->empty()) return std::nullopt;
    if (!domain::is_request_key(*key)) throw ApiError(ErrorKind::unprocessable, domain::kMalformedRequestKey);
    return key;
}

std::int64_t required_id(const json& body, const char* key, std::string_view label) {
    const json* value = member(body, key);
    if (value == nullptr || (value->is_string() && value->get_ref<const std::string&>().empty())) {
        throw ApiError(ErrorKind::unprocessable, label_text(label) + " wajib diisi.");
    }
    if (value->is_string()) {
        const std::string text = domain::trim(value->get_ref<const std::string&>());
        if (!domain::is_digits(text) || text.size() > 18) {
            throw ApiError(ErrorKind::unprocessable, label_text(label) + " tidak valid.");
        }
        return std::stoll(text);
    }
    if (!value->is_number())
        throw ApiError(ErrorKind::bad_request, label_text(label) + " harus berupa angka atau teks.");
    return *optional_integer(body, key, label, 1, INT64_MAX);
}

std::int64_t path_id(const std::string& segment) {
    if (!domain::is_digits(segment) || segment.size() > 18) {
        throw ApiError(ErrorKind::not_found, "Data yang diminta tidak ditemukan.");
    }
    return std::stoll(segment);
}

}  // namespace kawira::api
