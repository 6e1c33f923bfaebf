#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/loan_rules.hpp"

namespace kawira::domain {

// The default of the rule named `key`; a key the table lacks does not compile.
consteval std::int64_t rule_default(std::string_view key) {
    for (const SettingRule& rule : kSettingRules) {
        if (rule.key == key) return rule.default_value;
    }
    throw "no such loan rule";
}

struct LibrarySettings {
    std::int64_t student_loan_duration = rule_default("student_loan_duration");
    std::int64_t student_max_books = rule_default("student_max_books");
    std::int64_t employee_loan_duration = rule_default("employee_loan_duration");
    std::int64_t employee_max_books = rule_default("employee_max_books");
    std::int64_t student_max_renewals = rule_default("student_max_renewals");
    std::int64_t employee_max_renewals = rule_default("employee_max_renewals");
    std::int64_t fine_per_day = rule_default("fine_per_day");
    std::int64_t grace_period_days = rule_default("grace_period_days");
    // 1: a member with a late loan or fines past the limit may not borrow
    std::int64_t block_lending_when_overdue = rule_default("block_lending_when_overdue");
    std::int64_t block_lending_fine_above = rule_default("block_lending_fine_above");
    // charged to the member who had a copy when it is marked lost
    std::int64_t lost_copy_charge = rule_default("lost_copy_charge");
    // days a returned copy waits at the counter for the member first in its title's queue
    std::int64_t hold_ready_days = rule_default("hold_ready_days");

    std::int64_t* field(std::string_view key);
    std::int64_t max_books_for(std::string_view member_type) const;
    std::int64_t loan_days_for(std::string_view member_type) const;
    std::int64_t max_renewals_for(std::string_view member_type) const;
};

// Fine for a late return: whole days beyond the due date and the grace period,
// times the fine per day.
std::int64_t late_fine(std::int64_t days_late, const LibrarySettings& settings);

// Why the blocking rule refuses a member a new loan: a loan out past its due
// date first, then unpaid fines above the limit; none while the rule is off.
std::optional<std::string> lending_block(const LibrarySettings& settings, std::string_view member_name,
                                         bool has_overdue_loan, std::int64_t unpaid_fines);

}  // namespace kawira::domain
