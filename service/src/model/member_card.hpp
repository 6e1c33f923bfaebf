#pragma once

#include <string>

#include "model/library_records.hpp"

namespace kawira::domain {

// The member's own number: NISN (else NIS) for pupils, NIP for staff; "" when
// the member has none. The desk shows it as the pupil's or staff number, so it
// is never a NIK or a member code.
std::string card_number(const MemberCard& card);

// The code printed on the member's card, which the member lookup accepts: the
// member's own number, else a staff member's NIK, else the member code.
std::string card_code(const MemberCard& card);

}  // namespace kawira::domain
