#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "model/calendar.hpp"
#include "model/figures.hpp"

namespace kawira::domain {

// The library's figures as the dashboard shows them on the school's today.
struct LibraryReport {
    Date today;
    Date first_day;                           // of the circulation shown: the last 30 days
    LibraryFigures figures;                   // loans out past due on `today` are overdue
    std::vector<CirculationDay> active_days;  // from first_day to today, only days with activity, oldest first
    std::map<std::string, std::int64_t> loans_by_main_class;  // "000"…"900"
};

LibraryReport library_report(SQLite::Database& db, std::int64_t school_id);

}  // namespace kawira::domain
