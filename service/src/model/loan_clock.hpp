#pragma once

#include <string>

#include "model/calendar.hpp"
#include "model/closed_days.hpp"
#include "model/library_settings.hpp"

namespace kawira::domain {

// What a loan record's lateness is measured against: the school's today, its
// fine rules and its closed days as they stand now.
struct LoanClock {
    Date today;
    std::string today_text;
    LibrarySettings settings;
    SchoolCalendar calendar;
};

}  // namespace kawira::domain
