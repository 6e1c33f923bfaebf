#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kawira::domain {

using Date = std::chrono::sys_days;

// Strict YYYY-MM-DD within the years 1900-2100; also accepts a date-time and
// keeps its date part.
std::optional<Date> parse_iso_date(std::string_view text);
std::string format_iso_date(Date date);
Date today_utc();
// The calendar day of the library's own clock in its time zone (the process's
// TZ, which --time-zone sets).
Date local_today();
std::string now_iso_timestamp();  // YYYY-MM-DDTHH:MM:SSZ
std::int64_t now_unix_seconds();
std::int64_t days_between(Date from, Date to);

}  // namespace kawira::domain
