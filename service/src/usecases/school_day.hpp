#pragma once

#include <cstdint>

#include <SQLiteCpp/Database.h>

#include "model/calendar.hpp"
#include "model/loan_clock.hpp"
#include "model/time_zone.hpp"

namespace kawira::domain {

// The zone a school's day is counted in: its own, else the service's default.
TimeZone school_time_zone(SQLite::Database& db, std::int64_t school_id);

// The school's calendar day now (the service's clock in the school's zone).
// Every "today" of the service is this one: loan and return dates, fines,
// overdue loans, the blocking rule, payments, the figures and the export's name.
Date school_today(SQLite::Database& db, std::int64_t school_id);

// The school's open and closed days as they stand now.
SchoolCalendar school_calendar(SQLite::Database& db, std::int64_t school_id);

// The school's today, its fine rules and its calendar, which a loan's lateness is measured against.
LoanClock loan_clock(SQLite::Database& db, std::int64_t school_id);

// The zone of schools without one of their own; set once at start.
void set_default_time_zone(TimeZone zone);
TimeZone default_time_zone();

}  // namespace kawira::domain
