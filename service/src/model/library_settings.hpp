#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kawira::domain {

// One loan or fine rule: its wire key, the label the operator knows it by,
// its default and the accepted range.
struct SettingRule {
    std::string_view key;
    std::string_view label;
    std::int64_t default_value;
    std::int64_t min;
    std::int64_t max;
};

inline constexpr std::array<SettingRule, 8> kSettingRules{{
    {"student_loan_duration", "Durasi Peminjaman Siswa (Hari)", 7, 1, 365},
    {"student_max_books", "Batas Maksimal Buku Siswa (Eksemplar)", 3, 1, 100},
    {"employee_loan_duration", "Durasi Peminjaman Guru / Pegawai (Hari)", 14, 1, 365},
    {"employee_max_books", "Batas Maksimal Buku Guru / Pegawai", 5, 1, 100},
    {"fine_per_day", "Nominal Denda Per Hari (Rp)", 1000, 0, 1000000},
    {"grace_period_days", "Masa Tenggang Bebas Denda (Hari)", 0, 0, 365},
    {"block_lending_when_overdue", "Tolak peminjaman bila ada keterlambatan", 0, 0, 1},
    {"block_lending_fine_above", "Batas Denda Belum Lunas untuk Meminjam (Rp)", 0, 0, 100000000},
}};

struct LibrarySettings {
    std::int64_t student_loan_duration = 7;
    std::int64_t student_max_books = 3;
    std::int64_t employee_loan_duration = 14;
    std::int64_t employee_max_books = 5;
    std::int64_t fine_per_day = 1000;
    std::int64_t grace_period_days = 0;
    std::int64_t block_lending_when_overdue = 0;  // 1: a member with a late loan or fines past the limit may not borrow
    std::int64_t block_lending_fine_above = 0;

    std::int64_t* field(std::string_view key);
    std::int64_t max_books_for(std::string_view member_type) const;
    std::int64_t loan_days_for(std::string_view member_type) const;
};

// Fine for a late return: whole days beyond the due date and the grace period,
// times the fine per day.
std::int64_t late_fine(std::int64_t days_late, const LibrarySettings& settings);

// Why the blocking rule refuses a member a new loan: a loan out past its due
// date first, then unpaid fines above the limit; none while the rule is off.
std::optional<std::string> lending_block(const LibrarySettings& settings, std::string_view member_name,
                                         bool has_overdue_loan, std::int64_t unpaid_fines);

}  // namespace kawira::domain
