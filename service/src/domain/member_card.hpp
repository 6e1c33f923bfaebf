#pragma once

#include <string>
#include <string_view>

namespace kawira::domain {

// The number printed on a member's card, which the member lookup accepts:
// NISN (else NIS) for pupils, NIP (else NIK) for staff, else the member code.
std::string card_code(std::string_view member_type, const std::string& nisn, const std::string& nis,
                      const std::string& nip, const std::string& nik, const std::string& member_code);

}  // namespace kawira::domain
