#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace kawira::api {

// Appends the compact JSON text of value to out: the same bytes as
// value.dump(-1, ' ', false, json::error_handler_t::replace), without its
// byte-by-byte output. Every answer is written through it, and nlohmann's
// serializer took about a quarter of a scan's instructions.
void write_json(const nlohmann::json& value, std::string& out);

}  // namespace kawira::api
