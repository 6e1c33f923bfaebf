/*
 * card_code starts from card_number and falls back only when that is empty, so both give the same
 * number whenever one exists.
 */
#include "model/member_card.hpp"

namespace kawira::domain {

std::string card_number(const MemberCard& card) {
    if (card.member_type == "student") return card.nisn.empty() ? card.nis : card.nisn;
    return card.nip;
}

std::string card_code(const MemberCard& card) {
    std::string code = card_number(card);
    if (code.empty() && card.member_type != "student") code = card.nik;
    return code.empty() ? card.member_code : code;
}

}  // namespace kawira::domain
