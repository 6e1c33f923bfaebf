#pragma once

#include <cstdint>
#include <string>

#include <SQLiteCpp/Database.h>

#include "domain/library_records.hpp"

namespace kawira::domain {

// Approves or rejects a borrow request that is still pending (conflict once
// decided); returns the request as it now stands.
BorrowRequest decide_request(SQLite::Database& db, std::int64_t school_id, std::int64_t id, const std::string& status);

}  // namespace kawira::domain
