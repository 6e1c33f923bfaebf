#pragma once

#include <string>
#include <vector>

#include "model/library_records.hpp"

namespace kawira::domain {

// One CSV cell, quoted; a text that starts like a formula is written as text,
// so the spreadsheet program does not run it.
std::string csv_cell(std::string text);

// The catalogue as CSV for spreadsheet programs: UTF-8 with a byte-order mark,
// one row per title, CRLF line ends.
std::string catalogue_csv(const std::vector<Book>& books);

}  // namespace kawira::domain
