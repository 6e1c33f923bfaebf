#pragma once

#include <cstdint>
#include <string>

#include "model/member_import.hpp"

namespace kawira::admin {

// A member list of 10,000 pupils is a few megabytes in either format; a
// larger file is not a school's list.
constexpr std::uintmax_t kMaxMemberListBytes = 20ull * 1024 * 1024;

// The sheet in the file at `path`: an Excel workbook when its content is one
// (a ZIP package), else CSV. Throws std::runtime_error, in words for the
// operator, for a file that cannot be read, is empty, too large or an old .xls.
domain::Sheet read_member_list_file(const std::string& path);

}  // namespace kawira::admin
