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
// The instant the service's clock reads: every date and timestamp the service
// records comes from it (a school's day through school_today).
std::chrono::sys_seconds clock_now();
// Tests move the clock: it reads `start` now and runs on from there; none
// gives the system's clock back.
void set_test_clock(std::optional<std::chrono::sys_seconds> start);
std::string now_iso_timestamp();  // YYYY-MM-DDTHH:MM:SSZ
std::int64_t now_unix_seconds();
std::int64_t days_between(Date from, Date to);

}  // namespace kawira::domain
