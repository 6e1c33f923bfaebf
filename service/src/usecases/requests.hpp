#pragma once

#include <cstdint>
#include <string>

#include <SQLiteCpp/Database.h>

#include "model/library_records.hpp"
#include "model/page.hpp"

namespace kawira::domain {

// Newest first; `status` "" for all, else pending, approved, rejected or cancelled.
RequestPage find_requests(SQLite::Database& db, std::int64_t school_id, const std::string& status, std::int64_t offset,
                          std::int64_t limit);

// Approves or rejects a borrow request that is still pending (conflict once
// decided; `status` approved or rejected); returns the request as it now stands.
BorrowRequest decide_request(SQLite::Database& db, std::int64_t school_id, std::int64_t id, const std::string& status);

}  // namespace kawira::domain
