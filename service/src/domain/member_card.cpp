/*
 * Chooses the first number that is not empty; any member type other than "student" takes the staff
 * numbers, and the member code comes last.
 */
#include "domain/member_card.hpp"

namespace kawira::domain {

std::string card_code(std::string_view member_type, const std::string& nisn, const std::string& nis,
                      const std::string& nip, const std::string& nik, const std::string& member_code) {
    std::string code = member_type == "student" ? (nisn.empty() ? nis : nisn) : (nip.empty() ? nik : nip);
    return code.empty() ? member_code : code;
}

}  // namespace kawira::domain
