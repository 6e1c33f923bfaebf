/*
 * Turns dates to and from text and holds the clock that the timestamps are read from. clock_now is
 * the system's time in whole seconds plus a shift, which is 0 unless set_test_clock has set one.
 * Both now_ functions go through clock_now, so a moved clock shows in each of them.
 */
#include "model/calendar.hpp"

#include <atomic>
#include <cstdio>

#include "text/text.hpp"

namespace kawira::domain {
namespace {

// Dates outside these years are typing errors, and every date the service
// derives from one (a due date) stays four digits long.
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;

}  // namespace

std::optional<Date> parse_iso_date(std::string_view text) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // Only the separator after the date is looked at; the time behind it is not checked.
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
    // ok() refuses days the calendar lacks, such as 2023-02-29 or month 13, which the digit checks
    // let through.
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

namespace {

// Atomic, as one thread may set the shift while others read the clock.
std::atomic<std::int64_t> test_clock_shift{0};  // seconds added to the system's clock

}  // namespace

std::chrono::sys_seconds clock_now() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()) +
           std::chrono::seconds(test_clock_shift.load());
}

void set_test_clock(std::optional<std::chrono::sys_seconds> start) {
    const auto system_now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    // Storing the difference, not the start itself, keeps the clock running: a start one hour
    // ahead is kept as 3600, one in the past as a negative number.
    test_clock_shift = start ? (*start - system_now).count() : 0;
}

std::string now_iso_timestamp() {
    // Read once, so date and time belong to the same instant even around midnight.
    const auto now = clock_now();
    const auto day = std::chrono::floor<std::chrono::days>(now);
    const std::chrono::hh_mm_ss time{now - day};
    char text[32];
    std::snprintf(text, sizeof text, "%sT%02d:%02d:%02dZ", format_iso_date(day).c_str(),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

std::int64_t now_unix_seconds() {
    return clock_now().time_since_epoch().count();
}

// Signed: negative when `to` is the earlier date, 0 for the same day.
std::int64_t days_between(Date from, Date to) {
    return (to - from).count();
}

}  // namespace kawira::domain
