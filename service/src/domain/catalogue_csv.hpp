#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace kawira::domain {

// The catalogue as CSV for spreadsheet programs: UTF-8 with a byte-order mark,
// one row per title, CRLF line ends.
std::string catalogue_csv(const nlohmann::json& books);

}  // namespace kawira::domain
