/*
 * Turns a period's name and today's date into a first and a last day. Only "range" reads the two
 * optional dates; the named periods ignore them. Bad ranges and unknown names end in a DomainError
 * of kind invalid_input.
 */
#include "model/report_period.hpp"

#include "model/domain_error.hpp"

namespace kawira::domain {
namespace {

constexpr std::int64_t kLongestRangeDays = 550;

Date first_of(std::chrono::year year, std::chrono::month month) {
    return Date(year / month / std::chrono::day(1));
}

Date last_of(std::chrono::year year, std::chrono::month month) {
    return Date(year / month / std::chrono::last);
}

}  // namespace

ReportPeriod report_period(std::string_view kind, std::optional<Date> from, std::optional<Date> to, Date today) {
    const std::chrono::year_month_day day(today);
    // Both ends count, so going back 29 days makes 30 with today.
    if (kind == "last_30_days") return {today - std::chrono::days(29), today};
    if (kind == "this_month") return {first_of(day.year(), day.month()), last_of(day.year(), day.month())};
    if (kind == "last_month") {
        // Year-month arithmetic carries across the year: January 2025 less one month is December
        // 2024.
        const std::chrono::year_month previous = day.year() / day.month() - std::chrono::months(1);
        return {first_of(previous.year(), previous.month()), last_of(previous.year(), previous.month())};
    }
    if (kind == "this_semester") {
        const bool second_half = day.month() >= std::chrono::July;
        return {first_of(day.year(), second_half ? std::chrono::July : std::chrono::January),
                last_of(day.year(), second_half ? std::chrono::December : std::chrono::June)};
    }
    if (kind == "range") {
        // Must come first, as the checks below dereference both dates.
        if (!from || !to) throw DomainError(DomainErrorKind::invalid_input, "Isi tanggal awal dan tanggal akhir.");
        if (*to < *from) {
            throw DomainError(DomainErrorKind::invalid_input, "Tanggal akhir tidak boleh sebelum tanggal awal.");
        }
        // A difference of exactly 550 still passes.
        if (days_between(*from, *to) > kLongestRangeDays) {
            throw DomainError(DomainErrorKind::invalid_input, "Rentang laporan paling lama 550 hari.");
        }
        return {*from, *to};
    }
    throw DomainError(DomainErrorKind::invalid_input, "Periode laporan tidak dikenal.");
}

}  // namespace kawira::domain
