#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kawira::api {

// Appends the compact JSON text of value to out: the same bytes as
// value.dump(-1, ' ', false, json::error_handler_t::replace), without its
// byte-by-byte output. Every answer is written through it, and nlohmann's
// serializer took about a quarter of a scan's instructions.
void write_json(const nlohmann::json& value, std::string& out);

// The pieces of it, for text written without a tree: a string in quotes,
// escaped and with invalid UTF-8 replaced, and an integer.
void write_json_string(std::string_view text, std::string& out);
void write_json_integer(std::int64_t number, std::string& out);

}  // namespace kawira::api
