#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kawira::api {

using nlohmann::json;

// Reading a request body. Wrong JSON types raise bad_request (400); values
// that are well-typed but unusable raise unprocessable (422). `label` is the
// field's name as the operator knows it, used in the message.

// An empty body counts as {}; anything but an object is refused.
json parse_object_body(const std::string& body);

// Text fields are trimmed, at most 500 characters (code points) long and free
// of control characters.
std::optional<std::string> optional_text(const json& body, const char* key, std::string_view label);
std::string required_text(const json& body, const char* key, std::string_view label);

std::optional<std::int64_t> optional_integer(const json& body, const char* key, std::string_view label,
                                             std::int64_t min, std::int64_t max);

std::optional<bool> optional_bool(const json& body, const char* key, std::string_view label);

// The desk's key for a write (see domain::is_request_key); none when absent or empty.
std::optional<std::string> optional_request_key(const json& body);

// A record id sent as a number or as digits in a text.
std::int64_t required_id(const json& body, const char* key, std::string_view label);

// An id taken from the path; anything but a positive whole number is not found.
std::int64_t path_id(const std::string& segment);

}  // namespace kawira::api
