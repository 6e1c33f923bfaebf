#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "model/accounts.hpp"
#include "model/calendar.hpp"
#include "model/figures.hpp"
#include "model/report_period.hpp"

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

// What the librarian asks a report for: a period by name, the ends of a
// range, and a class ("" for the whole school).
struct ReportQuery {
    std::string period;
    std::optional<Date> from;
    std::optional<Date> to;
    std::string class_name;
};

// The circulation of a period, of one class or of the whole school.
struct PeriodReport {
    ReportPeriod period;
    std::string class_name;
    PeriodFigures figures;                    // of the loans lent in the period, overdue on the school's today
    std::vector<CirculationDay> active_days;  // only days with activity, oldest first
    std::map<std::string, std::int64_t> loans_by_main_class;
};

PeriodReport period_report(SQLite::Database& db, std::int64_t school_id, const ReportQuery& query);

struct ReportExport {
    School school;
    PeriodReport report;
};

// The report of the school with this code; without a code, of the one school
// the database holds (refused when it holds several).
ReportExport export_period_report(SQLite::Database& db, const std::string& school_code, const ReportQuery& query);

}  // namespace kawira::domain
