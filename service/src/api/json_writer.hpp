#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kawira::api {

// The pieces of every answer's text. A string goes in quotes, with the quote
// and the backslash escaped, \b \f \n \r \t by name, the other control
// characters as \u00XX in lower case, UTF-8 as it is and invalid UTF-8
// replaced by U+FFFD: the bytes the workstations have always been sent.
void write_json_string(std::string_view text, std::string& out);
void write_json_integer(std::int64_t number, std::string& out);

}  // namespace kawira::api
