#pragma once

#include <string>

#include "model/calendar.hpp"
#include "model/library_settings.hpp"

namespace kawira::domain {

// What a loan record's lateness is measured against: the school's today and
// its fine rules.
struct LoanClock {
    Date today;
    std::string today_text;
    LibrarySettings settings;
};

}  // namespace kawira::domain
