/*
 * Converts between calendar days, ISO text and the system clock. Days are held as sys_days, a
 * count of days without a time zone, so arithmetic on them is plain subtraction. The zone matters
 * only when today is determined: today_utc and local_today can differ by a day.
 */
#include "domain/calendar.hpp"

#include <time.h>

#include <cstdio>

#include "domain/text.hpp"

namespace kawira::domain {
namespace {

// Dates outside these years are typing errors, and every date the service
// derives from one (a due date) stays four digits long.
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;

}  // namespace

// "2024-05-01T10:00" gives 1 May 2024, with the part after the T left unchecked; "2024-5-1" is too
// short and gives nullopt.
std::optional<Date> parse_iso_date(std::string_view text) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    if (text.size() > 10 && text[10] != 'T' && text[10] != ' ') return std::nullopt;
    const auto year_text = text.substr(0, 4), month_text = text.substr(5, 2), day_text = text.substr(8, 2);
    if (!is_digits(year_text) || !is_digits(month_text) || !is_digits(day_text)) return std::nullopt;
    const auto number = [](std::string_view digits) {
        int value = 0;
        for (char c : digits) value = value * 10 + (c - '0');
        return value;
    };
    const std::chrono::year_month_day ymd{std::chrono::year{number(year_text)},
                                          std::chrono::month{static_cast<unsigned>(number(month_text))},
                                          std::chrono::day{static_cast<unsigned>(number(day_text))}};
    // ok() rejects days the calendar lacks: 2024-02-29 passes, 2023-02-29 does not.
    if (!ymd.ok() || ymd.year() < std::chrono::year{kFirstYear} || ymd.year() > std::chrono::year{kLastYear}) {
        return std::nullopt;
    }
    return Date{ymd};
}

std::string format_iso_date(Date date) {
    const std::chrono::year_month_day ymd{date};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return text;
}

Date today_utc() {
    return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
}

// With the zone at UTC+7, 20:00 UTC on 1 May is already 03:00 on 2 May here, while today_utc still
// says 1 May.
Date local_today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so 124 and 4 mean May 2024.
    return Date{std::chrono::year{local.tm_year + 1900} / std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)} /
                std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

std::string now_iso_timestamp() {
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const auto day = std::chrono::floor<std::chrono::days>(now);
    // What remains after removing whole days is the UTC time of day, which the Z suffix states.
    const std::chrono::hh_mm_ss time{now - day};
    char text[32];
    std::snprintf(text, sizeof text, "%sT%02d:%02d:%02dZ", format_iso_date(day).c_str(),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

std::int64_t now_unix_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Signed: 1 May to 4 May is 3, and the reverse is -3.
std::int64_t days_between(Date from, Date to) {
    return (to - from).count();
}

}  // namespace kawira::domain
