#pragma once

#include <string>

#include "model/member_import.hpp"

namespace kawira::admin {

// The first sheet of an Excel workbook (.xlsx, Office Open XML) as a sheet:
// each cell's value as text (shared and inline strings, numbers as the file
// writes them), with its formula cells and merged ranges marked. The package
// is read with libzip, its XML with expat. Throws std::runtime_error, in
// words for the operator, for a file that is not such a workbook.
domain::Sheet read_xlsx_sheet(const std::string& bytes);

}  // namespace kawira::admin
