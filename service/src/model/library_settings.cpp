/*
 * Holds the rules that depend on the school's lending settings. LibrarySettings gives access to
 * its values by key and picks the limit for a member's type, while late_fine and lending_block are
 * plain functions that take the settings and the member's figures as arguments. They read no clock
 * and no records, so the caller has to supply current days and totals.
 */
#include "model/library_settings.hpp"

#include <algorithm>

#include "text/text.hpp"

namespace kawira::domain {

// Returns a pointer into this object, so writing through it changes the setting; an unknown key
// gives nullptr, which callers must test.
std::int64_t* LibrarySettings::field(std::string_view key) {
    if (key == "student_loan_duration") return &student_loan_duration;
    if (key == "student_max_books") return &student_max_books;
    if (key == "employee_loan_duration") return &employee_loan_duration;
    if (key == "employee_max_books") return &employee_max_books;
    if (key == "student_max_renewals") return &student_max_renewals;
    if (key == "employee_max_renewals") return &employee_max_renewals;
    if (key == "fine_per_day") return &fine_per_day;
    if (key == "grace_period_days") return &grace_period_days;
    if (key == "block_lending_when_overdue") return &block_lending_when_overdue;
    if (key == "block_lending_fine_above") return &block_lending_fine_above;
    if (key == "lost_copy_charge") return &lost_copy_charge;
    if (key == "hold_ready_days") return &hold_ready_days;
    return nullptr;
}

// Any type other than "student" gets the employee value, here and in the two methods below.
std::int64_t LibrarySettings::max_books_for(std::string_view member_type) const {
    return member_type == "student" ? student_max_books : employee_max_books;
}

std::int64_t LibrarySettings::loan_days_for(std::string_view member_type) const {
    return member_type == "student" ? student_loan_duration : employee_loan_duration;
}

std::int64_t LibrarySettings::max_renewals_for(std::string_view member_type) const {
    return member_type == "student" ? student_max_renewals : employee_max_renewals;
}

std::int64_t late_fine(std::int64_t days_late, const LibrarySettings& settings) {
    // Clamping at zero keeps days within the grace period from giving a negative fine: 5 days
    // late, 2 of grace and 500 a day give 1500.
    return std::max<std::int64_t>(0, days_late - settings.grace_period_days) * settings.fine_per_day;
}

std::optional<std::string> lending_block(const LibrarySettings& settings, std::string_view member_name,
                                         bool has_overdue_loan, std::int64_t unpaid_fines) {
    if (settings.block_lending_when_overdue == 0) return std::nullopt;
    const std::string name(member_name);
    if (has_overdue_loan) return name + " masih memiliki pinjaman yang terlambat dikembalikan.";
    // Fines equal to the limit still pass.
    if (unpaid_fines > settings.block_lending_fine_above) {
        return "Denda belum lunas " + name + " " + format_rupiah(unpaid_fines) + " melebihi batas " +
               format_rupiah(settings.block_lending_fine_above) + ".";
    }
    return std::nullopt;
}

}  // namespace kawira::domain
