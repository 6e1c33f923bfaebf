#pragma once

#include <string>
#include <string_view>

namespace kawira::domain {

std::string trim(std::string_view text);
std::string to_lower_ascii(std::string_view text);
bool is_digits(std::string_view text);

}  // namespace kawira::domain

namespace kawira::domain {

// "Rp 12.500", as the operator reads amounts.
std::string format_rupiah(long long amount);

}  // namespace kawira::domain
