#pragma once

#include <string>
#include <vector>

#include "model/library_records.hpp"

namespace kawira::domain {

// The catalogue as CSV for spreadsheet programs: UTF-8 with a byte-order mark,
// one row per title, CRLF line ends.
std::string catalogue_csv(const std::vector<Book>& books);

}  // namespace kawira::domain
