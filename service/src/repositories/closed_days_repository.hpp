/*
 * Reading, adding, changing and removing a school's closed days, each call working on the caller's
 * connection and limited to one school.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "model/closed_days.hpp"

namespace kawira::db {

// The school's closures, the earliest first.
std::vector<domain::ClosedDays> list_closed_days(SQLite::Database& db, std::int64_t school_id);
std::optional<domain::ClosedDays> find_closed_days(SQLite::Database& db, std::int64_t school_id, std::int64_t id);
// Returns the new row's id and ignores `closure.id`, whereas the update below uses `closure.id` to
// pick the row.
std::int64_t insert_closed_days(SQLite::Database& db, std::int64_t school_id, const domain::ClosedDays& closure);
void update_closed_days(SQLite::Database& db, std::int64_t school_id, const domain::ClosedDays& closure);
void delete_closed_days(SQLite::Database& db, std::int64_t school_id, std::int64_t id);

}  // namespace kawira::db
