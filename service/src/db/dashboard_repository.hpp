#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

namespace kawira::db {

struct LibraryFigures {
    std::int64_t titles = 0;
    std::int64_t copies = 0;
    std::int64_t loans_out = 0;
    std::int64_t overdue_loans = 0;
    std::int64_t fines_collected = 0;
    std::int64_t fines_unpaid = 0;
    std::int64_t members = 0;
};

struct CirculationDay {
    std::string date;  // YYYY-MM-DD
    std::int64_t loans = 0;
    std::int64_t returns = 0;
};

// `today` (YYYY-MM-DD): loans out whose due date lies before it are overdue.
LibraryFigures library_figures(SQLite::Database& db, std::int64_t school_id, const std::string& today);

// Loans made and returns taken on each day from `first` to `last` (YYYY-MM-DD);
// only days with activity, oldest first.
std::vector<CirculationDay> circulation_days(SQLite::Database& db, std::int64_t school_id, const std::string& first,
                                             const std::string& last);

// Loans by the DDC main class ("000"…"900") of the lent title.
std::map<std::string, std::int64_t> loans_by_main_class(SQLite::Database& db, std::int64_t school_id);

}  // namespace kawira::db
