/*
 * Parses a request body into a RapidJSON document and reads typed fields from it.
 * RequestBody::parse accepts an object or blank text, and the readers that take a key look it up
 * through find, so null and absent fields are treated alike. The optional readers return nothing
 * for a missing field and throw ApiError for a wrong type or value; the required ones throw for a
 * missing field as well. path_id stands apart and reads a segment of the URL path.
 */
#include "api/json_body.hpp"

#include <cmath>

#include <rapidjson/memorystream.h>

#include "api/api_error.hpp"
#include "model/request_key.hpp"
#include "text/plain_text.hpp"
#include "text/text.hpp"

namespace kawira::api {
namespace {

constexpr std::size_t kMaxTextLength = 500;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Checked as UTF-8, read without recursion (a body of nested brackets cannot
// exhaust the stack) and with decimals read exactly.
constexpr unsigned kParseFlags =
    rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag;

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// RapidJSON 1.1 takes an escaped low surrogate (\uDC00 to \uDFFF) that no
// high one comes before and stores bytes that are not UTF-8; such a body is
// refused, as it always was. `json` has been parsed, so every backslash in it
// starts an escape inside a string, and a high surrogate is always followed
// by its low one.
bool has_unpaired_low_surrogate(std::string_view json) {
    for (std::size_t at = json.find('\\'); at != std::string_view::npos; at = json.find('\\', at)) {
        if (json[at + 1] != 'u') {
            // Steps over the escaped character too, so when a backslash is itself escaped, the
            // second one is not mistaken for the start of a new escape.
            at += 2;
            continue;
        }
        // The first two of the four hex digits are enough to tell surrogates apart: D83D gives
        // 0xD8, a high one, and its pair of escapes takes 12 characters.
        const int lead = hex_value(json[at + 2]) << 4 | hex_value(json[at + 3]);
        if (lead >= 0xD8 && lead <= 0xDB) {
            at += 12;  // the pair
        } else if (lead >= 0xDC && lead <= 0xDF) {
            return true;
        } else {
            at += 6;
        }
    }
    return false;
}

std::string label_text(std::string_view label) {
    return std::string(label);
}

}  // namespace

RequestBody RequestBody::parse(const std::string& text) {
    RequestBody body;
    if (domain::trim(text).empty()) {
        body.document_.SetObject();
        return body;
    }
    // A byte order mark in front is passed over, as the workstations' bodies
    // have always been read; RapidJSON's own skipping would take a cut one too.
    std::string_view json = text;
    if (json.starts_with(kByteOrderMark)) json.remove_prefix(kByteOrderMark.size());
    // The text ends at a NUL byte, for RapidJSON's streams as for the reader before it.
    json = json.substr(0, json.find('\0'));
    rapidjson::MemoryStream stream(json.data(), json.size());
    body.document_.ParseStream<kParseFlags, rapidjson::UTF8<>>(stream);
    // The parse error is tested first because the surrogate scan indexes past each backslash
    // without bounds checks and relies on complete escapes.
    if (body.document_.HasParseError() || has_unpaired_low_surrogate(json)) {
        throw ApiError(ErrorKind::bad_request, "Format data tidak valid: isi permintaan bukan JSON yang benar.");
    }
    if (!body.document_.IsObject()) {
        throw ApiError(ErrorKind::bad_request, "Format data tidak valid: isi permintaan harus berupa objek JSON.");
    }
    return body;
}

const rapidjson::Value* RequestBody::find(std::string_view key) const {
    const rapidjson::Value* found = nullptr;
    // Walks all fields instead of stopping at the first match, so the last duplicate wins. Null is
    // tested only afterwards: for {"a":1,"a":null} the answer is none, not 1.
    for (const auto& field : document_.GetObject()) {
        if (std::string_view(field.name.GetString(), field.name.GetStringLength()) == key) found = &field.value;
    }
    if (found != nullptr && found->IsNull()) return nullptr;
    return found;
}

std::vector<RequestBody> RequestBody::objects(std::string_view key, std::string_view label, std::size_t max) const {
    const rapidjson::Value* value = find(key);
    if (value == nullptr) return {};
    if (!value->IsArray()) throw ApiError(ErrorKind::bad_request, label_text(label) + " harus berupa daftar.");
    // Checked before the copying, so an oversized list is refused without building its items.
    if (value->Size() > max) {
        throw ApiError(ErrorKind::unprocessable,
                       label_text(label) + " paling banyak " + std::to_string(max) + " baris per permintaan.");
    }
    std::vector<RequestBody> items;
    items.reserve(value->Size());
    for (const rapidjson::Value& element : value->GetArray()) {
        if (!element.IsObject()) {
            throw ApiError(ErrorKind::bad_request, label_text(label) + " harus berupa daftar objek.");
        }
        RequestBody item;
        // A deep copy into the item's own allocator, so each item stays usable after the parent
        // body is gone.
        item.document_.CopyFrom(element, item.document_.GetAllocator());
        items.push_back(std::move(item));
    }
    return items;
}

std::string string_of(const rapidjson::Value& value) {
    return std::string(value.GetString(), value.GetStringLength());
}

std::optional<std::string> text_or_digits(const rapidjson::Value& value) {
    if (value.IsString()) return string_of(value);
    // Signed is tried first, so only whole numbers from 2^63 up reach the unsigned branch. A
    // number written with a fraction, such as 5.0, gets no text.
    if (value.IsInt64()) return std::to_string(value.GetInt64());
    if (value.IsUint64()) return std::to_string(value.GetUint64());
    return std::nullopt;
}

std::optional<std::string> optional_text(const RequestBody& body, const char* key, std::string_view label) {
    const rapidjson::Value* value = body.find(key);
    if (value == nullptr) return std::nullopt;
    if (!value->IsString()) {
        throw ApiError(ErrorKind::bad_request, label_text(label) + " harus berupa teks.");
    }
    // Trimmed before measuring, so surrounding spaces do not count towards the limit.
    std::string text = domain::trim(string_of(*value));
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

std::string required_text(const RequestBody& body, const char* key, std::string_view label) {
    std::optional<std::string> text = optional_text(body, key, label);
    // The text is already trimmed, so a value of nothing but spaces is refused just like an absent
    // field.
    if (!text || text->empty()) throw ApiError(ErrorKind::unprocessable, label_text(label) + " wajib diisi.");
    return *text;
}

std::optional<std::int64_t> optional_integer(const RequestBody& body, const char* key, std::string_view label,
                                             std::int64_t min, std::int64_t max) {
    const rapidjson::Value* value = body.find(key);
    if (value == nullptr) return std::nullopt;
    // Blank text is reported as a missing value (422), while other text, even "5", falls through
    // to the type error below (400).
    if (value->IsString() && domain::trim(string_of(*value)).empty()) {
        throw ApiError(ErrorKind::unprocessable, label_text(label) + " wajib diisi.");
    }
    if (!value->IsNumber()) {
        throw ApiError(ErrorKind::bad_request, label_text(label) + " harus berupa angka.");
    }
    const std::string range =
        label_text(label) + " harus bilangan bulat antara " + std::to_string(min) + " dan " + std::to_string(max) + ".";
    if (value->IsInt64()) {
        const std::int64_t number = value->GetInt64();
        if (number < min || number > max) throw ApiError(ErrorKind::unprocessable, range);
        return number;
    }
    // Above every int64, so above every bound.
    if (value->IsUint64()) throw ApiError(ErrorKind::unprocessable, range);
    // A fraction such as 5.0 counts when it is a whole number that fits; the
    // bounds are the exact powers of two, so the conversion below is defined.
    const double number = value->GetDouble();
    constexpr double kLowest = -9223372036854775808.0;  // -2^63
    constexpr double kBeyond = 9223372036854775808.0;   // 2^63
    // 5.0 equals its floor and passes; 5.5 does not. The finite and range tests must come before
    // the cast, which is undefined for a double outside int64. 9223372036854775807.0 is read as
    // 2^63 and so is refused.
    if (!std::isfinite(number) || std::floor(number) != number || number < kLowest || number >= kBeyond) {
        throw ApiError(ErrorKind::unprocessable, range);
    }
    const auto whole = static_cast<std::int64_t>(number);
    if (whole < min || whole > max) throw ApiError(ErrorKind::unprocessable, range);
    return whole;
}

std::optional<bool> optional_bool(const RequestBody& body, const char* key, std::string_view label) {
    const rapidjson::Value* value = body.find(key);
    if (value == nullptr) return std::nullopt;
    if (!value->IsBool())
        throw ApiError(ErrorKind::bad_request, label_text(label) + " harus bernilai true atau false.");
    return value->GetBool();
}

std::optional<std::string> optional_request_key(const RequestBody& body) {
    std::optional<std::string> key = optional_text(body, "request_key", "Kunci permintaan");
    if (!key || key->empty()) return std::nullopt;
    if (!domain::is_request_key(*key)) throw ApiError(ErrorKind::unprocessable, domain::kMalformedRequestKey);
    return key;
}

std::int64_t required_id(const RequestBody& body, const char* key, std::string_view label) {
    const rapidjson::Value* value = body.find(key);
    if (value == nullptr || (value->IsString() && value->GetStringLength() == 0)) {
        throw ApiError(ErrorKind::unprocessable, label_text(label) + " wajib diisi.");
    }
    if (value->IsString()) {
        const std::string text = domain::trim(string_of(*value));
        // At most 18 digits: 999999999999999999 is below the int64 maximum of 9223372036854775807,
        // so std::stoll cannot overflow. A 19-digit id is refused even if it would fit.
        if (!domain::is_digits(text) || text.size() > 18) {
            throw ApiError(ErrorKind::unprocessable, label_text(label) + " tidak valid.");
        }
        return std::stoll(text);
    }
    if (!value->IsNumber())
        throw ApiError(ErrorKind::bad_request, label_text(label) + " harus berupa angka atau teks.");
    // The value is known to be a present number here, so optional_integer either returns one or
    // throws, and the dereference never meets an empty optional. Numbers below 1 are refused with
    // its range message.
    return *optional_integer(body, key, label, 1, INT64_MAX);
}

std::int64_t path_id(const std::string& segment) {
    // A malformed segment is answered as not found rather than as bad input. The same 18-digit
    // limit as in required_id keeps std::stoll in range.
    if (!domain::is_digits(segment) || segment.size() > 18) {
        throw ApiError(ErrorKind::not_found, "Data yang diminta tidak ditemukan.");
    }
    return std::stoll(segment);
}

}  // namespace kawira::api
