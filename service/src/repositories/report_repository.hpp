#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "model/figures.hpp"

namespace kawira::db {

// Which loans a report counts: those lent from `first` to `last` (YYYY-MM-DD),
// only to the pupils of `class_name` when it is not empty.
struct ReportScope {
    std::int64_t school_id = 0;
    std::string first;
    std::string last;
    std::string class_name;
};

// The loans of the scope; those still out whose due date lies before `today` are overdue.
domain::PeriodFigures period_figures(SQLite::Database& db, const ReportScope& scope, const std::string& today);

// Loans made and returns taken on each day of the scope; only days with activity, oldest first.
std::vector<domain::CirculationDay> period_days(SQLite::Database& db, const ReportScope& scope);

// The loans of the scope by the DDC main class ("000"…"900") of the lent title.
std::map<std::string, std::int64_t> period_loans_by_main_class(SQLite::Database& db, const ReportScope& scope);

}  // namespace kawira::db
