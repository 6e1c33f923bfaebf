#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "model/figures.hpp"

namespace kawira::db {

// `today` (YYYY-MM-DD): loans out whose due date lies before it are overdue.
domain::LibraryFigures library_figures(SQLite::Database& db, std::int64_t school_id, const std::string& today);

// Loans made and returns taken on each day from `first` to `last` (YYYY-MM-DD);
// only days with activity, oldest first.
std::vector<domain::CirculationDay> circulation_days(SQLite::Database& db, std::int64_t school_id,
                                                     const std::string& first, const std::string& last);

// Loans by the DDC main class ("000"…"900") of the lent title.
std::map<std::string, std::int64_t> loans_by_main_class(SQLite::Database& db, std::int64_t school_id);

}  // namespace kawira::db
