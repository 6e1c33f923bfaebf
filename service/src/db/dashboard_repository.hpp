#pragma once

#include <cstdint>
#include <string>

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

// `today` (YYYY-MM-DD): loans out whose due date lies before it are overdue.
LibraryFigures library_figures(SQLite::Database& db, std::int64_t school_id, const std::string& today);

}  // namespace kawira::db
