#pragma once

#include <optional>
#include <string_view>

#include "model/calendar.hpp"

namespace kawira::domain {

// The days a report covers, both ends included.
struct ReportPeriod {
    Date first_day;
    Date last_day;
};

// "last_30_days" (up to today), "this_month", "last_month", "this_semester" (the
// school's half year: January to June or July to December) or "range" from `from`
// to `to`, counted from `today`.
// A range the wrong way round, without both ends or longer than a school year
// and a half is refused, so one report never reads years of loans.
ReportPeriod report_period(std::string_view kind, std::optional<Date> from, std::optional<Date> to, Date today);

}  // namespace kawira::domain
