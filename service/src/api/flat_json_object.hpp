#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kawira::api {

// The object that `text` holds when it is a flat JSON object whose keys and
// string values are printable ASCII without escapes and whose other values
// are integers, booleans or null, as the scanners' and the desk's requests
// are; nothing for anything else, which the general parser then reads.
// Where it answers, the object equals what nlohmann's parse gives (the same
// number types, the last of a repeated key), in a fraction of its time:
// the general parser kept every character twice and took a tenth of a scan.
std::optional<nlohmann::json> parse_flat_object(std::string_view text);

}  // namespace kawira::api
