/*
 * Finds loan and fine rules by key or member type and computes the late fine from them.
 */
#include "domain/library_settings.hpp"

#include <algorithm>

namespace kawira::domain {

// The pointer leads into this object, so the caller can read or change the value through it; an
// unknown key gives nullptr.
std::int64_t* LibrarySettings::field(std::string_view key) {
    if (key == "student_loan_duration") return &student_loan_duration;
    if (key == "student_max_books") return &student_max_books;
    if (key == "employee_loan_duration") return &employee_loan_duration;
    if (key == "employee_max_books") return &employee_max_books;
    if (key == "fine_per_day") return &fine_per_day;
    if (key == "grace_period_days") return &grace_period_days;
    return nullptr;
}

std::int64_t LibrarySettings::max_books_for(std::string_view member_type) const {
    // Any type other than "student" gets the employee rule.
    return member_type == "student" ? student_max_books : employee_max_books;
}

std::int64_t LibrarySettings::loan_days_for(std::string_view member_type) const {
    return member_type == "student" ? student_loan_duration : employee_loan_duration;
}

std::int64_t late_fine(std::int64_t days_late, const LibrarySettings& settings) {
    // Grace days are never charged: 5 days late with 2 days of grace at 1000 costs 3000.
    return std::max<std::int64_t>(0, days_late - settings.grace_period_days) * settings.fine_per_day;
}

}  // namespace kawira::domain
