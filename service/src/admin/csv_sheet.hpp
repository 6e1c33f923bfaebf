#pragma once

#include <string_view>

#include "model/member_import.hpp"

namespace kawira::admin {

// A CSV file as a sheet: UTF-8 (a byte-order mark is skipped), cells parted
// by the separator its first line uses (a comma, or the semicolon or tab that
// spreadsheet programs write in Indonesian settings), quoted as RFC 4180
// quotes them. A row that is not UTF-8 is a fault of its own, with its line.
// Throws std::runtime_error, in words for the operator, for a file in UTF-16.
domain::Sheet read_csv_sheet(std::string_view bytes);

}  // namespace kawira::admin
