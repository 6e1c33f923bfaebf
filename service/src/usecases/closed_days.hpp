#pragma once

#include <cstdint>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "model/closed_days.hpp"

namespace kawira::domain {

// A closure as a write left it; `repeat` when the same closure (name and
// days) was already kept and nothing was written now.
struct ClosedDaysAnswer {
    ClosedDays closed_days;
    bool repeat = false;
};

std::vector<ClosedDays> school_closed_days(SQLite::Database& db, std::int64_t school_id);

// The writes below are the school administrator's, like the rules they
// change, and are refused (nothing stored) for anyone else. Each is checked
// against the school's other closures in its own write transaction.

// Closes the school on `entry`'s days. Sent again after a lost answer, the
// same closure finds the one it stored instead of overlapping it.
ClosedDaysAnswer add_closed_days(SQLite::Database& db, std::int64_t school_id, std::int64_t operator_id,
                                 const ClosedDays& entry);

// Renames the closure `entry.id` or moves its days.
ClosedDays change_closed_days(SQLite::Database& db, std::int64_t school_id, std::int64_t operator_id,
                              const ClosedDays& entry);

// Opens the closure's days again; one already removed stays removed.
void remove_closed_days(SQLite::Database& db, std::int64_t school_id, std::int64_t operator_id, std::int64_t id);

}  // namespace kawira::domain
